/*
 * Tests place_certificate, which puts a chosen file into a project's Certificates folder and
 * returns the file name, or an empty result when nothing ends up placed. ScriptedMessages records
 * every message shown and answers questions from its queued answers. The tests cover a first copy,
 * a file picked from the folder itself, replacing after Yes, keeping the old file after No or
 * Cancel, a source that is gone, and a failed copy whose error text comes from the text table.
 */
#include <gtest/gtest.h>

#include "params/certificate_selection.h"
#include "support/case_names.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

using namespace tessitor;
using tessitor::test::read_file_bytes;
using tessitor::test::TempDir;
using tessitor::test::write_file;

namespace {
// Builds the English table once on the first call and returns the same object afterwards. A test
// that changes texts copies it first.
const TextTable &english() {
  static const TextTable t = [] {
    TextTable table;
    Fill_English_Texts(table);
    return table;
  }();
  return t;
}
} // namespace

TEST(CertificateSelection, CopiesAsksBeforeReplacingAndKeepsFilesInPlace) {
  TempDir dir;
  const TextTable &texts = english();
  auto certs = dir / "proj" / "Certificates";
  // The project folder does not exist yet, so creating Certificates also creates its parent.
  ensure_certificates_dir(certs);
  ASSERT_TRUE(std::filesystem::is_directory(certs));
  write_file(dir / "elsewhere" / "ca.pem", "new");

  // Not there yet: copied without a question.
  ScriptedMessages m;
  EXPECT_EQ(place_certificate(certs, dir / "elsewhere" / "ca.pem", m, texts), "ca.pem");
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(read_file_bytes(certs / "ca.pem"), "new");

  // Chosen from the folder itself: nothing is copied or asked.
  EXPECT_EQ(place_certificate(certs, certs / "ca.pem", m, texts), "ca.pem");
  // A path with a "." step that leads into the folder is still recognised as the same file, so
  // paths are compared after they are resolved rather than as raw text.
  EXPECT_EQ(place_certificate(certs, dir / "proj" / "." / "Certificates" / "ca.pem", m, texts),
            "ca.pem");
  EXPECT_TRUE(m.shown.empty());

  // Same name from elsewhere: Yes replaces it (No and Cancel below keep it).
  write_file(dir / "elsewhere" / "ca.pem", "newer");
  ScriptedMessages yes;
  yes.answers = {Answer::yes};
  EXPECT_EQ(place_certificate(certs, dir / "elsewhere" / "ca.pem", yes, texts), "ca.pem");
  EXPECT_EQ(read_file_bytes(certs / "ca.pem"), "newer");

  // A chosen file that is gone changes nothing.
  EXPECT_FALSE(place_certificate(certs, dir / "elsewhere" / "gone.pem", m, texts));
  EXPECT_TRUE(m.shown.empty());
}

using CertificateKeptOnAnswer = testing::TestWithParam<Answer>;

// Same name from elsewhere: No and Cancel keep the file there.
TEST_P(CertificateKeptOnAnswer, CopiesAsksBeforeReplacingAndKeepsFilesInPlace) {
  // The folder already holds "new" and the source holds "newer". Exactly one question is asked,
  // the result is empty, and the old bytes stay.
  const Answer a = GetParam();
  TempDir dir;
  const TextTable &texts = english();
  auto certs = dir / "proj" / "Certificates";
  ensure_certificates_dir(certs);
  write_file(certs / "ca.pem", "new");
  write_file(dir / "elsewhere" / "ca.pem", "newer");
  ScriptedMessages ask;
  ask.answers = {a};
  EXPECT_FALSE(place_certificate(certs, dir / "elsewhere" / "ca.pem", ask, texts));
  ASSERT_EQ(ask.shown.size(), 1u);
  EXPECT_EQ(ask.shown[0].kind, ScriptedMessages::Kind::question);
  EXPECT_EQ(ask.shown[0].text,
            "This file is already present in Certificates folder. Do you want to overwrite?");
  EXPECT_EQ(read_file_bytes(certs / "ca.pem"), "new");
}
INSTANTIATE_TEST_SUITE_P(Cases, CertificateKeptOnAnswer,
                         testing::Values(Answer::no, Answer::cancel),
                         [](const testing::TestParamInfo<Answer> &info) {
                           return std::string(info.param == Answer::no ? "no" : "cancel");
                         });

// A plain file named Certificates makes the copy fail. Entries 1116 and 1117 are overwritten, so
// the error must be built as text 1116, then the file name, then text 1117.
TEST(CertificateSelection, AFailedCopyIsReportedInTheChosenLanguage) {
  TempDir dir;
  write_file(dir / "Certificates", "not a folder");
  write_file(dir / "key.pem", "k");
  TextTable texts = english();
  texts.entries()[1116] = "Le fichier ";
  texts.entries()[1117] = " n'a pas pu aller dans ";
  ScriptedMessages m;
  EXPECT_FALSE(place_certificate(dir / "Certificates", dir / "key.pem", m, texts));
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].kind, ScriptedMessages::Kind::error);
  const std::string &text = m.shown[0].text;
  EXPECT_EQ(text.rfind("Le fichier ", 0), 0u) << text;
  EXPECT_NE(text.find("key.pem n'a pas pu aller dans "), std::string::npos) << text;
}
