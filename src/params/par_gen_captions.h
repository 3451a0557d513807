// What the communication window shows beside each key of ParGen.xml: the
// panel, an optional group title inside it and the row's own caption, as
// text numbers, so a key can be named to the engineer in the window's words.
// They are read from the panel tables (par_gen_layout) through the control
// the key table gives each key, so a caption follows the window it names.
#pragma once

#include <string>
#include <string_view>

#include "i18n/text_table.h"

namespace tessitor {

struct ParGenCaption {
  int panel_text = -1; // caption of the collapsible panel
  int group_text = -1; // bold group title inside the panel, -1 when none
  int row_text = -1;   // caption of the row (label or check box)
};

// The caption numbers of a key; all -1 for a name that is not a key.
ParGenCaption par_gen_caption(std::string_view key);

// "Panel / Group / Row" in the table's language; empty for an unknown key.
std::string par_gen_caption_text(std::string_view key, const TextTable &texts);

} // namespace tessitor
