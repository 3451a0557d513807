#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/cli_runner.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor;
using test::shell_quote;

namespace {

struct DemoCopy {
  test::TempDir dir;
  std::filesystem::path config = dir / "Demo";
  DemoCopy() {
    std::filesystem::copy(test::demo_configuration(), config,
                          std::filesystem::copy_options::recursive);
  }
};

} // namespace

using TableRoundTrip = testing::TestWithParam<const char *>;

TEST_P(TableRoundTrip, ExportThenImportLeavesEachDocumentAsItWas) {
  SKIP_WITHOUT_CLI();
  const char *table = GetParam();
  DemoCopy demo;
  const auto file = demo.dir / (std::string(table) + ".csv");
  const std::string document =
      std::string(table) == "requests" ? "SNMP_Manager.xml" : "MQTT_Set_Topic.xml";
  const std::string before = test::read_file_bytes(demo.config / document);
  auto r = test::run_cli("export-table " + shell_quote(demo.config) + " " + table + " " +
                         shell_quote(file));
  ASSERT_EQ(r.status, 0) << r.err;
  auto out = test::run_cli("export-table " + shell_quote(demo.config) + " " + table);
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, test::read_file_bytes(file)) << table;
  r = test::run_cli("import-table " + shell_quote(demo.config) + " " + table + " " +
                    shell_quote(file));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(test::read_file_bytes(demo.config / document), before) << table;
}
INSTANTIATE_TEST_SUITE_P(Cases, TableRoundTrip, testing::Values("publish", "subscribe", "requests"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return test::case_name(info.param);
                         });

TEST(TableCommands, AFaultyFileIsRefusedWithEveryFaultListed) {
  SKIP_WITHOUT_CLI();
  DemoCopy demo;
  const auto document = demo.config / "MQTT_Set_Topic.xml";
  const std::string before = test::read_file_bytes(document);
  const auto file = demo.dir / "bad.csv";
  test::write_file(file, "Topic;DataType;Dimension;Position\r\n"
                         "x/1;Int;1;900\r\n"
                         "x/2;Float;3;901\r\n"
                         ";Int;1;902\r\n"
                         "x/4;Int;1\r\n");
  const auto r = test::run_cli("import-table " + shell_quote(demo.config) + " publish " +
                               shell_quote(file) + " --append");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Import refused, nothing was changed:"), std::string::npos) << r.out;
  for (const char *line : {"Line 3: Error row ", "Line 4: Row without a Topic",
                           "Line 5: Wrong number of fields; the heading has 4"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(test::read_file_bytes(document), before);
}

TEST(TableCommands, WrongCallsAndUnreadableFilesEndWithTwo) {
  SKIP_WITHOUT_CLI();
  DemoCopy demo;
  const std::string dir = shell_quote(demo.config);
  EXPECT_EQ(test::run_cli("export-table " + dir + " topics").status, 2);
  EXPECT_EQ(test::run_cli("import-table " + dir + " publish").status, 2);
  EXPECT_EQ(
      test::run_cli("import-table " + dir + " publish " + shell_quote(demo.dir / "no.csv")).status,
      2);
  test::write_file(demo.config / "SNMP_Manager.xml", "<SNMP_Manager_Access><row");
  EXPECT_EQ(test::run_cli("export-table " + dir + " requests").status, 2);
}
