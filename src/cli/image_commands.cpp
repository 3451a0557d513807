#include <iostream>

#include "cli/commands.h"

namespace tessitor::cli {

Run add_build_command(CLI::App &app) {
  auto *sub = app.add_subcommand("build", "Build bank1.bin and bank2.bin from a configuration folder");
  auto dir = std::make_shared<std::string>();
  sub->add_option("CONFIG_DIR", *dir)->required();
  return [] {
    std::cerr << "build: not available yet\n";
    return 1;
  };
}

Run add_inspect_command(CLI::App &app) {
  auto *sub = app.add_subcommand("inspect", "Decode bank1.bin or bank2.bin");
  auto file = std::make_shared<std::string>();
  sub->add_option("FILE", *file)->required();
  return [] {
    std::cerr << "inspect: not available yet\n";
    return 1;
  };
}

} // namespace tessitor::cli
