// Time to export a full publish table (1024 rows) as CSV, and to import it
// back with the window's check over the whole document.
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

void BM_ImportPublishTable(benchmark::State &state) {
  tessitor::TextTable texts;
  tessitor::Fill_English_Texts(texts);
  const tessitor::TopicDocument original = full_document();
  const std::string csv = tessitor::export_topic_csv(original, tessitor::TopicTable::publish);
  for (auto _ : state) {
    tessitor::TopicDocument d = original;
    auto result = tessitor::import_topic_csv(csv, false, d, tessitor::TopicTable::publish, texts);
    if (!result.faults.empty())
      state.SkipWithError("the table was refused");
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_ImportPublishTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
