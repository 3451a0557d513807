#pragma once

#include <string_view>

namespace tessitor {

// Security level of an SNMP version 3 request, from its cell text (trimmed,
// upper-cased): "AUTH NOPRIV" 1, "AUTH PRIV" 3, empty -1, anything else 0.
// Bit 0 of a non-negative code means authentication, bit 1 privacy.
int Security_Level_Code(std::string_view text);

} // namespace tessitor
