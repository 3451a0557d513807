#include "mqtt/topic_validation.h"

#include <algorithm>

#include "common/text.h"

namespace tessitor {

namespace {

constexpr int text_error_row = 751;

struct Rules {
  int data_type, dimension_int, dimension_float, dimension_other, position, template_keywords, time;
  int c_data_type, c_dimension, c_position, c_template, c_on_timer, c_time; // 0: not checked
};

constexpr Rules publish_rules{
    752,           753,           754,          755,          756,          778,     789,
    pub_data_type, pub_dimension, pub_position, pub_template, pub_on_timer, pub_time};
constexpr Rules subscribe_rules{757, 758,           759,           760,          761,          780,
                                0,   sub_data_type, sub_dimension, sub_position, sub_template, 0,
                                0};

// The text number of the row's first fault, 0 when it passes.
int check_row(const Grid &g, int r, const Rules &k, int bound) {
  std::string type = trim(to_upper_ascii(g.cell(r, k.c_data_type)));
  if (type.empty())
    return k.data_type;
  int dimension = to_int_or(g.cell(r, k.c_dimension), -1);
  if (type == "INT") {
    if (dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8)
      return k.dimension_int;
  } else if (type == "FLOAT") {
    if (dimension != 4 && dimension != 8)
      return k.dimension_float;
  } else if (dimension < 1) {
    return k.dimension_other;
  }
  int position = to_int_or(g.cell(r, k.c_position), -1);
  if (position < 0 || position >= bound)
    return k.position;
  if (Error_In_Topic_Template(trim(g.cell(r, k.c_template))))
    return k.template_keywords;
  if (k.c_on_timer && is_ticked(g.cell(r, k.c_on_timer))) {
    int time = to_int_or(g.cell(r, k.c_time), -1);
    if (time < 1 || time > 999999999)
      return k.time;
  }
  return 0;
}

} // namespace

const std::vector<TopicKeyword> &topic_keywords() {
  static const std::vector<TopicKeyword> keywords;
  return keywords;
}

bool Error_In_Topic_Template(std::string_view text) {
  return std::count(text.begin(), text.end(), '$') % 2 != 0;
}

std::optional<TopicFault> Controllo_dati(const TopicDocument &document, const TextTable &texts,
                                         int byte_in, int byte_out) {
  const struct {
    const Grid &grid;
    const Rules &rules;
    int bound;
  } tables[] = {{document.publish, publish_rules, byte_in},
                {document.subscribe, subscribe_rules, byte_out}};
  for (const auto &t : tables) {
    int rows = topic_table_length(t.grid);
    for (int r = 1; r <= rows; ++r) {
      int fault = check_row(t.grid, r, t.rules, t.bound);
      if (!fault)
        continue;
      TopicFault f;
      f.subscribe = &t.grid == &document.subscribe;
      f.row = r;
      f.message = texts[text_error_row] + std::to_string(r) + texts[fault];
      if (fault == t.rules.position)
        f.message += std::to_string(t.bound - 1);
      return f;
    }
  }
  return std::nullopt;
}

} // namespace tessitor
