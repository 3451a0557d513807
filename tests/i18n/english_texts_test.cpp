/*
 * Pins the built-in English text table: its size of 5300, sampled entries written out by hand,
 * four-member groups that must expand into consecutive entries, and that no entry is empty. Each
 * parameterized suite reads builtin_english_texts() and indexes it with a cast to size_t. The
 * pinned test asserts the size before indexing. The last test checks that Fill_English_Texts
 * replaces whatever a TextTable held, and that lookups outside the table come back as a single
 * blank.
 */
#include <gtest/gtest.h>

#include <string>

#include "i18n/text_table.h"
#include "support/case_names.h"

namespace tessitor {
namespace {

// One hand-written expectation: the entry at index must equal text exactly, including any blank at
// either end.
struct PinnedText {
  int index;
  const char *text;
};

// A sample from every window's block, with the texts written out by hand so a
// slip in the table shows up here.
const PinnedText pinned[] = {
    {0, "Begin"},
    {3, "Step 3"},
    {9, "None Configuration Opened "},
    {11, "Opened Configuration of the Converter : "},
    {18, "Error! Project not Valid"},
    {19, "New Version Available. Click Here for more Details"},
    {73, " "},
    {106, "Error! Name project is not valid because directory already exists"},
    {202, "List of Avaliable Configurations"},
    {304, "Selected Language : "},
    {306, " / "},
    {314, "New Version Available. Click Here for more Details"},
    {316, "Do you want to change the Language from "},
    {317, " to "},
    {318, "?"},
    {459, "Insert Third byte of IP Address"},
    {578, "Error Ethernet!! IP Address 3 must be between 0 and 255"},
    {618, "Error NTP!! Poll Time must be between 0 and 10000000 seconds"},
    {723, "Are you sure to delete the Row number "},
    {756, "!! [MQTT Publish] Position must be beetween 0 and "},
    {799, "Allow CR and LF in Template"},
    {1017, "Configuration"},
    {1024, "Insert fourth byte of IP Address"},
    {1036, "Device Not Found!"},
    {1100, "Row Already used. Do you want to overwrite the values?"},
    {1101, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {1102, "Error!!! Copy a valid row before Paste it"},
    {1706, "Description of Keyword"},
    {2072, "Error SNMP Manager!! Gateway IP 4 must be between 0 and 255"},
    {4040, "!! OID string can contains only number and \".\""},
    {4072, "Select the Authority Mode (only if Security Level is set to \"Auth No Priv\" or "
           "\"Auth Priv\""},
    {4086, "Error in rows "},
    {4089, "!! OID string can not be empty"},
    {4155, "Error GSM / GPRS!! Length of PIN and APN must be lower or equal to 512 characters"},
    {4262, "Insert Fourth byte of Primary DNS"},
    {5100, "5. Wi-Fi"},
    {5102, " "},
    {5178, "11"},
    {5182, "Error DNS (Cable Connection)!! DNS 4 must be between 0 and 255"},
    {5210, "Error WiFi - IP Address 1 !! IP Address 3 must be between 0 and 255"},
    {5299, " "},
};

using PinnedEnglishText = testing::TestWithParam<PinnedText>;

// The size is asserted first, so an index in the list cannot read past a shorter table; the
// largest pinned index, 5299, is the last entry of 5300.
TEST_P(PinnedEnglishText, QuotedTextsStandAtTheirNumbers) {
  const PinnedText &p = GetParam();
  const auto &texts = builtin_english_texts();
  ASSERT_EQ(texts.size(), 5300u);
  // The streamed index names the failing entry, since several pinned texts, such as 73, 5102 and
  // 5299, are the same single blank.
  EXPECT_EQ(texts[static_cast<std::size_t>(p.index)], p.text) << "text " << p.index;
}
// Names each case text_<index>, so pinned indexes must stay unique or gtest reports duplicate test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, PinnedEnglishText, testing::ValuesIn(pinned),
                         [](const testing::TestParamInfo<PinnedText> &info) {
                           return "text_" + std::to_string(info.param.index);
                         });

// Groups whose four members differ only in the ordinal word or in the byte
// number: every member stands at its own number.
struct Group {
  // Index of the first of four consecutive entries; the members are first to first + 3.
  int first;
  // Text around the varying word: member k is before + word + after.
  const char *before, *after;
};
// Capitalized ordinal words; member k of an ordinal group takes ordinals[k].
const char *const ordinals[] = {"First", "Second", "Third", "Fourth"};
// Example: 457 expands to 457 "Insert First byte of IP Address" through 460 "Insert Fourth byte of
// IP Address", which agrees with pinned entry 459.
const Group ordinal_groups[] = {
    {457, "Insert ", " byte of IP Address"},
    {462, "Insert ", " byte of SubNet Mask"},
    {468, "Insert ", " byte of Default Gateway"},
    {2045, "Insert ", " byte of IP Address"},
    {2056, "Insert ", " byte of Default Gateway"},
    {4259, "Insert ", " byte of Primary DNS"},
    {4265, "Insert ", " byte of Secondary DNS"},
    {5107, "Insert ", " byte of IP Address (IP1)"},
    {5135, "Insert ", " byte of Default Gateway (IP2)"},
    {5152, "Insert ", " byte of First IP Address for the DHCP"},
    {5157, "Insert ", " byte of DHCP SubNet Mask"},
};
// Here member k takes the digit k + 1: 576 gives "Error Ethernet!! IP Address 1 must be between 0
// and 255", and 578 gives "IP Address 3", matching pinned entry 578.
const Group byte_groups[] = {
    {576, "Error Ethernet!! IP Address ", " must be between 0 and 255"},
    {584, "Error Ethernet!! Gateway IP ", " must be between 0 and 255"},
    {2065, "Error SNMP Manager!! SubNet Mask ", " must be between 0 and 255"},
    {5183, "Error DNS (Wi-Fi Connection)!! DNS ", " must be between 0 and 255"},
    {5199, "Error WiFi!! DHCP First IP Address ", " must be between 0 and 255"},
    {5203, "Error WiFi!! DHCP SUBNET Mask ", " must be between 0 and 255"},
    {5216, "Error WiFi - IP Address 1 !! Gateway ", " must be between 0 and 255"},
    {5224, "Error WiFi - IP Address 2 !! SubNet Mask ", " must be between 0 and 255"},
};
// Shared by both group suites; names come from first, so the starting indexes within each list
// must differ.
std::string group_name(const testing::TestParamInfo<Group> &info) {
  return "texts_from_" + std::to_string(info.param.first);
}
using OrdinalGroup = testing::TestWithParam<Group>;
using ByteGroup = testing::TestWithParam<Group>;

TEST_P(OrdinalGroup, GroupsAreExpandedToEveryMember) {
  const Group &g = GetParam();
  const auto &texts = builtin_english_texts();
  // No size check here: every first in the lists is at most 5296, so first + 3 stays inside the
  // 5300 entries pinned above.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(texts[static_cast<std::size_t>(g.first + k)],
              std::string(g.before) + ordinals[k] + g.after)
        << "text " << g.first + k;
}
INSTANTIATE_TEST_SUITE_P(Cases, OrdinalGroup, testing::ValuesIn(ordinal_groups), group_name);

TEST_P(ByteGroup, GroupsAreExpandedToEveryMember) {
  const Group &g = GetParam();
  const auto &texts = builtin_english_texts();
  // Same walk as OrdinalGroup, but the varying word is std::to_string(k + 1), so member numbers
  // run 1 to 4.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(texts[static_cast<std::size_t>(g.first + k)],
              std::string(g.before) + std::to_string(k + 1) + g.after)
        << "text " << g.first + k;
}
INSTANTIATE_TEST_SUITE_P(Cases, ByteGroup, testing::ValuesIn(byte_groups), group_name);

