/*
 * Builds the version service's request address and the download and home page addresses on a
 * server base, and reads the service's answer as a number to compare with this build's version.
 * The base comes from the build setting TESSITOR_VERSION_SERVER when it is defined, otherwise from
 * the default below.
 */
#include "app/version_check.h"

#include "common/product.h"
#include "common/text.h"
#include "workspace/workspace.h"

#ifndef TESSITOR_VERSION_SERVER
#define TESSITOR_VERSION_SERVER "http://www.veltrix.example"
#endif

namespace tessitor {

std::string configured_version_server() {
  return TESSITOR_VERSION_SERVER;
}

namespace {
std::string join(std::string_view base, std::string_view path) {
  std::string out(base);
  while (!out.empty() && out.back() == '/')
    out.pop_back();
  out += path;
  return out;
}
} // namespace

std::string version_request_url(std::string_view base) {
  return join(base, std::string(Version_Path) + "?" + Version_Query_Key + "=" + Software_Code);
}

std::string download_page_url(std::string_view base) {
  return join(base, "/Home/download/download.asp#GW40210");
}

std::string home_page_url(std::string_view base) {
  return join(base, std::string("/HOME/default.asp?frompg=") + Software_Code);
}

int Conv_Version(std::string_view text) {
  const auto blank = text.find(' ');
  const std::string v = trim(blank == std::string_view::npos ? text : text.substr(blank + 1));
  if (v.size() < 5)
    return -1;
  // Skipping character 2 skips the dot: "1.005" gives "1005", then 1005. A text without a blank is
  // read whole.
  const std::string digits{v[0], v[2], v[3], v[4]};
  for (char c : digits)
    if (c < '0' || c > '9')
      return -1;
  return std::stoi(digits);
}

bool is_newer_version(std::string_view answer, std::string_view local) {
  // Upper-casing lets "ver. 0.000" also count as no newer version.
  const std::string a = to_upper_ascii(trim(answer));
  if (a.empty() || a == "VER. 0.000")
    return false;
  const int here = Conv_Version(local);
  const int there = Conv_Version(trim(answer));
  // With local "1.004" (1004) and answer "VER. 1.005" (1005), the result is true.
  return here != -1 && there != -1 && here < there;
}

} // namespace tessitor
