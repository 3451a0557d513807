/*
 * Runs the packaged bash completion script in a child bash and checks the words it offers. offered
 * writes a small script that sources the completion file, sets COMP_WORDS and COMP_CWORD as bash
 * would for a typed line, calls _tessitor_cli and prints COMPREPLY one word per line; the words
 * come back sorted. One test walks the program's --help and each command's --help, so every listed
 * command and long option must be offered. The other test checks the values offered at given
 * places in a line, run inside a folder that holds one subfolder and an empty bank1.bin.
 */
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/cli_runner.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

// The completion script lives in packaging/, two folder levels above the folder
// demo_configuration() returns.
const fs::path completion_file =
    demo_configuration().parent_path().parent_path() / "packaging" / "tessitor-cli.bash-completion";

// What bash offers for the command line `line`, the last word being the one
// completed (empty after a trailing blank).
std::vector<std::string> offered(const std::string &line, const fs::path &cwd = {}) {
  // Exit status 3 marks a script that could not be sourced or a folder that could not be entered;
  // the status check below reports it together with the line.
  std::string script = "source " + shell_quote(completion_file) + " || exit 3\n";
  if (!cwd.empty())
    script += "cd " + shell_quote(cwd) + " || exit 3\n";
  // The line is pasted unquoted, so bash splits it into words. A trailing blank means a new, empty
  // word is being completed, so '' is appended, and COMP_CWORD is the index of the last element.
  // For "tessitor-cli " the array is (tessitor-cli '') and COMP_CWORD is 1. line.back() requires a
  // non-empty line.
  script += "COMP_WORDS=(" + line + (line.back() == ' ' ? "''" : "") +
            ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_tessitor_cli\n"
            "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  TempDir dir;
  write_file(dir / "complete.sh", script);
  // If popen fails, p is null, nothing is read and the status becomes -1, which fails the check
  // below.
  FILE *p = popen(("bash " + shell_quote(dir / "complete.sh")).c_str(), "r");
  std::string out;
  char buf[4096];
  for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
    out.append(buf, n);
  const int status = p ? pclose(p) : -1;
  EXPECT_EQ(status, 0) << line;
  std::vector<std::string> words;
  std::istringstream lines(out);
  // Empty lines are dropped, so an empty COMPREPLY, for which printf prints one empty line, yields
  // no words at all.
  for (std::string w; std::getline(lines, w);)
    if (!w.empty())
      words.push_back(w);
  // Sorted so each case can compare against an alphabetical list.
  std::sort(words.begin(), words.end());
  return words;
}

bool has(const std::vector<std::string> &words, const std::string &w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

// The options a command's help lists in its "Options:" section (which ends
// at a blank line): the names at the start of its lines ("-h,--help",
// "--out TEXT").
std::vector<std::string> listed(const std::string &help) {
  std::vector<std::string> names;
  const auto at = help.find("Options:");
  if (at == std::string::npos)
    return names;
  const auto end = help.find("\n\n", at);
  // When no blank line follows, end is npos and the substring runs to the end of the help.
  std::istringstream lines(help.substr(at, end == std::string::npos ? end : end - at));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    std::istringstream parts(first);
    // The first word can hold several names joined by commas, as in "-h,--help". Only the long
    // names are kept, and anything from "=" on is cut, so "--out=X" gives "--out".
    for (std::string name; std::getline(parts, name, ',');)
      if (name.rfind("--", 0) == 0)
        names.push_back(name.substr(0, name.find('=')));
  }
  return names;
}

} // namespace

// The completion offers every command and every option the program lists in
// its help, so it cannot fall behind a new command or option unnoticed.
TEST(BashCompletion, OffersEveryCommandAndOptionOfTheHelp) {
  SKIP_WITHOUT_CLI();
  const CliRun help = run_cli("--help");
  ASSERT_EQ(help.status, 0);
  const auto commands = offered("tessitor-cli ");
  const auto at = help.out.find("Subcommands:");
  ASSERT_NE(at, std::string::npos) << help.out;
  std::istringstream section(help.out.substr(at));
  std::string line;
  // Skips the "Subcommands:" heading line itself.
  std::getline(section, line);
  std::size_t count = 0;
  // The list of commands ends at the first blank line.
  while (std::getline(section, line)) {
    std::istringstream words(line);
    std::string command;
    // A blank line has no word, and it ends the list of commands.
    if (!(words >> command))
      break;
    ++count;
    EXPECT_TRUE(has(commands, command)) << command;
    const CliRun sub = run_cli(command + " --help");
    // Completing a bare "--" after the command must offer every long option that command's help
    // lists.
    const auto options = offered("tessitor-cli " + command + " --");
    for (const std::string &option : listed(sub.out))
      EXPECT_TRUE(has(options, option)) << command << " " << option;
  }
  // Requiring at least eleven commands keeps a help text that lists none from passing without
  // checking anything.
  EXPECT_GE(count, 11u);
  EXPECT_TRUE(has(commands, "--version"));
}

struct CompletionCase {
  const char *name, *line;
  std::vector<std::string> expected;
};
class BashCompletionValues : public testing::TestWithParam<CompletionCase> {};

TEST_P(BashCompletionValues, OffersTheValuesOfItsPlace) {
  const CompletionCase &c = GetParam();
  TempDir dir;
  fs::create_directories(dir / "Line 1");
  write_file(dir / "bank1.bin", "");
  EXPECT_EQ(offered(c.line, dir.path()), c.expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BashCompletionValues,
    testing::Values(
        CompletionCase{"command by its start", "tessitor-cli ex", {"export-table"}},
        CompletionCase{"update options", "tessitor-cli update Line --o", {"--option"}},
        CompletionCase{"update option values",
                       "tessitor-cli update x --option ",
                       {"configuration", "firmware", "firmware+configuration"}},
        CompletionCase{
            "table names", "tessitor-cli export-table x ", {"publish", "requests", "subscribe"}},
        CompletionCase{
            "table names after an option", "tessitor-cli import-table --append x s", {"subscribe"}},
        CompletionCase{"configuration folder", "tessitor-cli check ", {"Line 1"}},
        CompletionCase{"image file", "tessitor-cli inspect b", {"bank1.bin"}},
        CompletionCase{"no guess at an address", "tessitor-cli update x --device ", {}}),
    [](const testing::TestParamInfo<CompletionCase> &info) {
      // Names each case by its description and index, through the naming helper for string
      // parameters.
      return numbered(testing::TestParamInfo<std::string>(info.param.name, info.index));
    });
