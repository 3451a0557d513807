#include <filesystem>
#include <iostream>

#include "cli/commands.h"
#include "mqtt/topic_check.h"
#include "params/par_gen_check.h"
#include "snmp/request_check.h"

namespace tessitor::cli {

Run add_check_command(CLI::App &app) {
  auto *sub =
      app.add_subcommand("check", "Validate a configuration's documents as their windows do on OK");
  auto dir = std::make_shared<std::string>();
  sub->add_option("CONFIG_DIR", *dir, "Configuration folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  return [dir] {
    TextTable texts;
    Fill_English_Texts(texts);
    using Checker = DocumentCheck (*)(const std::filesystem::path &, const TextTable &);
    const std::pair<const char *, Checker> documents[] = {
        {"ParGen.xml", check_par_gen_document},
        {"MQTT_Set_Topic.xml", check_topic_document},
        {"SNMP_Manager.xml", check_request_document},
    };
    int status = 0;
    for (const auto &[name, check] : documents) {
      std::filesystem::path path = std::filesystem::path(*dir) / name;
      // Only a name with nothing behind it is an absent document; a broken
      // link or a link loop is there but unreadable.
      std::error_code ec;
      if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        continue;
      DocumentCheck result = check(path, texts);
      for (const auto &w : result.warnings)
        std::cerr << name << ": " << w << '\n';
      switch (result.status) {
      case DocumentCheck::Status::passed:
        break;
      case DocumentCheck::Status::failed:
        std::cout << name << ": " << result.message << '\n';
        status = std::max(status, 1);
        break;
      case DocumentCheck::Status::unreadable:
        std::cerr << name << ": " << result.message << '\n';
        status = 2;
        break;
      }
    }
    return status;
  };
}

} // namespace tessitor::cli
