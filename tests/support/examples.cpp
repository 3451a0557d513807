#include "support/examples.h"

namespace tessitor::test {

std::filesystem::path demo_configuration() {
  return std::filesystem::path(TESSITOR_SOURCE_DIR) / "examples" / "Demo";
}

} // namespace tessitor::test
