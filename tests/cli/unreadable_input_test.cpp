#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "image/bank_files.h"
#include "support/cli_runner.h"

using namespace tessitor;
using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

class UnreadableInputTest : public ImageTest {
protected:
  void SetUp() override { SKIP_WITHOUT_CLI(); }
};

} // namespace

// A document that is there but cannot be read as a regular UTF-8 file stops
// check (exit 2) and build (nothing written) instead of counting as missing,
// blocking or reading without end.
TEST_F(UnreadableInputTest, CheckAndBuildReportDocumentsTheyCannotRead) {
  const struct {
    const char *what;
    void (*make)(const fs::path &doc);
  } cases[] = {
      {"dangling link", [](const fs::path &doc) { fs::create_symlink("gone.xml", doc); }},
      {"link loop",
       [](const fs::path &doc) {
         fs::create_symlink(doc.filename(), doc.parent_path() / "other.xml");
         fs::create_symlink("other.xml", doc);
       }},
      {"FIFO", [](const fs::path &doc) { ASSERT_EQ(::mkfifo(doc.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const fs::path &doc) { fs::create_symlink("/dev/zero", doc); }},
      {"invalid UTF-8 after a byte-order mark",
       [](const fs::path &doc) {
         write_file(doc, "\xEF\xBB\xBF<MQTT_Set_Topic><MQTT_Publish><Row Topic=\"a\xFF\"/>"
                         "</MQTT_Publish></MQTT_Set_Topic>");
       }},
  };
  for (const char *name : {"ParGen.xml", "MQTT_Set_Topic.xml"}) {
    for (const auto &c : cases) {
      fs::remove_all(dir);
      fs::create_directories(dir);
      c.make(dir / name);
      CliRun r = run_cli("check " + shell_quote(dir));
      EXPECT_EQ(r.status, 2) << name << ", " << c.what << ": " << r.out << r.err;
      EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
      r = run_cli("build " + shell_quote(dir));
      EXPECT_EQ(r.status, 2) << name << ", " << c.what;
      EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(dir / "bin" / "bank1.bin")) << name << ", " << c.what;
    }
  }
}

TEST_F(UnreadableInputTest, InspectReadsOnlyRegularFilesOfAnImagesSize) {
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo.bin").c_str(), 0600), 0);
  write_file(dir / "huge.bin", std::string(0x90000 + 1, '\0'));
  for (const fs::path &path : {fs::path("/dev/zero"), dir / "fifo.bin", dir / "huge.bin"}) {
    CliRun r = run_cli("inspect --summary " + shell_quote(path));
    EXPECT_EQ(r.status, 2) << path;
    EXPECT_TRUE(r.out.empty()) << path << ": " << r.out;
    EXPECT_NE(r.err.find(path.string()), std::string::npos) << r.err;
  }
}
