#include "app/configuration_check.h"

#include <system_error>

#include "common/configuration_folder.h"
#include "mqtt/topic_check.h"
#include "params/par_gen_check.h"
#include "snmp/request_check.h"

namespace tessitor {

std::vector<DocumentCheckResult> check_configuration_documents(const std::filesystem::path &dir,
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

std::optional<ConfigurationRefusal> check_before_build(const std::filesystem::path &dir,
                                                       const TextTable &texts) {
  for (const DocumentCheckResult &r : check_configuration_documents(dir, texts))
    if (r.check.status != DocumentCheck::Status::passed)
      return ConfigurationRefusal{r.check.status, r.file + ": " + r.check.message};
  return std::nullopt;
}

} // namespace tessitor
