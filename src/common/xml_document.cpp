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
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/paths.h"
#include "common/text.h"

namespace tessitor {

namespace fs = std::filesystem;

namespace {

constexpr int text_cannot_read = 1479;
constexpr int text_no_such_file = 1480;
constexpr int text_link_leads_nowhere = 1481;
constexpr int text_not_a_regular_file = 1482;
constexpr int text_larger_than = 1483;
constexpr int text_cannot_write = 1484;
constexpr int text_not_utf8_not_written = 1485;
constexpr int text_not_valid_unicode = 1486;
constexpr int text_attribute_repeated = 1487;
constexpr int text_not_valid_encoding = 1488;
constexpr int text_malformed_at = 1489;
constexpr int text_no_document_element = 1490;
constexpr int text_second_element = 1491;
constexpr int text_content_outside_root = 1492;
constexpr int text_too_many_copies = 1493;

Message reason_for(const fs::path &path, Message why) {
  return Message(text_cannot_read, {path.string(), std::move(why)});
}

} // namespace

namespace {

// Opens a regular file (following links) of at most `limit` bytes for
// reading and gives its size; null with out.missing or out.error set for
// anything else.
std::FILE *open_regular_file(const fs::path &path, std::uintmax_t limit, FileRead &out,
                             std::uintmax_t &size) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (link.type() == fs::file_type::not_found) {
    out.missing = true;
    out.error = reason_for(path, Message(text_no_such_file));
    return nullptr;
  }
  if (ec) {
    out.error = reason_for(path, system_error_message(ec));
    return nullptr;
  }
  const fs::file_status target = fs::status(path, ec);
  if (target.type() == fs::file_type::not_found) {
    out.error = reason_for(path, Message(text_link_leads_nowhere));
    return nullptr;
  }
  if (ec) {
    out.error = reason_for(path, system_error_message(ec));
    return nullptr;
  }
  // A FIFO would block the reader for ever and a device may never end.
  if (target.type() != fs::file_type::regular) {
    out.error = reason_for(path, Message(text_not_a_regular_file));
    return nullptr;
  }
  size = fs::file_size(path, ec);
  if (ec) {
    out.error = reason_for(path, system_error_message(ec));
    return nullptr;
  }
  if (size > limit) {
    out.error = reason_for(path, Message(text_larger_than, {std::to_string(limit)}));
    return nullptr;
  }
  std::FILE *f = std::fopen(path.string().c_str(), "rb");
  if (!f)
    out.error = reason_for(path, system_error_message(errno));
  return f;
}

} // namespace

FileRead read_regular_file(const fs::path &path, std::uintmax_t limit) {
  FileRead out;
  std::uintmax_t size = 0;
  std::FILE *f = open_regular_file(path, limit, out, size);
  if (!f)
    return out;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    bytes.append(buffer, n);
    // The file may have grown since its size was taken.
    if (bytes.size() > limit) {
      std::fclose(f);
      out.error = reason_for(path, Message(text_larger_than, {std::to_string(limit)}));
      return out;
    }
    if (n < sizeof buffer)
      break;
  }
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) {
    out.error = reason_for(path, system_error_message(err));
    return out;
  }
  out.bytes = std::move(bytes);
  return out;
}

std::optional<std::string> read_file(const fs::path &path) {
  return read_regular_file(path).bytes;
}

