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

Run add_test_broker_command(CLI::App &app) {
  auto *sub = app.add_subcommand(
      "test-broker",
      "Connect to the configured MQTT broker with the converter's settings, then disconnect");
  auto dir = std::make_shared<std::string>();
  auto timeout = std::make_shared<int>(broker_check_timeout_seconds);
  auto as_device = std::make_shared<bool>(false);
  sub->add_option("CONFIG_DIR", *dir, "Configuration folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  sub->add_option("--timeout", *timeout, "Seconds to wait for the broker's answer")
      ->check(CLI::Range(1, 3600));
  sub->add_flag("--as-device", *as_device,
                "Connect with the converter's own Client ID and publish its connection message "
                "(a converter connected now is disconnected, its retained message replaced); "
                "by default the test connects as <ClientID>-test and publishes nothing");
  return [dir, timeout, as_device] {
    const std::filesystem::path folder(*dir);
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
    BrokerCheck check = check_broker(mqtt, *timeout, nullptr, *as_device);
    std::cout << broker_check_text(check, mqtt, texts, *timeout) << '\n';
    return check.ok() ? 0 : 1;
  };
}

Run add_test_request_command(CLI::App &app) {
  auto *sub = app.add_subcommand("test-request",
                                 "Send one row's SNMP request to its agent as the converter will");
  auto dir = std::make_shared<std::string>();
  auto row = std::make_shared<int>(0);
  auto set = std::make_shared<std::string>();
  auto port = std::make_shared<int>(snmp_agent_port);
  sub->add_option("CONFIG_DIR", *dir, "Configuration folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  sub->add_option("--row", *row, "Row of the request table, counted from 1")
      ->required()
      ->check(CLI::PositiveNumber);
  auto *set_option = sub->add_option(
      "--set", *set, "Send a SET of this value instead of a GET (changes the agent)");
  sub->add_option("--port", *port, "UDP port of the agent (default 161)")
      ->check(CLI::Range(1, 65535));
  return [dir, row, set, set_option, port] {
    const std::filesystem::path folder(*dir);
    auto loaded = load_config_document(request_path(folder));
    if (!loaded)
      return 2;
    TextTable texts;
    Fill_English_Texts(texts);
    pugi::xml_node node = loaded->root().child("row");
    for (int i = 1; node && i < *row; ++i)
      node = node.next_sibling("row");
    Message error;
    auto target = node ? request_spec(node, &error) : std::nullopt;
    if (!target || target->oid.empty() || trim(node.attribute("IP_Address").value()).empty()) {
      std::cerr << (error.empty() ? fill_text(texts[1215], {std::to_string(*row)})
                                  : compose_english(error))
                << '\n';
      return 2;
    }
    // Nothing is sent that the request window's OK would refuse for the row.
    const Grid grid = decode_request_document(*loaded).document.requests;
    if (*row > grid.row_count()) {
      std::cerr << fill_text(texts[1215], {std::to_string(*row)}) << '\n';
      return 2;
    }
    if (auto fault = request_row_check(grid, *row, texts)) {
      std::cerr << fault->message << '\n';
      return 1;
    }
    std::optional<std::string> value;
    if (set_option->count() > 0)
      value = *set;
    RequestCheck check = check_request(*target, value, *port);
    std::cout << request_check_text(check, *target, texts) << '\n';
    return check.ok() ? 0 : 1;
  };
}

} // namespace tessitor::cli
