#include "app/configuration_check.h"

#include "common/configuration_folder.h"
#include "mqtt/topic_check.h"
#include "params/par_gen_check.h"
#include "snmp/request_check.h"

namespace tessitor {

namespace {

// Every present document checked, in order; an absent one (nothing at all
// at its path) is skipped, a broken link or a link loop is there but
// unreadable.
std::vector<DocumentCheckResult> check_documents(const ConfigurationDocuments &documents,
                                                 const TextTable &texts) {
  using Checker = DocumentCheck (*)(const LoadedDocument &, const TextTable &);
  struct Document {
    const char *name;
    const LoadedDocument &loaded;
    Checker check;
  };
  const Document order[] = {
      {Par_Gen_File_Name, documents.par_gen, check_par_gen_document},
      {Topic_File_Name, documents.topics, check_topic_document},
      {Request_File_Name, documents.requests, check_request_document},
  };
  std::vector<DocumentCheckResult> out;
  for (const Document &d : order) {
    if (d.loaded.status == LoadStatus::missing)
      continue;
    out.push_back({d.name, d.check(d.loaded, texts)});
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
  const ConfigurationDocuments documents = load_configuration_documents(dir);
  std::vector<DocumentCheckResult> out = check_documents(documents, texts);
  if (all_passed(out))
    if (auto refusal = builder_refusal(Build_Images(dir, documents)))
      out.push_back(std::move(*refusal));
  return out;
}

std::optional<ConfigurationRefusal>
check_before_build(const std::filesystem::path &dir, const TextTable &texts, BuildOutcome *built) {
  return check_before_build(dir, load_configuration_documents(dir), texts, built);
}

std::optional<ConfigurationRefusal> check_before_build(const std::filesystem::path &config_dir,
                                                       const ConfigurationDocuments &documents,
                                                       const TextTable &texts,
                                                       BuildOutcome *built) {
  for (const DocumentCheckResult &r : check_documents(documents, texts))
    if (r.check.status != DocumentCheck::Status::passed)
      return ConfigurationRefusal{r.check.status, compose(placed(r.file, r.check.message), texts)};
  BuildOutcome images = Build_Images(config_dir, documents);
  if (auto refusal = builder_refusal(images))
    return ConfigurationRefusal{refusal->check.status, compose(refusal->check.message, texts)};
  if (built)
    *built = std::move(images);
  return std::nullopt;
}

} // namespace tessitor
