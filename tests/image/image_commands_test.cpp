/*
 * Runs the command-line tool on configuration folders written by the ImageTest helpers and checks
 * its exit status, standard error and the files it leaves. build is tested with its default bin
 * folder and with --out, with and without --no-check, and on faulty documents whose refusal must
 * keep the earlier files. inspect is tested on built files in text and in JSON, and inspect_image
 * is called directly on damaged bytes.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "image/image_inspect.h"
#include "support/case_names.h"
#include "support/cli_runner.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

class ImageCommandTest : public ImageTest {
protected:
  // Runs before every test of this fixture; the InspectImage test further down has no fixture and
  // calls the library directly.
  void SetUp() override { SKIP_WITHOUT_CLI(); }
  CliRun cli(const std::string &args) { return run_cli(args); }
  // Paths are quoted before they are joined into the single argument string.
  std::string quoted(const std::filesystem::path &p) { return shell_quote(p); }

  // Documents that pass the checks of their windows.
  void good_configuration() {
    // The publish row takes Position 0 with Dimension 2 and the subscription starts at Position 2;
    // the request row is a String Trap of 4 bytes. These pass the checks, so later tests can break
    // one document at a time.
    par_gen(
        {{"MQTT_Server_URL", "broker"}, {"Eth_Conn_Device_Name", "gw"}, {"NTP_Poll_Time", "60"}});
    topics({{{"Topic", "a"},
             {"Retained", "N"},
             {"QoS", "0"},
             {"DataType", "Int"},
             {"Dimension", "2"},
             {"Position", "0"},
             {"Mnemonic", "m"}}},
           {{{"Topic", "b"},
             {"QoS", "1"},
             {"DataType", "Int"},
             {"Dimension", "2"},
             {"Position", "2"}}});
    requests({{{"IP_Address", "10.0.0.9"},
               {"Version", "2"},
               {"OID", "1.3.6.1"},
               {"Type", "String"},
               {"Mode", "Trap"},
               {"Number_Bytes", "4"}}});
  }
};

TEST_F(ImageCommandTest, BuildWritesIntoTheBinFolderOrTheOutFolder) {
  good_configuration();
  CliRun r = cli("build " + quoted(dir));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file_bytes(dir / "bin" / "bank1.bin").size(), 2048u);
  const std::string bank2 = read_file_bytes(dir / "bin" / "bank2.bin");
  // At least the 0x10000 bytes before the topic area plus its 221-byte header.
  EXPECT_GE(bank2.size(), 0x10000u + 221);

  r = cli("build " + quoted(dir) + " --out " + quoted(tmp / "elsewhere" / "bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The output folder changes where the files go, not their bytes.
  EXPECT_EQ(read_file_bytes(tmp / "elsewhere" / "bin" / "bank2.bin"), bank2);
}

// Each fault refuses the build with and without the checks: 1 refused,
// 2 unreadable input.
struct BuildFault {
  const char *name;
  std::string bytes;
  int status;
};
// A Number_Bytes of 300, a publish row with only Topic, QoS and Mnemonic, and a ParGen.xml whose
// root never closes, which is unreadable input.
std::vector<BuildFault> build_faults() {
  return {
      {"SNMP_Manager.xml",
       snmp_xml({{{"IP_Address", "10.0.0.9"}, {"OID", "1.3"}, {"Number_Bytes", "300"}}}), 1},
      {"MQTT_Set_Topic.xml", topic_xml({{{"Topic", "a"}, {"QoS", "0"}, {"Mnemonic", "m"}}}, {}), 1},
      {"ParGen.xml", "<Par_Gen><MQTT_Server_URL>x</Par_Gen>", 2},
  };
}
class ImageCommandRefusedBuild
    : public ImageCommandTest,
      public testing::WithParamInterface<std::tuple<BuildFault, const char *>> {};

TEST_P(ImageCommandRefusedBuild, RefusedBuildLeavesTheEarlierFilesUntouched) {
  const BuildFault &f = std::get<0>(GetParam());
  const char *options = std::get<1>(GetParam());
  good_configuration();
  // A good first build gives the files that the refused build must leave in place.
  ASSERT_EQ(cli("build " + quoted(dir)).status, 0);
  const std::string bank1 = read_file_bytes(dir / "bin" / "bank1.bin");
  const std::string bank2 = read_file_bytes(dir / "bin" / "bank2.bin");
  put(f.name, f.bytes);
  CliRun r = cli("build " + quoted(dir) + options);
  EXPECT_EQ(r.status, f.status) << f.name << options;
  // Checked or not, standard error names the faulty file.
  EXPECT_NE(r.err.find(f.name), std::string::npos) << r.err;
  EXPECT_EQ(read_file_bytes(dir / "bin" / "bank1.bin"), bank1) << f.name;
  EXPECT_EQ(read_file_bytes(dir / "bin" / "bank2.bin"), bank2) << f.name;
}
// Three faults times two option strings give six cases. The case name joins file and option, so
// case_name must turn both into a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageCommandRefusedBuild,
    testing::Combine(testing::ValuesIn(build_faults()), testing::Values("", " --no-check")),
    [](const testing::TestParamInfo<std::tuple<BuildFault, const char *>> &info) {
      return case_name(std::string(std::get<0>(info.param).name) + std::get<1>(info.param));
    });

TEST_F(ImageCommandTest, RefusedBuildLeavesTheEarlierFilesUntouched) {
  // A folder that does not exist and a missing folder argument are both unreadable input.
  EXPECT_EQ(cli("build " + quoted(tmp / "absent")).status, 2);
  EXPECT_EQ(cli("build").status, 2);
}

TEST_F(ImageCommandTest, BuildRunsTheChecksFirstAndNoCheckBuildsAsTheBuilderReads) {
  good_configuration();
  // A request row below a blank IP Address: the check refuses it with its
  // message; without the checks the builder sends it.
  requests({{{"IP_Address", "10.0.0.9"},
             {"Version", "2"},
             {"OID", "1.3.6.1"},
             {"Type", "String"},
             {"Mode", "Trap"},
             {"Number_Bytes", "4"}},
            {{"IP_Address", " "}},
            {{"IP_Address", "10.0.0.7"}, {"Version", "2"}, {"OID", "1.3"}, {"Number_Bytes", "4"}}});
  // With the checks, an IP Address of one space counts as empty. The row number is counted from 1,
  // and exactly this line is written before anything is built.
  CliRun r = cli("build " + quoted(dir));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "SNMP_Manager.xml: Error row 2!! IP Address is empty, but rows below it are "
                   "filled: fill in or delete this row\n");
  // No bank files exist, because no earlier build ran in this test.
  EXPECT_FALSE(std::filesystem::exists(dir / "bin" / "bank1.bin"));

  r = cli("build --no-check " + quoted(dir));
  ASSERT_EQ(r.status, 0) << r.err;
  Banks b{read_file_bytes(dir / "bin" / "bank1.bin"), read_file_bytes(dir / "bin" / "bank2.bin")};
  EXPECT_EQ(b.p32(0x1E4), 3u); // all three rows are enabled and sent
  EXPECT_EQ(b.s32(2 * 36 + 4), 0x0A000007u);
}

TEST_F(ImageCommandTest, InspectDecodesBothFiles) {
  good_configuration();
  ASSERT_EQ(cli("build " + quoted(dir)).status, 0);
  CliRun r = cli("inspect " + quoted(dir / "bin" / "bank1.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("(correct)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0x00514  Device_Name"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Eth_IP"), std::string::npos);
  // The expected text holds literal backslashes: inspect shows CR and LF escaped, not raw.
  EXPECT_NE(r.out.find("PIN=\\r\\nAPN="), std::string::npos);

  r = cli("inspect " + quoted(dir / "bin" / "bank2.bin"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("request[0].Flags"), std::string::npos) << r.out;
  // Version 2 in the row shows as 0x20 v2c in the flags.
  EXPECT_NE(r.out.find("0x20 v2c"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("request[0].Community"), std::string::npos);
  // The row gives no Community_String, so the default meadow is sent.
  EXPECT_NE(r.out.find("meadow"), std::string::npos);
  EXPECT_NE(r.out.find("subscribe[0].Topic"), std::string::npos);
  EXPECT_NE(r.out.find("publish[0].Topic"), std::string::npos);
  // A freshly built file reports no problem.
  EXPECT_EQ(r.out.find("problem"), std::string::npos) << r.out;

  r = cli("inspect --json --summary " + quoted(dir / "bin" / "bank2.bin"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, 1), "{");
  // The summary gives counts as strings and leaves out the list of fields.
  EXPECT_NE(r.out.find("\"publish topics\": \"1\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\"fields\""), std::string::npos);
}

TEST(InspectImage, DamagedFilesAreReportedNotTrusted) {
  std::string bank1(2048, '\0');
  // A zero-filled 2048-byte bank1 with one byte set at 0x7FC is faulted only for its checksum.
  bank1[0x7FC] = 1;
  InspectReport r = inspect_image(bank1);
  EXPECT_EQ(r.kind, "bank1");
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("checksum"), std::string::npos);

  // Counts and addresses that point outside the file.
  std::string bank2(0x10000 + 221, '\0');
  bank2[8] = 0x40;                     // a record with a flag ...
  bank2[35] = static_cast<char>(0xFF); // ... and an OID address far away
  bank2[0x10000 + 97] = static_cast<char>(0xFF);
  bank2[0x10000 + 100] = 0x7F;
  // Five publish topics are claimed in a topic area that holds no records.
  bank2[0x10000 + 113] = 5;
  r = inspect_image(bank2);
  EXPECT_EQ(r.kind, "bank2");
  // The several bad counts and addresses together give at least three problems.
  EXPECT_GE(r.problems.size(), 3u);
  // Three bytes match neither kind of image.
  EXPECT_EQ(inspect_image("abc").kind, "unknown");
}

TEST_F(ImageCommandTest, InspectOfAFileThatIsNoImageIsUnreadableInput) {
  put("note.txt", "abc");
  // A file that is no image and a missing file are both unreadable input.
  EXPECT_EQ(cli("inspect " + quoted(dir / "note.txt")).status, 2);
  EXPECT_EQ(cli("inspect " + quoted(dir / "absent.bin")).status, 2);
}

} // namespace
