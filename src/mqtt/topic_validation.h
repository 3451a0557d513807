// The checks the topic window runs on OK: every publish row, then every
// subscribe row, each table down to its first blank Topic; the first fault
// ends the check.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct TopicFault {
  bool subscribe = false; // false: the publish table
  int row = 0;            // grid row, as shown in the fixed column
  std::string message;    // "Error row " + row + the rule's text
};

// The first fault, or nothing when every row passes. `byte_in` and
// `byte_out` are the exclusive upper bounds of Position.
std::optional<TopicFault> Controllo_dati(const TopicDocument &document, const TextTable &texts,
                                         int byte_in = topic_position_bound,
                                         int byte_out = topic_position_bound);

} // namespace tessitor
