#include "snmp/security_level.h"

#include "common/text.h"

namespace tessitor {

int Security_Level_Code(std::string_view text) {
  std::string t = to_upper_ascii(trim(text));
  if (t.empty())
    return -1;
  if (t == "AUTH NOPRIV")
    return 1;
  if (t == "AUTH PRIV")
    return 3;
  return 0;
}

} // namespace tessitor
