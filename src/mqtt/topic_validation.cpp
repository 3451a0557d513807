#include "mqtt/topic_validation.h"

#include <algorithm>
#include <cstdint>

#include "common/text.h"
#include "mqtt/topic_template.h"

namespace tessitor {

namespace {

constexpr int text_error_row = 751;

// The device's data array holds bytes 0 to 1439; Length fields are 16 bits.
constexpr std::int64_t largest_dimension = 65535;

// The text of each rule and the columns it reads, for one of the two tables.
struct Rules {
  int data_type, dimension_int, dimension_float, dimension_other, dimension_width, position,
      template_keywords, template_range, time, gap, data_end, qos;
  int c_data_type, c_dimension, c_position, c_template, c_on_timer, c_time, c_qos; // 0: not checked
};

constexpr Rules publish_rules{
    .data_type = 752,
    .dimension_int = 753,
    .dimension_float = 754,
    .dimension_other = 755,
    .dimension_width = 4095,
    .position = 756,
    .template_keywords = 778,
    .template_range = 0, // the builder takes a publish row's range from its own cells
    .time = 789,
    .gap = 4091,
    .data_end = 4131,
    .qos = 4133,
    .c_data_type = pub_data_type,
    .c_dimension = pub_dimension,
    .c_position = pub_position,
    .c_template = pub_template,
    .c_on_timer = pub_on_timer,
    .c_time = pub_time,
    .c_qos = pub_qos,
};
constexpr Rules subscribe_rules{
    .data_type = 757,
    .dimension_int = 758,
    .dimension_float = 759,
    .dimension_other = 760,
    .dimension_width = 4096,
    .position = 761,
    .template_keywords = 780,
    .template_range = 4094,
    .time = 0, // a subscribe row has no timer
    .gap = 4092,
    .data_end = 4132,
    .qos = 4134,
    .c_data_type = sub_data_type,
    .c_dimension = sub_dimension,
    .c_position = sub_position,
    .c_template = sub_template,
    .c_on_timer = 0,
    .c_time = 0,
    .c_qos = sub_qos,
};

struct RowFault {
  int text = 0; // 0: the row passes
  int column = 0;
};

// The row's first fault; `g` is a Grid or CellViews.
template <class Table> RowFault check_row(const Table &g, int r, const Rules &k, int bound) {
  const std::string_view type = trim_view(g.text(r, k.c_data_type));
  if (type.empty())
    return {k.data_type, k.c_data_type};
  int dimension = to_int_or(g.text(r, k.c_dimension), -1);
  if (iequals_ascii(type, "INT")) {
    if (dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8)
      return {k.dimension_int, k.c_dimension};
  } else if (iequals_ascii(type, "FLOAT")) {
    if (dimension != 4 && dimension != 8)
      return {k.dimension_float, k.c_dimension};
  } else if (dimension < 1) {
    return {k.dimension_other, k.c_dimension};
  }
  if (dimension > largest_dimension)
    return {k.dimension_width, k.c_dimension};
  int position = to_int_or(g.text(r, k.c_position), -1);
  if (position < 0 || position >= bound)
    return {k.position, k.c_position};
  if (Error_In_Topic_Template(trim_view(g.text(r, k.c_template))))
    return {k.template_keywords, k.c_template};
  // The builder takes Position and Length of a subscribe row from its
  // template's references; a range outside the data array would wrap.
  bool range_from_template = false;
  if (k.template_range) {
    if (auto range = template_byte_bounds(g.text(r, k.c_template))) {
      if (range->first < 0 || range->last >= topic_position_bound)
        return {k.template_range, k.c_template};
      range_from_template = true;
    }
  }
  if (k.c_on_timer && is_ticked(g.text(r, k.c_on_timer))) {
    int time = to_int_or(g.text(r, k.c_time), -1);
    if (time < 1 || time > 999999999)
      return {k.time, k.c_time};
  }
  // The value's bytes lie inside the data array: the device reads Dimension
  // bytes from Position on.
  if (!range_from_template && std::int64_t{position} + dimension > topic_position_bound)
    return {k.data_end, k.c_position};
  // The image keeps QoS as a number; an empty or other cell could not be
  // built, or would reach the device as a QoS the broker refuses.
  if (auto qos = parse_int32(g.text(r, k.c_qos)); !qos || *qos < 0 || *qos > 2)
    return {k.qos, k.c_qos};
  return {};
}

} // namespace

const std::vector<TopicKeyword> &topic_keywords() {
  static const std::vector<TopicKeyword> keywords;
  return keywords;
}

bool Error_In_Topic_Template(std::string_view text) {
  // A template holds few dollar signs: the search for one (memchr
  // underneath) takes wide steps over the text between them.
  bool odd = false;
  for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1))
    odd = !odd;
  return odd;
}

namespace {

// The rules of both tables of `document`, a TopicDocument of grids or
// TopicRows of views.
template <class Document>
CheckResult check_tables(const Document &document, const TextTable &texts, int byte_in,
                         int byte_out) {
  using Table = decltype(document.publish);
  const struct {
    const Table &grid;
    const Rules &rules;
    int bound;
    int table;
  } tables[] = {{document.publish, publish_rules, byte_in, topic_publish_table},
                {document.subscribe, subscribe_rules, byte_out, topic_subscribe_table}};
  for (const auto &t : tables) {
    auto fault = [&](int row, int text, int column) {
      CheckFault f;
      f.text = text;
      f.table = t.table;
      f.row = row;
      f.column = column;
      f.message = texts[text_error_row] + std::to_string(row) + texts[text];
      if (text == t.rules.position)
        f.message += std::to_string(t.bound - 1);
      return f;
    };
    int rows = topic_table_length(t.grid);
    for (int r = 1; r <= rows; ++r)
      if (RowFault rf = check_row(t.grid, r, t.rules, t.bound); rf.text)
        return fault(r, rf.text, rf.column);
    // A blank Topic with a later one filled: the builder would read those
    // rows and the window would drop them on save.
    if (int gap = gap_row(t.grid, rows, 1))
      return fault(gap, t.rules.gap, 1);
  }
  return std::nullopt;
}

} // namespace

CheckResult Controllo_dati(const TopicDocument &document, const TextTable &texts, int byte_in,
                           int byte_out) {
  return check_tables(document, texts, byte_in, byte_out);
}

CheckResult Controllo_dati(const TopicRows &rows, const TextTable &texts, int byte_in,
                           int byte_out) {
  return check_tables(rows, texts, byte_in, byte_out);
}

CheckResult Check_Topic_Table_Sizes(int publish_rows, int subscribe_rows, const TextTable &texts) {
  const struct {
    int rows, text, table;
  } tables[] = {{publish_rows, 4128, topic_publish_table},
                {subscribe_rows, 4129, topic_subscribe_table}};
  for (const auto &t : tables)
    if (t.rows > topic_row_count) {
      CheckFault f;
      f.text = t.text;
      f.table = t.table;
      f.message = fill_text(texts[t.text], {std::to_string(t.rows)});
      return f;
    }
  return std::nullopt;
}

} // namespace tessitor
