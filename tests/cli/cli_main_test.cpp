#include <gtest/gtest.h>

#include "support/cli_runner.h"

using namespace tessitor;

// tessitor-cli from the build folder, which it may write: the portable place.
TEST(CliMain, VersionNamesBothVersionsAndTheDataFolder) {
  SKIP_WITHOUT_CLI();
  const auto r = test::run_cli("--version");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string bin = std::filesystem::canonical(test::cli_path()).parent_path().string();
  EXPECT_EQ(r.out.rfind("tessitor-cli ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("CT40210 SNMP Manager / MQTT - Converter, version 1.004"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Data folder (next to the program): " + bin), std::string::npos) << r.out;
}

TEST(CliMain, HelpNamesEveryCommandWithAnExample) {
  SKIP_WITHOUT_CLI();
  const auto r = test::run_cli("--help");
  EXPECT_EQ(r.status, 0);
  for (const char *command : {"check", "build", "inspect", "texts"}) {
    const std::string example = std::string("tessitor-cli ") + command + " ";
    EXPECT_NE(r.out.find(example), std::string::npos) << "no example of " << command << "\n"
                                                      << r.out;
  }
  EXPECT_NE(r.out.find("--version"), std::string::npos);
}
