/*
 * Compares two configuration folders as the device would see them. Differ checks ParGen.xml, the
 * topic document and the request document in that order, adding each difference in meaning to out_
 * and stopping at the first document that cannot be read. Only when no document differs are both
 * folders built into images and their banks compared field by field, so image_field changes never
 * appear beside document changes. The text and JSON formatters then render the collected
 * ConfigDiff.
 */
#include "app/configuration_diff.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/configuration_folder.h"
#include "common/paths.h"
#include "common/text.h"
#include "grid/grid.h"
#include "image/image_builder.h"
#include "image/image_diff.h"
#include "image/param_block.h"
#include "mqtt/topic_document.h"
#include "params/par_gen_captions.h"
#include "params/par_gen_document.h"
#include "params/par_gen_keys.h"
#include "snmp/request_document.h"

namespace tessitor {

namespace fs = std::filesystem;

namespace {

// Indices into the TextTable for the labels and messages used below.
constexpr int txt_image_fields = 1465, txt_not_built = 1466;
constexpr int txt_absent = 1232, txt_only_in = 1233, txt_row = 1234, txt_added = 1235,
              txt_removed = 1236, txt_line = 1241, txt_cannot_read = 1242;

const char *const par_gen_file = Par_Gen_File_Name;
const char *const topic_file = Topic_File_Name;
const char *const request_file = Request_File_Name;

// Both texts must parse; a value that is not a number never matches here, only through the exact
// comparison in same_meaning.
bool both_numbers_equal(const std::string &a, const std::string &b) {
  const auto x = parse_int32(a), y = parse_int32(b);
  return x && y && *x == *y;
}

// Two values the device takes alike: numbers by value, check boxes by the
// one ticked rule, everything else as the exact text.
bool same_meaning(const std::string &a, const std::string &b, bool numeric, bool check_box) {
  // Exact text comes first, so equal non-numeric values count as the same even in numeric columns.
  if (a == b)
    return true;
  // Two different spellings that are both ticked, or both unticked, count as the same.
  if (check_box)
    return is_ticked(a) == is_ticked(b);
  return numeric && both_numbers_equal(a, b);
}

class Differ {
public:
  Differ(const fs::path &a, const fs::path &b, const TextTable &t) : a_(a), b_(b), t_(t) {}

  // Each later step runs only while out_.ok holds. The images are compared only when no document
  // change was found, an only_old, only_new or certificate change included; warnings do not count.
  ConfigDiffOutcome run() {
    par_gen();
    if (out_.ok)
      topics();
    if (out_.ok)
      requests();
    if (out_.ok && out_.diff.changes.empty())
      images();
    return std::move(out_);
  }

private:
  // Which side holds the document: nullopt when neither (nothing to say),
  // false when only one (reported), true when both (compare).
  std::optional<bool> present(const char *file) {
    std::error_code ec;
    // An error while checking counts as absent on that side.
    const bool in_a = fs::exists(a_ / file, ec), in_b = fs::exists(b_ / file, ec);
    if (!in_a && !in_b)
      return std::nullopt;
    if (in_a != in_b) {
      ConfigChange c;
      c.kind = in_a ? ConfigChange::Kind::only_old : ConfigChange::Kind::only_new;
      c.document = file;
      out_.diff.changes.push_back(std::move(c));
      // The caller skips comparing a document found on one side only.
      return false;
    }
    return true;
  }

  void unreadable(const fs::path &path, const Message &error) {
    // Clearing ok stops run() before the remaining documents.
    out_.ok = false;
    out_.error = t_[txt_cannot_read] + utf8_from_path(path) + ": " + compose(error, t_);
  }

  void par_gen() {
    if (present(par_gen_file) != true)
      return;
    auto a = load_par_gen_document(a_ / par_gen_file);
    // Only a malformed load stops the diff; any other status is compared through the loaded
    // document.
    if (a.status == LoadStatus::malformed)
      return unreadable(a_ / par_gen_file, a.error);
    auto b = load_par_gen_document(b_ / par_gen_file);
    if (b.status == LoadStatus::malformed)
      return unreadable(b_ / par_gen_file, b.error);
    // Both documents' values are indexed in the order of par_gen_keys.
    const auto &keys = par_gen_keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string &x = a.document.values()[i], &y = b.document.values()[i];
      const bool numeric = keys[i].kind == ParGenKind::octet || keys[i].kind == ParGenKind::number;
      if (same_meaning(x, y, numeric, false))
        continue;
      ConfigChange c;
      c.document = par_gen_file;
      c.name = keys[i].name;
      c.caption = par_gen_caption_text(keys[i].name, t_);
      c.old_value = x;
      c.new_value = y;
      out_.diff.changes.push_back(std::move(c));
    }
    // Certificates are compared even when their key values match, since the same file name can
    // hold different contents in each folder.
    certificates(a.document, b.document);
  }

