// `tessitor-cli run`: wrong calls, configurations `build` would refuse, the
// time limit, the JSON lines and an unreachable broker.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>

#include "i18n/text_table.h"
#include "support/cli_runner.h"
#include "support/live_servers.h"
#include "support/temp_dir.h"
#include "support/twin_configs.h"

namespace tessitor {
namespace {

using test::CliRun;
using test::run_cli;
using test::shell_quote;

// Splits output into lines without their line ends; a last line with no line end is still kept.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

class RunCommandTest : public ::testing::Test {
protected:
  void SetUp() override { SKIP_WITHOUT_CLI(); }
  std::string folder() { return shell_quote(dir_.path()); }
  test::TempDir dir_;
};

TEST_F(RunCommandTest, AWrongCallExitsWithTwo) {
  test::TwinConfiguration c;
  c.broker_port = test::free_port(false);
  test::write_twin_configuration(dir_.path(), c);
  // Each call is wrong in exactly one way: no folder, a zero or non-numeric --for, an agent port
  // above 65535, an agent entry with a malformed address or an empty port, a zero trap port, an
  // unknown option, or a folder that does not exist.
  for (const std::string &args :
       {std::string(), "--for 0 " + folder(), "--for x " + folder(),
        "--agent-port 70000 " + folder(), "--agent-port 10.0.0=1161 " + folder(),
        "--agent-port 10.0.0.1= " + folder(), "--trap-port 0 " + folder(), "--bogus " + folder(),
        shell_quote(dir_ / "absent")}) {
    CliRun r = run_cli("run " + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
    // A wrong call writes only to standard error, never to standard output.
    EXPECT_EQ(r.out, "") << args;
  }
}

TEST_F(RunCommandTest, AConfigurationIsRefusedExactlyAsBuildRefusesIt) {
  test::TwinConfiguration c;
  c.broker_port = 1883;
  // A publish row whose Position is not a number, so that build refuses the configuration with
  // status 1.
  c.publish = {{.topic = "out/a", .position = "x"}};
  test::write_twin_configuration(dir_.path(), c);
  // Pass 0 uses a document that build reads but refuses, giving status 1. Pass 1 overwrites it
  // with truncated XML that cannot be read at all, giving status 2. Both times, run must fail with
  // build's status and exactly build's error text.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) // a document that cannot be read at all
      test::write_file(dir_ / "MQTT_Set_Topic.xml", "<MQTT_Set_Topic><MQTT_Publish>");
    CliRun build = run_cli("build --out " + shell_quote(dir_ / "out") + " " + folder());
    CliRun run = run_cli("run --for 1 " + folder());
    EXPECT_EQ(build.status, pass == 0 ? 1 : 2);
    EXPECT_EQ(run.status, build.status);
    EXPECT_EQ(run.err, build.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(RunCommandTest, AssumptionsAreListed) {
  CliRun r = run_cli("run --assumptions");
  ASSERT_EQ(r.status, 0) << r.err;
  TextTable texts;
  Fill_English_Texts(texts);
  const auto got = lines(r.out);
  // The output is a heading followed by fifteen items, English texts 1375 to 1389, each with "- "
  // before it. Only the first, second and last lines are compared.
  ASSERT_EQ(got.size(), 16u);
  EXPECT_EQ(got[0], texts[1370]);
  EXPECT_EQ(got[1], "- " + texts[1375]);
  EXPECT_EQ(got[15], "- " + texts[1389]);
}

// Every line of --json is one object that starts with the time and kind.
void expect_json_lines(const std::string &out) {
  // Each line must be a single object: the time with three decimals, a kind from the fixed list,
  // then optional fields in exactly this order: table with a row counted from 1, position, a byte
  // list, topic, payload and detail. The last two may contain backslash escapes.
  static const std::regex shape(
      R"re(^\{"time":[0-9]+\.[0-9]{3},"kind":"(poll|answer|no-answer|store|publish|receive|refuse|set|error)"(,"table":"(request|subscribe|publish)","row":[1-9][0-9]*)?(,"position":[0-9]+)?(,"bytes":\[[0-9,]+\])?(,"topic":"[^"]*")?(,"payload":"([^"\\]|\\.)*")?(,"detail":"([^"\\]|\\.)*")?\}$)re");
  for (const std::string &line : lines(out))
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
}

TEST_F(RunCommandTest, AnUnreachableBrokerEndsTheRunWithOne) {
  test::TwinConfiguration c;
  c.broker_port = test::free_port(false); // nothing listens there
  // A timed publish row, so a connected run would publish. With no broker listening, the output
  // must hold an error and no publish.
  c.publish = {{.topic = "out/a", .on_timer = "Y", .time = "100"}};
  test::write_twin_configuration(dir_.path(), c);
  CliRun r = run_cli("run --for 1 --json " + folder());
  EXPECT_EQ(r.status, 1) << r.err;
  expect_json_lines(r.out);
  EXPECT_NE(r.out.find(R"re("kind":"error")re"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(R"re("kind":"publish")re"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("twin-test-twin"), std::string::npos) << r.err;
}

TEST_F(RunCommandTest, ForEndsACleanRunWithJsonLines) {
  test::TestBroker broker;
  ASSERT_EQ(broker.error, "");
  test::TwinConfiguration c;
  c.broker_port = broker.plain_port;
  c.publish = {
      {.topic = "out/a", .dimension = "2", .position = "6", .on_timer = "Y", .time = "200"}};
  test::write_twin_configuration(dir_.path(), c);
  const auto start = std::chrono::steady_clock::now();
  CliRun r = run_cli("run --for 1 --json " + folder());
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 0) << r.err;
  // --for 1 must last at least one second; the four-second ceiling leaves room for start-up and
  // shutdown.
  EXPECT_GE(took, std::chrono::milliseconds(1000));
  EXPECT_LT(took, std::chrono::milliseconds(4000));
  expect_json_lines(r.out);
  const auto got = lines(r.out);
  ASSERT_GE(got.size(), 3u) << r.out;
  // Dimension 2 at position 6 gives two bytes. Both are still zero at the first publish, so the
  // payload is "0".
  EXPECT_NE(got[0].find(R"re("kind":"publish","table":"publish","row":1,"position":6,)re"
                        R"re("bytes":[0,0],"topic":"out/a","payload":"0"})re"),
            std::string::npos)
      << got[0];

  // The same run as text: time, kind, row, bytes, topic and payload.
  r = run_cli("run --for 0.5 " + folder());
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  // The text form pads the time, writes the position as @6 and the bytes as hex inside brackets,
  // then the topic and the quoted payload.
  EXPECT_TRUE(std::regex_match(
      lines(r.out)[0],
      std::regex(R"re( +0\.[0-9]{3} publish   publish 1 @6 \[00 00\] out/a "0")re")))
      << r.out;
}

} // namespace
} // namespace tessitor
