// A readable decode of bank1.bin and bank2.bin, so an engineer can see what
// will go into the device. The decode walks the same field descriptions the
// builder writes by; `inspect` (cli/inspect_format.h) prints it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessitor {

struct InspectField {
  std::uint32_t offset = 0; // file offset
  std::string name;         // "Manager_IP", "request[3].Flags", ...
  std::string value;        // decoded value, texts resolved
  bool numeric = false;     // value is a decimal number
};

struct InspectReport {
  std::string kind; // "bank1" or "bank2"
  std::vector<std::pair<std::string, std::string>> summary;
  std::vector<InspectField> fields;
  std::vector<std::string> problems; // what does not look like a valid image
};

// Decodes by size: 2048 bytes is bank1, 64 KiB or more bank2. A file of any
// other size gives a report with kind "unknown" and a problem.
InspectReport inspect_image(const std::string &bytes);

} // namespace tessitor
