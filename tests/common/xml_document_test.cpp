#include <gtest/gtest.h>

#include "common/xml_document.h"
#include "support/case_names.h"
#include "support/english.h"
#include "support/temp_dir.h"

#include <sys/stat.h>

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

namespace {

const char *const bad[] = {
    "<r><a></r>",           // refused by the parser
    "<r a=\"1\" a=\"2\"/>", // repeated attribute
    "<r/><s/>",             // second element
    "<r/>text",             // text after the root
    "text<r/>",             // text before the root
    "<r>\xE9</r>",          // Latin-1 byte without a mark
    "",                     // nothing at all
};
using XmlMalformed = testing::TestWithParam<const char *>;

// A byte-order mark, UTF-16 or a character reference must not carry bytes
// that are not Unicode past the check into the documents' texts.
const std::string not_unicode[] = {
    "\xEF\xBB\xBF<r>\xE9</r>",                                // invalid byte after a UTF-8 mark
    "\xEF\xBB\xBF<r a=\"\xFF\"/>",                            // in an attribute
    "<r>&#xD800;</r>",                                        // surrogate by reference
    "<r a=\"&#xDFFF;\"/>",                                    // the same in an attribute
    "<r>&#55296;</r>",                                        // surrogate in decimal
    "<r>&#13;&#10;&#xD800;</r>",                              // after valid references
    "<r><s a=\"&#x41;\"/><s b=\"&#xDBFF;\"/></r>",            // in a later row
    "<r a=\"#1 &amp;&#xD800;\"/>",                            // after a lone number sign
    std::string("\xFF\xFE<\0r\0>\0\x00\xD8<\0/\0r\0>\0", 18), // UTF-16LE lone surrogate
    std::string("<\0r\0/\0>\0", 8),                           // UTF-16 without a mark
};
using XmlNotUnicode = testing::TestWithParam<std::string>;

} // namespace

TEST_P(XmlMalformed, MalformedDocuments) {
  const char *text = GetParam();
  auto d = parse_document(text);
  EXPECT_EQ(d.status, LoadStatus::malformed) << text;
  EXPECT_FALSE(d.error.empty()) << text;
}
INSTANTIATE_TEST_SUITE_P(Cases, XmlMalformed, testing::ValuesIn(bad), test::numbered<const char *>);

TEST_P(XmlNotUnicode, MalformedDocuments) {
  const std::string &text = GetParam();
  auto d = parse_document(text);
  EXPECT_EQ(d.status, LoadStatus::malformed) << text;
  EXPECT_FALSE(d.error.empty()) << text;
}
INSTANTIATE_TEST_SUITE_P(Cases, XmlNotUnicode, testing::ValuesIn(not_unicode),
                         test::numbered<std::string>);

// Valid character references pass the check made once on the bytes, and the
// repeated-attribute check still names the first repeated name.
TEST(XmlDocument, ReferencesAndRepeatedAttributes) {
  auto d = parse_document("<r a=\"x&#13;&#10;y\" b=\"&#x1F600;&#65;\">&#xE9;&amp;</r>");
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_STREQ(d.root().attribute("a").value(), "x\r\ny");
  EXPECT_STREQ(d.root().attribute("b").value(), "\xF0\x9F\x98\x80"
                                                "A");
  EXPECT_STREQ(d.root().text().get(), "\xC3\xA9&");

  auto repeated = parse_document("<r><row z=\"1\" b=\"2\" a=\"3\" b=\"4\" z=\"5\"/></r>");
  EXPECT_EQ(repeated.status, LoadStatus::malformed);
  EXPECT_EQ(repeated.error, "attribute repeated: row/@b");
}

