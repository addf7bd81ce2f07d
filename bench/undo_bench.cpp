// The channel table editor's history: undo and redo of a step that changed
// every row of a 200-row group, and what 1000 single-cell steps keep in memory.
//
// Memory is measured with glibc's mallinfo2: the bytes in use (small blocks
// and mapped blocks) after the 1000 steps less those before. That includes
// the steps, their row copies and the texts the edits created (the tables
// hold these too), and nothing that was freed again.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUndoStack>

#include "editor/form_freq.h"
#include "model/workspace.h"
#include "set_up.h"

namespace {

using namespace kav;

// A conventional system whose first group holds 200 filled rows.
struct shown_system {
  QTemporaryDir dir;
  QTextStream err{stderr};
  unattended_dialogs dialogs{err};
  workspace ws{dialogs, dir.path()};
  form_freq form{ws};

  shown_system() {
    set_up_or_stop(ws.model().create_new_system(QStringLiteral("New System "), 10, 1, sys_class::conventional));
    ws.model().current_system = 1;
    form.load_system(1);
    form.edit_tables(QStringLiteral("Fill"), [](channel_grid& grid, group_records&) {
      auto& rows = grid.groups[0].rows;
      rows.resize(200, QStringList(conv_values));
      for (int r = 0; r < 200; ++r) {
        rows[r][0] = QString::number(150.0 + r * 0.0125, 'f', 4);
        rows[r][1] = QStringLiteral("Channel %1").arg(r + 1);
      }
    });
  }
};

std::size_t bytes_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void undo_redo_whole_group(benchmark::State& state) {
  shown_system s;
  // One step that changes every row: the rows in reverse order.
  s.form.edit_tables(QStringLiteral("Sort"), [](channel_grid& grid, group_records&) {
    std::reverse(grid.groups[0].rows.begin(), grid.groups[0].rows.end());
  });
  QUndoStack* stack = s.form.undo_stack();
  for (auto _ : state) {
    stack->undo();
    stack->redo();
  }
  state.counters["rows"] = 200;
}
BENCHMARK(undo_redo_whole_group)->Unit(benchmark::kMillisecond);

void thousand_single_cell_steps(benchmark::State& state) {
  for (auto _ : state) {
    shown_system s;
    const std::size_t before = bytes_in_use();
    for (int i = 0; i < 1000; ++i) {
      const int row = i % 200;
      s.form.edit_tables(QStringLiteral("Typing"), [&](channel_grid& grid, group_records&) {
        grid.groups[0].rows[row][1] = QStringLiteral("Name %1").arg(i);
      });
    }
    const std::size_t after = bytes_in_use();
    state.counters["steps"] = s.form.undo_stack()->count();
    state.counters["MB_for_1000_steps"] = double(after - before) / (1024.0 * 1024.0);
  }
}
BENCHMARK(thousand_single_cell_steps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
