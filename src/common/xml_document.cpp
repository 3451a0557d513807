#include "common/xml_document.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <system_error>

#include "common/text.h"

namespace tessitor {

std::optional<std::string> read_file(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad())
    return std::nullopt;
  return std::move(ss).str();
}

namespace {

bool has_repeated_attribute(pugi::xml_node node, std::string &name) {
  for (pugi::xml_node n = node; n;) {
    if (n.type() == pugi::node_element) {
      std::set<std::string_view> seen;
      for (pugi::xml_attribute a : n.attributes()) {
        if (!seen.insert(a.name()).second) {
          name = std::string(n.name()) + "/@" + a.name();
          return true;
        }
      }
    }
    // Depth-first walk without recursion, so deep documents cannot overflow.
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != node && !n.next_sibling())
      n = n.parent();
    if (!n || n == node)
      break;
    n = n.next_sibling();
  }
  return false;
}

bool is_blank(const char *text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) > 0x20)
      return false;
  return true;
}

// Line and column (1-based) of a byte offset; columns count characters, so a
// multi-byte letter before the fault counts once, as an editor shows it.
void place_of(std::string_view bytes, std::ptrdiff_t offset, int &line, int &column) {
  std::size_t end =
      std::min(bytes.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, offset)));
  std::size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  line = 1;
  column = 1;
  for (; i < end; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
}

// Table rows hold their values in attributes: a row counts as read once its
// start tag is complete. The element the parser was in when it gave up is
// dropped when its start tag was cut by the fault, so a half-read row never
// shows as if it were whole. `bytes` is empty when the parser worked on a
// converted copy (offsets would not match): the element is then kept.
void drop_unfinished_element(pugi::xml_document &doc, std::string_view bytes,
                             std::ptrdiff_t fault) {
  pugi::xml_node last = doc.document_element();
  while (last.last_child())
    last = last.last_child();
  if (bytes.empty() || last.type() != pugi::node_element || last == doc.document_element())
    return;
  std::ptrdiff_t start = last.offset_debug();
  if (start < 0 || fault > static_cast<std::ptrdiff_t>(bytes.size()) || start > fault)
    return;
  char quote = 0;
  for (std::ptrdiff_t i = start; i < fault; ++i) {
    char c = bytes[static_cast<std::size_t>(i)];
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return; // the start tag was complete
    }
  }
  last.parent().remove_child(last);
}

} // namespace

LoadedDocument parse_document(std::string_view bytes) {
  LoadedDocument out;
  bool has_bom = bytes.substr(0, 3) == "\xEF\xBB\xBF" || bytes.substr(0, 2) == "\xFF\xFE" ||
                 bytes.substr(0, 2) == "\xFE\xFF";
  if (!has_bom && !is_valid_utf8(bytes)) {
    out.status = LoadStatus::malformed;
    out.error = "the document is not valid UTF-8";
    return out;
  }
  pugi::xml_parse_result r =
      out.doc.load_buffer(bytes.data(), bytes.size(),
                          pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment,
                          pugi::encoding_auto);
  if (!r) {
    out.status = LoadStatus::malformed;
    place_of(bytes, r.offset, out.line, out.column);
    out.error = std::string(r.description()) + " at line " + std::to_string(out.line) +
                ", column " + std::to_string(out.column);
    out.partial = !out.doc.document_element().empty();
    if (!out.partial) {
      out.doc.reset();
      return out;
    }
    drop_unfinished_element(out.doc, has_bom ? std::string_view() : bytes, r.offset);
    return out;
  }
  pugi::xml_node root = out.doc.document_element();
  if (!root) {
    out.status = LoadStatus::malformed;
    out.error = "no document element found";
    out.doc.reset();
    return out;
  }
  for (pugi::xml_node n = out.doc.first_child(); n; n = n.next_sibling()) {
    if (n == root)
      continue;
    bool allowed = n.type() == pugi::node_comment || n.type() == pugi::node_pi ||
                   n.type() == pugi::node_declaration || n.type() == pugi::node_doctype ||
                   (n.type() == pugi::node_pcdata && is_blank(n.value()));
    if (!allowed) {
      out.status = LoadStatus::malformed;
      out.error = n.type() == pugi::node_element
                      ? std::string("a second element <") + n.name() + "> beside the root element"
                      : "content outside the root element";
      out.doc.reset();
      return out;
    }
  }
  std::string repeated;
  if (has_repeated_attribute(root, repeated)) {
    out.status = LoadStatus::malformed;
    out.error = "attribute repeated: " + repeated;
    out.doc.reset();
    return out;
  }
  out.status = LoadStatus::ok;
  return out;
}

LoadedDocument load_document(const std::filesystem::path &path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    LoadedDocument out;
    out.status = LoadStatus::missing;
    return out;
  }
  auto bytes = read_file(path);
  if (!bytes) {
    LoadedDocument out;
    out.status = LoadStatus::malformed;
    out.error = "cannot read " + path.string();
    return out;
  }
  return parse_document(*bytes);
}

pugi::xml_node child_element(pugi::xml_node parent, const char *name) {
  return parent.child(name);
}

BrokenCopy keep_broken_document(const std::filesystem::path &path, const std::tm &when) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::filesystem::path base = path.parent_path() / path.stem();
  BrokenCopy out;
  for (int n = 1; n < 1000; ++n) {
    std::string suffix = ".broken-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
    std::filesystem::path copy = base;
    copy += suffix + ".xml";
    std::error_code ec;
    if (std::filesystem::exists(copy, ec))
      continue;
    // Never overwrite: an earlier copy is the engineer's only other record.
    if (std::filesystem::copy_file(path, copy, std::filesystem::copy_options::none, ec)) {
      out.copy = copy;
      return out;
    }
    out.error = ec.message();
    return out;
  }
  out.error = "too many copies";
  return out;
}

std::optional<std::string> write_file_atomic(const std::filesystem::path &path,
                                             std::string_view bytes) {
  static std::mt19937_64 rng{std::random_device{}()};
  std::filesystem::path dir = path.parent_path();
  std::filesystem::path tmp =
      (dir.empty() ? std::filesystem::path(".") : dir) /
      (path.filename().string() + ".tmp" + std::to_string(rng() % 1000000000));
  std::FILE *f = std::fopen(tmp.string().c_str(), "wb");
  if (!f)
    return "cannot write " + path.string() + ": " + std::strerror(errno);
  // The first failure's reason is the one worth showing; errno is cleared
  // before each step so a reason left over from earlier is never reported.
  int err = 0;
  auto note_failure = [&err](bool failed) {
    if (failed && err == 0)
      err = errno != 0 ? errno : EIO;
  };
  errno = 0;
  note_failure(std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size());
  errno = 0;
  note_failure(std::fflush(f) != 0);
  errno = 0;
  note_failure(std::fclose(f) != 0);
  if (err != 0) {
    std::remove(tmp.string().c_str());
    return "cannot write " + path.string() + ": " + std::strerror(err);
  }
  std::error_code rename_error;
  std::filesystem::rename(tmp, path, rename_error);
  if (rename_error) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return "cannot write " + path.string() + ": " + rename_error.message();
  }
  return std::nullopt;
}

std::optional<std::string> save_document_atomic(const pugi::xml_document &doc,
                                                const std::filesystem::path &path, unsigned flags,
                                                const char *indent) {
  std::ostringstream ss;
  doc.save(ss, indent, flags, pugi::encoding_utf8);
  return write_file_atomic(path, ss.str());
}

} // namespace tessitor
