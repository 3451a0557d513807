#include "i18n/text_table.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "common/text.h"
#include "common/xml_document.h"

namespace tessitor {

namespace {

// U+00B6 in UTF-8: keeps blanks at either end of a text that trimming would
// otherwise remove.
constexpr std::string_view pilcrow = "\xC2\xB6";
constexpr std::string_view remark_mark = "/#/";

std::filesystem::path utf8_path(const std::string &name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

bool file_exists(const std::filesystem::path &path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// A text that a counting line can carry so that the reader gives it back
// unchanged: no line break, no remark mark and no pilcrow of its own.
bool expressible(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos &&
         text.find(remark_mark) == std::string_view::npos &&
         text.find(pilcrow) == std::string_view::npos;
}

} // namespace

namespace {

template <class Lookup> std::string compose_with(const Message &m, const Lookup &text_of) {
  if (m.text < 0 && m.args.empty())
    return m.words;
  std::vector<std::string> values;
  values.reserve(m.args.size());
  for (const Message &a : m.args)
    values.push_back(compose_with(a, text_of));
  return fill_text(m.text < 0 ? std::string_view(m.words) : std::string_view(text_of(m.text)),
                   values);
}

} // namespace

std::string compose(const Message &message, const TextTable &texts) {
  return compose_with(message, [&texts](int n) -> const std::string & { return texts[n]; });
}

std::string compose_english(const Message &message) {
  const auto &english = builtin_english_texts();
  return compose_with(message, [&english](int n) -> const std::string & {
    static const std::string blank = " ";
    return n >= 0 && static_cast<std::size_t>(n) < english.size()
               ? english[static_cast<std::size_t>(n)]
               : blank;
  });
}

const std::string &TextTable::operator[](int n) const {
  static const std::string blank = " ";
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.size())
    return blank;
  return entries_[static_cast<std::size_t>(n)];
}

void Fill_English_Texts(TextTable &table) {
  // Built straight from the text list: a copy of the kept table would first
  // build that table too, doubling the cost at the start of every command.
  table.entries() = make_english_texts();
}

std::vector<Language_Line> read_language_lines(const std::string &text) {
  std::vector<Language_Line> out;
  int number = 0;
  for (const auto &raw : split_lines(text)) {
    Language_Line l;
    l.line = ++number;
    const std::string line = trim(raw);
    auto ignore = [&](const char *why) {
      l.ignored = why;
      out.push_back(std::move(l));
    };
    if (line.rfind("STR", 0) != 0) {
      // Headings and remarks are no concern, but a counting line written in
      // lower case is a translator's slip worth naming.
      if (line.size() >= 3 && iequals_ascii(std::string_view(line).substr(0, 3), "STR"))
        ignore("a counting line begins with capital \"STR\"");
      else
        out.push_back(std::move(l));
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
      ignore("no \"=\"");
      continue;
    }
    // The index ends one character before the "=": that character is the
    // blank of "STR0012 = ...", so "STR12=..." names entry 1.
    const std::size_t index_end = eq - 1;
    if (index_end < 3) {
      ignore("no index before \"=\"");
      continue;
    }
    const auto index = parse_int32(trim(std::string_view(line).substr(3, index_end - 3)));
    if (!index) {
      ignore("the index is not a number");
      continue;
    }
    if (*index < 0 || *index >= language_file_bound) {
      ignore("the index is not between 0 and 5099");
      continue;
    }
    std::string value = trim(std::string_view(line).substr(eq + 1));
    if (value.empty()) {
      ignore("the text is empty");
      continue;
    }
    if (const auto remark = value.find(remark_mark); remark != std::string::npos) {
      value = trim(std::string_view(value).substr(0, remark));
      if (value.empty()) {
        ignore("the text is only a remark");
        continue;
      }
    }
    if (value.rfind(pilcrow, 0) == 0)
      value.erase(0, pilcrow.size());
    if (const auto end = value.find(pilcrow); end != std::string::npos)
      value.erase(end);
    l.index = *index;
    l.text = std::move(value);
    l.index_cut = static_cast<unsigned char>(line[index_end]) > ' ';
    out.push_back(std::move(l));
  }
  return out;
}

void apply_language_text(TextTable &table, const std::string &text) {
  auto &entries = table.entries();
  for (auto &l : read_language_lines(text))
    if (l.index >= 0 && static_cast<std::size_t>(l.index) < entries.size())
      entries[static_cast<std::size_t>(l.index)] = std::move(l.text);
}

bool Load_Language_File(TextTable &table, const std::filesystem::path &path) {
  const auto bytes = read_file(path);
  if (!bytes)
    return false;
  apply_language_text(table, decode_text_file(*bytes));
  return true;
}

void Select_Language(TextTable &table, const std::filesystem::path &language_dir,
                     std::string &language) {
  Fill_English_Texts(table);
  const auto chosen = language_dir / utf8_path(language + ".lng");
  if (file_exists(chosen)) {
    // A file that is there but cannot be read leaves the English texts.
    Load_Language_File(table, chosen);
    return;
  }
  language = "English";
  const auto english = language_dir / "English.lng";
  if (file_exists(english))
    Load_Language_File(table, english);
}

std::string qt_locale_of_language(const std::string &language) {
  // Language files are named after the language in its own tongue.
  static const struct {
    const char *name, *locale;
  } known[] = {
      {"DEUTSCH", "de"},
      {"GERMAN", "de"},
      {"ITALIANO", "it"},
      {"ITALIAN", "it"},
      {"FRANCAIS", "fr"},
      {"FRAN\xC3\x87"
       "AIS",
       "fr"},
      {"FRENCH", "fr"},
      {"ESPANOL", "es"},
      {"ESPA\xC3\x91OL", "es"},
      {"SPANISH", "es"},
      {"NEDERLANDS", "nl"},
      {"POLSKI", "pl"},
      {"PORTUGUES", "pt"},
      {"CESKY", "cs"},
      {"DANSK", "da"},
  };
  const std::string upper = to_upper_ascii(trim(language));
  for (const auto &k : known)
    if (upper == k.name)
      return k.locale;
  return {};
}

std::string language_file_template(const TextTable &table) {
  const std::string_view eol = "\r\n";
  std::string out = "\xEF\xBB\xBF"; // UTF-8 byte-order mark
  out += "; Language file template: one line STR<index> = <text> per text.";
  out += eol;
  out += "; Only indices 0 to 5099 can be replaced; later texts are always English.";
  out += eol;
  out += "; \xC2\xB6 at both ends keeps blanks at the start or end of a text; /#/ starts a remark.";
  out += eol;

  const auto &entries = table.entries();
  const std::size_t count = std::min(entries.size(), static_cast<std::size_t>(language_file_bound));
  for (std::size_t i = 0; i < count; ++i) {
    const std::string &text = entries[i];
    if (text == " ")
      continue;
    char index[24];
    std::snprintf(index, sizeof index, "%04zu", i);
    if (!expressible(text)) {
      out += "; text ";
      out += index;
      out += " holds a line break, \"/#/\" or \"\xC2\xB6\" and cannot be written here";
      out += eol;
      continue;
    }
    out += "STR";
    out += index;
    out += " = ";
    if (text.empty() || trim(text) != text) {
      out += pilcrow;
      out += text;
      out += pilcrow;
    } else {
      out += text;
    }
    out += eol;
  }
  return out;
}

} // namespace tessitor
