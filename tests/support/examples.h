// The example configurations shipped in the source tree.
#pragma once

#include <filesystem>

namespace tessitor::test {

// examples/Demo of the source tree (never written to: tests copy it).
std::filesystem::path demo_configuration();

} // namespace tessitor::test
