// Version texts and where an installed copy keeps its shipped data.
#pragma once

#include <filesystem>

namespace tessitor {

// The configurator's own version (the build's), e.g. "1.0.0".
const char *program_version();

// The device software version this build writes its documents for.
inline constexpr const char *Software_Version = "1.004";

// Folder of the data installed with the program (language files, the
// example), relative to the folder of the installed executables.
std::filesystem::path shipped_data_from_bin();

} // namespace tessitor
