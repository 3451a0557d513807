// The build after a check takes the table rows from the views the checks
// read: the images must be exactly those built from the documents, and views
// that miss rows of the file must not be used.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/configuration_check.h"
#include "i18n/text_table.h"
#include "image/bank_files.h"
#include "image/image_builder.h"
#include "image/row_attributes.h"
#include "mqtt/topic_document.h"
#include "snmp/request_document.h"
#include "support/case_names.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

// Both outcomes, field by field: the same refusal, or the same bytes.
void expect_same(const BuildOutcome &from_views, const BuildOutcome &from_document) {
  ASSERT_EQ(from_views.ok, from_document.ok);
  EXPECT_EQ(compose_english(from_views.message), compose_english(from_document.message));
  EXPECT_EQ(from_views.images.bank1, from_document.images.bank1);
  EXPECT_EQ(from_views.images.bank2, from_document.images.bank2);
  EXPECT_EQ(from_views.images.request_rows, from_document.images.request_rows);
}

struct ViewsCase {
  const char *what;
  bool with_par_gen;
  std::vector<Attrs> publish, subscribe, requests;
  std::string allow_cr_lf = "N";
};

const Attrs publish_row = {{"Topic", "p/1"},    {"Retained", "Y"},  {"QoS", "1"},
                           {"DataType", "Int"}, {"Dimension", "2"}, {"Position", "3"},
                           {"OnTimer", "Y"},    {"Time", "250"},    {"Template", "$VALUE$"},
                           {"Mnemonic", "one"}};
const Attrs subscribe_row = {{"Topic", "s/1"},   {"QoS", "2"},       {"DataType", "Float"},
                             {"Dimension", "4"}, {"Position", "20"}, {"Template", "@I4.2@"}};
const Attrs request_row = {{"Enable", "Y"},         {"IP_Address", "10.0.0.7"},
                           {"Version", "2"},        {"OID", "1.3.6.1"},
                           {"Type", "Int"},         {"Mode", "Get"},
                           {"Position", "40"},      {"Number_Bytes", "2"},
                           {"ConvertFrom", "Float"}};

// A row without some attributes and with others changed.
Attrs edited(Attrs row, const std::vector<std::string> &drop, const Attrs &set = {}) {
  std::erase_if(row, [&](const auto &a) {
    return std::find(drop.begin(), drop.end(), a.first) != drop.end();
  });
  for (const auto &change : set) {
    auto it = std::find_if(row.begin(), row.end(),
                           [&](const auto &a) { return a.first == change.first; });
    if (it != row.end())
      it->second = change.second;
    else
      row.push_back(change);
  }
  return row;
}

const ViewsCase views_cases[] = {
    {"absent and empty values",
     true,
     // An absent Template is sent as "$VALUE$", an empty one as nothing; an
     // absent Community_String is "meadow", an empty one stays empty.
     {edited(publish_row, {"Template", "Dimension", "DataType"}, {{"Time", " 250 "}}),
      edited(publish_row, {}, {{"Template", ""}, {"Dimension", ""}, {"Mnemonic", ""}})},
     {edited(subscribe_row, {"Template", "Position"}),
      edited(subscribe_row, {}, {{"Template", ""}, {"DataType", ""}})},
     {edited(request_row, {"Version", "Community_String", "Number_Bytes"}),
      edited(request_row, {}, {{"Community_String", ""}, {"Type", "int "}, {"Mode", " set"}}),
      edited(request_row, {}, {{"Enable", "N"}}),
      edited(request_row, {"Enable"},
             {{"Version", "3"},
              {"Security_Level", "Auth Priv"},
              {"Auth_Mode", " md5 "},
              {"Priv_Mode", "des"},
              {"ConvertFrom", " FLOAT * 100 "}})}},
    {"line breaks stripped",
     true,
     {edited(publish_row, {}, {{"Topic", "p/\r\n1"}, {"Template", "{\r\n\"v\": $VALUE$\n}\r"}})},
     {edited(subscribe_row, {}, {{"Topic", "s/\n2"}, {"Template", "\r\n"}})},
     {request_row}},
    {"line breaks kept",
     true,
     {edited(publish_row, {}, {{"Topic", "p/\r\n1"}, {"Template", "{\r\n\"v\": $VALUE$\n}\r"}})},
     {edited(subscribe_row, {}, {{"Template", "a\nb"}})},
     {request_row},
     "Y"},
    {"without ParGen only the first subscription",
     false,
     {publish_row},
     {subscribe_row, edited(subscribe_row, {}, {{"Topic", "s/2"}}),
      edited(subscribe_row, {"QoS"}, {{"Topic", "s/3"}})},
     {request_row}},
    {"a required attribute missing", true, {publish_row, edited(publish_row, {"QoS"})}, {}, {}},
    {"a QoS that is no number", true, {}, {edited(subscribe_row, {}, {{"QoS", "x"}})}, {}},
    {"a byte count too large", true, {}, {}, {edited(request_row, {}, {{"Number_Bytes", "300"}})}},
    {"empty tables", true, {}, {}, {}},
};

