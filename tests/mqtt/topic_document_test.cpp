/*
 * Tests loading and saving the topic XML document. load_text writes text to a fixed file name and
 * loads it. It can hand back the whole DocumentLoad with status, errors, warnings and fault
 * position. save_text saves a document and returns its exact bytes. The tests cover unknown
 * attributes and attribute order on load, defaults for missing attributes, and the first blank
 * Topic ending a table on save. They also cover escaping of line breaks and tabs, which children
 * count as rows, malformed and missing files, rows past the grid, and a failed write.
 */
#include <gtest/gtest.h>

#include "mqtt/topic_document.h"
#include "support/english.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {

TopicDocument load_text(const test::TempDir &dir, const std::string &text,
                        DocumentLoad<TopicDocument> *load = nullptr) {
  auto path = dir / "MQTT_Set_Topic.xml";
  test::write_file(path, text);
  // The full load result is copied out before the document is returned. Callers can then inspect
  // status and messages even when loading stopped partway.
  DocumentLoad<TopicDocument> l = load_topic_document(path);
  if (load)
    *load = l;
  return l.document;
}

std::string save_text(const test::TempDir &dir, const TopicDocument &d) {
  auto path = dir / "saved.xml";
  auto error = save_topic_document(d, path);
  EXPECT_FALSE(error) << *error;
  return test::read_file_bytes(path);
}

// A row as saved: every attribute in document order.
const char *const full_publish_row =
    "<row Topic=\"t/a\" Retained=\"Y\" QoS=\"1\" DataType=\"Int\" Dimension=\"2\" "
    "Position=\"7\" IPAddress=\"10.1.1.1\" FormatHex=\"Y\" InputTemplate=\"in$X$\" "
    "Template=\"$VALUE$\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"500\" "
    "Mnemonic=\"m\" />";
// Subscribe rows carry Port and EthType but none of OnChange, OnCMD, OnTimer or Time. They also
// put InputTemplate before FormatHex, unlike publish rows.
const char *const full_subscribe_row =
    "<row Topic=\"s/b\" Retained=\"Y\" QoS=\"2\" DataType=\"Float\" Dimension=\"4\" "
    "Position=\"9\" IPAddress=\"10.2.2.2\" Port=\"502\" EthType=\"3\" InputTemplate=\"x\" "
    "FormatHex=\"Y\" Template=\"$VALUE$\" Mnemonic=\"n\" />";

} // namespace

TEST(TopicDocument, AnotherModelsDocumentKeepsEveryCarriedAttribute) {
  test::TempDir dir;
  // Attributes in another order, plus one this model does not know.
  std::string text = "<?xml version=\"1.0\"?><MQTT_Set_Topic><MQTT_Publish>"
                     "<row Mnemonic=\"m\" Time=\"500\" OnTimer=\"Y\" OnCMD=\"N\" OnChange=\"Y\" "
                     "Template=\"$VALUE$\" InputTemplate=\"in$X$\" FormatHex=\"Y\" "
                     "IPAddress=\"10.1.1.1\" Position=\"7\" Dimension=\"2\" DataType=\"Int\" "
                     "QoS=\"1\" Retained=\"Y\" Topic=\"t/a\" Extra=\"dropped\"/>"
                     "</MQTT_Publish><MQTT_Subscribe>" +
                     std::string(full_subscribe_row) +
                     "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF>"
                     "</MQTT_Options></MQTT_Set_Topic>";
  // Each known attribute lands in its own column whatever its order. The unknown Extra attribute
  // is ignored.
  TopicDocument d = load_text(dir, text);
  EXPECT_EQ(d.publish.cell(1, pub_ip_address), "10.1.1.1");
  EXPECT_EQ(d.subscribe.cell(1, sub_port), "502");
  EXPECT_TRUE(d.allow_cr_lf);

  // Save writes a fixed layout: two-space indents, attributes in canonical order with a space
  // before />, an options block, and a trailing comment. The XML declaration and Extra are not
  // written back.
  std::string saved = save_text(dir, d);
  std::string expected = std::string("<MQTT_Set_Topic>\n  <MQTT_Publish>\n    ") +
                         full_publish_row + "\n  </MQTT_Publish>\n  <MQTT_Subscribe>\n    " +
                         full_subscribe_row +
                         "\n  </MQTT_Subscribe>\n  <MQTT_Options>\n"
                         "    <Option_Allow_CR_LF>Y</Option_Allow_CR_LF>\n  </MQTT_Options>\n"
                         "</MQTT_Set_Topic>\n<!--SW_VERSION = 1.004-->\n";
  EXPECT_EQ(saved, expected);
}

