// The manual page of tessitor-cli describes every command and option that
// --help lists, and nothing that is not there.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/cli_runner.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {

using Options = std::set<std::string>;

// The lines of a --help section ("Subcommands:", "Options:") up to the next
// blank line.
std::vector<std::string> section(const std::string &help, const std::string &title) {
  std::vector<std::string> lines;
  std::istringstream in(help);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == title) {
      inside = true;
      continue;
    }
    if (inside && line.empty())
      break;
    if (inside)
      lines.push_back(line);
  }
  return lines;
}

// Every "--name" in a text; the man page writes them "\-\-name" with "\-"
// inside names too.
Options long_options(std::string text) {
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;)
    text.replace(at, 2, "-");
  Options found;
  static const std::regex option("--([a-z][a-z-]*)");
  for (std::sregex_iterator i(text.begin(), text.end(), option), end; i != end; ++i)
    found.insert((*i)[1]);
  found.erase("help");
  return found;
}

// Command (or "" for the program's own options) -> the options its --help lists.
std::map<std::string, Options> from_help() {
  std::map<std::string, Options> out;
  test::CliRun top = test::run_cli("--help");
  EXPECT_EQ(top.status, 0);
  out[""] = long_options([&] {
    std::string s;
    for (const auto &l : section(top.out, "Options:"))
      s += l + "\n";
    return s;
  }());
  static const std::regex command("^  ([a-z][a-z-]*) .*");
  for (const auto &line : section(top.out, "Subcommands:")) {
    std::smatch m;
    if (!std::regex_match(line, m, command))
      continue;
    test::CliRun sub = test::run_cli(m[1].str() + " --help");
    EXPECT_EQ(sub.status, 0) << m[1];
    std::string options;
    for (const auto &l : section(sub.out, "Options:"))
      options += l.substr(0, 30) + "\n"; // the option column, not its description
    out[m[1].str()] = long_options(options);
  }
  return out;
}

// Command -> the options named in its paragraph of DESCRIPTION (".TP" then
// ".B command"); "" collects the paragraphs of the program's own options.
std::map<std::string, Options> from_man_page() {
  std::map<std::string, Options> out;
  const std::string text =
      test::read_file_bytes(test::source_tree() / "packaging" / "tessitor-cli.1");
  std::istringstream in(text.substr(text.find(".SH DESCRIPTION")));
  std::string line, current;
  bool in_paragraph = false, heading = false;
  while (std::getline(in, line)) {
    if (line.rfind(".SH", 0) == 0 && in_paragraph && line != ".SH DESCRIPTION")
      break;
    if (line == ".TP") {
      heading = true;
      continue;
    }
    if (heading) {
      heading = false;
      in_paragraph = true;
      std::string name = line.substr(line.find(' ') + 1);
      for (std::size_t at; (at = name.find("\\-")) != std::string::npos;)
        name.replace(at, 2, "-");
      current = name.rfind("--", 0) == 0 ? "" : name;
      out[current].merge(long_options(line));
      continue;
    }
    if (in_paragraph)
      out[current].merge(long_options(line));
  }
  return out;
}

} // namespace

TEST(ManPage, ListsEveryCommandAndOptionOfHelp) {
  SKIP_WITHOUT_CLI();
  const auto help = from_help();
  const auto man = from_man_page();
  std::set<std::string> help_commands, man_commands;
  for (const auto &[c, o] : help)
    help_commands.insert(c);
  for (const auto &[c, o] : man)
    man_commands.insert(c);
  EXPECT_EQ(man_commands, help_commands);
  for (const auto &[command, options] : help) {
    auto found = man.find(command);
    if (found != man.end()) {
      EXPECT_EQ(found->second, options) << "command \"" << command << "\"";
    }
  }
  EXPECT_GE(help.size(), 12u); // the program's options and eleven commands
}
