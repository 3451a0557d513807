/*
 * Adds the export-table and import-table subcommands, which share the CONFIG_DIR and TABLE
 * arguments. Publish and subscribe rows live in the topic document, and request rows in the
 * request document; TABLE chooses which document is loaded. Export loads the document, turns the
 * chosen table into CSV and writes it to stdout or atomically to FILE. Import reads the CSV, loads
 * the document and asks whether importing is refused. It then imports into the loaded document and
 * saves only when nothing was refused or faulty.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "common/configuration_folder.h"
#include "common/paths.h"
#include "common/xml_document.h"
#include "i18n/text_table.h"
#include "mqtt/topic_csv.h"
#include "snmp/request_csv.h"
#include "snmp/request_document.h"

namespace tessitor::cli {

namespace {

constexpr const char *topic_file = Topic_File_Name;
constexpr const char *request_file = Request_File_Name;

// Shared between the option bindings and the command's closure through a shared_ptr, so the
// closure reads the parsed values.
struct TableArgs {
  std::string dir;
  std::string table;
  std::string file;
  bool append = false;
};

void add_table_arguments(CLI::App *sub, TableArgs &args) {
  sub->add_option("CONFIG_DIR", args.dir, "Configuration folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  // IsMember limits TABLE to these three names, which the closures compare against.
  sub->add_option("TABLE", args.table, "Which table")
      ->required()
      ->check(CLI::IsMember({"publish", "subscribe", "requests"}));
}

// Any name other than "publish" means subscribe. Callers reach this only after "requests" has
// taken its own branch.
TopicTable topic_table(const std::string &name) {
  return name == "publish" ? TopicTable::publish : TopicTable::subscribe;
}

// Loads the table's document; false (with the reason told) when it cannot
// be read whole, as a table written back from part of it would lose rows.
bool load_topics(const std::filesystem::path &dir, TopicDocument &document) {
  // Every row is read: the window's limit of rows is no warning here.
  DocumentLoad<TopicDocument> load = load_topic_document(dir / topic_file, true);
  // Errors in single rows are printed but do not stop the load. Only a malformed document returns
  // false.
  for (const auto &e : load.errors)
    std::cerr << topic_file << ": " << compose_english(e) << '\n';
  if (load.status == LoadStatus::malformed) {
    std::cerr << topic_file << ": " << compose_english(load.error) << '\n';
    return false;
  }
  document = std::move(load.document);
  return true;
}

// Unlike load_topics, this prints only the malformed-document error. Any other status continues
// with the document the load gave.
bool load_requests(const std::filesystem::path &dir, RequestDocument &document) {
  DocumentLoad<RequestDocument> load = load_request_document(dir / request_file, true);
  if (load.status == LoadStatus::malformed) {
    std::cerr << request_file << ": " << compose_english(load.error) << '\n';
    return false;
  }
  document = std::move(load.document);
  return true;
}

} // namespace

Run add_export_table_command(CLI::App &app) {
  auto *sub = app.add_subcommand(
      "export-table",
      "Write a publish, subscribe or request table as CSV (UTF-8, comma separated)");
  auto args = std::make_shared<TableArgs>();
  add_table_arguments(sub, *args);
  sub->add_option("FILE", args->file, "CSV file to write (default: standard output)");
  return [args] {
    const std::filesystem::path dir = path_from_utf8(args->dir);
    std::string csv;
    if (args->table == "requests") {
      RequestDocument document;
      if (!load_requests(dir, document))
        return 2;
      csv = export_request_csv(document.requests);
    } else {
      TopicDocument document;
      if (!load_topics(dir, document))
        return 2;
      csv = export_topic_csv(document, topic_table(args->table));
    }
    if (args->file.empty()) {
      std::cout << csv << std::flush;
      // Status 1 when writing to stdout failed, for example on a closed pipe.
      return std::cout ? 0 : 1;
    }
    // Written atomically, so a failed write does not leave a half-written CSV in place of an older
    // file.
    if (auto error = write_file_atomic(path_from_utf8(args->file), csv)) {
      std::cerr << args->file << ": " << compose_english(*error) << '\n';
      return 1;
    }
    return 0;
  };
}

Run add_import_table_command(CLI::App &app) {
  auto *sub = app.add_subcommand(
      "import-table", "Replace (or with --append extend) a publish, subscribe or request table "
                      "from a CSV file, checked as the table's window checks it on OK");
  auto args = std::make_shared<TableArgs>();
  add_table_arguments(sub, *args);
  sub->add_option("FILE", args->file, "CSV file to read (comma or semicolon separated)")
      ->required();
  sub->add_flag("--append", args->append, "Add the rows after the table's last row");
  return [args] {
    TextTable texts;
    Fill_English_Texts(texts);
    const std::filesystem::path dir = path_from_utf8(args->dir);
    FileRead read = read_regular_file(path_from_utf8(args->file));
    // An unreadable CSV is status 2, the same as an unreadable configuration, and is reported
    // before any document is loaded.
    if (!read.bytes) {
      std::cerr << args->file << ": " << compose_english(read.error) << '\n';
      return 2;
    }
    TableImport result;
    std::optional<std::string> refusal;
    std::optional<Message> save_error;
    if (args->table == "requests") {
      RequestDocument document;
      if (!load_requests(dir, document))
        return 2;
      // The refusal is asked before the import. When it is given, the CSV is not parsed and
      // nothing is saved.
      refusal = request_import_refusal(document.requests, texts);
      if (!refusal)
        result = import_request_csv(*read.bytes, args->append, document.requests, texts);
      // Saved only when every row was accepted, so a partly imported table is never written back.
      if (!refusal && result.faults.empty())
        save_error = save_request_document(document, dir / request_file);
    } else {
      TopicDocument document;
      if (!load_topics(dir, document))
        return 2;
      refusal = topic_import_refusal(document, texts);
      if (!refusal)
        result =
            import_topic_csv(*read.bytes, args->append, document, topic_table(args->table), texts);
      if (!refusal && result.faults.empty())
        save_error = save_topic_document(document, dir / topic_file);
    }
    // Reported in a fixed order: refusal, then row faults (both on stdout with status 1), then a
    // failed save on stderr.
    if (refusal) {
      std::cout << *refusal << '\n';
      return 1;
    }
    if (!result.faults.empty()) {
      std::cout << texts[text_import_refused] << '\n';
      for (const auto &fault : result.faults)
        std::cout << args->file << ": " << import_fault_text(fault, texts) << '\n';
      return 1;
    }
    if (save_error) {
      std::cerr << compose_english(*save_error) << '\n';
      return 1;
    }
    // The summary goes to stderr, so stdout stays empty on success.
    std::cerr << import_done_text(result, texts) << '\n';
    return 0;
  };
}

} // namespace tessitor::cli