namespace {

bool valid_text(const char *text) {
  return is_valid_utf8(text);
}

// Whether an element repeats an attribute name. Rows carry a dozen or more
// attributes, nearly always the same names in the same order as the row
// before: an element whose names match, one by one, those of the last
// element found without a repeat has none either. Otherwise the names are
// sorted in a buffer kept from one element to the next instead of building a
// set for each.
class RepeatedAttributes {
public:
  bool find(pugi::xml_node element, std::string_view &repeated) {
    std::size_t i = 0;
    pugi::xml_attribute a = element.first_attribute();
    // Compared in place: a measured view of every name would cost a length
    // count per attribute of every row.
    for (; a && i < last_.size() && std::strcmp(last_[i], a.name()) == 0; a = a.next_attribute())
      ++i;
    if (!a && i == last_.size())
      return false;
    last_.clear();
    for (a = element.first_attribute(); a; a = a.next_attribute())
      last_.push_back(a.name());
    if (last_.size() < 2)
      return false;
    sorted_.assign(last_.begin(), last_.end());
    std::sort(sorted_.begin(), sorted_.end());
    auto same = std::adjacent_find(sorted_.begin(), sorted_.end());
    if (same == sorted_.end())
      return false;
    repeated = *same;
    last_.clear();
    return true;
  }

private:
  std::vector<const char *> last_;       // names of the last element without a repeat
  std::vector<std::string_view> sorted_; // reused for sorting
};

// Checks every element and attribute under node: no repeated attribute
// names, and, when `check_text`, only valid Unicode in names and values (a
// character reference or a UTF-16 document can carry a lone surrogate that
// the byte check before parsing cannot see). Returns the fault, or an empty
// message.
Message tree_fault(pugi::xml_node node, bool check_text) {
  RepeatedAttributes repeats;
  for (pugi::xml_node n = node; n;) {
    if (check_text && (!valid_text(n.name()) || !valid_text(n.value())))
      return Message(text_not_valid_unicode);
    if (n.type() == pugi::node_element) {
      if (check_text)
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
          if (!valid_text(a.name()) || !valid_text(a.value()))
            return Message(text_not_valid_unicode);
      if (std::string_view repeated; repeats.find(n, repeated)) {
        // The first name repeated in document order, as a reader would find it.
        std::set<std::string_view> seen;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
          if (!seen.insert(a.name()).second)
            return Message(text_attribute_repeated, {std::string(n.name()) + "/@" + a.name()});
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
  return {};
}

// Whether every numeric character reference in UTF-8 bytes (already checked
// as valid UTF-8) stands for a Unicode scalar value. When so, the parsed text
// can only hold valid UTF-8 and need not be checked again. Any reference this
// does not read with certainty answers false, so the slower check runs.
bool references_are_scalars(std::string_view bytes) {
  // Found by their number sign, which documents hold far more rarely than an
  // ampersand (every &quot; of a template has one).
  for (std::size_t at = bytes.find('#'); at != std::string_view::npos;
       at = bytes.find('#', at + 1)) {
    if (at == 0 || bytes[at - 1] != '&')
      continue;
    std::size_t i = at + 1;
    const bool hex = i < bytes.size() && (bytes[i] == 'x');
    if (hex)
      ++i;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; i < bytes.size() && bytes[i] != ';'; ++i, ++digits) {
      const char c = bytes[i];
      unsigned d = 0;
      if (c >= '0' && c <= '9')
        d = static_cast<unsigned>(c - '0');
      else if (hex && c >= 'a' && c <= 'f')
        d = static_cast<unsigned>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F')
        d = static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
      if (digits >= 8)
        return false;
      value = value * (hex ? 16u : 10u) + d;
    }
    if (i == bytes.size() || digits == 0 || value == 0 || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF))
      return false;
  }
  return true;
}

// Whole UTF-16 code units, every surrogate in a pair: the parser would
// otherwise pair a lone surrogate with whatever unit follows it.
bool is_valid_utf16(std::string_view bytes, bool big_endian) {
  if (bytes.size() % 2 != 0)
    return false;
  bool expect_low = false;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    const unsigned unit = big_endian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (expect_low != low)
      return false;
    expect_low = unit >= 0xD800 && unit <= 0xDBFF;
  }
  return !expect_low;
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

// What a document that pugixml read whole must also be: one root element with
// only whitespace, comments and processing instructions beside it, no
// repeated attribute, and, when `check_text`, only valid Unicode text. Sets
// the status; false (and the document emptied) when it is malformed.
bool finish_parsed(LoadedDocument &out, bool check_text) {
  pugi::xml_node root = out.doc.document_element();
  if (!root) {
    out.status = LoadStatus::malformed;
    out.error = Message(text_no_document_element);
    out.doc.reset();
    return false;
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
                      ? Message(text_second_element, {std::string(n.name())})
                      : Message(text_content_outside_root);
      out.doc.reset();
      return false;
    }
  }
  if (Message fault = tree_fault(root, check_text); !fault.empty()) {
    out.status = LoadStatus::malformed;
    out.error = std::move(fault);
    out.doc.reset();
    return false;
  }
  out.status = LoadStatus::ok;
  return true;
}

} // namespace

