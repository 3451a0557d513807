/*
 * Builds paths under the source tree, whose location comes from TESSITOR_SOURCE_DIR, compiled into
 * this file alone.
 */
#include "support/examples.h"

namespace tessitor::test {

std::filesystem::path source_tree() {
  return std::filesystem::path(TESSITOR_SOURCE_DIR);
}

std::filesystem::path demo_configuration() {
  return source_tree() / "examples" / "Demo";
}

std::filesystem::path shipped_language_data() {
  return source_tree() / "data" / "LANGUAGE";
}

} // namespace tessitor::test