  // What a certificate key puts into the device: the file's lines when the
  // name is a file in Certificates/, otherwise the name itself.
  struct Certificate {
    std::string name, content;
    bool file = false;
  };
  Certificate certificate(const fs::path &dir, const std::string &name) {
    // Read_Certificate may give back the name itself, so it counts as a file when the content
    // differs from the name or a regular file of that name exists; "ca.pem" with PEM text inside
    // is a file, and a name with no such file is not.
    Certificate c{name, Read_Certificate(certificates_path(dir), name), false};
    c.file = c.content != name || (!name.empty() && [&] {
               std::error_code ec;
               return fs::is_regular_file(certificates_path(dir) / path_from_utf8(name), ec);
             }());
    return c;
  }

  void certificates(const ParGenDocument &a, const ParGenDocument &b) {
    for (const char *key : {"TLS_Server_Auth_Certificate", "TLS_Client_CA_Certificate",
                            "TLS_Client_Auth_Certificate", "TLS_Client_Auth_Key"}) {
      const Certificate x = certificate(a_, a.value(key)), y = certificate(b_, b.value(key));
      // When neither side names a file, the key's text was already compared among the value keys.
      if (x.content == y.content || (!x.file && !y.file))
        continue;
      // Show where the contents part: the first line that differs.
      const auto lx = split_lines(x.content), ly = split_lines(y.content);
      std::size_t n = 0;
      while (n < lx.size() && n < ly.size() && lx[n] == ly[n])
        ++n;
      auto describe = [&](const Certificate &c, const std::vector<std::string> &lines) {
        if (!c.file)
          return c.name + " " + t_[txt_absent];
        return c.name + ", " + t_[txt_line] + std::to_string(n + 1) + ": " +
               (n < lines.size() ? lines[n] : t_[txt_absent]);
      };
      ConfigChange c;
      c.document = Certificates_Folder_Name;
      c.name = key;
      c.caption = par_gen_caption_text(key, t_);
      c.old_value = describe(x, lx);
      c.new_value = describe(y, ly);
      out_.diff.changes.push_back(std::move(c));
    }
  }

  std::vector<ConfigCell> row_cells(const Grid &g, int r) {
    std::vector<ConfigCell> cells;
    // Columns are 1-based; empty cells are left out, so an added or removed row lists only its
    // filled cells.
    for (int c = 1; c <= g.column_count(); ++c)
      if (!g.cell(r, c).empty())
        cells.push_back({g.column(c).name, title(g.column(c)), g.cell(r, c)});
    return cells;
  }

  std::string title(const GridColumn &column) {
    // A negative title_text means the column has no translated title, and its name is shown.
    return column.title_text >= 0 ? t_[column.title_text] : column.name;
  }

  void table(const char *document, const char *table_name, int caption_text, const Grid &a,
             int rows_a, const Grid &b, int rows_b, const std::vector<int> &numeric_columns) {
    const std::string caption = caption_text >= 0 ? t_[caption_text] : std::string();
    // Rows past the shorter table are reported whole: 3 rows against 5 gives rows 4 and 5 as
    // row_added, with b's cells.
    for (int r = 1; r <= std::max(rows_a, rows_b); ++r) {
      ConfigChange base;
      base.document = document;
      base.table = table_name;
      base.table_caption = caption;
      base.row = r;
      if (r > rows_a || r > rows_b) {
        base.kind = r > rows_a ? ConfigChange::Kind::row_added : ConfigChange::Kind::row_removed;
        base.cells = r > rows_a ? row_cells(b, r) : row_cells(a, r);
        out_.diff.changes.push_back(std::move(base));
        continue;
      }
      // The columns are taken from a; b is read with the same layout.
      for (int c = 1; c <= a.column_count(); ++c) {
        const GridColumn &column = a.column(c);
        const bool numeric =
            std::find(numeric_columns.begin(), numeric_columns.end(), c) != numeric_columns.end();
        if (same_meaning(a.cell(r, c), b.cell(r, c), numeric, column.kind == ColumnKind::check_box))
          continue;
        // The copy carries the document, table, caption and row set on base.
        ConfigChange ch = base;
        ch.name = column.name;
        ch.caption = title(column);
        ch.old_value = a.cell(r, c);
        ch.new_value = b.cell(r, c);
        out_.diff.changes.push_back(std::move(ch));
      }
    }
  }