LoadedDocument parse_document(std::string_view bytes) {
  LoadedDocument out;
  // The encoding is fixed here rather than guessed by the parser, so bytes
  // that were checked as UTF-8 are also read as UTF-8; a UTF-8 mark does not
  // spare the rest of the bytes the check.
  pugi::xml_encoding encoding = pugi::encoding_utf8;
  if (bytes.substr(0, 2) == "\xFF\xFE")
    encoding = pugi::encoding_utf16_le;
  else if (bytes.substr(0, 2) == "\xFE\xFF")
    encoding = pugi::encoding_utf16_be;
  const bool valid = encoding == pugi::encoding_utf8
                         ? is_valid_utf8(bytes)
                         : is_valid_utf16(bytes, encoding == pugi::encoding_utf16_be);
  if (!valid) {
    out.status = LoadStatus::malformed;
    out.error =
        Message(text_not_valid_encoding, {encoding == pugi::encoding_utf8 ? "UTF-8" : "UTF-16"});
    return out;
  }
  pugi::xml_parse_result r = out.doc.load_buffer(
      bytes.data(), bytes.size(),
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment, encoding);
  if (!r) {
    out.status = LoadStatus::malformed;
    place_of(bytes, r.offset, out.line, out.column);
    out.error = Message(text_malformed_at, {std::to_string(out.line), std::to_string(out.column),
                                            quoted_detail(r.description())});
    out.partial = !out.doc.document_element().empty();
    if (!out.partial) {
      out.doc.reset();
      return out;
    }
    // Offsets match the bytes only when the parser read them as they stand.
    const bool as_is = encoding == pugi::encoding_utf8 && bytes.substr(0, 3) != "\xEF\xBB\xBF";
    drop_unfinished_element(out.doc, as_is ? bytes : std::string_view(), r.offset);
    return out;
  }
  // UTF-8 bytes were checked above; their text needs a second look only
  // where a character reference may have made a lone surrogate.
  finish_parsed(out, encoding != pugi::encoding_utf8 || !references_are_scalars(bytes));
  return out;
}

namespace {

// The parser's own copy of the bytes is the larger part of the memory a
// load touches. A plain UTF-8 file is therefore read straight into a buffer
// the parser takes over and parses where it stands. Null when the file takes
// the general path: anything but a plain read of the size found, a UTF-16
// mark, bytes that are not UTF-8 (the general path says why).
struct ParserBuffer {
  char *data = nullptr;
  std::size_t size = 0;
  ParserBuffer() = default;
  ParserBuffer(const ParserBuffer &) = delete;
  ParserBuffer &operator=(const ParserBuffer &) = delete;
  ~ParserBuffer() {
    if (data)
      pugi::get_memory_deallocation_function()(data);
  }
  char *release() {
    char *d = data;
    data = nullptr;
    return d;
  }
};

bool read_for_parser(const fs::path &path, ParserBuffer &buffer) {
  FileRead unused;
  std::uintmax_t size = 0;
  std::FILE *f = open_regular_file(path, Document_Size_Limit, unused, size);
  if (!f)
    return false;
  // One byte more than the size found shows a file that grew meanwhile.
  const std::size_t capacity = static_cast<std::size_t>(size) + 1;
  buffer.data = static_cast<char *>(pugi::get_memory_allocation_function()(capacity));
  if (!buffer.data) {
    std::fclose(f);
    return false;
  }
  buffer.size = std::fread(buffer.data, 1, capacity, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || buffer.size != size || size == 0)
    return false;
  const std::string_view bytes(buffer.data, buffer.size);
  return bytes.substr(0, 2) != "\xFF\xFE" && bytes.substr(0, 2) != "\xFE\xFF" &&
         is_valid_utf8(bytes);
}

} // namespace

LoadedDocument load_document(const std::filesystem::path &path) {
  if (ParserBuffer buffer; read_for_parser(path, buffer)) {
    // Checked before the parser changes the bytes.
    const bool check_text = !references_are_scalars(std::string_view(buffer.data, buffer.size));
    LoadedDocument out;
    const std::size_t size = buffer.size;
    pugi::xml_parse_result r = out.doc.load_buffer_inplace_own(
        buffer.release(), size,
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment,
        pugi::encoding_utf8);
    if (r) {
      finish_parsed(out, check_text);
      return out;
    }
    // A parser's fault is placed, and the rows before it kept, from the
    // bytes as they stand in the file, which the parser has changed: they
    // are read again.
  }
  FileRead read = read_regular_file(path);
  if (!read.bytes) {
    LoadedDocument out;
    out.status = read.missing ? LoadStatus::missing : LoadStatus::malformed;
    if (!read.missing)
      out.error = read.error;
    return out;
  }
  return parse_document(*read.bytes);
}

pugi::xml_node child_element(pugi::xml_node parent, const char *name) {
  return parent.child(name);
}

std::optional<std::string> child_element_text(pugi::xml_node parent, const char *name) {
  pugi::xml_node n = child_element(parent, name);
  if (!n)
    return std::nullopt;
  std::string out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
  return out;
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
    out.error = system_error_message(ec);
    return out;
  }
  out.error = Message(text_too_many_copies);
  return out;
}

