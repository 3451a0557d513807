#include "params/par_gen_captions.h"

#include <string>
#include <unordered_map>

#include "params/par_gen_keys.h"
#include "params/par_gen_layout.h"

namespace tessitor {

namespace {

// The caption of every control the panel tables build, by its object name:
// the panel's caption, the title heading the row if any, and the row's own.
// A gateway row names its check box and its four byte fields alike.
std::unordered_map<std::string, ParGenCaption> captions_by_control() {
  std::unordered_map<std::string, ParGenCaption> m;
  for (const ParGenPanel &panel : par_gen_panels()) {
    auto add_rows = [&](const std::vector<ParGenRow> &rows) {
      int group = -1;
      int headed = 0; // rows the current title still heads
      for (const ParGenRow &row : rows) {
        if (row.kind == ParGenRowKind::title) {
          group = row.caption_text;
          headed = row.heads;
          continue;
        }
        const ParGenCaption c{panel.caption_text, headed > 0 ? group : -1, row.caption_text};
        if (headed > 0)
          --headed;
        switch (row.kind) {
        case ParGenRowKind::check:
          m.emplace(row.caption, c);
          break;
        case ParGenRowKind::gateway:
          m.emplace(row.caption, c);
          [[fallthrough]];
        case ParGenRowKind::address:
          for (int i = 1; i <= 4; ++i)
            m.emplace(row.value + std::to_string(i), c);
          break;
        default:
          m.emplace(row.value, c);
          break;
        }
      }
    };
    add_rows(panel.rows);
    add_rows(panel.kept_rows);
  }
  return m;
}

} // namespace

ParGenCaption par_gen_caption(std::string_view key) {
  static const std::unordered_map<std::string, ParGenCaption> by_control = captions_by_control();
  const int position = par_gen_key_position(key);
  if (position < 0)
    return {};
  auto it = by_control.find(par_gen_keys()[static_cast<std::size_t>(position)].control);
  return it == by_control.end() ? ParGenCaption{} : it->second;
}

std::string par_gen_caption_text(std::string_view key, const TextTable &texts) {
  const ParGenCaption c = par_gen_caption(key);
  if (c.row_text < 0)
    return {};
  std::string s = texts[c.panel_text];
  if (c.group_text >= 0)
    s += " / " + texts[c.group_text];
  return s + " / " + texts[c.row_text];
}

} // namespace tessitor
