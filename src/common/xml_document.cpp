#include "common/xml_document.h"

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
    out.error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    out.doc.reset();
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
