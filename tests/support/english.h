// The built-in English text table, the one most tests compare messages with.
#pragma once

#include "i18n/text_table.h"

namespace tessitor::test {

inline TextTable english() {
  TextTable t;
  Fill_English_Texts(t);
  return t;
}

} // namespace tessitor::test
