#include "app/configuration_check.h"

#include <system_error>

#include "common/configuration_folder.h"
#include "mqtt/topic_check.h"
#include "params/par_gen_check.h"
#include "snmp/request_check.h"

namespace tessitor {

namespace {

std::vector<DocumentCheckResult> check_documents(const std::filesystem::path &dir,
                                                 const TextTable &texts) {
  using Checker = DocumentCheck (*)(const std::filesystem::path &, const TextTable &);
  const std::pair<const char *, Checker> documents[] = {
      {Par_Gen_File_Name, check_par_gen_document},
      {Topic_File_Name, check_topic_document},
      {Request_File_Name, check_request_document},
  };
  std::vector<DocumentCheckResult> out;
  for (const auto &[name, check] : documents) {
    std::filesystem::path path = dir / name;
    // Only a name with nothing behind it is an absent document; a broken
    // link or a link loop is there but unreadable.
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
      continue;
    out.push_back({name, check(path, texts)});
  }
  return out;
}

bool all_passed(const std::vector<DocumentCheckResult> &results) {
  for (const DocumentCheckResult &r : results)
    if (r.check.status != DocumentCheck::Status::passed)
      return false;
  return true;
}

// The builder's refusal as a check result; nullopt when it builds.
std::optional<DocumentCheckResult> builder_refusal(const BuildOutcome &built) {
  if (built.ok)
    return std::nullopt;
  DocumentCheckResult r;
  r.check.status =
      built.unreadable ? DocumentCheck::Status::unreadable : DocumentCheck::Status::failed;
  r.check.message = built.message;
  return r;
}

} // namespace

std::vector<DocumentCheckResult> check_configuration_documents(const std::filesystem::path &dir,
                                                               const TextTable &texts) {
  std::vector<DocumentCheckResult> out = check_documents(dir, texts);
  if (all_passed(out))
    if (auto refusal = builder_refusal(Build_Images(dir)))
      out.push_back(std::move(*refusal));
  return out;
}

std::optional<ConfigurationRefusal>
check_before_build(const std::filesystem::path &dir, const TextTable &texts, BuildOutcome *built) {
  for (const DocumentCheckResult &r : check_documents(dir, texts))
    if (r.check.status != DocumentCheck::Status::passed)
      return ConfigurationRefusal{r.check.status, compose(placed(r.file, r.check.message), texts)};
  BuildOutcome images = Build_Images(dir);
  if (auto refusal = builder_refusal(images))
    return ConfigurationRefusal{refusal->check.status, compose(refusal->check.message, texts)};
  if (built)
    *built = std::move(images);
  return std::nullopt;
}

} // namespace tessitor
