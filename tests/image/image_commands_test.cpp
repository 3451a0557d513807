#include <string>

#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "image/image_inspect.h"
#include "support/cli_runner.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

class ImageCommandTest : public ImageTest {
protected:
  void SetUp() override { SKIP_WITHOUT_CLI(); }
  CliRun cli(const std::string &args) { return run_cli(args); }
  std::string quoted(const std::filesystem::path &p) { return shell_quote(p); }

  void good_configuration() {
    par_gen({{"MQTT_Server_URL", "broker"}, {"Eth_Conn_Device_Name", "gw"}});
    topics({{{"Topic", "a"}, {"Retained", "N"}, {"QoS", "0"}, {"Mnemonic", "m"}}},
           {{{"Topic", "b"}, {"QoS", "1"}}});
    requests({{{"IP_Address", "10.0.0.9"}, {"Version", "2"}, {"OID", "1.3.6.1"}}});
  }
};

TEST_F(ImageCommandTest, BuildWritesIntoTheBinFolderOrTheOutFolder) {
  good_configuration();
  CliRun r = cli("build " + quoted(dir));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file_bytes(dir / "bin" / "bank1.bin").size(), 2048u);
  const std::string bank2 = read_file_bytes(dir / "bin" / "bank2.bin");
  EXPECT_GE(bank2.size(), 0x10000u + 221);

  r = cli("build " + quoted(dir) + " --out " + quoted(tmp / "elsewhere" / "bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file_bytes(tmp / "elsewhere" / "bin" / "bank2.bin"), bank2);
}

TEST_F(ImageCommandTest, RefusedBuildLeavesTheEarlierFilesUntouched) {
  good_configuration();
  ASSERT_EQ(cli("build " + quoted(dir)).status, 0);
  const std::string bank1 = read_file_bytes(dir / "bin" / "bank1.bin");
  const std::string bank2 = read_file_bytes(dir / "bin" / "bank2.bin");
  const std::vector<std::pair<std::string, std::string>> faults = {
      {"SNMP_Manager.xml", snmp_xml({{{"IP_Address", "10.0.0.9"}, {"Number_Bytes", "300"}}})},
      {"MQTT_Set_Topic.xml", topic_xml({{{"Topic", "a"}, {"QoS", "0"}, {"Mnemonic", "m"}}}, {})},
      {"ParGen.xml", "<Par_Gen><MQTT_Server_URL>x</Par_Gen>"},
  };
  for (const auto &[name, bytes] : faults) {
    const std::string good = read_file_bytes(dir / name);
    put(name, bytes);
    put("ParGen.xml", name == "ParGen.xml" ? bytes : par_gen_xml({{"MQTT_Server_URL", "other"}}));
    CliRun r = cli("build " + quoted(dir));
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    EXPECT_EQ(read_file_bytes(dir / "bin" / "bank1.bin"), bank1) << name;
    EXPECT_EQ(read_file_bytes(dir / "bin" / "bank2.bin"), bank2) << name;
    put(name, good);
  }
  EXPECT_NE(cli("build " + quoted(tmp / "absent")).status, 0);
}

TEST_F(ImageCommandTest, InspectDecodesBothFiles) {
  good_configuration();
  ASSERT_EQ(cli("build " + quoted(dir)).status, 0);
  CliRun r = cli("inspect " + quoted(dir / "bin" / "bank1.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("(correct)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0x00514  Device_Name"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Eth_IP"), std::string::npos);
  EXPECT_NE(r.out.find("PIN=\\r\\nAPN="), std::string::npos);

  r = cli("inspect " + quoted(dir / "bin" / "bank2.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("request[0].Flags"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0x20 v2c"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("request[0].Community"), std::string::npos);
  EXPECT_NE(r.out.find("meadow"), std::string::npos);
  EXPECT_NE(r.out.find("subscribe[0].Topic"), std::string::npos);
  EXPECT_NE(r.out.find("publish[0].Topic"), std::string::npos);
  EXPECT_EQ(r.out.find("problem"), std::string::npos) << r.out;

  r = cli("inspect --json --summary " + quoted(dir / "bin" / "bank2.bin"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 1), "{");
  EXPECT_NE(r.out.find("\"publish topics\": \"1\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\"fields\""), std::string::npos);
}

TEST(InspectImage, DamagedFilesAreReportedNotTrusted) {
  std::string bank1(2048, '\0');
  bank1[0x7FC] = 1;
  InspectReport r = Inspect_Image(bank1);
  EXPECT_EQ(r.kind, "bank1");
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("checksum"), std::string::npos);

  // Counts and addresses that point outside the file.
  std::string bank2(0x10000 + 221, '\0');
  bank2[8] = 0x40;                     // a record with a flag ...
  bank2[35] = static_cast<char>(0xFF); // ... and an OID address far away
  bank2[0x10000 + 97] = static_cast<char>(0xFF);
  bank2[0x10000 + 100] = 0x7F;
  bank2[0x10000 + 113] = 5;
  r = Inspect_Image(bank2);
  EXPECT_EQ(r.kind, "bank2");
  EXPECT_GE(r.problems.size(), 3u);
  EXPECT_EQ(Inspect_Image("abc").kind, "unknown");
}

} // namespace
