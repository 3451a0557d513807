/*
 * Adds the check subcommand, which runs every document check of a configuration folder with the
 * English texts. It prints each document's warnings and verdict, prefixed with the file name when
 * there is one.
 */
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/configuration_check.h"
#include "cli/commands.h"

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
    // The exit status is the worst seen: 0 when all pass, 1 once any document fails, 2 once any is
    // unreadable.
    int status = 0;
    for (const auto &[file, result] :
         check_configuration_documents(std::filesystem::path(*dir), texts)) {
      // The builder's refusal names its file in its own message.
      const std::string name = file.empty() ? std::string() : file + ": ";
      for (const auto &w : result.warnings)
        std::cerr << name << compose_english(w) << '\n';
      switch (result.status) {
      case DocumentCheck::Status::passed:
        break;
      case DocumentCheck::Status::failed:
        // Failures go to standard output, while warnings and unreadable documents go to standard
        // error.
        std::cout << name << compose_english(result.message) << '\n';
        // max keeps a 2 set by an earlier unreadable document.
        status = std::max(status, 1);
        break;
      case DocumentCheck::Status::unreadable:
        std::cerr << name << compose_english(result.message) << '\n';
        status = 2;
        break;
      }
    }
    return status;
  };
}

} // namespace tessitor::cli
