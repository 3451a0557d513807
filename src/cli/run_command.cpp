// `run`'s options, shared by tessitor-cli (which hands the run on to
// tessitor-live) and tessitor-live (which runs it).
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "i18n/text_table.h"
#include "twin/twin.h"

namespace tessitor::cli {

Run add_run_command(CLI::App &app) {
  auto *sub = app.add_subcommand(
      "run", "Run the configuration on this PC as the converter would: poll the agents, publish "
             "and subscribe on the broker, and print what happens");
  auto dir = std::make_shared<std::string>();
  // Left at 0 when --for is absent. Whether --for was given is decided by the option's count, not
  // by this value.
  auto seconds = std::make_shared<double>(0);
  auto as_device = std::make_shared<bool>(false);
  auto agent_ports = std::make_shared<std::vector<std::string>>();
  auto trap_port = std::make_shared<int>(0);
  auto json = std::make_shared<bool>(false);
  auto assumptions = std::make_shared<bool>(false);
  // Not marked required, because --assumptions works without a folder. The closure checks that the
  // folder is present before running.
  sub->add_option("CONFIG_DIR", *dir, "Configuration folder")->check(CLI::ExistingDirectory);
  // The option is kept so that its count() can tell an absent --for from a given one.
  // PositiveNumber already refuses 0 and negative values.
  auto *for_option =
      sub->add_option("--for", *seconds, "Stop after this many seconds from the start")
          ->check(CLI::PositiveNumber);
  sub->add_flag("--as-device", *as_device,
                "Connect with the converter's own Client ID and publish its connection message "
                "(a converter connected now is disconnected); by default the twin connects as "
                "<ClientID>-twin and publishes no connection message");
  // The values are passed on as raw text. run_twin parses them and refuses a bad one with status
  // 2.
  sub->add_option("--agent-port", *agent_ports,
                  "UDP port of the agents (default 161), or ADDRESS=PORT for one agent; may be "
                  "repeated");
  sub->add_option("--trap-port", *trap_port, "Listen for traps of the Trap rows on this UDP port")
      ->check(CLI::Range(1, 65535));
  sub->add_flag("--json", *json, "Print one JSON object per event and line");
  sub->add_flag("--assumptions", *assumptions,
                "Print the twin's readings of what the firmware decides, then exit");
  // Copies the shared_ptrs and `for_option`, so the values parsed later are the ones read here.
  return [=] {
    TextTable texts;
    Fill_English_Texts(texts);
    // --assumptions wins over every other option. It prints the heading text and one "- " line per
    // assumption, then returns 0.
    if (*assumptions) {
      std::cout << texts[1370] << '\n';
      for (const std::string &line : twin_assumptions(texts))
        std::cout << "- " << line << '\n';
      return 0;
    }
    if (dir->empty()) {
      std::cerr << "run: CONFIG_DIR is required\n";
      return 2;
    }
    RunRequest request;
    request.dir = *dir;
    // request.seconds stays empty without --for, and the twin then runs until it is stopped by a
    // signal.
    if (for_option->count() > 0)
      request.seconds = *seconds;
    request.as_device = *as_device;
    request.agent_ports = *agent_ports;
    // 0 when --trap-port is absent. A given value is 1 to 65535 by the Range check.
    request.trap_port = *trap_port;
    request.json = *json;
    return run_twin(request);
  };
}

} // namespace tessitor::cli
