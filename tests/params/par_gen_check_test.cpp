#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>

#include "params/par_gen_check.h"
#include "params/par_gen_document.h"
#include "support/temp_dir.h"

using namespace tessitor;
using tessitor::test::TempDir;
using tessitor::test::write_file;

namespace {

struct CliRun {
  int status;
  std::string out;
};

// Runs tessitor-cli check on a folder; stdout only (stderr to a file).
CliRun run_check(const TempDir &dir) {
  const char *cli = std::getenv("TESSITOR_CLI");
  if (!cli)
    return {-1, "TESSITOR_CLI not set"};
  std::string command = std::string("'") + cli + "' check '" + dir.path().string() + "' 2>'" +
                        (dir / "stderr.txt").string() + "'";
  CliRun r{-1, {}};
  FILE *p = popen(command.c_str(), "r");
  if (!p)
    return r;
  std::array<char, 256> buf;
  while (std::fgets(buf.data(), buf.size(), p))
    r.out += buf.data();
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

} // namespace

TEST(ParGenCheck, LoadsAsTheWindowAndValidatesAsOk) {
  TempDir dir;
  TextTable texts;
  Fill_English_Texts(texts);

  ParGenDocument d = ParGenDocument::new_configuration();
  d.set("NTP_Poll_Time", "5");
  ASSERT_FALSE(save_par_gen(d, dir / "ParGen.xml"));
  EXPECT_EQ(check_par_gen_document(dir / "ParGen.xml", texts).status,
            DocumentCheck::Status::passed);

  write_file(dir / "ParGen.xml", "<Par_Gen><Ethernet_IP1>300</Ethernet_IP1></Par_Gen>");
  DocumentCheck failed = check_par_gen_document(dir / "ParGen.xml", texts);
  EXPECT_EQ(failed.status, DocumentCheck::Status::failed);
  EXPECT_EQ(failed.message, texts[576]);

  write_file(dir / "ParGen.xml", "<Par_Gen><Ethernet_IP1>300</Par_Gen>");
  DocumentCheck broken = check_par_gen_document(dir / "ParGen.xml", texts);
  EXPECT_EQ(broken.status, DocumentCheck::Status::unreadable);
  EXPECT_FALSE(broken.message.empty());
}

TEST(ParGenCheck, CommandLineReportsAnEmptyPollTime) {
  TempDir dir;
  ASSERT_FALSE(save_par_gen(ParGenDocument::new_configuration(), dir / "ParGen.xml"));
  CliRun r = run_check(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "ParGen.xml: Error NTP!! Poll Time must be between 0 and 10000000 seconds\n");

  write_file(dir / "ParGen.xml", "<Par_Gen>");
  r = run_check(dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(tessitor::test::read_file_bytes(dir / "stderr.txt").find("ParGen.xml: "),
            std::string::npos);
}
