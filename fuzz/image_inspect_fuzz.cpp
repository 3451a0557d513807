// The decoder behind `tessitor-cli inspect`, text and JSON. The first byte
// picks how the rest becomes a file: as it is, as a bank1.bin (cut or padded
// to 2048 bytes), or as the topic area of a bank2.bin whose SNMP area starts
// with the same bytes (the first 2 KiB: a few dozen requests reach every
// branch, a full table of them only slows each run); so short inputs reach
// every part of the decoder.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "image/image_inspect.h"
#include "image/inspect_format.h"

using namespace tessitor;
using namespace tessitor::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::string_view rest = fuzz::as_text(data + 1, size - 1);
  std::string file;
  switch (data[0] % 3) {
  case 0:
    file = rest;
    break;
  case 1:
    file = rest.substr(0, 2048);
    file.resize(2048, '\0');
    break;
  default:
    file.assign(0x10000, '\0');
    std::copy_n(rest.begin(), std::min<std::size_t>(rest.size(), 2048), file.begin());
    file += rest;
    file.resize(std::max<std::size_t>(file.size(), 0x10000 + 221), '\0');
    break;
  }
  const InspectReport report = inspect_image(file);
  // What one file can make the decoder print stays bounded.
  const std::size_t bound = 64u * 1024 * 1024;
  if (format_inspect_text(report, false).size() > bound ||
      format_inspect_json(report, false).size() > bound)
    std::abort();
  format_inspect_text(report, true);
  format_inspect_json(report, true);
  return 0;
}