// Entries 1021 to 1024 use lowercase ordinals, unlike the capitalized groups, so they are checked
// on their own; 1024 is also in the pinned list.
TEST(EnglishTexts, GroupsAreExpandedToEveryMember) {
  const auto &texts = builtin_english_texts();
  const char *const lower[] = {"first", "second", "third", "fourth"};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(texts[static_cast<std::size_t>(1021 + k)],
              std::string("Insert ") + lower[k] + " byte of IP Address");
}

// Entries that show nothing are a single space rather than an empty string; an empty entry fails
// here.
TEST(EnglishTexts, NoEntryIsEmpty) {
  for (const auto &t : builtin_english_texts())
    EXPECT_FALSE(t.empty());
}

// Starts from three "x" entries to show that filling resizes the table to 5300 instead of keeping
// or appending to the old entries.
TEST(EnglishTexts, FillReplacesWholeTable) {
  TextTable table;
  table.entries().assign(3, "x");
  Fill_English_Texts(table);
  ASSERT_EQ(table.size(), 5300u);
  EXPECT_EQ(table[0], "Begin");
  // Indexes -1 and 5300 lie outside the table and read back as a single blank instead of failing.
  EXPECT_EQ(table[-1], " ");
  EXPECT_EQ(table[5300], " ");
}

} // namespace
} // namespace tessitor
