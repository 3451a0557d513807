/*
 * Tests check_topic_document, which reads a topic document from disk and judges it, and the
 * command-line check that prints the same verdict after the file name. The first test runs one
 * file through four contents. A valid publish row with an empty subscribe table passes with no
 * warnings. An out-of-range subscribe Position fails, with the row and the table named. A missing
 * MQTT_Subscribe element passes with one warning. A repeated root attribute makes the file
 * unreadable. The command-line tests run the tool on a temporary folder and expect one error line
 * and a nonzero exit.
 */
#include <gtest/gtest.h>

#include "mqtt/topic_check.h"
#include "support/cli_runner.h"
#include "support/english.h"
#include "support/temp_dir.h"

using namespace tessitor;

TEST(TopicCheck, PassesFailsUnreadableAndWarnings) {
  test::TempDir dir;
  auto path = dir / "MQTT_Set_Topic.xml";
  TextTable texts;
  // Messages are composed from the English texts, so the exact strings expected below hold only
  // for that table.
  Fill_English_Texts(texts);
  // One row with every field the check needs. Position 0 is the low end of the 0..1439 range that
  // the failure message states.
  const std::string good =
      "<row Topic=\"a\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"0\"/>";

  test::write_file(path, "<MQTT_Set_Topic><MQTT_Publish>" + good +
                             "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
  DocumentCheck r = check_topic_document(path, texts);
  EXPECT_EQ(r.status, DocumentCheck::Status::passed) << r.message;
  EXPECT_TRUE(r.warnings.empty());

  // The same valid publish row, plus a subscribe row whose Position 1440 is one past 1439, so
  // subscribe row 1 fails.
  test::write_file(
      path, "<MQTT_Set_Topic><MQTT_Publish>" + good +
                "</MQTT_Publish><MQTT_Subscribe><row Topic=\"s\" QoS=\"1\" DataType=\"Float\" "
                "Dimension=\"4\" Position=\"1440\"/></MQTT_Subscribe>"
                "</MQTT_Set_Topic>");
  r = check_topic_document(path, texts);
  EXPECT_EQ(r.status, DocumentCheck::Status::failed);
  EXPECT_EQ(r.message, "Error row 1!! [MQTT Subscribe] Position must be beetween 0 and 1439");

  // Without MQTT_Subscribe the publish table is still checked.
  test::write_file(path,
                   "<MQTT_Set_Topic><MQTT_Publish>" + good + "</MQTT_Publish></MQTT_Set_Topic>");
  r = check_topic_document(path, texts);
  EXPECT_EQ(r.status, DocumentCheck::Status::passed);
  EXPECT_EQ(r.warnings.size(), 1u);

  // A repeated attribute stops XML parsing, so the status is unreadable rather than failed. Only
  // the word attribute is required in the composed message.
  test::write_file(path, "<MQTT_Set_Topic a=\"1\" a=\"2\"/>");
  r = check_topic_document(path, texts);
  EXPECT_EQ(r.status, DocumentCheck::Status::unreadable);
  EXPECT_NE(compose_english(r.message).find("attribute"), std::string::npos) << r.message;
}

TEST(TopicCheck, CommandLinePrintsTheDocumentName) {
  SKIP_WITHOUT_CLI();
  test::TempDir dir;
  // The row has only a Topic, and the expected line names Data Type as its fault. Output and error
  // streams are joined, so either stream may carry the line.
  test::write_file(dir / "MQTT_Set_Topic.xml",
                   "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\"/></MQTT_Publish>"
                   "<MQTT_Subscribe/></MQTT_Set_Topic>");
  test::CliRun r = test::run_cli("check " + test::shell_quote(dir.path()));
  const std::string out = r.out + r.err;
  const int status = r.status;
  EXPECT_EQ(out, "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] Data Type must be selected\n");
  EXPECT_NE(status, 0);
}

TEST(TopicCheck, CommandLineRefusesRowsBelowAnEmptyTopic) {
  SKIP_WITHOUT_CLI();
  test::TempDir dir;
  // The subscribe row below the empty one would reach the image unchecked
  // (an empty topic, Position 99999, Dimension -7).
  const std::string good =
      "<row Topic=\"a\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"0\"/>";
  // Subscribe row 2 has a whitespace-only Topic with a filled row below it. The check must reject
  // row 2 itself and must not treat the table as ending there.
  test::write_file(dir / "MQTT_Set_Topic.xml",
                   "<MQTT_Set_Topic><MQTT_Publish>" + good + "</MQTT_Publish><MQTT_Subscribe>" +
                       good +
                       "<row Topic=\" \"/><row Topic=\"b\" DataType=\"String\" Dimension=\"-7\" "
                       "Position=\"99999\"/></MQTT_Subscribe></MQTT_Set_Topic>");
  test::CliRun r = test::run_cli("check " + test::shell_quote(dir.path()));
  EXPECT_EQ(r.out, "MQTT_Set_Topic.xml: Error row 2!! [MQTT Subscribe] Topic is empty, but rows "
                   "below it are filled: fill in or delete this row\n");
  EXPECT_EQ(r.err, "");
  // A failed check exits with exactly 1 and writes nothing to the error stream.
  EXPECT_EQ(r.status, 1);
}
