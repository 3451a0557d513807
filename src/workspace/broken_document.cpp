/*
 * Builds the notice shown when a document fails to parse. The message head is composed from the
 * path and the parser's fault, a copy of the document is then attempted, and the window may open
 * only when that copy exists. The second overload stamps the copy with the local time now and
 * hands over to the first.
 */
#include "workspace/broken_document.h"

#include "common/paths.h"
#include "common/xml_document.h"

namespace tessitor {

BrokenDocumentNotice set_aside_broken_document(const std::filesystem::path &path,
                                               const Message &parser_error, const TextTable &texts,
                                               const std::tm &when) {
  BrokenDocumentNotice out;
  std::string head =
      texts[1111] + utf8_from_path(path) + texts[1112] + compose(parser_error, texts);
  BrokenCopy copy = keep_broken_document(path, when);
  // An empty copy path means no copy was kept, so open stays false.
  if (copy.copy.empty()) {
    out.message = head + texts[1115] + compose(copy.error, texts);
    return out;
  }
  out.open = true;
  out.message = head + texts[1113] + utf8_from_path(copy.copy.filename()) + texts[1114];
  return out;
}

BrokenDocumentNotice set_aside_broken_document(const std::filesystem::path &path,
                                               const Message &parser_error,
                                               const TextTable &texts) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return set_aside_broken_document(path, parser_error, texts, local);
}

} // namespace tessitor