TEST(XmlDocument, MalformedDocuments) {
  EXPECT_TRUE(parse_document("<r/>\n<!-- after --><?pi?>\n").ok());
  EXPECT_TRUE(parse_document("\xEF\xBB\xBF<r>\xC3\xA9</r>").ok());
  auto utf16 = parse_document(std::string("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18));
  ASSERT_TRUE(utf16.ok()) << utf16.error;
  EXPECT_STREQ(utf16.root().text().get(), "\xC3\xA9");
}

namespace {

// Only a name with nothing behind it is missing; everything else that is not
// a regular file of a sane size is an error with a reason, and never blocks.
class XmlFileKinds : public testing::Test {
protected:
  test::TempDir dir;
  void SetUp() override {
    namespace fs = std::filesystem;
    test::write_file(dir / "real.xml", "<r/>");
    fs::create_symlink(dir / "nowhere.xml", dir / "dangling.xml");
    fs::create_symlink(dir / "loop2.xml", dir / "loop1.xml");
    fs::create_symlink(dir / "loop1.xml", dir / "loop2.xml");
    fs::create_directory(dir / "folder.xml");
    ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.xml");
    fs::create_symlink(dir / "real.xml", dir / "link.xml");
  }
};
class XmlNotRegularFile : public XmlFileKinds, public testing::WithParamInterface<const char *> {};

} // namespace

TEST_F(XmlFileKinds, OnlyRegularFilesAreRead) {
  EXPECT_EQ(load_document(dir / "absent.xml").status, LoadStatus::missing);
  EXPECT_TRUE(load_document(dir / "link.xml").ok());

  const FileRead small = read_regular_file(dir / "real.xml", 4);
  EXPECT_EQ(small.bytes, "<r/>");
  const FileRead large = read_regular_file(dir / "real.xml", 3);
  EXPECT_EQ(large.bytes, std::nullopt);
  EXPECT_NE(compose_english(large.error).find("larger than 3 bytes"), std::string::npos)
      << large.error;
}

TEST_P(XmlNotRegularFile, OnlyRegularFilesAreRead) {
  const char *name = GetParam();
  auto d = load_document(dir / name);
  EXPECT_EQ(d.status, LoadStatus::malformed) << name;
  EXPECT_NE(compose_english(d.error).find(name), std::string::npos) << d.error;
  EXPECT_EQ(read_file(dir / name), std::nullopt) << name;
}
INSTANTIATE_TEST_SUITE_P(Cases, XmlNotRegularFile,
                         testing::Values("dangling.xml", "loop1.xml", "folder.xml", "fifo.xml",
                                         "zero.xml"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return test::case_name(info.param);
                         });

namespace {

struct FaultCase {
  const char *text;
  int line, column;
};
const FaultCase fault_cases[] = {
    {"<r>\n  <a>1</a>\n  <b></c>\n</r>", 3, 8},
    {"<r>\n\xC3\xA9\xC3\xA9<a></r>", 2, 8}, // two letters of two bytes count once each
    {"\xEF\xBB\xBF<r><</r>", 1, 5},         // the byte-order mark is no column
    // References and CR LF before the fault, which the parser rewrites as it
    // reads: the place is still counted in the bytes as they stand.
    {"<r a=\"&amp;&#65;\">\r\n<b x=\"1\r\n2\"/>\r\n<c></r>", 4, 6},
};
using XmlParserFault = testing::TestWithParam<FaultCase>;

} // namespace

TEST_P(XmlParserFault, ParserFaultNamesLineAndColumnAndKeepsWhatWasRead) {
  const FaultCase &c = GetParam();
  auto d = parse_document(c.text);
  EXPECT_EQ(d.status, LoadStatus::malformed) << c.text;
  EXPECT_EQ(d.line, c.line) << c.text << " " << d.error;
  EXPECT_EQ(d.column, c.column) << c.text << " " << d.error;
  std::string place = "line " + std::to_string(c.line) + ", column " + std::to_string(c.column);
  EXPECT_NE(compose_english(d.error).find(place), std::string::npos) << d.error;

  // The same from a file, which is parsed where it was read.
  test::TempDir dir;
  test::write_file(dir / "fault.xml", c.text);
  auto f = load_document(dir / "fault.xml");
  EXPECT_EQ(f.status, LoadStatus::malformed);
  EXPECT_EQ(compose_english(f.error), compose_english(d.error));
  EXPECT_EQ(f.partial, d.partial);
}
INSTANTIATE_TEST_SUITE_P(Cases, XmlParserFault, testing::ValuesIn(fault_cases),
                         test::numbered_by(&FaultCase::text));

TEST(XmlDocument, ParserFaultNamesLineAndColumnAndKeepsWhatWasRead) {
  // What was read before the fault stays; an element whose start tag the
  // fault cut is dropped, one whose start tag was complete is kept.
  auto d = parse_document("<r><row a=\"1\"/><row a=\"2\" b=\"x>\" c=\"3");
  EXPECT_TRUE(d.partial);
  EXPECT_STREQ(d.root().first_child().attribute("a").value(), "1");
  EXPECT_EQ(std::distance(d.root().children("row").begin(), d.root().children("row").end()), 1);
  d = parse_document("<r><row a=\"1\"/><row a=\"2\"/><");
  EXPECT_EQ(std::distance(d.root().children("row").begin(), d.root().children("row").end()), 2);

  // From a file alike, with references the parser rewrote before the fault.
  test::TempDir dir;
  test::write_file(dir / "rows.xml", "<r><row a=\"&lt;1&gt;\"/><row a=\"2\" b=\"x>\" c=\"3");
  d = load_document(dir / "rows.xml");
  EXPECT_TRUE(d.partial);
  EXPECT_STREQ(d.root().first_child().attribute("a").value(), "<1>");
  EXPECT_EQ(std::distance(d.root().children("row").begin(), d.root().children("row").end()), 1);
}

TEST(XmlDocument, BrokenDocumentIsCopiedBesideItselfNeverOverwritingACopy) {
  test::TempDir dir;
  auto path = dir / "SNMP_Manager.xml";
  test::write_file(path, "<broken");
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 2;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 7;
  BrokenCopy first = keep_broken_document(path, when);
  EXPECT_EQ(first.copy, dir / "SNMP_Manager.broken-20261202-090507.xml") << first.error;
  BrokenCopy second = keep_broken_document(path, when);
  EXPECT_EQ(second.copy, dir / "SNMP_Manager.broken-20261202-090507-2.xml") << second.error;
  EXPECT_EQ(test::read_file_bytes(first.copy), "<broken");
  EXPECT_EQ(test::read_file_bytes(second.copy), "<broken");
  EXPECT_FALSE(keep_broken_document(dir / "none.xml", when).error.empty());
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
  EXPECT_EQ(compose_english(*error).rfind("cannot write ", 0), 0u) << *error;
  EXPECT_EQ(compose_english(*error).find("Success"), std::string::npos) << *error;
  int files = 0;
  for ([[maybe_unused]] auto &e : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1);
}

TEST(XmlDocument, ASaveNeverWritesTextThatIsNotUtf8) {
  test::TempDir dir;
  const auto path = dir / "doc.xml";
  test::write_file(path, "<r a=\"old\"/>");
  for (const char *value : {"caf\xE9", "\xC3", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"}) {
    pugi::xml_document doc;
    doc.append_child("r").append_attribute("a").set_value(value);
    auto error = save_document_atomic(doc, path);
    ASSERT_TRUE(error.has_value()) << value;
    EXPECT_NE(compose_english(*error).find("not UTF-8"), std::string::npos) << *error;
    EXPECT_EQ(test::read_file_bytes(path), "<r a=\"old\"/>");
  }
  pugi::xml_document doc;
  doc.append_child("r").append_attribute("a").set_value("caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(save_document_atomic(doc, path), std::nullopt);
}
