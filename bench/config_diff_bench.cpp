// Time to compare the two largest configurations the editors allow (1024
// publish and 1024 subscribe topics, 512 requests) when every row differs:
// the folder diff of their documents, and the diff of the images built
// from them.
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/configuration_diff.h"
#include "image/image_builder.h"
#include "image/image_diff.h"

namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders first, so the first file written under a fresh root can be
// opened; the temporary stream closes the file when the statement ends.
void write(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A configuration whose every row carries `tag` in its topic or OID, its
// position and its mnemonic, so two tags differ in every row.
void generate(const fs::path &dir, int tag) {
  // The tag text goes into the device name, the port, every topic, OID and mnemonic; for example,
  // the port becomes "1881" for tag 1 and "1882" for tag 2.
  const std::string t = std::to_string(tag);
  write(dir / "ParGen.xml",
        "<Par_Gen><Eth_Conn_Device_Name>bench-" + t +
            "</Eth_Conn_Device_Name><MQTT_Server_URL>broker.bench.invalid</MQTT_Server_URL>"
            "<MQTT_Server_Port>188" +
            t + "</MQTT_Server_Port></Par_Gen>\n<!--SW_VERSION = 1.004-->\n");
  std::string x = "<MQTT_Set_Topic>\n  <MQTT_Publish>\n";
  // Positions are (i + tag) % 1440, so publish row 5 gets position 6 in A and 7 in B; with 1024
  // rows and tags 1 and 2 the highest is 1025, so no position wraps.
  for (int i = 0; i < 1024; ++i) {
    const std::string n = std::to_string(i);
    x += "    <row Topic=\"bench/" + t + "/publish/" + n +
         "/value\" Retained=\"N\" QoS=\"1\" DataType=\"Int\" Dimension=\"2\" Position=\"" +
         std::to_string((i + tag) % 1440) +
         "\" IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\" Template=\"{&quot;v&quot;:$VALUE$,"
         "&quot;n&quot;:" +
         n + "}\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"1000\" Mnemonic=\"publish " + n +
         " of " + t + "\" />\n";
  }
  x += "  </MQTT_Publish>\n  <MQTT_Subscribe>\n";
  // Subscribe rows follow the same scheme as publish rows, so each of the 1024 rows also differs
  // between the two tags in topic, position and mnemonic.
  for (int i = 0; i < 1024; ++i) {
    const std::string n = std::to_string(i);
    x += "    <row Topic=\"bench/" + t + "/subscribe/" + n +
         "/set\" Retained=\"\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"" +
         std::to_string((i + tag) % 1440) +
         "\" IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" FormatHex=\"N\" "
         "Template=\"$VALUE$\" Mnemonic=\"subscribe " +
         n + " of " + t + "\" />\n";
  }
  x += "  </MQTT_Subscribe>\n  <MQTT_Options>\n    <Option_Allow_CR_LF>N</Option_Allow_CR_LF>\n"
       "  </MQTT_Options>\n</MQTT_Set_Topic>\n<!--SW_VERSION = 1.004-->\n";
  write(dir / "MQTT_Set_Topic.xml", x);
  std::string s = "<SNMP_Manager_Access>\n";
  for (int i = 0; i < 512; ++i) {
    s += "  <row Enable=\"Y\" IP_Address=\"10.0." + std::to_string(i / 250) + "." +
         std::to_string(i % 250 + 1) + "\" Version=\"3\" Community_String=\"\" OID=\"1.3.6.1.4.1." +
         t + ".1." + std::to_string(i) +
         ".0\" Type=\"Int\" Mode=\"Get\" On_Change=\"N\" On_Command=\"N\" On_Timer=\"Y\" "
         "Time=\"5000\" Position=\"" +
         std::to_string((i * 2 + tag) % 1440) +
         "\" Number_Bytes=\"2\" ConvertFrom=\"None\" Cancel=\"N\" User=\"bench\" "
         "Auth_Pass=\"authpass12\" Priv_Pass=\"privpass12\" Security_Level=\"Auth Priv\" "
         "Auth_Mode=\"SHA\" Priv_Mode=\"AES\" Mnemonic=\"request " +
         std::to_string(i) + " of " + t + "\" />\n";
  }
  write(dir / "SNMP_Manager.xml", s + "</SNMP_Manager_Access>\n<!--SW_VERSION = 1.004-->\n");
}

// Holds both generated folders, the images built from them and the English texts, so that neither
// the generation nor the builds fall inside a timed loop.
struct Pair {
  fs::path root;
  tessitor::BuiltImages a, b;
  tessitor::TextTable texts;
  Pair() {
    // The process id in the folder name keeps two runs at the same time from writing into each
    // other's folders.
    root = fs::temp_directory_path() / ("tessitor-diff-bench-" + std::to_string(getpid()));
    generate(root / "A", 1);
    generate(root / "B", 2);
    a = tessitor::Build_Images(root / "A").images;
    b = tessitor::Build_Images(root / "B").images;
    tessitor::Fill_English_Texts(texts);
  }
  // Uses the error_code overload, so a failed removal is ignored instead of throwing while the
  // static Pair is destroyed at exit.
  ~Pair() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// A function-local static: the first benchmark to call it generates and builds everything, and the
// second reuses the same folders and images.
Pair &pair() {
  static Pair p;
  return p;
}

void BM_DiffConfigurations(benchmark::State &state) {
  Pair &p = pair();
  std::size_t changes = 0;
  // Each iteration reads both folders, diffs them and formats the result; DoNotOptimize keeps the
  // formatted text from being dropped.
  for (auto _ : state) {
    tessitor::ConfigDiffOutcome d =
        tessitor::diff_configurations(p.root / "A", p.root / "B", p.texts);
    // On failure the run is marked skipped and the loop ends, so the counter below reports 0
    // changes.
    if (!d.ok) {
      state.SkipWithError(d.error.c_str());
      break;
    }
    changes = d.diff.changes.size();
    benchmark::DoNotOptimize(
        tessitor::format_config_diff_text(d.diff, p.root / "A", p.root / "B", p.texts));
  }
  state.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_DiffConfigurations)->Unit(benchmark::kMillisecond);

void BM_DiffBank2(benchmark::State &state) {
  Pair &p = pair();
  // The bank bytes are copied into strings once, before the loop, so the timed part holds only the
  // diff and its formatting.
  const std::string a(p.a.bank2.begin(), p.a.bank2.end()), b(p.b.bank2.begin(), p.b.bank2.end());
  std::size_t changes = 0;
  for (auto _ : state) {
    tessitor::ImageDiffOutcome d = tessitor::diff_images(a, b, p.texts);
    if (!d.ok) {
      state.SkipWithError(d.error.c_str());
      break;
    }
    changes = d.diff.changes.size();
    benchmark::DoNotOptimize(tessitor::format_image_diff_text(d.diff, p.texts));
  }
  state.counters["changes"] = static_cast<double>(changes);
  // Reports the size of A's bank as the input size of each diff.
  state.counters["bank2_bytes"] = static_cast<double>(a.size());
}
BENCHMARK(BM_DiffBank2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
