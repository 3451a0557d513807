/*
 * Builds images from documents that the ImageTest fixture writes into a temporary folder, then
 * checks the bank files it writes. The tests cover repeatable output and refusals that name a
 * malformed document. They also cover the largest bank2 the device memory allows, creation of the
 * output folder and its error reports, and that a failed write keeps the earlier pair of files.
 */
#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "image/image_builder.h"
#include "support/case_names.h"
#include "support/english.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

TEST_F(ImageTest, BuildingTwiceGivesIdenticalFiles) {
  par_gen({{"MQTT_Server_URL", "broker.example"},
           {"MQTT_Client_ID", "gw"},
           {"TLS_Client_CA_Certificate", "ca.pem"},
           {"Eth_Conn_Device_Name", "gw-1"}});
  write_file(dir / "Certificates" / "ca.pem", "-----BEGIN CERTIFICATE-----\nAAAA\n");
  topics({{{"Topic", "a/b"}, {"Retained", "N"}, {"QoS", "1"}, {"Mnemonic", "m"}}},
         {{{"Topic", "c/d"}, {"QoS", "0"}, {"Template", "@I0.16@"}}});
  requests({{{"IP_Address", "10.0.0.2"}, {"Version", "3"}, {"OID", "1.3.6"}}});
  // The second build overwrites the first pair in dir/bin, and the two pairs must match byte for
  // byte.
  Banks first = build();
  Banks second = build();
  EXPECT_EQ(first.bank1, second.bank1);
  EXPECT_EQ(first.bank2, second.bank2);
  // One request row was given, and the 32-bit value at 0x1E4 of bank1 reads 1.
  EXPECT_EQ(first.p32(0x1E4), 1u);
}

class ImageMalformedDocument : public ImageTest,
                               public testing::WithParamInterface<const char *> {};

TEST_P(ImageMalformedDocument, MalformedDocumentsRefuseTheBuildNamingTheFile) {
  const char *name = GetParam();
  // Only this document is present, so the refusal can only come from the broken one.
  put(name, "<root><unclosed></root>");
  std::string message = refused();
  EXPECT_NE(message.find(name), std::string::npos) << message;
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageMalformedDocument,
                         testing::Values("ParGen.xml", "SNMP_Manager.xml", "MQTT_Set_Topic.xml"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return case_name(info.param);
                         });

TEST_F(ImageTest, MalformedDocumentsRefuseTheBuildNamingTheFile) {
  // Each element closes, but two root elements do not make a well-formed document.
  put("ParGen.xml", "<Par_Gen/><Par_Gen/>");
  EXPECT_NE(refused().find("ParGen.xml"), std::string::npos);
}

TEST_F(ImageTest, Bank2MayFillTheDeviceMemoryButNotMore) {
  // Without ParGen.xml the area is the 221-byte header part, one 49-byte
  // record, the topic "t" and the template.
  const std::size_t room = 0x80000 - 0x10000 - 221 - 49 - 2 - 1;
  topics({{{"Topic", "t"},
           {"Retained", "N"},
           {"QoS", "0"},
           {"Mnemonic", ""},
           {"Template", std::string(room, 'x')}}},
         {});
  Banks b = build();
  EXPECT_EQ(b.bank2.size(), 0x80000u);
  EXPECT_EQ(b.bank2.back(), '\0');
  topics({{{"Topic", "t"},
           {"Retained", "N"},
           {"QoS", "0"},
           {"Mnemonic", ""},
           {"Template", std::string(room + 1, 'x')}}},
         {});
  // One more template byte no longer fits and is refused.
  EXPECT_NE(refused().find("topic area"), std::string::npos);
}

TEST_F(ImageTest, WritingCreatesTheFolderAndReportsFailures) {
  // With no documents and no folder the build still succeeds.
  BuildOutcome out = Build_Images(dir);
  ASSERT_TRUE(out.ok);
  EXPECT_FALSE(Write_Bank_Files(out.images, dir / "deep" / "bin"));
  // The nested folders are made as needed, and bank1 is 2048 bytes.
  EXPECT_EQ(read_file_bytes(dir / "deep" / "bin" / "bank1.bin").size(), 2048u);
  write_file(dir / "plain", "x");
  auto error = Write_Bank_Files(out.images, dir / "plain" / "bin");
  ASSERT_TRUE(error);
  EXPECT_NE(compose_english(*error).find("plain"), std::string::npos);
  // Nothing but the two files is left in the folder.
  std::size_t files = 0;
  for (const auto &e : std::filesystem::directory_iterator(dir / "deep" / "bin")) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2u);
}

TEST_F(ImageTest, FailedSecondFileKeepsTheEarlierPair) {
  Banks before = build();
  par_gen({{"Eth_Conn_Device_Name", "changed"}});
  BuildOutcome out = Build_Images(dir);
  ASSERT_TRUE(out.ok);
  // A folder in the place of bank2.bin cannot be replaced by a file.
  std::filesystem::remove(dir / "bin" / "bank2.bin");
  std::filesystem::create_directories(dir / "bin" / "bank2.bin" / "x");
  auto error = Write_Bank_Files(out.images, dir / "bin");
  ASSERT_TRUE(error);
  EXPECT_NE(compose_english(*error).find("bank2.bin"), std::string::npos) << *error;
  // bank1.bin still holds the earlier bytes even though its own write could succeed: the pair is
  // replaced together or not at all.
  EXPECT_EQ(read_file_bytes(dir / "bin" / "bank1.bin"), before.bank1);

  TempDir fresh;
  std::filesystem::create_directories(fresh / "bin" / "bank2.bin" / "x");
  EXPECT_TRUE(Write_Bank_Files(out.images, fresh / "bin"));
  // With no earlier pair, the failure leaves no bank1.bin either.
  EXPECT_FALSE(std::filesystem::exists(fresh / "bin" / "bank1.bin"));
}

} // namespace
