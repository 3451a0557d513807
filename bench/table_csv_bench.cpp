// Time to export a full publish table (1024 rows) as CSV, and to import it
// back with the window's check over the whole document, from the UTF-8 file
// the export writes and from the same file saved as Windows-1252.
#include <string>

#include <benchmark/benchmark.h>

#include "i18n/text_table.h"
#include "mqtt/topic_csv.h"

namespace {

tessitor::TopicDocument full_document() {
  using namespace tessitor;
  TopicDocument d;
  Grid &g = d.publish;
  for (int r = 1; r <= g.row_count(); ++r) {
    const std::string n = std::to_string(r);
    g.cell(r, pub_topic) = "plant/hall " + n + "/temperature";
    g.cell(r, pub_retained) = r % 2 ? "Y" : "N";
    g.cell(r, pub_qos) = "1";
    g.cell(r, pub_data_type) = "Int";
    g.cell(r, pub_dimension) = "2";
    g.cell(r, pub_position) = std::to_string(r % 1400);
    g.cell(r, pub_format_hex) = "N";
    g.cell(r, pub_template) = "{\"value\":$VALUE$,\r\n\"unit\":\"°C\"}";
    g.cell(r, pub_on_change) = "Y";
    g.cell(r, pub_on_cmd) = "N";
    g.cell(r, pub_on_timer) = "Y";
    g.cell(r, pub_time) = "1000";
    g.cell(r, pub_mnemonic) = "Temperature, hall " + n;
  }
  return d;
}

void BM_ExportPublishTable(benchmark::State &state) {
  const tessitor::TopicDocument d = full_document();
  for (auto _ : state)
    benchmark::DoNotOptimize(tessitor::export_topic_csv(d, tessitor::TopicTable::publish));
}
BENCHMARK(BM_ExportPublishTable)->Unit(benchmark::kMillisecond);

// The exported file, as UTF-8 with its mark or as Windows-1252 without one
// (the table's only characters beyond ASCII are its degree signs).
std::string exported_file(bool windows_1252) {
  std::string csv = tessitor::export_topic_csv(full_document(), tessitor::TopicTable::publish);
  if (!windows_1252)
    return csv;
  csv.erase(0, 3);
  for (std::size_t at; (at = csv.find("\xC2\xB0")) != std::string::npos;)
    csv.replace(at, 2, "\xB0");
  return csv;
}

void BM_ImportPublishTable(benchmark::State &state) {
  tessitor::TextTable texts;
  tessitor::Fill_English_Texts(texts);
  const tessitor::TopicDocument original = full_document();
  const std::string csv = exported_file(state.range(0) != 0);
  for (auto _ : state) {
    tessitor::TopicDocument d = original;
    auto result = tessitor::import_topic_csv(csv, false, d, tessitor::TopicTable::publish, texts);
    if (!result.faults.empty())
      state.SkipWithError("the table was refused");
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_ImportPublishTable)
    ->ArgName("windows_1252")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
