// The built-in English text table, the one most tests compare messages with,
// and messages as text in it: printed and compared as the command line prints
// them.
#pragma once

#include <concepts>
#include <ostream>
#include <string_view>

#include "common/message.h"
#include "i18n/text_table.h"

namespace tessitor {

// Templates, so that only a Message itself matches: a plain string or string
// view compared or printed in a test must not turn into a Message on the way.
template <class M>
requires std::same_as<M, Message> std::ostream &operator<<(std::ostream &out, const M &message) {
  return out << compose_english(message);
}

template <class M>
requires std::same_as<M, Message>
bool operator==(const M &message, std::string_view english) {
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
