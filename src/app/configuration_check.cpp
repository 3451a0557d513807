#include "app/configuration_check.h"

#include "common/configuration_folder.h"
#include "mqtt/topic_check.h"
#include "mqtt/topic_document.h"
#include "params/par_gen_check.h"
#include "snmp/request_check.h"
#include "snmp/request_document.h"

namespace tessitor {

namespace {

// The two table documents read into views once, for their checks and then
// for the build, which takes its rows from them.
struct CheckedTables {
  DocumentLoad<TopicRows> topics;
  DocumentLoad<RequestRows> requests;

  explicit CheckedTables(const ConfigurationDocuments &documents)
      : topics(decode_topic_rows(documents.topics)),
        requests(decode_request_rows(documents.requests)) {}

  // The rows for the build: it uses a table's views only where they hold
  // every row of the file, and reads the document for the rest.
  CheckedRows rows() const { return {&topics.document, &requests.document.requests}; }
};

// Every present document checked, in order; an absent one (nothing at all
// at its path) is skipped, a broken link or a link loop is there but
// unreadable.
std::vector<DocumentCheckResult> check_documents(const ConfigurationDocuments &documents,
                                                 const CheckedTables &tables,
                                                 const TextTable &texts) {
  std::vector<DocumentCheckResult> out;
  auto check = [&](const char *name, const LoadedDocument &loaded, auto run) {
    if (loaded.status != LoadStatus::missing)
      out.push_back({name, run()});
  };
  check(Par_Gen_File_Name, documents.par_gen,
        [&] { return check_par_gen_document(documents.par_gen, texts); });
  check(Topic_File_Name, documents.topics,
        [&] { return check_topic_document(tables.topics, texts); });
  check(Request_File_Name, documents.requests,
        [&] { return check_request_document(tables.requests, texts); });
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
  const CheckedTables tables(documents);
  std::vector<DocumentCheckResult> out = check_documents(documents, tables, texts);
  if (all_passed(out))
    if (auto refusal = builder_refusal(Build_Images(dir, documents, tables.rows())))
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
  const CheckedTables tables(documents);
  for (const DocumentCheckResult &r : check_documents(documents, tables, texts))
    if (r.check.status != DocumentCheck::Status::passed)
      return ConfigurationRefusal{r.check.status, compose(placed(r.file, r.check.message), texts)};
  BuildOutcome images = Build_Images(config_dir, documents, tables.rows());
  if (auto refusal = builder_refusal(images))
    return ConfigurationRefusal{refusal->check.status, compose(refusal->check.message, texts)};
  if (built)
    *built = std::move(images);
  return std::nullopt;
}

} // namespace tessitor
