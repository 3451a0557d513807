#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/xml_document.h"
#include "support/case_names.h"
#include "support/cli_runner.h"
#include "support/english.h"
#include "support/temp_dir.h"
#include "update/echo_request.h"
#include "update/updater_launch.h"
#include "workspace/workspace.h"

using namespace tessitor;
using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

using tessitor::test::english;

void write_script(const fs::path &path, const std::string &body) {
  write_file(path, "#!/bin/sh\n" + body);
  // Only the owner may execute the script, which is enough for the tests that run it.
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// PATH set for the length of a test.
class PathOverride {
public:
  // setenv with overwrite 1 replaces any PATH; the old value is kept to be put back when the
  // override ends.
  explicit PathOverride(const std::string &value) {
    if (const char *p = std::getenv("PATH"))
      saved_ = p;
    setenv("PATH", value.c_str(), 1);
  }
  ~PathOverride() { setenv("PATH", saved_.c_str(), 1); }

private:
  std::string saved_;
};

} // namespace

// Covers the four lookup outcomes in order: no file, a file that is not executable with no wine on
// PATH, the same file with wine on PATH, and an executable file.
TEST(FindUpdater, MissingNotExecutableWithAndWithoutWine) {
  TempDir dir;
  const TextTable t = english();
  const fs::path exe = dir / "NetFlasher.exe";

  // Nothing exists yet, so the command is empty and the message names the expected path.
  UpdaterCommand u = find_updater(dir.path(), t);
  EXPECT_TRUE(u.command.empty());
  EXPECT_EQ(u.message, "Error! The updater program was not found: " + exe.string());

  // Readable but not executable, so it can only be run through wine.
  write_file(exe, "MZ");
  fs::permissions(exe, fs::perms::owner_read | fs::perms::owner_write);
  {
    // A PATH of one folder that does not exist means that no wine can be found.
    PathOverride path((dir / "nowhere").string());
    u = find_updater(dir.path(), t);
    EXPECT_TRUE(u.command.empty());
    EXPECT_NE(u.message.find("wine is not installed"), std::string::npos);
    EXPECT_NE(u.message.find(exe.string()), std::string::npos);
  }
  write_script(dir / "tools" / "wine", "exit 0\n");
  {
    // The empty first entry is skipped, and wine is taken from the second PATH folder by its full
    // path, with the updater as its only argument.
    PathOverride path((dir / "nowhere").string() + ":" + (dir / "tools").string());
    u = find_updater(dir.path(), t);
    EXPECT_EQ(u.command,
              (std::vector<std::string>{(dir / "tools" / "wine").string(), exe.string()}));
  }
  // Once the file is executable, it is run directly. PATH has been restored here, because the
  // override above has gone out of scope.
  fs::permissions(exe, fs::perms::owner_all);
  u = find_updater(dir.path(), t);
  EXPECT_EQ(u.command, std::vector<std::string>{exe.string()});
}

TEST(StartUpdater, RunsInTheCurrentFolderWithoutParameters) {
  TempDir dir;
  // The script records its working folder and its argument count next to itself, so the test can
  // see how it was started.
  write_script(dir / "NetFlasher.exe",
               "pwd > \"$(dirname \"$0\")/cwd\"\necho \"$#\" > \"$(dirname \"$0\")/argc\"\n");
  const TextTable t = english();
  std::string why;
  StartedProgram p = start_updater(find_updater(dir.path(), t), t, why);
  ASSERT_TRUE(p.started()) << why;
  EXPECT_TRUE(wait_for_program(p, std::chrono::seconds(10)));
  // The updater runs in the current folder of the calling process, not in its own folder.
  EXPECT_EQ(read_file_bytes(dir / "cwd"), fs::current_path().string() + "\n");
  EXPECT_EQ(read_file_bytes(dir / "argc"), "0\n");
}

TEST(StartUpdater, ExecutableTheSystemCannotRunIsReported) {
  TempDir dir;
  // Marked executable, but its content is not a program the system can run, and PATH offers no
  // wine.
  write_file(dir / "NetFlasher.exe", "MZ\x90");
  fs::permissions(dir / "NetFlasher.exe", fs::perms::owner_all);
  PathOverride path((dir / "nowhere").string());
  const TextTable t = english();
  std::string why;
  StartedProgram p = start_updater(find_updater(dir.path(), t), t, why);
  EXPECT_FALSE(p.started());
  // rfind at position 0 checks that the message starts with this text, followed by the reason.
  EXPECT_EQ(why.rfind("Error! The updater program could not be started: " +
                          (dir / "NetFlasher.exe").string(),
                      0),
            0u);
}

