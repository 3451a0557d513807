// The checks the topic window runs on OK: every publish row, then every
// subscribe row, each table down to its first blank Topic; the first fault
// ends the check.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/check_result.h"
#include "i18n/text_table.h"
#include "mqtt/topic_document.h"

namespace tessitor {

// A keyword of the template editor's list, written with its dollar signs.
struct TopicKeyword {
  std::string keyword;
  std::string description;
};

// The keywords this converter model offers in the editor's list: none (the
// Template column's own list offers "$VALUE$").
const std::vector<TopicKeyword> &topic_keywords();

// True when the template breaks the keyword rule: an odd number of '$'.
bool Error_In_Topic_Template(std::string_view text);

// Which grid a fault is in (CheckFault::table).
constexpr int topic_publish_table = 0;
constexpr int topic_subscribe_table = 1;

// The first fault, or nothing when every row passes: "Error row " + row + the
// rule's text, with the grid (CheckFault::table), row and column at fault.
// A blank Topic with filled rows below it is a fault at the blank row, after
// the rows above it passed, so no row can reach the device unchecked or be
// dropped on save. `byte_in` and `byte_out` are the exclusive upper bounds of
// Position.
CheckResult Controllo_dati(const TopicDocument &document, const TextTable &texts,
                           int byte_in = topic_position_bound, int byte_out = topic_position_bound);
// The same rules over the views of a loaded file (the command line's check).
CheckResult Controllo_dati(const TopicRows &rows, const TextTable &texts,
                           int byte_in = topic_position_bound, int byte_out = topic_position_bound);

// A table of the file with more rows than the window shows: the rows after
// the 1024th would reach the device without any check. `publish_rows` and
// `subscribe_rows` count the row elements of the file.
CheckResult Check_Topic_Table_Sizes(int publish_rows, int subscribe_rows, const TextTable &texts);

} // namespace tessitor