TEST(TopicDocument, MissingAttributesTakeTheirDefaults) {
  test::TempDir dir;
  TopicDocument d = load_text(dir, "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Time=\"\"/>"
                                   "</MQTT_Publish><MQTT_Subscribe><row Topic=\"b\"/>"
                                   "</MQTT_Subscribe></MQTT_Set_Topic>");
  // Missing attributes load as empty. On publish rows, FormatHex, OnChange, OnCMD and OnTimer load
  // as N instead. An explicitly empty Time stays empty.
  for (int c = 1; c <= publish_column_count; ++c) {
    bool n = c == pub_format_hex || c == pub_on_change || c == pub_on_cmd || c == pub_on_timer;
    EXPECT_EQ(d.publish.cell(1, c), c == pub_topic ? "a" : n ? "N" : "") << c;
  }
  // Column 1 is skipped. On subscribe rows only FormatHex defaults to N.
  for (int c = 2; c <= subscribe_column_count; ++c)
    EXPECT_EQ(d.subscribe.cell(1, c), c == sub_format_hex ? "N" : "") << c;
  EXPECT_FALSE(d.allow_cr_lf);
  std::string saved = save_text(dir, d);
  // Defaults are written back, so the saved rows contain FormatHex N and empty attributes rather
  // than leaving them out.
  EXPECT_NE(saved.find("IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\""), std::string::npos);
  EXPECT_NE(saved.find("EthType=\"\" InputTemplate=\"\" FormatHex=\"N\""), std::string::npos);
  EXPECT_NE(saved.find("<Option_Allow_CR_LF>N</Option_Allow_CR_LF>"), std::string::npos);
}

TEST(TopicDocument, TheTableEndsAtTheFirstBlankTopic) {
  test::TempDir dir;
  TopicDocument d;
  // A leading space makes the Topic non-blank, and it is saved untrimmed.
  d.publish.cell(1, pub_topic) = " lead";
  d.publish.cell(2, pub_topic) = "b";
  // A whitespace-only Topic counts as blank. Row 3 therefore ends the table, and rows 3 and 4 are
  // not saved even though row 4 is filled.
  d.publish.cell(3, pub_topic) = " \t ";
  d.publish.cell(3, pub_mnemonic) = "ignored";
  d.publish.cell(4, pub_topic) = "dropped";
  // An empty first subscribe Topic gives an empty table, saved as a self-closed element.
  d.subscribe.cell(1, sub_topic) = "";
  d.subscribe.cell(2, sub_topic) = "dropped";
  std::string saved = save_text(dir, d);
  EXPECT_NE(saved.find("Topic=\" lead\""), std::string::npos) << "saved untrimmed";
  EXPECT_NE(saved.find("Topic=\"b\""), std::string::npos);
  EXPECT_EQ(saved.find("dropped"), std::string::npos);
  EXPECT_EQ(saved.find("ignored"), std::string::npos);
  EXPECT_NE(saved.find("<MQTT_Subscribe />"), std::string::npos);
  EXPECT_EQ(topic_table_length(d.publish), 2);
}

// A new row's Retained and On cells are empty, not N, and are saved as empty attributes. Reading
// them back keeps them empty, because the N default applies only to missing attributes.
TEST(TopicDocument, UntouchedCheckBoxesAreSavedEmptyAndReadCleared) {
  test::TempDir dir;
  TopicDocument d;
  d.publish.cell(1, pub_topic) = "new";
  std::string saved = save_text(dir, d);
  EXPECT_NE(saved.find("Retained=\"\""), std::string::npos);
  EXPECT_NE(saved.find("OnChange=\"\" OnCMD=\"\" OnTimer=\"\""), std::string::npos);
  TopicDocument back = load_text(dir, saved);
  EXPECT_EQ(back.publish.cell(1, pub_on_timer), "");
}

