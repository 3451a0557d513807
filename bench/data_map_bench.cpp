// The data map of the largest configuration the editors allow (1024 publish
// and 1024 subscribe topics, 512 requests), written by image_build_bench
// --generate, which must lie beside this program:
//   data_map_bench [benchmark options]
// BM_ReadDataMap reads the three documents through the builder's passes and
// finds the findings, as the window and `tessitor-cli map` do;
// BM_FindFindings times the sweep over the ranges alone.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "i18n/text_table.h"
#include "map/data_map.h"

namespace fs = std::filesystem;

namespace {

fs::path program_dir;
bool generated = false;

std::string quoted(const fs::path &p) {
  std::string out = "'";
  for (char c : p.string())
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

const fs::path &largest_configuration() {
  static const fs::path dir = [] {
    const fs::path d =
        fs::temp_directory_path() / ("tessitor-map-bench-" + std::to_string(getpid()));
    const std::string command =
        quoted(program_dir / "image_build_bench") + " --generate " + quoted(d) + " 1024";
    if (std::system(command.c_str()) != 0)
      std::cerr << "cannot run " << command << '\n';
    generated = true;
    return d;
  }();
  return dir;
}

const tessitor::TextTable &texts() {
  static const tessitor::TextTable t = [] {
    tessitor::TextTable table;
    tessitor::Fill_English_Texts(table);
    return table;
  }();
  return t;
}

void BM_ReadDataMap(benchmark::State &state) {
  const fs::path &dir = largest_configuration();
  std::size_t findings = 0, rows = 0;
  for (auto _ : state) {
    tessitor::DataMapOutcome m = tessitor::read_data_map(dir, texts());
    if (!m.ok) {
      state.SkipWithError(m.error.c_str());
      break;
    }
    findings = m.map.findings.size();
    rows = m.map.writers.size() + m.map.readers.size();
    benchmark::DoNotOptimize(m);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_ReadDataMap)->Unit(benchmark::kMillisecond);

void BM_FindFindings(benchmark::State &state) {
  tessitor::DataMapOutcome m = tessitor::read_data_map(largest_configuration(), texts());
  if (!m.ok) {
    state.SkipWithError(m.error.c_str());
    return;
  }
  for (auto _ : state) {
    auto findings = tessitor::find_map_findings(m.map.writers, m.map.readers, texts());
    benchmark::DoNotOptimize(findings);
  }
}
BENCHMARK(BM_FindFindings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  program_dir = fs::absolute(fs::path(argv[0])).parent_path();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (generated)
    fs::remove_all(largest_configuration(), ec);
  return 0;
}