namespace {

Message write_error(const fs::path &path, Message why) {
  return Message(text_cannot_write, {path.string(), std::move(why)});
}

Message write_error(const fs::path &path, int err) {
  return write_error(path, system_error_message(err));
}

#ifdef _WIN32

std::optional<Message> write_and_replace(const fs::path &path, const fs::path &tmp,
                                         std::string_view bytes) {
  std::FILE *f = _wfopen(tmp.c_str(), L"wb");
  if (!f)
    return write_error(path, errno);
  // The first failure's reason is the one worth showing.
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
  note_failure(_commit(_fileno(f)) != 0);
  errno = 0;
  note_failure(std::fclose(f) != 0);
  if (err != 0) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return write_error(path, err);
  }
  std::error_code rename_error;
  fs::rename(tmp, path, rename_error);
  if (rename_error) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return write_error(path, system_error_message(rename_error));
  }
  return std::nullopt;
}

#else

// Temporary files are named <target>.tmp<pid>_<number>, so a later save can
// tell the leftovers of a process that was killed mid-save from the file of
// one that is saving right now.
std::string temporary_prefix(const fs::path &path) {
  return path.filename().string() + ".tmp";
}

void remove_stale_temporaries(const fs::path &dir, const fs::path &path) {
  const std::string prefix = temporary_prefix(path);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::size_t underscore = name.find('_', prefix.size());
    if (underscore == std::string::npos)
      continue;
    const auto pid =
        parse_int32(std::string_view(name).substr(prefix.size(), underscore - prefix.size()));
    if (!pid || *pid <= 0 || *pid == static_cast<std::int32_t>(::getpid()))
      continue;
    if (::kill(static_cast<pid_t>(*pid), 0) == -1 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int fsync_folder(const fs::path &dir) {
  // A folder the program may write in but not open is left as it is: the
  // rename is done, only its durability is not forced.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  int err = 0;
  // Some file systems cannot sync a folder; that is not a failed save.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
    err = errno;
  ::close(fd);
  return err;
}

std::optional<Message> write_and_replace(const fs::path &path, const fs::path &dir,
                                         std::string_view bytes) {
  static std::mt19937_64 rng{std::random_device{}()};
  remove_stale_temporaries(dir, path);

  // The new file gets the permissions of the one it replaces; a new file
  // gets the usual ones (0666 less the umask).
  struct stat old_stat {};
  const bool replaces = ::stat(path.c_str(), &old_stat) == 0 && S_ISREG(old_stat.st_mode);

  fs::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = dir / (temporary_prefix(path) + std::to_string(::getpid()) + "_" +
                 std::to_string(rng() % 1000000000));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
      return write_error(path, errno);
  }
  if (fd < 0)
    return write_error(path, EEXIST);

  int err = 0;
  if (!write_all(fd, bytes))
    err = errno;
  if (err == 0 && replaces && ::fchmod(fd, old_stat.st_mode & 07777) != 0)
    err = errno;
  // The bytes must be on the disk before the new name points at them, or a
  // power cut can leave the new name on an empty file.
  if (err == 0 && ::fsync(fd) != 0)
    err = errno;
  if (::close(fd) != 0 && err == 0)
    err = errno;
  if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0)
    err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return write_error(path, err);
  }
  // The rename itself is durable only once the folder is on the disk.
  if (int folder_err = fsync_folder(dir); folder_err != 0)
    return write_error(path, folder_err);
  return std::nullopt;
}

#endif

} // namespace

std::optional<Message> write_file_atomic(const fs::path &path, std::string_view bytes) {
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
#ifdef _WIN32
  static std::mt19937_64 rng{std::random_device{}()};
  const fs::path tmp =
      dir / (path.filename().string() + ".tmp" + std::to_string(rng() % 1000000000));
  return write_and_replace(path, tmp, bytes);
#else
  return write_and_replace(path, dir, bytes);
#endif
}

std::optional<Message> save_document_atomic(const pugi::xml_document &doc,
                                            const std::filesystem::path &path, unsigned flags,
                                            const char *indent) {
  std::ostringstream ss;
  doc.save(ss, indent, flags, pugi::encoding_utf8);
  // pugixml writes the bytes of a value as they are; a document with text
  // that is not UTF-8 would be refused by every later read, so it is not
  // written at all and the file on disk stays as it was.
  const std::string bytes = ss.str();
  if (!is_valid_utf8(bytes))
    return Message(text_not_utf8_not_written, {utf8_from_path(path)});
  return write_file_atomic(path, bytes);
}

} // namespace tessitor
