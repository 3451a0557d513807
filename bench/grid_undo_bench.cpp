// Time of one undoable step on a full publish table (1024 rows, every cell
// filled): the window copies the grid, deletes row 1 (every row below moves,
// so every cell changes) and keeps the difference; undo writes it back.
#include <string>

#include <benchmark/benchmark.h>

#include "grid/grid_edit.h"
#include "grid/grid_ops.h"
#include "mqtt/topic_document.h"

namespace {

tessitor::Grid full_table() {
  tessitor::Grid g = tessitor::make_publish_grid();
  for (int r = 1; r <= g.row_count(); ++r)
    for (int c = 1; c <= g.column_count(); ++c)
      g.cell(r, c) = "row " + std::to_string(r) + " column " + std::to_string(c);
  return g;
}

void BM_DeleteRowStep(benchmark::State &state) {
  tessitor::Grid grid = full_table();
  for (auto _ : state) {
    tessitor::Grid before = grid;
    tessitor::Delete_Grid_Row(1, grid);
    auto change = tessitor::diff_grids(before, grid);
    benchmark::DoNotOptimize(change);
    state.PauseTiming();
    tessitor::apply_grid_change(grid, change, false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteRowStep)->Unit(benchmark::kMillisecond);

void BM_UndoDeleteRow(benchmark::State &state) {
  tessitor::Grid grid = full_table();
  tessitor::Grid before = grid;
  tessitor::Delete_Grid_Row(1, grid);
  const auto change = tessitor::diff_grids(before, grid);
  bool forward = false;
  for (auto _ : state) {
    tessitor::apply_grid_change(grid, change, forward);
    forward = !forward;
  }
}
BENCHMARK(BM_UndoDeleteRow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
