/*
 * Maps a security-level cell, trimmed and compared case-blind in ASCII, to its numeric code.
 */
#include "snmp/security_level.h"

#include "common/text.h"

namespace tessitor {

int Security_Level_Code(std::string_view text) {
  const std::string_view t = trim_view(text);
  if (t.empty())
    return -1;
  if (iequals_ascii(t, "AUTH NOPRIV"))
    return 1;
  if (iequals_ascii(t, "AUTH PRIV"))
    return 3;
  return 0;
}

} // namespace tessitor
