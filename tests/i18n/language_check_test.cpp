/*
 * Tests check_language_file, which returns a list of problems found in a language file's text,
 * against hand-built files and the shipped German file. It also runs the texts and lng-check
 * commands. Hand-built files start from complete_file_with, which translates every shown text, so
 * only the extra lines produce findings. Expected findings carry line numbers computed from the
 * number of shown texts. The German test also loads the file over the English table and checks
 * that blanks at the edges of texts survive translation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/text.h"
#include "common/xml_document.h"
#include "i18n/language_check.h"
#include "i18n/text_table.h"
#include "support/cli_runner.h"
#include "support/examples.h"
#include "support/temp_dir.h"

namespace tessitor {
namespace {

using test::TempDir;
using test::write_file;

// Folder holding the shipped language files, read by the German and command tests.
const std::filesystem::path shipped = test::shipped_language_data();

// Every text this model shows: the non-blank built-in entries below 5100.
// Entries from 5100 on always show in English, so no language file names them.
std::vector<int> shown_texts() {
  std::vector<int> v;
  const auto &english = builtin_english_texts();
  // Entries that are a single blank are left out, since they show nothing and need no translation.
  for (int i = 0; i < language_file_bound; ++i)
    if (english[static_cast<std::size_t>(i)] != " ")
      v.push_back(i);
  return v;
}

// A file that translates every shown text, then the lines under test.
std::string complete_file_with(const std::string &extra) {
  std::string s = "\xEF\xBB\xBF; heading\r\n";
  for (int i : shown_texts())
    s += "STR" + std::to_string(i) + " = t\r\n";
  return s + extra;
}

TEST(LanguageCheck, NamesIgnoredDoubtfulAndDoubledLines) {
  // One heading line plus one line per shown text, so the extras start one line after those.
  const int first = static_cast<int>(shown_texts().size()) + 2; // line of the first extra
  const std::string extra = "str0012 = klein\r\n"
                            "STR12=Information\r\n"
                            "STR5150 = x\r\n"
                            "STR0018 = /#/ only a remark\r\n"
                            "STR0012 =\r\n"
                            "STRabc = x\r\n"
                            "STR0015 = again\r\n";
  const auto found = check_language_file(complete_file_with(extra));
  // Prefix of the finding for extra line k.
  auto at = [&](int k) { return "line " + std::to_string(first + k) + ": "; };
  const auto shown = shown_texts();
  // Line where the complete part sets text: its position in shown_texts plus 2; this expects texts
  // 1 and 15 to be shown.
  auto line_of = [&](int text) { // in the complete part, after the heading
    return std::to_string(2 + (std::find(shown.begin(), shown.end(), text) - shown.begin()));
  };
  // Line findings come first, in line order, then repeated-text findings. STR12 without a blank
  // before "=" reads as text 1, so text 1 is doubled, and STR0015 doubles 15. The ignored STR0012
  // lines do not count as giving text 12.
  const std::vector<std::string> expected = {
      at(0) + "ignored: a counting line begins with capital \"STR\"",
      at(1) + "no blank before \"=\", so the last index character is dropped and the line "
              "sets text 1",
      at(2) + "ignored: the index is not between 0 and 5099",
      at(3) + "ignored: the text is only a remark",
      at(4) + "ignored: the text is empty",
      at(5) + "ignored: the index is not a number",
      "text 1 is given on lines " + line_of(1) + ", " + std::to_string(first + 1) + "; line " +
          std::to_string(first + 1) + " wins",
      "text 15 is given on lines " + line_of(15) + ", " + std::to_string(first + 6) + "; line " +
          std::to_string(first + 6) + " wins",
  };
  EXPECT_EQ(found, expected);
}

TEST(LanguageCheck, NamesUntranslatedTextsAndAnUnmarkedUtf8File) {
  // One line with no byte-order mark: one finding for the mark plus one per shown text other than
  // 0, so the count equals the number of shown texts.
  const auto found = check_language_file("STR0000 = Anf\xC3\xA4nger\r\n");
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found[0].find("no byte-order mark"), std::string::npos);
  EXPECT_EQ(found.size(), shown_texts().size()); // the mark, and every text but 0
  // An untranslated finding quotes the English text; text 1 is the first after 0.
  EXPECT_EQ(found[1], "text 1 is not translated: Step 1");
  // A complete file with a mark has no findings at all.
  EXPECT_TRUE(check_language_file(complete_file_with("")).empty());
}

TEST(ShippedGerman, TranslatesEveryShownTextAndKeepsItsBlanks) {
  const auto bytes = read_file(shipped / "Deutsch.lng");
  ASSERT_TRUE(bytes);
  // Each problem fails on its own, so every finding in the shipped file is printed.
  for (const auto &problem : check_language_file(*bytes))
    ADD_FAILURE() << problem;

  // A text joined to a number or another text keeps the blank at its joint.
  TextTable german;
  Fill_English_Texts(german);
  ASSERT_TRUE(Load_Language_File(german, shipped / "Deutsch.lng"));
  const auto &english = builtin_english_texts();
  for (int i : shown_texts()) {
    const std::string &en = english[static_cast<std::size_t>(i)];
    const std::string &de = german[i];
    // Only the edge blanks are compared; a German text may otherwise differ freely in length and
    // wording.
    if (en.front() == ' ') {
      EXPECT_EQ(de.front(), ' ') << "text " << i << ": " << de;
    }
    if (en.back() == ' ') {
      EXPECT_EQ(de.back(), ' ') << "text " << i << ": " << de;
    }
  }
  EXPECT_EQ(german[0], "Beginn");
  // The three pieces around the two language names must join into one sentence, so their edge
  // blanks matter.
  EXPECT_EQ(german[316] + "English" + german[317] + "Deutsch" + german[318],
            "M\xC3\xB6"
            "chten Sie die Sprache von English auf Deutsch umstellen?");
  // German maps to the Qt locale "de", while English maps to the empty string.
  EXPECT_EQ(qt_locale_of_language("Deutsch"), "de");
  EXPECT_EQ(qt_locale_of_language("English"), "");
}

TEST(LanguageCommands, TextsWithALanguageAndLngCheckExitCodes) {
  SKIP_WITHOUT_CLI();
  const std::string lng = test::shell_quote(shipped / "Deutsch.lng");
  auto texts = test::run_cli("texts --language " + lng);
  EXPECT_EQ(texts.status, 0);
  // texts prints index, tab and text on each line; with a language, entry 0 is German while entry
  // 5100 stays English.
  EXPECT_EQ(texts.out.substr(0, 9), "0\tBeginn\n");
  EXPECT_NE(texts.out.find("\n5100\t5. Wi-Fi\n"), std::string::npos);

  EXPECT_EQ(test::run_cli("lng-check " + lng).status, 0);
  TempDir dir;
  write_file(dir / "bad.lng", "STR0000 = x\r\nSTR0000 = y\r\n");
  const auto bad = test::run_cli("lng-check " + test::shell_quote(dir / "bad.lng"));
  // Exit status is 0 for a file with no findings and 1 for one with findings, which go to standard
  // output; a missing file or missing argument gives 2.
  EXPECT_EQ(bad.status, 1);
  // The 41 characters cover the finding up to "win", leaving out its final "s".
  EXPECT_EQ(bad.out.substr(0, 41), "text 0 is given on lines 1, 2; line 2 win");
  EXPECT_EQ(test::run_cli("lng-check " + test::shell_quote(dir / "none.lng")).status, 2);
  EXPECT_EQ(test::run_cli("texts --language " + test::shell_quote(dir / "none.lng")).status, 2);
  EXPECT_EQ(test::run_cli("lng-check").status, 2);
}

} // namespace
} // namespace tessitor
