// SPDX-License-Identifier: GPL-3.0-or-later
// The history of a shown system of 20 groups of 200 filled rows: undo and
// redo of each kind of step with the channel table editor showing it, what
// 1000 mixed steps keep in memory, and what a switch of groups costs.
//
// Memory is measured with glibc's mallinfo2: the bytes in use (small blocks
// and mapped blocks) after the 1000 steps less those before. That includes
// the steps, their row copies and the texts the edits created (the tables
// hold these too), and nothing that was freed again.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QTemporaryDir>
#include <QTextStream>
#include <QUndoStack>
#include <functional>

#include "document/table_document.h"
#include "editor/form_freq.h"
#include "model/rules/table_check.h"
#include "model/screen_rules/browser_rules.h"
#include "model/workspace.h"
#include "set_up.h"
#include "widget_main.h"

namespace {

using namespace kav;

constexpr int groups_shown = 20;
constexpr int rows_per_group = 200;

// A conventional system of 20 groups in use, each holding 200 filled rows as the table check leaves
// them, shown in the editor.
struct shown_system {
  QTemporaryDir dir;
  QTextStream err{stderr};
  unattended_dialogs dialogs{err};
  workspace ws{dialogs, dir.path()};
  table_document document{ws.model()};
  form_freq form{ws, document};

  shown_system() {
    set_up_or_stop(
        ws.model().create_new_system(QStringLiteral("New System "), groups_shown, 1, sys_class::conventional));
    channel_grid grid = channel_grid::empty(u'C', rows_per_group);
    for (int g = 0; g < groups_shown; ++g)
      for (int r = 0; r < rows_per_group; ++r) {
        QStringList& row = grid.groups[g].rows[r];
        row[0] = QString::number(150.0 + g + r * 0.0125, 'f', 4);
        row[1] = QStringLiteral("G%1 Channel %2").arg(g + 1).arg(r + 1);
      }
    for (auto& g : grid.groups) check_group_rows(g.rows, table_mode::conventional, QStringLiteral("0"));
    set_up_or_stop(write_store(ws.model().store_path(1), grid));
    ws.model().current_system = 1;
    form.resize(1100, 600);
    form.load_system(1);
  }
};

struct step_kind {
  const char* name;
  std::function<void(table_document&, int i)> make;
};

// Every kind of step the windows make, from one cell to every row of every group.
const std::vector<step_kind>& step_kinds() {
  static const std::vector<step_kind> kinds{
      {"one cell",
       [](table_document& d, int i) {
         d.edit(QStringLiteral("Typing"), [i](const system_tables& t) {
           t.grid.groups[0].rows[i % rows_per_group][1] = QStringLiteral("Name %1").arg(i);
         });
       }},
      {"whole group",
       [](table_document& d, int) {
         d.edit(QStringLiteral("Sort"), [](const system_tables& t) {
           std::reverse(t.grid.groups[0].rows.begin(), t.grid.groups[0].rows.end());
         });
       }},
      {"every group",
       [](table_document& d, int) {
         d.edit(QStringLiteral("Sort All"), [](const system_tables& t) {
           for (auto& g : t.grid.groups) std::reverse(g.rows.begin(), g.rows.end());
         });
       }},
      {"rename group",
       [](table_document& d, int i) {
         d.edit(d.slot(), QStringLiteral("Rename Group"),
                [i](const system_tables& t) { t.groups[2][groupdata::name] = QStringLiteral("Name %1").arg(i); });
       }},
      {"group quick key",
       [](table_document& d, int i) {
         d.store_header(0, {QStringLiteral("Group1"), 1 + i / 10 % 10, false}, 0);
       }},
      {"delete group",
       [](table_document& d, int) {
         d.edit(QStringLiteral("Delete Group"), [](const system_tables& t) { remove_group(t.grid, t.groups, 5); });
       }},
  };
  return kinds;
}

std::size_t bytes_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Undo and redo of one step of each kind; the editor shows the current group throughout.
void undo_redo(benchmark::State& state) {
  shown_system s;
  const step_kind& kind = step_kinds()[std::size_t(state.range(0))];
  kind.make(s.document, 1);
  QUndoStack* stack = s.document.undo_stack();
  if (!stack || stack->count() != 1) {
    state.SkipWithError("the step was not made");
    return;
  }
  for (auto _ : state) {
    s.document.undo();
    s.document.redo();
  }
  state.SetLabel(kind.name);
}
BENCHMARK(undo_redo)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void thousand_mixed_steps(benchmark::State& state) {
  for (auto _ : state) {
    shown_system s;
    const std::size_t before = bytes_in_use();
    // Of every ten steps seven are typing, one rewrites a whole group, one renames a group, one sets a
    // group quick key.
    const std::size_t mix[10] = {0, 0, 0, 0, 0, 0, 0, 1, 3, 4};
    for (int i = 0; i < 1000; ++i) step_kinds()[mix[i % 10]].make(s.document, i);
    const std::size_t after = bytes_in_use();
    state.counters["steps"] = s.document.undo_stack()->count();
    state.counters["MB_for_1000_steps"] = double(after - before) / (1024.0 * 1024.0);
  }
}
BENCHMARK(thousand_mixed_steps)->Unit(benchmark::kMillisecond)->Iterations(3);

// A click on another tab: the header and the table of the group left are stored and checked.
void switch_groups(benchmark::State& state) {
  shown_system s;
  int next = 1;
  for (auto _ : state) {
    s.form.show_group(next);
    next = (next + 1) % groups_shown;
  }
  const QUndoStack* stack = s.document.undo_stack();
  state.counters["steps_added"] = stack ? stack->count() : 0;
}
BENCHMARK(switch_groups)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kav::bench::run_with_widgets(argc, argv); }
