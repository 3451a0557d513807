// Time to build and write both bank files for configurations of growing size,
// up to the largest the editors allow: 1024 publish and 1024 subscribe rows
// with 60-character topics and templates, 512 enabled version 3 requests with
// distinct OIDs and four 4 KB certificates.
//
//   image_build_bench [benchmark options]
//   image_build_bench --generate DIR [ROWS]   writes one configuration and exits
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "i18n/text_table.h"
#include "image/image_builder.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// resize pads a shorter text with `pad` up to `width` and cuts a longer one to `width`; for
// example, "bench/publish/7/" has 16 characters and gets 44 'p' characters to reach 60.
std::string padded(std::string text, std::size_t width, char pad) {
  text.resize(width, pad);
  return text;
}

// The text as an attribute value: its double quotes escaped.
std::string quoted(const std::string &text) {
  std::string out;
  for (char c : text)
    out += c == '"' ? std::string("&quot;") : std::string(1, c);
  return out;
}

// A PEM-shaped text of about 4 KB (not a real certificate).
std::string certificate(int seed) {
  std::string s = "-----BEGIN CERTIFICATE-----\n";
  const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The state depends only on the seed, so each of the four files differs from the others while
  // the same seed gives the same text on every run.
  unsigned v = static_cast<unsigned>(seed) * 2654435761u;
  const std::string end = "-----END CERTIFICATE-----\n";
  // Lines of 64 characters; the last one shorter, so the file is 4096 bytes.
  while (s.size() + 1 + end.size() < 4096) {
    const std::size_t room = 4096 - end.size() - 1 - s.size();
    for (std::size_t i = 0; i < std::min<std::size_t>(64, room); ++i) {
      v = v * 1103515245u + 12345u;
      // Takes the upper bits of the state, reduced modulo 64, to pick one of the 64 alphabet
      // characters.
      s += alphabet[(v >> 16) % 64];
    }
    s += '\n';
  }
  return s + end;
}

