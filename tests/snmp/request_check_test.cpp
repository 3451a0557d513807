/*
 * Tests check_request_document and the command line's check command. check_request_document reads
 * a request document and rates it passed, failed or unreadable, with a message and warnings. The
 * check command prints the fault after the document's file name and exits non-zero. The first test
 * rewrites one file in one temporary folder before each check.
 */
#include <gtest/gtest.h>

#include "snmp/request_check.h"
#include "support/cli_runner.h"
#include "support/english.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {

using tessitor::test::english;

// A row that passes every rule; Enable and ConvertFrom are absent and read as ticked and None.
const char *const good_row = "<row IP_Address=\"10.0.0.1\" Version=\"2\" OID=\"1.3.6.1\" "
                             "Number_Bytes=\"4\" Type=\"Int\" Mode=\"Get\"/>";

} // namespace

TEST(RequestCheck, PassesFailsAndUnreadable) {
  test::TempDir dir;
  auto path = dir / "SNMP_Manager.xml";
  TextTable texts = english();

  test::write_file(path,
                   std::string("<SNMP_Manager_Access>") + good_row + "</SNMP_Manager_Access>");
  DocumentCheck r = check_request_document(path, texts);
  EXPECT_EQ(r.status, DocumentCheck::Status::passed) << r.message;

  // A missing ConvertFrom reads as "None", so only the bad Num Bytes counts.
  test::write_file(path, std::string("<SNMP_Manager_Access>") + good_row +
                             "<row IP_Address=\"10.0.0.2\" OID=\"1.3\" Number_Bytes=\"1025\"/>"
                             "</SNMP_Manager_Access>");
  r = check_request_document(path, texts);
  EXPECT_EQ(r.status, DocumentCheck::Status::failed);
  // The second row's byte count of 1025 lies outside 0 to 1024, so it gets that message rather
  // than the at-most-255 one.
  EXPECT_EQ(r.message, "Error row 2!! Number bytes must be between 0 and 1024");

  // An unclosed row makes the XML unreadable, a status apart from failed, and the result still
  // carries a message.
  test::write_file(path, "<SNMP_Manager_Access><row></SNMP_Manager_Access>");
  r = check_request_document(path, texts);
  EXPECT_EQ(r.status, DocumentCheck::Status::unreadable);
  EXPECT_FALSE(r.message.empty());

  // A blank address with filled rows below it is an error at the blank row:
  // the builder would send the rows below, the window would drop them.
  test::write_file(path, std::string("<SNMP_Manager_Access>") + good_row +
                             "<row IP_Address=\" \"/><row IP_Address=\"bad\"/>"
                             "</SNMP_Manager_Access>");
  r = check_request_document(path, texts);
  EXPECT_EQ(r.status, DocumentCheck::Status::failed);
  EXPECT_EQ(r.message, "Error row 2!! IP Address is empty, but rows below it are filled: fill in "
                       "or delete this row");
  EXPECT_TRUE(r.warnings.empty());

  // These are 513 rows, one more than the grid holds. They are disabled, so no field or duplicate
  // rule can be the fault and only the count fails.
  std::string many = "<SNMP_Manager_Access>";
  for (int i = 0; i < 513; ++i)
    many += "<row Enable=\"N\" IP_Address=\"10.0.0.1\"/>";
  test::write_file(path, many + "</SNMP_Manager_Access>");
  r = check_request_document(path, texts);
  // Rows beyond the 512 the window shows would reach the device unchecked.
  EXPECT_EQ(r.status, DocumentCheck::Status::failed);
  EXPECT_EQ(r.message, "!! The document holds 513 requests, more than the 512 the table shows: "
                       "delete the rows after row 512");
  // The one warning comes from loading, which cuts the rows to 512.
  EXPECT_EQ(r.warnings.size(), 1u);
}

TEST(RequestCheck, CommandLinePrintsTheDocumentName) {
  SKIP_WITHOUT_CLI();
  test::TempDir dir;
  test::write_file(dir / "SNMP_Manager.xml",
                   "<SNMP_Manager_Access><row IP_Address=\"1.2.3\"/></SNMP_Manager_Access>");
  // The command is given the folder, and the output names the file it found there.
  test::CliRun r = test::run_cli("check " + test::shell_quote(dir.path()));
  const std::string &out = r.out;
  const int status = r.status;
  EXPECT_EQ(out, "SNMP_Manager.xml: Error row 1!! IP Address must be a valid TCP IP Address "
                 "(Ex. 192.168.1.125)\n");
  EXPECT_NE(status, 0);
}