// tessitor-cli update, run from a copy of the program in a folder of its own
// so that the stand-in updater and the operations file never land next to
// the real build.
class UpdateCommandTest : public ::testing::Test {
protected:
  TempDir dir;
  fs::path cli_copy;
  fs::path config;

  void SetUp() override {
    SKIP_WITHOUT_CLI();
    // The updater and its operations file are looked up next to the program, so the copy puts both
    // in dir/app.
    cli_copy = dir / "app" / "tessitor-cli";
    fs::create_directories(cli_copy.parent_path());
    fs::copy_file(cli_path(), cli_copy);
    // The configuration folder name contains a blank, so every command line must pass it through
    // shell_quote.
    config = dir / "work" / "Line 1";
    fs::create_directories(config);
  }

  // Points TESSITOR_CLI at the copy for one run only and puts back the earlier value afterwards.
  CliRun update(const std::string &args) {
    // run_cli starts the program named in TESSITOR_CLI; point it at the copy.
    const std::string saved = cli_path();
    setenv("TESSITOR_CLI", cli_copy.c_str(), 1);
    CliRun r = run_cli("update " + args);
    setenv("TESSITOR_CLI", saved.c_str(), 1);
    return r;
  }

  void stand_in() {
    write_script(dir / "app" / "NetFlasher.exe",
                 "here=$(dirname \"$0\")\ncp \"$here/NetFlasher.xml\" \"$here/seen.xml\"\n");
  }

  // Sends a real echo request, so it depends on the system permitting this user to send one.
  static bool loopback_answers() { return echo_request("127.0.0.1") == EchoReply::data; }
};

namespace {

// option is the text added to the command line; files lists the file names expected in the
// operations, in order.
struct UpdateOption {
  const char *option;
  std::vector<std::string> files;
};
// No option sends the same three files as firmware+configuration.
const UpdateOption update_options[] = {
    {"", {"Img40210.img", "bank1.bin", "bank2.bin"}},
    {"--option firmware+configuration", {"Img40210.img", "bank1.bin", "bank2.bin"}},
    {"--option firmware", {"Img40210.img"}},
    {"--option configuration", {"bank1.bin", "bank2.bin"}},
};
class UpdateCommandOption : public UpdateCommandTest,
                            public testing::WithParamInterface<std::tuple<UpdateOption, bool>> {};

} // namespace

// Runs every option with and without --no-read-back, eight cases in all.
TEST_P(UpdateCommandOption, EveryOptionWithAndWithoutReadBack) {
  const UpdateOption &c = std::get<0>(GetParam());
  const bool read_back = std::get<1>(GetParam());
  if (!loopback_answers())
    GTEST_SKIP() << "this system does not let this user send an echo request to 127.0.0.1";
  stand_in();
  SCOPED_TRACE(std::string(c.option) + (read_back ? "" : " --no-read-back"));
  fs::remove(dir / "app" / "seen.xml");
  fs::remove_all(config / "bin");
  CliRun r = update(shell_quote(config) + " --device 127.0.0.1 " + c.option +
                    (read_back ? "" : " --no-read-back"));
  ASSERT_EQ(r.status, 0) << r.err;
  // Every option still writes the configuration images, of which bank1.bin must be 2048 bytes.
  EXPECT_EQ(fs::file_size(config / "bin" / "bank1.bin"), 2048u);
  EXPECT_NE(r.out.find("Starting the updater: " + (dir / "app" / "NetFlasher.exe").string()),
            std::string::npos);
  LoadedDocument seen = load_document(dir / "app" / "seen.xml");
  ASSERT_TRUE(seen.ok()) << "the stand-in did not run";
  EXPECT_STREQ(seen.root().child("IP_Address_Dev").text().get(), "127.0.0.1");
  std::vector<std::string> files;
  for (pugi::xml_node op : seen.root().child("Operations").children("Operation")) {
    files.push_back(fs::path(op.child("Ope_FileName").text().get()).filename().string());
    // The read-back flag is written as "1" or "0" on every operation.
    EXPECT_STREQ(op.child("Ope_Read_Back").text().get(), read_back ? "1" : "0");
  }
  EXPECT_EQ(files, c.files);
  // The images are named by full path, the firmware from the MASTER
  // folder next to the program.
  const std::string first =
      seen.root().child("Operations").child("Operation").child("Ope_FileName").text().get();
  // The firmware comes from MASTER next to the program; without it the first operation is
  // bank1.bin in the configuration's bin folder.
  EXPECT_EQ(first, files[0] == "Img40210.img" ? (dir / "app" / "MASTER" / "Img40210.img").string()
                                              : (config / "bin" / "bank1.bin").string());
}
INSTANTIATE_TEST_SUITE_P(Cases, UpdateCommandOption,
                         testing::Combine(testing::ValuesIn(update_options), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<UpdateOption, bool>> &info) {
                           return test::numbered(testing::TestParamInfo<std::string>(
                               std::string(std::get<0>(info.param).option) +
                                   (std::get<1>(info.param) ? "" : " --no-read-back"),
                               info.index));
                         });