  void topics() {
    if (present(topic_file) != true)
      return;
    auto la = load_topic_document(a_ / topic_file);
    if (la.status == LoadStatus::malformed)
      return unreadable(a_ / topic_file, la.error);
    auto lb = load_topic_document(b_ / topic_file);
    if (lb.status == LoadStatus::malformed)
      return unreadable(b_ / topic_file, lb.error);
    const TopicDocument &a = la.document, &b = lb.document;
    // Load warnings from both sides become diff warnings as they are; load errors are prefixed
    // with their file's path, and neither stops the diff.
    for (const auto *l : {&la, &lb})
      for (const auto &w : l->warnings)
        out_.diff.warnings.push_back(compose(w, t_));
    for (const auto &[l, dir] : {std::pair{&la, a_}, std::pair{&lb, b_}})
      for (const auto &m : l->errors)
        out_.diff.warnings.push_back(utf8_from_path(dir / topic_file) + ": " + compose(m, t_));
    table(topic_file, "MQTT_Publish", 733, a.publish, topic_table_length(a.publish), b.publish,
          topic_table_length(b.publish), {pub_dimension, pub_position, pub_time});
    table(topic_file, "MQTT_Subscribe", 734, a.subscribe, topic_table_length(a.subscribe),
          b.subscribe, topic_table_length(b.subscribe), {sub_dimension, sub_position});
    // The CR/LF option lies outside both tables and is shown as Y or N.
    if (a.allow_cr_lf != b.allow_cr_lf) {
      ConfigChange c;
      c.document = topic_file;
      c.table = "MQTT_Options";
      c.name = "Option_Allow_CR_LF";
      c.caption = t_[799];
      c.old_value = a.allow_cr_lf ? "Y" : "N";
      c.new_value = b.allow_cr_lf ? "Y" : "N";
      out_.diff.changes.push_back(std::move(c));
    }
  }

  // The documents agree in meaning; the images the builder makes of them
  // may still differ (a value the window reads one way and the builder
  // another).
  void images() {
    // Both folders are built again from disk; a refused build becomes a warning and the images are
    // not compared.
    BuildOutcome a = Build_Images(a_), b = Build_Images(b_);
    for (const auto &[built, dir] : {std::pair{&a, a_}, std::pair{&b, b_}})
      if (!built->ok)
        out_.diff.warnings.push_back(
            fill_text(t_[txt_not_built], {utf8_from_path(dir), compose(built->message, t_)}));
    if (!a.ok || !b.ok)
      return;
    const std::pair<const char *,
                    std::pair<const std::vector<std::uint8_t> *, const std::vector<std::uint8_t> *>>
        banks[] = {{Bank1_File_Name, {&a.images.bank1, &b.images.bank1}},
                   {Bank2_File_Name, {&a.images.bank2, &b.images.bank2}}};
    for (const auto &[file, pair] : banks) {
      const std::string old_bytes(pair.first->begin(), pair.first->end());
      const std::string new_bytes(pair.second->begin(), pair.second->end());
      // Identical banks are skipped without decoding.
      if (old_bytes == new_bytes)
        continue;
      ImageDiffOutcome d = diff_images(old_bytes, new_bytes, t_);
      if (!d.ok) {
        // A bank that cannot be decoded is only a warning; the other bank is still compared.
        out_.diff.warnings.push_back(d.error);
        continue;
      }
      for (const auto &f : d.diff.changes) {
        ConfigChange c;
        c.kind = ConfigChange::Kind::image_field;
        c.document = file;
        c.name = f.name;
        char offset[16];
        // The offset is kept in caption as five hex digits: offset 291 gives "0x00123".
        std::snprintf(offset, sizeof offset, "0x%05X", f.offset());
        c.caption = offset;
        // A field found on one side only shows the absent text on the other.
        c.old_value = f.old_value.value_or(t_[txt_absent]);
        c.new_value = f.new_value.value_or(t_[txt_absent]);
        out_.diff.changes.push_back(std::move(c));
      }
    }
  }

  void requests() {
    if (present(request_file) != true)
      return;
    auto la = load_request_document(a_ / request_file);
    if (la.status == LoadStatus::malformed)
      return unreadable(a_ / request_file, la.error);
    auto lb = load_request_document(b_ / request_file);
    if (lb.status == LoadStatus::malformed)
      return unreadable(b_ / request_file, lb.error);
    const Grid &a = la.document.requests, &b = lb.document.requests;
    for (const auto *l : {&la, &lb})
      for (const auto &w : l->warnings)
        out_.diff.warnings.push_back(compose(w, t_));
    // The request document has a single table, so its name is empty and it has no caption.
    table(request_file, "", -1, a, request_table_length(a), b, request_table_length(b),
          {rq_version, rq_time, rq_position, rq_num_bytes});
  }

  fs::path a_, b_;
  const TextTable &t_;
  // Starts as a successful, empty diff; only unreadable() clears ok.
  ConfigDiffOutcome out_{true, {}, {}};
};

std::string quoted(const std::string &v) {
  return "\"" + diff_printable(v, 0) + "\"";
}

} // namespace