class BuildFromViews : public ImageTest, public testing::WithParamInterface<ViewsCase> {};

TEST_P(BuildFromViews, GivesTheImagesOfTheDocuments) {
  const ViewsCase &c = GetParam();
  if (c.with_par_gen)
    par_gen({{"MQTT_Server_URL", "broker.example"}});
  topics(c.publish, c.subscribe, c.allow_cr_lf);
  requests(c.requests);

  const ConfigurationDocuments documents = load_configuration_documents(dir);
  const DocumentLoad<TopicRows> topic_rows = decode_topic_rows(documents.topics);
  const DocumentLoad<RequestRows> request_rows = decode_request_rows(documents.requests);
  const CheckedRows checked{&topic_rows.document, &request_rows.document.requests};
  // The views hold every row, so the build reads them and not the document.
  const pugi::xml_node topic_root = documents.topics.root();
  EXPECT_TRUE(
      TableRows(topic_root.child("MQTT_Publish"), publish_columns(), &topic_rows.document.publish)
          .from_views());
  EXPECT_TRUE(
      TableRows(documents.requests.root(), request_columns(), &request_rows.document.requests)
          .from_views());

  expect_same(Build_Images(dir, documents, checked), Build_Images(dir, documents));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildFromViews, testing::ValuesIn(views_cases),
                         named_by(&ViewsCase::what));

TEST_F(ImageTest, ViewsShortOfTheFileRowsAreNotUsed) {
  par_gen({{"MQTT_Server_URL", "broker.example"}});
  std::vector<Attrs> publish, requested;
  for (int i = 1; i <= 3; ++i) {
    publish.push_back(edited(publish_row, {}, {{"Topic", "p/" + std::to_string(i)}}));
    requested.push_back(edited(request_row, {}, {{"OID", "1.3." + std::to_string(i)}}));
  }
  topics(publish, {subscribe_row});
  requests(requested);
  const ConfigurationDocuments documents = load_configuration_documents(dir);

  // Views that take two rows of each table, as a window's smaller grid would.
  TopicRows topic_views{CellViews(publish_columns(), 2), CellViews(subscribe_columns(), 2), false};
  read_table_rows(documents.topics.root().child("MQTT_Publish"), topic_views.publish);
  read_table_rows(documents.topics.root().child("MQTT_Subscribe"), topic_views.subscribe);
  CellViews request_views(request_columns(), 2);
  read_table_rows(documents.requests.root(), request_views);
  ASSERT_EQ(topic_views.publish.row_count(), 2);
  ASSERT_EQ(request_views.row_count(), 2);
  EXPECT_FALSE(TableRows(documents.topics.root().child("MQTT_Publish"), publish_columns(),
                         &topic_views.publish)
                   .from_views());
  // Nor are views of another table, or of none.
  EXPECT_FALSE(TableRows(documents.topics.root().child("MQTT_Subscribe"), publish_columns(),
                         &topic_views.subscribe)
                   .from_views());
  const CellViews no_views;
  EXPECT_FALSE(TableRows(pugi::xml_node(), request_columns(), &no_views).from_views());

  const BuildOutcome built = Build_Images(dir, documents, {&topic_views, &request_views});
  expect_same(built, Build_Images(dir, documents));
  ASSERT_TRUE(built.ok);
  // Every row of the file reached the images: the publish count in the topic
  // area header, and a record for each request row.
  const std::vector<std::uint8_t> &bank2 = built.images.bank2;
  ASSERT_GT(bank2.size(), 0x10000u + 117u);
  EXPECT_EQ(bank2[0x10000 + 113], 3u);
  EXPECT_EQ(built.images.request_rows, (std::vector<std::size_t>{1, 2, 3}));
}

// The check hands its views to the build: what step 5 builds after the
// check passed is what the builder makes of the documents alone.
TEST_F(ImageTest, BuildAfterTheCheckGivesTheImagesOfTheDocuments) {
  par_gen({{"NTP_Poll_Time", "60"}});
  topics({edited(publish_row, {"Template"}),
          edited(publish_row, {}, {{"Topic", "p/2"}, {"Template", "{\r\n\"v\": $VALUE$\n}"}})},
         {edited(subscribe_row, {"Template"}), edited(subscribe_row, {}, {{"Topic", "s/2"}})});
  requests({edited(request_row, {"Community_String", "Version"}),
            edited(request_row, {}, {{"Community_String", ""}, {"Position", "50"}})});
  TextTable texts;
  Fill_English_Texts(texts);
  BuildOutcome built;
  const auto refusal = check_before_build(dir, texts, &built);
  ASSERT_FALSE(refusal) << refusal->message;
  expect_same(built, Build_Images(dir));
}

} // namespace
