#include <gtest/gtest.h>

#include "app/version_check.h"
#include "support/case_names.h"

namespace tessitor {
namespace {

struct AnswerCase {
  const char *answer;
  int version; // Conv_Version of the answer
  bool newer;  // against this build's 1.004
};

const AnswerCase answer_cases[] = {
    {"VER. 1.005", 1005, true},
    {"VER. 1.004", 1004, false},
    {"VER. 0.000", 0, false},
    {"", -1, false},
    {"garbage", -1, false},
    {"VER. 10.05", -1, false},       // two digits before the dot do not read as a version
    {"ver. 2.000 \r\n", 2000, true}, // lower case and a line end from the server
    {"1.010", 1010, true},           // no blank: the whole text
    {"VER. 1.0x5", -1, false},
    {"VER. 1.00", -1, false},
};

using VersionAnswer = testing::TestWithParam<AnswerCase>;

TEST_P(VersionAnswer, AnswersReadAndComparedWithThisBuild) {
  const AnswerCase &c = GetParam();
  SCOPED_TRACE(c.answer);
  EXPECT_EQ(Conv_Version(c.answer), c.version);
  EXPECT_EQ(is_newer_version(c.answer), c.newer);
}
INSTANTIATE_TEST_SUITE_P(Cases, VersionAnswer, testing::ValuesIn(answer_cases),
                         test::numbered_by(&AnswerCase::answer));

TEST(VersionCheck, AnswersReadAndComparedWithThisBuild) {
  EXPECT_EQ(Conv_Version(Software_Version), 1004);
  // "VER. 0.000" means the service knows no version, even for an older build.
  EXPECT_FALSE(is_newer_version("VER. 0.000", "VER. 0.000"));
}

TEST(VersionCheck, AddressesOnTheServerBase) {
  EXPECT_EQ(version_request_url("http://127.0.0.1:8080/"),
            "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=CT40210");
  EXPECT_EQ(download_page_url("http://h"), "http://h/Home/download/download.asp#GW40210");
  EXPECT_EQ(home_page_url("http://h"), "http://h/HOME/default.asp?frompg=CT40210");
  // The default names no real third party's server.
  EXPECT_NE(configured_version_server().find(".example"), std::string::npos);
}

} // namespace
} // namespace tessitor
