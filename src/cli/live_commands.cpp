// The options of the live checks, shared by tessitor-cli and tessitor-live.
#include <memory>

#include "cli/commands.h"
#include "live/broker_probe.h"
#include "live/request_probe.h"

namespace tessitor::cli {

// What a live command runs: in tessitor-cli (built with the place of
// tessitor-live) the hand-over of the whole call, in tessitor-live the check.
// The hand-over keeps the check, never run, for the values its options are
// parsed into.
#ifdef TESSITOR_LIVE_PROGRAM
#define LIVE_RUN(...) [keep = __VA_ARGS__] { return hand_on_to_live(); }
#else
#define LIVE_RUN(...) __VA_ARGS__
#endif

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
  return LIVE_RUN(
      [dir, timeout, as_device] { return run_test_broker(*dir, *timeout, *as_device); });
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
  return LIVE_RUN([dir, row, set, set_option, port] {
    return run_test_request(
        *dir, *row, set_option->count() > 0 ? std::optional<std::string>(*set) : std::nullopt,
        *port);
  });
}

// A new live command: its add_<name>_command above and in this list, its
// run_<name> in tessitor-live's sources (src/cli/CMakeLists.txt), which links
// the libraries it needs.
const std::vector<AddCommand> &live_commands() {
  static const std::vector<AddCommand> commands{add_test_broker_command, add_test_request_command,
                                                add_run_command};
  return commands;
}

} // namespace tessitor::cli
