/*
 * Checks set_aside_broken_document on a document that failed to parse. When the file can be read,
 * a copy is kept beside it, named with the stem, a broken tag and the given time before the
 * extension, and the returned notice opens the window and names both the parse error and the copy.
 * When the file is missing, the notice keeps the window closed and says no copy could be kept.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "workspace/broken_document.h"

using namespace tessitor;

TEST(BrokenDocument, CopiedAsideAndNamedOrTheWindowStaysClosed) {
  test::TempDir dir;
  TextTable texts;
  Fill_English_Texts(texts);
  // std::tm counts years from 1900 and months from zero, so these fields give the stamp that
  // appears in the copy's name as year, month and day, then hour, minute and second.
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 31;
  when.tm_hour = 23;
  when.tm_min = 59;
  when.tm_sec = 58;

  auto path = dir / "MQTT_Set_Topic.xml";
  test::write_file(path, "<MQTT_Set_Topic><");
  BrokenDocumentNotice kept =
      set_aside_broken_document(path, "unexpected end at line 1, column 18", texts, when);
  EXPECT_TRUE(kept.open);
  EXPECT_EQ(test::read_file_bytes(dir / "MQTT_Set_Topic.broken-20260131-235958.xml"),
            "<MQTT_Set_Topic><");
  EXPECT_EQ(kept.message,
            "The document " + path.string() +
                " could not be read completely: unexpected end at line 1, column 18. A copy of it "
                "was kept as MQTT_Set_Topic.broken-20260131-235958.xml. The rows read before the "
                "fault are shown; OK saves them in place of the document.");

  // Nothing to copy (the file went away, or cannot be read): no window on it.
  BrokenDocumentNotice refused =
      set_aside_broken_document(dir / "gone.xml", "cannot read", texts, when);
  // A missing file gives a refusal, not a thrown error, and only the start of its message is
  // fixed.
  EXPECT_FALSE(refused.open);
  EXPECT_NE(refused.message.find("No copy of it could be kept, so the window does not open: "),
            std::string::npos)
      << refused.message;
}
