// The live checks themselves: a trial connection to the broker and a trial
// request to an agent. Linked into tessitor-live only.
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "common/configuration_folder.h"
#include "common/text.h"
#include "common/xml_document.h"
#include "i18n/text_table.h"
#include "live/broker_probe.h"
#include "live/request_probe.h"
#include "params/par_gen_document.h"
#include "snmp/request_document.h"

namespace tessitor::cli {

namespace {

// Loads a document of the configuration; prints why and answers nothing when
// it cannot be read.
std::unique_ptr<LoadedDocument> load_config_document(const std::filesystem::path &path) {
  auto loaded = std::make_unique<LoadedDocument>(load_document(path));
  if (loaded->status == LoadStatus::missing) {
    std::cerr << path.string() << ": no such file\n";
    return nullptr;
  }
  if (!loaded->ok()) {
    std::cerr << path.string() << ": " << compose_english(loaded->error) << '\n';
    return nullptr;
  }
  return loaded;
}

} // namespace

int run_test_broker(const std::string &dir, int timeout, bool as_device) {
  const std::filesystem::path folder(dir);
  auto loaded = load_config_document(par_gen_path(folder));
  if (!loaded)
    return 2;
  TextTable texts;
  Fill_English_Texts(texts);
  // Nothing is sent that the communication window's OK would refuse.
  if (auto fault = broker_keys_check(decode_par_gen_document(*loaded).document, texts)) {
    std::cerr << fault->message << '\n';
    return 1;
  }
  TMQTT mqtt;
  if (auto error = broker_model(loaded->root(), certificates_path(folder), mqtt)) {
    std::cerr << compose_english(*error) << '\n';
    return 2;
  }
  BrokerCheck check = check_broker(mqtt, timeout, nullptr, as_device);
  std::cout << broker_check_text(check, mqtt, texts, timeout) << '\n';
  return check.ok() ? 0 : 1;
}

int run_test_request(const std::string &dir, int row, const std::optional<std::string> &set,
                     int port) {
  const std::filesystem::path folder(dir);
  auto loaded = load_config_document(request_path(folder));
  if (!loaded)
    return 2;
  TextTable texts;
  Fill_English_Texts(texts);
  pugi::xml_node node = loaded->root().child("row");
  for (int i = 1; node && i < row; ++i)
    node = node.next_sibling("row");
  Message error;
  auto target = node ? request_spec(node, &error) : std::nullopt;
  if (!target || target->oid.empty() || trim(node.attribute("IP_Address").value()).empty()) {
    std::cerr << (error.empty() ? fill_text(texts[1215], {std::to_string(row)})
                                : compose_english(error))
              << '\n';
    return 2;
  }
  // Nothing is sent that the request window's OK would refuse for the row.
  const Grid grid = decode_request_document(*loaded).document.requests;
  if (row > grid.row_count()) {
    std::cerr << fill_text(texts[1215], {std::to_string(row)}) << '\n';
    return 2;
  }
  if (auto fault = request_row_check(grid, row, texts)) {
    std::cerr << fault->message << '\n';
    return 1;
  }
  RequestCheck check = check_request(*target, set, port);
  std::cout << request_check_text(check, *target, texts) << '\n';
  return check.ok() ? 0 : 1;
}

void remember_arguments(int, char **) {}

} // namespace tessitor::cli
