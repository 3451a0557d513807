// The check for a newer release of the configurator: what is asked of the
// maker's version service and how its answer is read. The request itself is
// made by the options dialog over the network.
#pragma once

#include <string>
#include <string_view>

namespace tessitor {

// Fixed values of this build.
constexpr const char *Software_Version = "1.004";
constexpr const char *Document_Code = "DM40210";

// The maker's web address as shown in the windows, and the base address of
// its server (a build setting).
constexpr const char *Maker_Site = "www.veltrix.example";
std::string configured_version_server();

constexpr const char *Version_Path = "/home/download/GetversionSW.asp";
constexpr const char *Version_Query_Key = "nomesw";
constexpr const char *Version_Accept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// Full addresses on a server base such as "http://host:port".
std::string version_request_url(std::string_view base);
std::string download_page_url(std::string_view base);
std::string home_page_url(std::string_view base);

// A version text to a number: the part after the first blank, trimmed; its
// characters 1, 3, 4 and 5 read as a decimal number ("VER. 1.005" gives
// 1005). -1 when it is shorter than five characters or not a number.
int Conv_Version(std::string_view text);

// True exactly when the service's answer names a version newer than this
// build's. An empty answer (a failed request), "VER. 0.000" and anything
// that is not a version count as no newer version.
bool is_newer_version(std::string_view answer, std::string_view local = Software_Version);

} // namespace tessitor
