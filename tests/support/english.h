// The built-in English text table, the one most tests compare messages with,
// and messages as text in it: printed and compared as the command line prints
// them.
#pragma once

#include <ostream>
#include <string_view>

#include "common/message.h"
#include "i18n/text_table.h"

namespace tessitor {

inline std::ostream &operator<<(std::ostream &out, const Message &message) {
  return out << compose_english(message);
}

inline bool operator==(const Message &message, std::string_view english) {
  return english.compare(compose_english(message)) == 0;
}

} // namespace tessitor

namespace tessitor::test {

inline TextTable english() {
  TextTable t;
  Fill_English_Texts(t);
  return t;
}

} // namespace tessitor::test
