// The communication window's panels as data: each panel's rows from top to
// bottom, with their controls, texts, input limits, and the states that show
// and enable them. The window builds its controls from these tables and lays
// out the shown rows one under the other; a hidden row takes no room.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/text_table.h"
#include "params/par_gen_validation.h"

namespace tessitor {

enum class ParGenRowKind {
  edit,        // label, one-line field
  combo,       // label, drop-down list
  check,       // a check box alone on its row
  address,     // label, four byte fields with "." between them
  gateway,     // a narrow check box, four byte fields
  certificate, // label, file name field and a "..." button
  title,       // a bold label alone on its row
  button,      // a button under the value column
};

using ParGenState = bool ParGenStates::*;

struct ParGenRow {
  ParGenRowKind kind = ParGenRowKind::edit;
  std::string caption; // object name of the label, check box or title; empty for a button row
  // Object name of the field, list or button; for address and gateway rows
  // the stem of the four byte fields (stem + "1" to stem + "4").
  std::string value;
  std::string button; // certificate rows: the "..." button
  int caption_text = -1;
  // Hint of the value control (address rows: the first byte's, the other
  // three follow), or of the check box on a check row.
  int hint_text = -1;
  int check_hint = -1;              // gateway rows: the check box's hint
  int limit = -1;                   // typing limit in characters, -1 for none
  bool digits = false;              // only digits can be typed
  std::vector<std::string> entries; // fixed list entries
  int first_entry_text = -1;        // translated list entries: text numbers
  int last_entry_text = -1;         // first to last, refilled with the texts
  int value_offset = 3;             // how far the value controls sit above the caption's top
  int step = 28;                    // from this row's top to the next row's
  int left = 14; // check box rows: left edge (the right edge stays at the value column's)
  ParGenState shown = nullptr;   // shown while this state holds; always when null
  ParGenState enabled = nullptr; // input controls enabled while it holds; always when null
  bool relayout = false;         // a change of its input lays the window out again
  int heads = 0;                 // title rows: how many rows under it the title heads
  // Titles of a Wi-Fi station block: which owner of the station addresses
  // (1 or 2) the window names after the title; 0 for none.
  int station_owner = 0;
  // Button rows: the object name of a check box left of the button that moves,
  // shows and is enabled with it (empty for none), its caption and its hint.
  // It is no key: nothing saves it.
  std::string side_check;
  int side_check_text = -1;
  int side_check_hint = -1;

  ParGenRow &shown_when(ParGenState s) { return shown = s, *this; }
  ParGenRow &enabled_when(ParGenState s) { return enabled = s, *this; }
  ParGenRow &relayouts() { return relayout = true, *this; }
  ParGenRow &heading(int rows) { return heads = rows, *this; }
  ParGenRow &naming_owner(int which) { return station_owner = which, *this; }
  ParGenRow &at_left(int pixels) { return left = pixels, *this; }
  ParGenRow &limited(int characters, bool digits_only = false) {
    limit = characters;
    digits = digits_only;
    return *this;
  }
  ParGenRow &offset(int pixels) { return value_offset = pixels, *this; }
  ParGenRow &next_row_at(int pixels) { return step = pixels, *this; }
  ParGenRow &with_check(const char *box, int caption, int hint) {
    side_check = box;
    side_check_text = caption;
    side_check_hint = hint;
    return *this;
  }
};

struct ParGenPanel {
  std::string name{};
  int caption_text = -1;
  std::vector<ParGenRow> rows{}; // stacked from first_row_top
  // Rows this converter model never shows but loads and saves; they stay at
  // their own tops, stacked from kept_top.
  std::vector<ParGenRow> kept_rows{};
  int kept_top = 0;
  ParGenState enabled = nullptr; // the panel is enabled and expanded while it holds
  bool relayout_on_expand = false;
};

constexpr int first_row_top = 12;

// Where the controls of a row stand across a panel, and their sizes.
namespace par_gen_grid {
constexpr int caption_left = 14;
constexpr int value_left = 191; // lists, fields, the value column's buttons
constexpr int value_width = 238;
constexpr int field_height = 21;
constexpr int check_height = 17;
constexpr int button_height = 26;
constexpr int gateway_box_width = 175; // the check box before a gateway's bytes
constexpr int byte_lefts[4] = {191, 252, 313, 374};
constexpr int byte_width = 55;
constexpr int dot_lefts[3] = {247, 308, 369}; // the "." between the bytes
constexpr int certificate_width = 211;
constexpr int certificate_button_left = 406; // the "..." button, square
constexpr int certificate_button_size = 23;
constexpr int bottom_margin = 12; // a panel ends this far below its lowest shown input
constexpr int side_check_width = value_left - caption_left - 8; // a check box left of a button
} // namespace par_gen_grid

// The window's frame: its fixed width, the header strip above the panels and
// the strip of OK and Cancel under them.
namespace par_gen_frame {
constexpr int client_width = 460;
constexpr int header_strip = 69;
constexpr int button_strip = 40;
} // namespace par_gen_frame

// Texts of the window's frame.
struct ParGenFrameTexts {
  int title = 400;
  int description = 401;
  int ok = 402;
  int cancel = 403;
  int ok_hint = 404;
  int cancel_hint = 405;
};
constexpr ParGenFrameTexts par_gen_frame_texts;

// The nine panels in their fixed order.
const std::vector<ParGenPanel> &par_gen_panels();

// The tops of a panel's rows for the given states: a shown row sits under the
// shown row before it; a hidden row sits where it would stand if it and the
// hidden rows since the last shown one were shown, so its place depends on
// the states alone.
std::vector<int> par_gen_row_tops(const ParGenPanel &panel, const ParGenStates &states);

bool par_gen_row_shown(const ParGenRow &row, const ParGenStates &states);

// The caption a title row shows: its text, and after " - " the owner of the
// station address block it heads when it names one.
std::string par_gen_title_text(const ParGenRow &row, const TextTable &texts);

// Whether typing may turn the text `before` into `after` in a field of this
// row (lengths in UTF-16 units): an edit is refused only when it makes the
// text longer than the row's limit or adds a non-digit to a digits-only
// field, so a longer or non-numeric value the program set stays whole.
bool par_gen_typing_allowed(const ParGenRow &row, std::u16string_view before,
                            std::u16string_view after);

// The order in which Tab visits controls, given their horizontal positions
// and vertical centres: screen lines first (controls whose centres lie less
// than 10 pixels below the line's first one share its line), then left to
// right within a line. Returns positions into the arguments.
std::vector<std::size_t> par_gen_tab_order(const std::vector<int> &lefts,
                                           const std::vector<int> &centres);

} // namespace tessitor
