// A readable decode of bank1.bin and bank2.bin, so an engineer can see what
// will go into the device. The decode walks the same field descriptions the
// builder writes by; `inspect` (cli/inspect_format.h) prints it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/mqtt_model.h"
#include "image/snmp_area.h"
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

// One filled record of the SNMP request area with its texts resolved.
struct DecodedRequest {
  std::size_t index = 0; // entry in the table, from 0
  SNMP_Request record;   // the four text fields hold device addresses
  std::string oid, credential, auth_pass, priv_pass;
};

// bank2.bin read back into the builder's model, by the same decoder and
// record descriptions as `inspect`: the first `request_count` request
// records (as bank1 counts them) and the topic area with every text resolved
// (topics, filters and their QoS, templates, connection and TLS texts).
struct DecodedBank2 {
  std::vector<DecodedRequest> requests;
  TMQTT mqtt;
  std::vector<std::string> problems; // empty when the image reads cleanly
};
DecodedBank2 decode_bank2(const std::string &bytes, std::size_t request_count);

} // namespace tessitor