void generate(const fs::path &dir, int rows) {
  // Seeds 1 to 4 give the four files different contents; the general parameters below refer to
  // them by these same names.
  const char *certs[] = {"server.pem", "ca.pem", "client.pem", "client.key"};
  for (int i = 0; i < 4; ++i)
    write(dir / "Certificates" / certs[i], certificate(i + 1));
  std::string pg = "<Par_Gen>\n";
  auto key = [&](const std::string &k, const std::string &v) {
    pg += "  <" + k + ">" + v + "</" + k + ">\n";
  };
  key("Eth_Conn_Device_Name", "bench-gateway");
  key("MQTT_Server_URL", "broker.bench.invalid");
  key("MQTT_Server_Port", "8883");
  key("MQTT_Client_ID", "bench-client");
  key("TLS_Enable", "1");
  key("TLS_En_Server_Auth", "1");
  key("TLS_Server_Auth_Certificate", certs[0]);
  key("TLS_En_Client_Auth", "1");
  key("TLS_Client_CA_Certificate", certs[1]);
  key("TLS_Client_Auth_Certificate", certs[2]);
  key("TLS_Client_Auth_Key", certs[3]);
  key("NTP_Server_URL", "ntp.bench.invalid");
  key("NTP_Poll_Time", "3600");
  write(dir / "ParGen.xml", pg + "</Par_Gen>\n<!--SW_VERSION = 1.004-->\n");

  std::string t = "<MQTT_Set_Topic>\n  <MQTT_Publish>\n";
  for (int i = 0; i < rows; ++i) {
    const std::string n = std::to_string(i);
    // The template is padded to 58 characters and then closed with `"}`, making 60; for row 0 its
    // 26-character prefix gets 32 'x' characters. quoted then escapes its double quotes for the
    // attribute.
    t += "    <row Topic=\"" + padded("bench/publish/" + n + "/", 60, 'p') +
         "\" Retained=\"N\" QoS=\"1\" DataType=\"Int\" Dimension=\"2\" Position=\"" +
         std::to_string(i % 1440) +
         "\" IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\" Template=\"" +
         quoted(padded("{\"v\":$VALUE$,\"n\":" + n + ",\"pad\":\"", 58, 'x') + "\"}") +
         "\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"1000\" Mnemonic=\"publish " + n +
         "\" />\n";
  }
  t += "  </MQTT_Publish>\n  <MQTT_Subscribe>\n";
  // Subscribe positions are all 0, and the number in each template cycles through 700 values in
  // steps of 16, so row 700 repeats row 0's number.
  for (int i = 0; i < rows; ++i) {
    const std::string n = std::to_string(i);
    t +=
        "    <row Topic=\"" + padded("bench/subscribe/" + n + "/", 60, 's') +
        "\" Retained=\"\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"0\" IPAddress=\"\" "
        "Port=\"\" EthType=\"\" InputTemplate=\"\" FormatHex=\"N\" Template=\"" +
        quoted(padded("{\"a\":@I" + std::to_string((i % 700) * 16) + ".16@,\"pad\":\"", 58, 'y') +
               "\"}") +
        "\" Mnemonic=\"subscribe " + n + "\" />\n";
  }
  t += "  </MQTT_Subscribe>\n  <MQTT_Options>\n    <Option_Allow_CR_LF>N</Option_Allow_CR_LF>\n"
       "  </MQTT_Options>\n</MQTT_Set_Topic>\n<!--SW_VERSION = 1.004-->\n";
  write(dir / "MQTT_Set_Topic.xml", t);

  std::string s = "<SNMP_Manager_Access>\n";
  // Half as many requests as topic rows: 1024 rows give 512 requests, with addresses and positions
  // formed as in the publish and subscribe tables.
  for (int i = 0; i < rows / 2; ++i) {
    s += "  <row Enable=\"Y\" IP_Address=\"10.0." + std::to_string(i / 250) + "." +
         std::to_string(i % 250 + 1) +
         "\" Version=\"3\" Community_String=\"\" OID=\"1.3.6.1.4.1.99999.1." + std::to_string(i) +
         ".0\" Type=\"Int\" Mode=\"Get\" On_Change=\"N\" On_Command=\"N\" On_Timer=\"Y\" "
         "Time=\"5000\" Position=\"" +
         std::to_string((i * 2) % 1440) +
         "\" Number_Bytes=\"2\" ConvertFrom=\"None\" Cancel=\"N\" User=\"bench\" "
         "Auth_Pass=\"authpass12\" Priv_Pass=\"privpass12\" Security_Level=\"Auth Priv\" "
         "Auth_Mode=\"SHA\" Priv_Mode=\"AES\" Mnemonic=\"request " +
         std::to_string(i) + "\" />\n";
  }
  write(dir / "SNMP_Manager.xml", s + "</SNMP_Manager_Access>\n<!--SW_VERSION = 1.004-->\n");
}

// Computed once per process; main removes the whole folder after all benchmarks have run.
fs::path bench_root() {
  static const fs::path root =
      fs::temp_directory_path() / ("tessitor-image-bench-" + std::to_string(getpid()));
  return root;
}

void BM_BuildAndWrite(benchmark::State &state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path dir = bench_root() / std::to_string(rows);
  // Each size gets its own subfolder, generated before the loop, so only the build and the writing
  // into dir/bin are timed.
  generate(dir, rows);
  std::size_t bytes = 0;
  for (auto _ : state) {
    tessitor::BuildOutcome out = tessitor::Build_Images(dir);
    // A failed build or write marks the run skipped with the English message and leaves the loop,
    // so bank2_bytes stays 0.
    if (!out.ok) {
      state.SkipWithError(tessitor::compose_english(out.message).c_str());
      break;
    }
    if (auto e = tessitor::Write_Bank_Files(out.images, dir / "bin")) {
      state.SkipWithError(tessitor::compose_english(*e).c_str());
      break;
    }
    bytes = out.images.bank2.size();
  }
  state.counters["bank2_bytes"] = static_cast<double>(bytes);
  // Together with Complexity(oN) below, the library fits the times against the row count.
  state.SetComplexityN(rows);
}
// A multiplier of 2 over 128 to 1024 runs the sizes 128, 256, 512 and 1024.
BENCHMARK(BM_BuildAndWrite)
    ->RangeMultiplier(2)
    ->Range(128, 1024)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv) {
  // Generate mode writes one configuration and exits without running benchmarks; atoi turns a
  // non-numeric row count into 0, which gives empty tables.
  if (argc >= 3 && std::string(argv[1]) == "--generate") {
    generate(argv[2], argc >= 4 ? std::atoi(argv[3]) : 1024);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // Ignores removal errors, so an already missing folder does not change the exit code.
  fs::remove_all(bench_root(), ec);
  return 0;
}
