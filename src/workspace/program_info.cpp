#include "workspace/program_info.h"

// Both come from the build system; the fallbacks keep a stray compile working.
#ifndef TESSITOR_VERSION
#define TESSITOR_VERSION "0.0.0"
#endif
#ifndef TESSITOR_SHIPPED_DATA_FROM_BIN
#define TESSITOR_SHIPPED_DATA_FROM_BIN "../share/tessitor"
#endif

namespace tessitor {

const char *program_version() {
  return TESSITOR_VERSION;
}

std::filesystem::path shipped_data_from_bin() {
  return std::filesystem::path(TESSITOR_SHIPPED_DATA_FROM_BIN);
}

} // namespace tessitor
