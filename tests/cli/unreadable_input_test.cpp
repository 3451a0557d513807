/*
 * Runs the command-line tool on a document or image file that exists but cannot be read as a
 * regular file, and expects exit status 2 with the file's name in the error output.
 * UnreadableDocument crosses two document names with every maker in unreadable_cases. For both
 * check and build it also requires that no bank1.bin is written. OddImageFile points inspect
 * --summary at a device, a FIFO and an oversized regular file.
 */
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "image/bank_files.h"
#include "support/case_names.h"
#include "support/cli_runner.h"

using namespace tessitor;
using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

class UnreadableInputTest : public ImageTest {
protected:
  void SetUp() override { SKIP_WITHOUT_CLI(); }
};

// How a case makes a document that is there but cannot be read.
struct Unreadable {
  // Joined to the document name in failure messages and in the generated test name.
  const char *what;
  // Creates the entry at the given path, and may also create siblings in the same folder, as the
  // link loop does.
  void (*make)(const fs::path &doc);
};
const Unreadable unreadable_cases[] = {
    {"dangling link", [](const fs::path &doc) { fs::create_symlink("gone.xml", doc); }},
    {"link loop",
     [](const fs::path &doc) {
       // other.xml is pointed back at the document's own name, and the document then at other.xml,
       // so each link resolves only to the other.
       fs::create_symlink(doc.filename(), doc.parent_path() / "other.xml");
       fs::create_symlink("other.xml", doc);
     }},
    {"FIFO", [](const fs::path &doc) { ASSERT_EQ(::mkfifo(doc.c_str(), 0600), 0); }},
    {"link to /dev/zero", [](const fs::path &doc) { fs::create_symlink("/dev/zero", doc); }},
    {"invalid UTF-8 after a byte-order mark",
     [](const fs::path &doc) {
       // The mark is followed by a 0xFF byte inside an attribute value, and that byte never occurs
       // in valid UTF-8.
       write_file(doc, "\xEF\xBB\xBF<MQTT_Set_Topic><MQTT_Publish><Row Topic=\"a\xFF\"/>"
                       "</MQTT_Publish></MQTT_Set_Topic>");
     }},
};
// The parameter is a pair of document name and maker, giving 2 × 5 = 10 cases.
class UnreadableDocument
    : public UnreadableInputTest,
      public testing::WithParamInterface<std::tuple<const char *, Unreadable>> {};

// Names in the test folder; an absolute path stands for itself.
const fs::path odd_files[] = {"/dev/zero", "fifo.bin", "huge.bin"};
// dir / GetParam() keeps an absolute parameter unchanged, since std::filesystem's operator/
// replaces the left side with an absolute right side.
class OddImageFile : public UnreadableInputTest, public testing::WithParamInterface<fs::path> {};

} // namespace

// A document that is there but cannot be read as a regular UTF-8 file stops
// check (exit 2) and build (nothing written) instead of counting as missing,
// blocking or reading without end.
TEST_P(UnreadableDocument, CheckAndBuildReportDocumentsTheyCannotRead) {
  const char *name = std::get<0>(GetParam());
  const Unreadable &c = std::get<1>(GetParam());
  // The folder is emptied for every case, so entries left by an earlier case (the loop also leaves
  // other.xml) cannot affect this one.
  fs::remove_all(dir);
  fs::create_directories(dir);
  c.make(dir / name);
  CliRun r = run_cli("check " + shell_quote(dir));
  EXPECT_EQ(r.status, 2) << name << ", " << c.what << ": " << r.out << r.err;
  EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
  r = run_cli("build " + shell_quote(dir));
  EXPECT_EQ(r.status, 2) << name << ", " << c.what;
  EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
  // The folder was emptied at the start, so any bank1.bin here can only have come from this failed
  // build.
  EXPECT_FALSE(fs::exists(dir / "bin" / "bank1.bin")) << name << ", " << c.what;
}
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableDocument,
    testing::Combine(testing::Values("ParGen.xml", "MQTT_Set_Topic.xml"),
                     testing::ValuesIn(unreadable_cases)),
    [](const testing::TestParamInfo<std::tuple<const char *, Unreadable>> &info) {
      // Produces names such as "ParGen.xml dangling link" before case_name turns them into the
      // test name.
      return case_name(std::string(std::get<0>(info.param)) + " " + std::get<1>(info.param).what);
    });

TEST_P(OddImageFile, InspectReadsOnlyRegularFilesOfAnImagesSize) {
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo.bin").c_str(), 0600), 0);
  // This file is regular but one byte over 0x90000 bytes, so only its size can make inspect refuse
  // it.
  write_file(dir / "huge.bin", std::string(0x90000 + 1, '\0'));
  const fs::path path = dir / GetParam();
  CliRun r = run_cli("inspect --summary " + shell_quote(path));
  EXPECT_EQ(r.status, 2) << path;
  // Nothing may reach standard output, not even part of a summary, before the failure.
  EXPECT_TRUE(r.out.empty()) << path << ": " << r.out;
  EXPECT_NE(r.err.find(path.string()), std::string::npos) << r.err;
}
INSTANTIATE_TEST_SUITE_P(Cases, OddImageFile, testing::ValuesIn(odd_files),
                         [](const testing::TestParamInfo<fs::path> &info) {
                           return case_name(info.param.string());
                         });