TEST_F(UpdateCommandTest, RefusalsAndWrongCalls) {
  const bool ping = loopback_answers();
  // No updater next to the program: 2, naming the path, no operations file.
  if (ping) {
    CliRun r = update(shell_quote(config) + " --device 127.0.0.1");
    // No updater: status 2, and the operations file must not be written before the lookup
    // succeeds.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Error! The updater program was not found: " +
                         (dir / "app" / "NetFlasher.exe").string()),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "app" / "NetFlasher.xml"));
  }
  stand_in();
  if (ping) {
    // The device address is four decimal numbers: "0127.0.0.1" pings
    // 127.0.0.1 (a resolver would read octal and try 87.0.0.1, which never
    // answers); the updater gets the address as typed.
    CliRun r = update(shell_quote(config) + " --device 0127.0.0.1");
    EXPECT_EQ(r.status, 0) << r.err;
    LoadedDocument seen = load_document(dir / "app" / "seen.xml");
    ASSERT_TRUE(seen.ok()) << "the stand-in did not run";
    EXPECT_STREQ(seen.root().child("IP_Address_Dev").text().get(), "0127.0.0.1");
    // An operations file that cannot be written is refused (1), and the
    // updater is not started.
    fs::remove(dir / "app" / "seen.xml");
    fs::remove(dir / "app" / "NetFlasher.xml");
    // A folder in place of NetFlasher.xml makes writing the operations file fail.
    fs::create_directory(dir / "app" / "NetFlasher.xml");
    r = update(shell_quote(config) + " --device 127.0.0.1");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("NetFlasher.xml"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "app" / "seen.xml"));
    fs::remove(dir / "app" / "NetFlasher.xml");
  }
  // A document its check refuses stops before anything else: 1; one that
  // cannot be read at all: 2. Neither writes an image or an operations file.
  fs::remove_all(config / "bin");
  // An empty poll time is refused by the document check: status 1 and the check's message.
  write_file(config / "ParGen.xml", "<Par_Gen><NTP_Poll_Time></NTP_Poll_Time></Par_Gen>");
  CliRun r = update(shell_quote(config) + " --device 127.0.0.1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ParGen.xml: Error NTP!! Poll Time"), std::string::npos) << r.err;
  // XML that cannot be parsed gives status 2 instead of 1.
  write_file(config / "ParGen.xml", "<Par_Gen><broken></Par_Gen>");
  EXPECT_EQ(update(shell_quote(config) + " --device 127.0.0.1").status, 2);
  // Neither refusal may leave an image or an operations file behind.
  EXPECT_FALSE(fs::exists(config / "bin" / "bank1.bin"));
  EXPECT_FALSE(fs::exists(dir / "app" / "NetFlasher.xml"));
  fs::remove(config / "ParGen.xml");
  // Wrong calls: 2.
  for (const char *args :
       {" --device 127.0.0", " --device 127.0.0.1 --option all", " --device x.0.0.1", ""}) {
    // Each call is wrong on its own: a three-part address, an unknown option, a name instead of
    // numbers, and no --device at all.
    SCOPED_TRACE(args);
    EXPECT_EQ(update(shell_quote(config) + args).status, 2);
  }
  // A configuration folder that does not exist is a wrong call too (2), and it writes no
  // operations file.
  EXPECT_EQ(update(shell_quote(dir / "absent") + " --device 127.0.0.1").status, 2);
  EXPECT_FALSE(fs::exists(dir / "app" / "NetFlasher.xml"));
}

