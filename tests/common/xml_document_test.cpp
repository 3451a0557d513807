#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "support/temp_dir.h"

using namespace tessitor;

TEST(XmlDocument, RootIsTheDocumentElementAfterDeclarationAndComments) {
  auto d = parse_document("<?xml version=\"1.0\"?><!-- c --><?pi x?><Other><a>1</a></Other>");
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_STREQ(d.root().name(), "Other");
  EXPECT_STREQ(d.root().child("a").text().get(), "1");
}

TEST(XmlDocument, WhitespaceOnlyTextIsKept) {
  auto d = parse_document("<r><a> </a><b>\t</b></r>");
  ASSERT_TRUE(d.ok());
  EXPECT_STREQ(d.root().child("a").text().get(), " ");
  EXPECT_STREQ(d.root().child("b").text().get(), "\t");
}

TEST(XmlDocument, MalformedDocuments) {
  const char *bad[] = {
      "<r><a></r>",           // refused by the parser
      "<r a=\"1\" a=\"2\"/>", // repeated attribute
      "<r/><s/>",             // second element
      "<r/>text",             // text after the root
      "text<r/>",             // text before the root
      "<r>\xE9</r>",          // Latin-1 byte without a mark
      "",                     // nothing at all
  };
  for (const char *text : bad) {
    auto d = parse_document(text);
    EXPECT_EQ(d.status, LoadStatus::malformed) << text;
    EXPECT_FALSE(d.error.empty()) << text;
  }
  EXPECT_TRUE(parse_document("<r/>\n<!-- after --><?pi?>\n").ok());
  EXPECT_TRUE(parse_document("\xEF\xBB\xBF<r>\xC3\xA9</r>").ok());
}

TEST(XmlDocument, MissingFileIsNotAnError) {
  test::TempDir dir;
  EXPECT_EQ(load_document(dir / "none.xml").status, LoadStatus::missing);
}

TEST(XmlDocument, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  auto target = dir / "f.xml";
  test::write_file(target, "old");
  EXPECT_EQ(write_file_atomic(target, "new"), std::nullopt);
  EXPECT_EQ(test::read_file_bytes(target), "new");
  int files = 0;
  for ([[maybe_unused]] auto &e : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1);
  EXPECT_NE(write_file_atomic(dir / "missing-folder" / "f.xml", "x"), std::nullopt);
}

TEST(XmlDocument, FailedAtomicWriteSaysWhyAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  // A folder in the target's place makes the final rename fail.
  std::filesystem::create_directories(dir / "bank2.bin" / "inner");
  auto error = write_file_atomic(dir / "bank2.bin", "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind("cannot write ", 0), 0u) << *error;
  EXPECT_EQ(error->find("Success"), std::string::npos) << *error;
  int files = 0;
  for ([[maybe_unused]] auto &e : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1);
}
