#include "params/certificate_selection.h"

#include <system_error>

namespace tessitor {

namespace {

std::string utf8_name(const std::filesystem::path &p) {
  std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

} // namespace

void ensure_certificates_dir(const std::filesystem::path &certificates_dir) {
  std::error_code ec;
  std::filesystem::create_directories(certificates_dir, ec);
}

std::optional<std::string> place_certificate(const std::filesystem::path &certificates_dir,
                                             const std::filesystem::path &chosen,
                                             Messages &messages, const TextTable &texts) {
  std::error_code ec;
  if (chosen.empty() || !std::filesystem::exists(chosen, ec))
    return std::nullopt;
  std::filesystem::path name = chosen.filename();
  std::filesystem::path target = certificates_dir / name;

  // The same file reached by another spelling of its path (or a link) is
  // already in place; comparing file identity rather than path text also
  // holds on file systems that tell case apart.
  if (std::filesystem::equivalent(chosen, target, ec))
    return utf8_name(name);

  if (std::filesystem::exists(target, ec) &&
      messages.ask_yes_no_cancel(certificate_overwrite_question) != Answer::yes)
    return std::nullopt;

  ec.clear();
  std::filesystem::copy_file(chosen, target, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    messages.error(texts[1116] + utf8_name(chosen) + texts[1117] + utf8_name(certificates_dir) +
                   ": " + compose(system_error_message(ec), texts));
    return std::nullopt;
  }
  return utf8_name(name);
}

} // namespace tessitor