// Covers the copy kept in bin/last-update and the three kinds of review the cli prints: none,
// identical and changed.
TEST_F(UpdateCommandTest, KeepsTheImagesSentAndReviewsTheNextUpdateAgainstThem) {
  if (!loopback_answers())
    GTEST_SKIP() << "this system does not let this user send an echo request to 127.0.0.1";
  stand_in();
  const std::string args = shell_quote(config) + " --device 127.0.0.1 --option configuration";
  // The first update has nothing to compare with; afterwards its images are kept.
  CliRun first = update(args);
  ASSERT_EQ(first.status, 0) << first.err;
  // The first update prints no review, since there is nothing to compare with.
  EXPECT_EQ(first.out.find("Changes since the last update"), std::string::npos);
  // After the update, last-update holds byte-equal copies of the images that were sent.
  EXPECT_EQ(read_file(config / "bin" / "last-update" / "bank1.bin"),
            read_file(config / "bin" / "bank1.bin"));
  EXPECT_EQ(read_file(config / "bin" / "last-update" / "bank2.bin"),
            read_file(config / "bin" / "bank2.bin"));

  CliRun same = update(args);
  ASSERT_EQ(same.status, 0) << same.err;
  // A second run without changes prints the identical-images line.
  EXPECT_NE(same.out.find("The images are the same as those of the last update."),
            std::string::npos);

  write_file(config / "ParGen.xml", "<Par_Gen><Eth_Conn_Device_Name>line-2</Eth_Conn_Device_Name>"
                                    "<NTP_Poll_Time>60</NTP_Poll_Time></Par_Gen>");
  CliRun changed = update(args);
  ASSERT_EQ(changed.status, 0) << changed.err;
  const auto review = changed.out.find("Changes since the last update:");
  ASSERT_NE(review, std::string::npos) << changed.out;
  // The changed device name must be listed after the review heading.
  EXPECT_NE(changed.out.find("Device_Name", review), std::string::npos);
  // The review comes before the updater starts.
  EXPECT_LT(review, changed.out.find("Starting the updater: "));

  // A firmware-only update sends no images, so the copy stays as it was.
  const auto kept = read_file(config / "bin" / "last-update" / "bank1.bin");
  // Changes the configuration again, so any copy of images would now differ from kept.
  write_file(config / "ParGen.xml", "<Par_Gen><Eth_Conn_Device_Name>line-3</Eth_Conn_Device_Name>"
                                    "<NTP_Poll_Time>60</NTP_Poll_Time></Par_Gen>");
  CliRun firmware = update(shell_quote(config) + " --device 127.0.0.1 --option firmware");
  ASSERT_EQ(firmware.status, 0) << firmware.err;
  // Firmware only: the last-update copy must not be replaced.
  EXPECT_EQ(read_file(config / "bin" / "last-update" / "bank1.bin"), kept);
  // ...and shows no review of images it does not send.
  EXPECT_EQ(firmware.out.find("Changes since the last update"), std::string::npos) << firmware.out;
}

// A start that fails must leave the earlier operations file untouched and give status 2.
TEST_F(UpdateCommandTest, UpdaterThatCannotStartLeavesTheEarlierOperationsFile) {
  if (!loopback_answers())
    GTEST_SKIP() << "this system does not let this user send an echo request to 127.0.0.1";
  // The same file the system cannot run as in the StartUpdater test above.
  write_file(dir / "app" / "NetFlasher.exe", "MZ\x90");
  fs::permissions(dir / "app" / "NetFlasher.exe", fs::perms::owner_all);
  write_file(dir / "app" / "NetFlasher.xml", "<NetFlasher>earlier</NetFlasher>");
  // The PATH of this test has no wine in its first folder.
  PathOverride path((dir / "nowhere").string() + ":/usr/bin:/bin");
  CliRun r = update(shell_quote(config) + " --device 127.0.0.1");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Error! The updater program could not be started: "), std::string::npos)
      << r.err;
  // Byte for byte the earlier content, so the failed update wrote no new operations file.
  EXPECT_EQ(read_file(dir / "app" / "NetFlasher.xml"), "<NetFlasher>earlier</NetFlasher>");
}
