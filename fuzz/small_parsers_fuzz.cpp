// The small parsers every reader shares: decimal integers, IPv4 addresses,
// OIDs and the UTF-8, UTF-16 and code-page helpers, with the properties they
// promise.
#include <cstdlib>
#include <string>

#include "common/ipv4.h"
#include "common/text.h"
#include "fuzz_support.h"
#include "snmp/request_validation.h"

using namespace tessitor;

namespace {

// Aborting makes the fuzzer record the current input as a crash, so any property below that does
// not hold stops the run on that input.
void require(bool ok) {
  if (!ok)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);

  const auto i32 = parse_int32(text);
  const auto i64 = parse_int64(text);
  // Text that fits 32 bits must also parse as 64 bits with the same value; the reverse need not
  // hold, as "3000000000" shows.
  require(!i32 || (i64 && *i64 == *i32));
  if (i32)
    require(to_int_or(text, 7) == *i32);

  const SplitAddress ip = Split_IP_Address(text);
  if (ip.valid)
    for (const std::string &part : ip.parts) {
      const auto v = parse_int32(part);
      // Every part of an address the splitter accepts must be a decimal from 0 to 255.
      require(v && *v >= 0 && *v <= 255);
    }
  const int oid = Check_OID(text);
  require(oid >= 0 && oid <= 6);

  // Any bytes read as code page 1252 must come out as valid UTF-8.
  require(is_valid_utf8(cp1252_to_utf8(text)));
  if (is_valid_utf8(text)) {
    const std::u16string wide = utf8_to_utf16(text);
    // Valid UTF-8 must survive a trip through UTF-16 unchanged, and the length helper must count
    // the same code units.
    require(utf16_to_utf8(wide) == text);
    require(utf16_length(text) == wide.size());
  }
  decode_text_file(text);
  const std::string upper = to_upper_ascii(text);
  require(upper.size() == text.size() && iequals_ascii(upper, text));
  // These results are not checked; the calls only have to finish without a fault.
  trim(text);
  split_lines(text);
  return 0;
}
