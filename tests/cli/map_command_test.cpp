/*
 * Runs the map command on configuration folders and checks its findings, its byte summary and its
 * exit status. The fixture writes a one-row request document whose mode and position each test
 * chooses; the expected output shows that a Set row reads bytes and a Get row writes them. Plain
 * map exits 0 even with findings. --strict exits 1 when bytes are read that nothing writes, but
 * still exits 0 when the only finding is a hint. An unreadable or absent configuration gives 2.
 */
#include <string>

#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "support/cli_runner.h"
#include "support/examples.h"

using namespace tessitor::test;

namespace {

class MapCommandTest : public ImageTest {
protected:
  void SetUp() override { SKIP_WITHOUT_CLI(); }
  CliRun map(const std::string &options, const std::filesystem::path &folder) {
    return run_cli("map " + options + " " + shell_quote(folder));
  }
  // One request row of 4 bytes at the given position, so a position of 200 covers bytes 200 to
  // 203.
  void requests(const std::string &mode, const std::string &position) {
    put("SNMP_Manager.xml", snmp_xml({{{"IP_Address", "10.0.0.1"},
                                       {"OID", "1.3"},
                                       {"Mode", mode},
                                       {"Position", position},
                                       {"Number_Bytes", "4"}}}));
  }
};

TEST_F(MapCommandTest, ExampleConfiguration) {
  CliRun r = map("", demo_configuration());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "No findings.\nBytes written: 60, read: 41, free: 1380 (of 1440)\n");
  EXPECT_EQ(map("--strict", demo_configuration()).status, 0);
}

TEST_F(MapCommandTest, StrictFailsOnFaultsButNotOnHints) {
  par_gen({});
  // 4 bytes are read and none are written, leaving 1440 - 4 = 1436 free.
  requests("Set", "200"); // reads bytes nothing writes
  CliRun r = map("", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "request row 1: reads bytes 200-203, which nothing writes\n"
                   "Bytes written: 0, read: 4, free: 1436 (of 1440)\n");
  EXPECT_EQ(map("--strict", dir).status, 1);

  // The same bytes are now written but never read, which is reported only as a hint.
  requests("Get", "200"); // a value nothing reads is only a hint
  r = map("--strict", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "request row 1: writes bytes 200-203, which nothing reads (a hint)\n"
                   "Bytes written: 4, read: 0, free: 1436 (of 1440)\n");
}

TEST_F(MapCommandTest, UnreadableConfigurationExitsWithTwo) {
  // Truncated XML in one document makes the whole configuration unreadable, even with --json:
  // nothing is printed to standard output.
  put("MQTT_Set_Topic.xml", "<MQTT_Set_Topic><MQTT_Publish>");
  CliRun r = map("--json", dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("MQTT_Set_Topic.xml"), std::string::npos) << r.err;
  // A folder that does not exist gives the same status 2.
  EXPECT_EQ(map("", dir / "absent").status, 2);
}

} // namespace
