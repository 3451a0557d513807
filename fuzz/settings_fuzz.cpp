// The settings file next to the program, read at every start.
#include "app/settings.h"
#include "fuzz_support.h"
#include "workspace/workspace.h"

using namespace tessitor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto &dir = fuzz::scratch();
  fuzz::write_bytes(dir / "Tessitor.xml", fuzz::as_text(data, size));
  Workspace ws(dir);
  read_settings(ws);
  return 0;
}