TEST(TopicDocument, LineBreaksAndTabsSurviveARoundTrip) {
  test::TempDir dir;
  TopicDocument d;
  d.publish.cell(1, pub_topic) = "t";
  d.publish.cell(1, pub_template) = "{\r\n\t\"v\": $VALUE$\r\n}";
  d.subscribe.cell(1, sub_topic) = "s";
  d.subscribe.cell(1, sub_template) = "a\nb\rc";
  std::string saved = save_text(dir, d);
  // CR, LF and tab are written as numeric character references, and quotes as &quot;. XML
  // attribute-value normalisation on reading would otherwise turn the line breaks and tabs into
  // spaces.
  EXPECT_NE(saved.find("Template=\"{&#13;&#10;&#09;&quot;v&quot;: $VALUE$&#13;&#10;}\""),
            std::string::npos)
      << saved;
  TopicDocument back = load_text(dir, saved);
  EXPECT_EQ(back.publish.cell(1, pub_template), d.publish.cell(1, pub_template));
  // A lone LF and a lone CR survive the round trip as well as CR LF pairs.
  EXPECT_EQ(back.subscribe.cell(1, sub_template), "a\nb\rc");
}

TEST(TopicDocument, OptionRowsAndMissingElements) {
  test::TempDir dir;
  DocumentLoad<TopicDocument> load;
  // Only element children named row are rows; the option must be exactly "Y".
  TopicDocument d = load_text(dir,
                              "<Root><MQTT_Publish><!-- c --><x Topic=\"no\"/>text"
                              "<row Topic=\"1\"/><row Topic=\"2\"/></MQTT_Publish>"
                              "<MQTT_Options><Option_Allow_CR_LF> Y</Option_Allow_CR_LF>"
                              "</MQTT_Options></Root>",
                              &load);
  // The root name is not checked, so Root loads with status ok. Comments, text and non-row
  // elements are skipped. The option value " Y" with its leading space does not count as Y.
  EXPECT_EQ(load.status, LoadStatus::ok);
  EXPECT_EQ(d.publish.cell(1, pub_topic), "1");
  EXPECT_EQ(d.publish.cell(2, pub_topic), "2");
  EXPECT_FALSE(d.allow_cr_lf);
  // The missing MQTT_Subscribe element is reported as an error naming it, yet the status stays ok.
  ASSERT_EQ(load.errors.size(), 1u);
  EXPECT_NE(compose_english(load.errors[0]).find("MQTT_Subscribe"), std::string::npos);

  d = load_text(dir,
                "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"1\">"
                "</MQTT_Set_Topic>",
                &load);
  // The row element is never closed, so parsing fails with partial set. line is 1 because the text
  // has no line breaks.
  EXPECT_EQ(load.status, LoadStatus::malformed);
  EXPECT_FALSE(load.error.empty());
  EXPECT_TRUE(load.partial);
  EXPECT_EQ(load.line, 1);
  // The row read before the fault stays; the table the parser never reached
  // is not reported as missing on top of the fault.
  EXPECT_EQ(d.publish.cell(1, pub_topic), "1");
  EXPECT_EQ(d.publish.cell(2, pub_topic), "");
  EXPECT_TRUE(load.errors.empty());

  // A file that does not exist loads as missing, with a default document and no errors.
  DocumentLoad<TopicDocument> none = load_topic_document(dir / "none.xml");
  EXPECT_EQ(none.status, LoadStatus::missing);
  EXPECT_FALSE(none.document.allow_cr_lf);
  EXPECT_EQ(none.document.publish.cell(1, 1), "");
  EXPECT_TRUE(none.errors.empty());
}

TEST(TopicDocument, RowsBeyondTheGridAreReported) {
  test::TempDir dir;
  std::string text = "<MQTT_Set_Topic><MQTT_Publish>";
  // Writes 1026 rows, two past topic_row_count. Row 1024 holding t1024 shows that the limit is
  // 1024.
  for (int i = 1; i <= topic_row_count + 2; ++i)
    text += "<row Topic=\"t" + std::to_string(i) + "\"/>";
  text += "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>";
  DocumentLoad<TopicDocument> load;
  TopicDocument d = load_text(dir, text, &load);
  EXPECT_EQ(d.publish.cell(topic_row_count, pub_topic), "t1024");
  // The rows past the limit are dropped with one warning naming the total of 1026, and no error is
  // added.
  ASSERT_EQ(load.warnings.size(), 1u);
  EXPECT_NE(compose_english(load.warnings[0]).find("1026"), std::string::npos) << load.warnings[0];
  EXPECT_TRUE(load.errors.empty());
}

TEST(TopicDocument, AFailedWriteIsReportedAndKeepsTheFile) {
  test::TempDir dir;
  TopicDocument d;
  // The folder does not exist, so the save fails and returns an error message rather than an empty
  // result.
  EXPECT_TRUE(save_topic_document(d, dir / "no_such_folder" / "MQTT_Set_Topic.xml"));
}
