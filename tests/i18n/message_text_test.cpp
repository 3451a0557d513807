/*
 * Checks how messages compose in English and in German loaded from the shipped file. It covers
 * system errors, messages nested as values, placeholder handling, and the messages of a refused
 * image build and a failed bank write. german() builds a fresh table for each use. If the file
 * fails to load, that shows as a failed EXPECT_TRUE inside german().
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "common/message.h"
#include "i18n/text_table.h"
#include "image/bank_files.h"
#include "image/image_builder.h"
#include "support/case_names.h"
#include "support/english.h"
#include "support/examples.h"

namespace tessitor {
namespace {

const std::filesystem::path shipped = test::shipped_language_data();

// Starts from English, so any text the German file leaves out still reads in English.
TextTable german() {
  TextTable t;
  Fill_English_Texts(t);
  EXPECT_TRUE(Load_Language_File(t, shipped / "Deutsch.lng"));
  return t;
}

// One error code with the wording expected in each language; name labels the case.
struct SystemErrorCase {
  const char *name;
  int err;
  const char *english;
  const char *german;
};

class SystemErrors : public testing::TestWithParam<SystemErrorCase> {};

// The English of the common errors is the system's own wording, so what the
// command line prints did not change; German has words of its own. Any other
// error keeps the system's words only quoted after its number.
const SystemErrorCase system_error_cases[] = {
    {"permission denied", EACCES, "Permission denied", "Zugriff verweigert"},
    {"operation not permitted", EPERM, "Permission denied", "Zugriff verweigert"},
    {"is a directory", EISDIR, "Is a directory", "Ist ein Ordner"},
    {"no space left", ENOSPC, "No space left on device",
     "Kein Platz mehr auf dem Datentr\xC3\xA4ger"},
    {"read-only file system", EROFS, "Read-only file system",
     "Schreibgesch\xC3\xBCtztes Dateisystem"},
    {"not found", ENOENT, "No such file or directory", "Datei oder Ordner nicht gefunden"},
    {"other error", EIO, "system error 5: \"Input/output error\"",
     "Systemfehler 5: \"Input/output error\""},
    {"no reason", 0, "system error 5: \"Input/output error\"",
     "Systemfehler 5: \"Input/output error\""},
};

TEST_P(SystemErrors, HaveTextsInBothLanguages) {
  const SystemErrorCase &c = GetParam();
  const TextTable de = german();
  // EPERM is expected to read exactly like EACCES.
  const Message from_errno = system_error_message(c.err);
  EXPECT_EQ(compose_english(from_errno), c.english);
  EXPECT_EQ(compose(from_errno, de), c.german);
  // Zero has no error_code case, so only the errno path is checked for it; like EIO, it reads as
  // system error 5.
  if (c.err != 0) {
    // The file system's error codes read the same as the C library's.
    const Message from_code = system_error_message(std::error_code(c.err, std::system_category()));
    EXPECT_EQ(compose_english(from_code), c.english);
    EXPECT_EQ(compose(from_code, de), c.german);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemErrors, testing::ValuesIn(system_error_cases),
                         test::named_by(&SystemErrorCase::name));

// Text 1484 takes a path value and a nested system-error message. The "%1" inside the path is not
// replaced again, and the nested message composes in the same language as the outer one.
TEST(Messages, ValuesAreFilledOnceAndMessagesInsideComposeFirst) {
  // A value that looks like a placeholder stays as it is.
  const Message m(1484, {"/tmp/%1/bank1.bin", system_error_message(EISDIR)});
  EXPECT_EQ(compose_english(m), "cannot write /tmp/%1/bank1.bin: Is a directory");
  EXPECT_EQ(compose(m, german()),
            "/tmp/%1/bank1.bin kann nicht geschrieben werden: Ist ein Ordner");
  // placed puts a file name and a colon in front of a message; a Message made from a plain string
  // stays literal, so its "%" is kept.
  EXPECT_EQ(compose_english(placed("a.xml", Message(1490))), "a.xml: no document element found");
  EXPECT_EQ(compose_english(Message("50% done")), "50% done");
  // An empty detail quotes to nothing rather than to an empty pair of quotes.
  EXPECT_TRUE(quoted_detail("").empty());
}

// Every new text of a message has a German line that keeps each value.
TEST(Messages, GermanLinesKeepEveryPlaceholder) {
  const TextTable de = german();
  const auto &english = builtin_english_texts();
  // Collects %1 to %9 as two-character strings, skipping a "%" not followed by a digit from 1 to
  // 9. Because a set ignores repeats, only which placeholders appear is compared.
  auto placeholders = [](const std::string &text) {
    std::set<std::string> found;
    for (std::size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i + 1))
      if (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9')
        found.insert(text.substr(i, 2));
    return found;
  };
  // Texts 1473 to 1519 are the message texts; each must be a real text rather than a single blank,
  // must differ in German, and must carry the same placeholders.
  for (int n = 1473; n <= 1519; ++n) {
    const std::string &en = english[static_cast<std::size_t>(n)];
    ASSERT_NE(en, " ") << n;
    EXPECT_NE(de[n], en) << "text " << n << " is not translated";
    EXPECT_EQ(placeholders(de[n]), placeholders(en)) << "text " << n << ": " << de[n];
  }
}

class RefusedBuild : public test::ImageTest {};

TEST_F(RefusedBuild, ReadsInTheLanguageOfTheTable) {
  // A topic row with an empty QoS makes the build refuse; the German reason quotes the empty value
  // with its own quote characters.
  topics({{{"Topic", "t"}, {"Retained", "N"}, {"QoS", ""}, {"Mnemonic", ""}}}, {});
  BuildOutcome out = Build_Images(dir);
  ASSERT_FALSE(out.ok);
  EXPECT_EQ(compose_english(out.message), "The configuration images were not built: "
                                          "MQTT_Set_Topic.xml: MQTT_Publish row 1: the QoS \"\" "
                                          "is not a number");
  EXPECT_EQ(compose(out.message, german()),
            "Die Images der Konfiguration wurden nicht erzeugt: MQTT_Set_Topic.xml: MQTT_Publish "
            "Zeile 1: die QoS \xE2\x80\x9E\xE2\x80\x9C ist keine Zahl");
}

TEST_F(RefusedBuild, AFolderInThePlaceOfAnImageIsNamedAsSuch) {
  BuildOutcome out = Build_Images(dir);
  ASSERT_TRUE(out.ok);
  // A folder with content stands where bank1.bin would be written, so the write fails and reports
  // "Is a directory".
  std::filesystem::create_directories(dir / "bin" / "bank1.bin" / "x");
  auto error = Write_Bank_Files(out.images, dir / "bin");
  ASSERT_TRUE(error);
  const std::string path = (dir / "bin" / "bank1.bin").string();
  EXPECT_EQ(compose_english(*error), "cannot write " + path + ": Is a directory");
  EXPECT_EQ(compose(*error, german()), path + " kann nicht geschrieben werden: Ist ein Ordner");
}

} // namespace
} // namespace tessitor
