/*
 * Runs the built tessitor-cli and checks what --version and --help print. --version must show the
 * program name, the converter's name and version, and the data folder beside the binary. --help
 * must name the --version option and give a usage example for each of several commands. Each test
 * is skipped when there is no program to run.
 */
#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/cli_runner.h"

using namespace tessitor;

// tessitor-cli from the build folder, which it may write: the portable place.
TEST(CliMain, VersionNamesBothVersionsAndTheDataFolder) {
  SKIP_WITHOUT_CLI();
  const auto r = test::run_cli("--version");
  EXPECT_EQ(r.status, 0) << r.err;
  // canonical resolves links and relative parts, so the folder compares with the path the program
  // prints.
  const std::string bin = std::filesystem::canonical(test::cli_path()).parent_path().string();
  EXPECT_EQ(r.out.rfind("tessitor-cli ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("CT40210 SNMP Manager / MQTT - Converter, version 1.004"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Data folder (next to the program): " + bin), std::string::npos) << r.out;
}

TEST(CliMain, HelpNamesTheVersionOption) {
  SKIP_WITHOUT_CLI();
  const auto r = test::run_cli("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--version"), std::string::npos);
}

using CliHelpExample = testing::TestWithParam<const char *>;

TEST_P(CliHelpExample, HelpNamesEveryCommandWithAnExample) {
  SKIP_WITHOUT_CLI();
  const char *command = GetParam();
  const auto r = test::run_cli("--help");
  EXPECT_EQ(r.status, 0);
  // The blank after the command name requires an example line that goes on past the name, not just
  // a mention of it.
  const std::string example = std::string("tessitor-cli ") + command + " ";
  EXPECT_NE(r.out.find(example), std::string::npos) << "no example of " << command << "\n" << r.out;
}
INSTANTIATE_TEST_SUITE_P(Cases, CliHelpExample,
                         testing::Values("check", "build", "inspect", "texts"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return test::case_name(info.param);
                         });