ConfigDiffOutcome diff_configurations(const fs::path &old_dir, const fs::path &new_dir,
                                      const TextTable &texts) {
  return Differ(old_dir, new_dir, texts).run();
}

std::string format_config_diff_text(const ConfigDiff &diff, const fs::path &old_dir,
                                    const fs::path &new_dir, const TextTable &t) {
  std::string out;
  bool image_fields = false;
  // image_field changes only occur when no document change exists, so they form one group and the
  // heading is printed once.
  for (const auto &c : diff.changes) {
    if (c.kind == ConfigChange::Kind::image_field) {
      if (!image_fields)
        out += t[txt_image_fields] + "\n";
      image_fields = true;
      out += c.document + ": " + c.caption + "  " + c.name + ": " + quoted(c.old_value) + " -> " +
             quoted(c.new_value) + "\n";
      continue;
    }
    std::string line = c.document + ": ";
    if (!c.table_caption.empty())
      line += c.table_caption + ", ";
    // Only table changes carry a row number above zero.
    if (c.row > 0)
      line += t[txt_row] + std::to_string(c.row);
    switch (c.kind) {
    case ConfigChange::Kind::only_old:
    case ConfigChange::Kind::only_new:
      line += t[txt_only_in] +
              utf8_from_path(c.kind == ConfigChange::Kind::only_old ? old_dir : new_dir);
      break;
    case ConfigChange::Kind::row_added:
    case ConfigChange::Kind::row_removed: {
      line += t[c.kind == ConfigChange::Kind::row_added ? txt_added : txt_removed] + ":";
      for (std::size_t i = 0; i < c.cells.size(); ++i)
        line += std::string(i ? ", " : " ") + c.cells[i].title + " " + quoted(c.cells[i].value);
      break;
    }
    case ConfigChange::Kind::image_field:
      break;
    case ConfigChange::Kind::value:
      // In a table the caption alone names the column; outside one, the name is shown with the
      // caption in parentheses when they differ.
      if (c.row > 0)
        line += ", " + c.caption;
      else
        line += c.name + (c.caption.empty() || c.caption == c.name ? "" : " (" + c.caption + ")");
      line += ": " + quoted(c.old_value) + " -> " + quoted(c.new_value);
      break;
    }
    out += line + "\n";
  }
  return out;
}

std::string format_config_diff_json(const ConfigDiff &diff) {
  auto j = json_quote;
  std::string out = "{\n  \"kind\": \"configuration\",\n  \"same\": ";
  out += diff.same() ? "true" : "false";
  out += ",\n  \"changes\": [";
  for (std::size_t i = 0; i < diff.changes.size(); ++i) {
    const auto &c = diff.changes[i];
    // Indexed by the numeric value of ConfigChange::Kind, so this order must match that enum's
    // order.
    static const char *const kinds[] = {"value",    "row_added", "row_removed",
                                        "only_old", "only_new",  "image_field"};
    out += std::string(i ? "," : "") + "\n    {\"change\": \"" + kinds[static_cast<int>(c.kind)] +
           "\", \"document\": " + j(c.document);
    if (!c.table.empty())
      out += ", \"table\": " + j(c.table);
    if (c.row > 0)
      out += ", \"row\": " + std::to_string(c.row);
    // For image fields, caption holds the hex offset built in images().
    if (c.kind == ConfigChange::Kind::image_field)
      out += ", \"field\": " + j(c.name) + ", \"offset\": " + j(c.caption) +
             ", \"old\": " + j(c.old_value) + ", \"new\": " + j(c.new_value);
    if (c.kind == ConfigChange::Kind::value)
      out += ", \"name\": " + j(c.name) + ", \"caption\": " + j(c.caption) +
             ", \"old\": " + j(c.old_value) + ", \"new\": " + j(c.new_value);
    if (c.kind == ConfigChange::Kind::row_added || c.kind == ConfigChange::Kind::row_removed) {
      out += ", \"cells\": [";
      for (std::size_t k = 0; k < c.cells.size(); ++k)
        out += std::string(k ? ", " : "") + "{\"name\": " + j(c.cells[k].name) +
               ", \"title\": " + j(c.cells[k].title) + ", \"value\": " + j(c.cells[k].value) + "}";
      out += "]";
    }
    out += "}";
  }
  // The closing newline and indent are added only for a non-empty array, so an empty one prints as
  // "[]".
  out += std::string(diff.changes.empty() ? "" : "\n  ") + "],\n  \"warnings\": [";
  for (std::size_t i = 0; i < diff.warnings.size(); ++i)
    out += (i ? ", " : "") + j(diff.warnings[i]);
  return out + "]\n}\n";
}

} // namespace tessitor
