/*
 * Tests check_par_gen_document, which loads ParGen.xml and reports passed, failed with the first
 * message, or unreadable with the parser's message. It also tests the "tessitor-cli check" command
 * on a folder. The command prints one stdout line per failing document and sends read errors to
 * stderr. It exits with 0 when everything passes or no document exists, 1 when a document fails,
 * and 2 when a document or the folder cannot be read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "support/cli_runner.h"
#include "support/english.h"
#include "support/temp_dir.h"

using namespace tessitor;
using tessitor::test::TempDir;
using tessitor::test::write_file;

namespace {

// Runs tessitor-cli check on a folder.
tessitor::test::CliRun run_check(const TempDir &dir) {
  // Quoting keeps a temporary path that contains spaces as one argument.
  return tessitor::test::run_cli("check " + tessitor::test::shell_quote(dir.path()));
}

} // namespace

TEST(ParGenCheck, LoadsAsTheWindowAndValidatesAsOk) {
  TempDir dir;
  TextTable texts;
  Fill_English_Texts(texts);

  ParGenDocument d = ParGenDocument::new_configuration();
  // A new configuration leaves the poll time empty, which fails the NTP rule, so a value is set to
  // let it pass.
  d.set("NTP_Poll_Time", "5");
  ASSERT_FALSE(save_par_gen_document(d, dir / "ParGen.xml"));
  EXPECT_EQ(check_par_gen_document(dir / "ParGen.xml", texts).status,
            DocumentCheck::Status::passed);

  // The document is well formed but holds an IP octet of 300, so it loads and then fails with text
  // 576.
  write_file(dir / "ParGen.xml", "<Par_Gen><Ethernet_IP1>300</Ethernet_IP1></Par_Gen>");
  DocumentCheck failed = check_par_gen_document(dir / "ParGen.xml", texts);
  EXPECT_EQ(failed.status, DocumentCheck::Status::failed);
  EXPECT_EQ(failed.message, texts[576]);

  // The unclosed element makes the file unreadable rather than failed.
  write_file(dir / "ParGen.xml", "<Par_Gen><Ethernet_IP1>300</Par_Gen>");
  DocumentCheck broken = check_par_gen_document(dir / "ParGen.xml", texts);
  EXPECT_EQ(broken.status, DocumentCheck::Status::unreadable);
  EXPECT_FALSE(broken.message.empty());
}

TEST(ParGenCheck, CommandLineReportsAnEmptyPollTime) {
  SKIP_WITHOUT_CLI();
  TempDir dir;
  ASSERT_FALSE(save_par_gen_document(ParGenDocument::new_configuration(), dir / "ParGen.xml"));
  auto r = run_check(dir);
  EXPECT_EQ(r.status, 1);
  // The empty poll time gives exit status 1 and a single line prefixed with the file name.
  EXPECT_EQ(r.out, "ParGen.xml: Error NTP!! Poll Time must be between 0 and 10000000 seconds\n");

  write_file(dir / "ParGen.xml", "<Par_Gen>");
  r = run_check(dir);
  // A truncated file gives exit status 2, nothing on stdout, and an error on stderr that names the
  // file.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("ParGen.xml: "), std::string::npos);
}

TEST(ParGenCheck, CommandLineChecksEveryPresentDocumentInOrder) {
  SKIP_WITHOUT_CLI();
  const std::string topic_fails = "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\"/></MQTT_Publish>"
                                  "<MQTT_Subscribe/></MQTT_Set_Topic>";
  const std::string request_fails =
      "<SNMP_Manager_Access><row IP_Address=\"1.2.3\"/></SNMP_Manager_Access>";
  const std::string topic_line =
      "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] Data Type must be selected\n";
  const std::string request_line = "SNMP_Manager.xml: Error row 1!! IP Address must be a valid "
                                   "TCP IP Address (Ex. 192.168.1.125)\n";

  // No document, or only documents that pass: silent success.
  TempDir dir;
  auto r = run_check(dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
  ParGenDocument d = ParGenDocument::new_configuration();
  d.set("NTP_Poll_Time", "60");
  ASSERT_FALSE(save_par_gen_document(d, dir / "ParGen.xml"));
  r = run_check(dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");

  // A failing ParGen.xml does not stop the later documents.
  ASSERT_FALSE(save_par_gen_document(ParGenDocument::new_configuration(), dir / "ParGen.xml"));
  write_file(dir / "SNMP_Manager.xml", request_fails);
  r = run_check(dir);
  EXPECT_EQ(r.status, 1);
  // Documents are reported in a fixed order: ParGen.xml, MQTT_Set_Topic.xml, SNMP_Manager.xml.
  EXPECT_EQ(r.out, "ParGen.xml: Error NTP!! Poll Time must be between 0 and 10000000 seconds\n" +
                       request_line);
  EXPECT_EQ(r.err, "");

  // Nor does one that cannot be read; that outcome wins over failures.
  write_file(dir / "ParGen.xml", "<Par_Gen><NTP_Poll_Time>1</Par_Gen>");
  write_file(dir / "MQTT_Set_Topic.xml", topic_fails);
  r = run_check(dir);
  // The unreadable ParGen.xml sets status 2 even though the other two fail. Their lines still
  // reach stdout, and stderr names only ParGen.xml.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, topic_line + request_line);
  EXPECT_EQ(r.err.rfind("ParGen.xml: ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find("MQTT_Set_Topic"), std::string::npos);

  // A folder that is not there cannot be read either; nothing on stdout.
  r = tessitor::test::run_cli("check " + tessitor::test::shell_quote(dir / "absent"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err, "");
}
