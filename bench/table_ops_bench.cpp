// SPDX-License-Identifier: GPL-3.0-or-later
// Every channel-table operation on a full group of 200 rows, and the duplicate
// search over all 20 groups of 200 rows. Each operation should stay well below
// 20 ms so a command never makes the editor stall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "model/rules/table_ops.h"

namespace {

using kav::table_mode;
using kav::table_range;
using kav::table_rows;

// Times the channel-table operations on one 200-row group built by channel() and the whole-system
// operations on a 20-group grid from full_system(). Operations that take a modifiable table go
// through on_copies, so only the operation is timed and never the fixture's copy or its release.
// copy_text, find_duplicates and find_duplicates_all read a fixture directly. Each result goes to
// DoNotOptimize so the call cannot be dropped. conv is the mode for every call here that takes
// one.
constexpr table_mode conv = table_mode::conventional;

// Row r of group g: one of 1000 frequencies, so every frequency occurs four
// times in a 20 x 200 system; every fourth row locked out, every fifth empty.
QStringList channel(int g, int r) {
  // f walks 0 to 999 across groups and rows. For example, g=1, r=3 gives f=203, and the text is
  // 152.0375: 150 plus f/100, then f%100 times 125, zero-padded to four digits.
  const int f = (g * 200 + r) % 1000;
  return {r % 5 == 4 ? QString() : QString("%1.%2").arg(150 + f / 100).arg(f % 100 * 125, 4, 10, QChar('0')),
          QString("Channel %1").arg(r + 1),
          r % 4 == 0 ? "On" : "Off",
          "100.0",
          "Off",
          "Off",
          "Off",
          "Auto",
          "Auto",
          "NFM",
          "",
          QString("comment %1-%2").arg(g + 1).arg(r + 1)};
}

// Builds the 200 rows of group g in order, one channel() call per row.
table_rows full_group(int g = 0) {
  table_rows rows;
  for (int r = 0; r < 200; ++r) rows.push_back(channel(g, r));
  return rows;
}

// Indexes groups 0 to 19, so it relies on the empty grid having at least 20 groups. Groups differ
// because g enters the frequency index.
kav::channel_grid full_system() {
  kav::channel_grid grid = kav::channel_grid::empty(u'C', 200);
  for (int g = 0; g < 20; ++g) grid.groups[g].rows = full_group(g);
  return grid;
}

// Runs `op` on a fresh copy of `fixture` each iteration; the copy is not timed.
template <typename Fixture, typename Op>
void on_copies(benchmark::State& state, const Fixture& fixture, Op op) {
  for (auto _ : state) {
    state.PauseTiming();
    // The copy is made while timing is paused, so each iteration starts from the untouched fixture
    // even though op changes work.
    Fixture work = fixture;
    state.ResumeTiming();
    benchmark::DoNotOptimize(op(work));
    state.PauseTiming();
    // Assigning an empty fixture releases the rows while timing is still paused. Without it, the
    // destructor would run at the end of the loop body, after timing resumed.
    work = Fixture();  // freed untimed
    state.ResumeTiming();
  }
}

// Built on first call and kept for the run, so every benchmark here starts from the same 200 rows.
const table_rows& group() {
  static const table_rows rows = full_group();
  return rows;
}

// Spans 1 to 200 and 1 to 12, which matches the 200 rows and the 12 fields that channel() builds.
const table_range all_cells{1, 1, 200, 12};

void bm_insert_line(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::insert_line(r, conv, {5, 1, 7, 1}).value.changed; });
}
void bm_remove_selected_lines(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::remove_selected_lines(r, conv, {5, 1, 7, 1}).changed; });
}
void bm_clear_selected_lines(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::clear_selected_lines(r, conv, all_cells).changed; });
}
void bm_clear_cells(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::clear_cells(r, conv, all_cells).changed; });
}
void bm_remove_empty_line(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::remove_empty_line(r, conv); });
}
void bm_remove_empty_lines_all(benchmark::State& s) {
  on_copies(s, full_system(), [](kav::channel_grid& g) { return kav::remove_empty_lines_all(g, conv); });
}
void bm_cleanup_grids(benchmark::State& s) {
  kav::channel_grid grid = full_system();
  for (auto& g : grid.groups) g.rows.back()[0].clear();
  on_copies(s, grid, [](kav::channel_grid& g) { return kav::cleanup_grids(g); });
}
void bm_rem_add_channel(benchmark::State& s) {
  // With &&, add_channel runs only when rem_channel returns true.
  on_copies(s, group(), [](table_rows& r) { return kav::rem_channel(r) && kav::add_channel(r, conv); });
}
void bm_shift_channel(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) {
    return kav::shift_channel(r, conv, {100, 1, 100, 1}, kav::shift_direction::down).changed;
  });
}
void bm_clear_lockout_channels(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::clear_lockout_channels(r, conv); });
}
void bm_clear_group(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::clear_group(r).changed; });
}
void bm_copy_text(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(kav::copy_text(group(), conv, all_cells));
}
void bm_paste_block(benchmark::State& s) {
  table_rows shifted = group();
  // Moves the first row to the end, so the pasted block gives each row the contents of the next
  // row instead of its own.
  std::rotate(shifted.begin(), shifted.begin() + 1, shifted.end());
  // copy_text's output with a CRLF line end appended, pasted starting at the top-left cell.
  const QString text = kav::copy_text(shifted, conv, all_cells) + "\r\n";
  on_copies(s, group(), [&](table_rows& r) { return kav::paste_text(r, conv, {1, 1, 1, 1}, text).changed; });
}
void bm_paste_one_cell(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::paste_text(r, conv, {1, 2, 200, 2}, "Fire\r\n").changed; });
}
void bm_paste_frequencies(benchmark::State& s) {
  QString text;
  // 400 entries, twice the group's rows. For example, i=9 gives "Unit 9: 151.125 PL 100.0, ". The
  // decimal part is not padded, so i=0 gives 150.0.
  for (int i = 0; i < 400; ++i) text += QString("Unit %1: %2.%3 PL 100.0, ").arg(i).arg(150 + i / 8).arg(i % 8 * 125);
  on_copies(s, group(), [&](table_rows& r) { return kav::paste_frequencies(r, conv, {1, 1, 1, 1}, text).changed; });
}
void bm_fill_down(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::fill_down(r, conv, all_cells).changed; });
}
void bm_fill_series(benchmark::State& s) {
  on_copies(s, group(), [](table_rows& r) { return kav::fill_series(r, conv, {1, 2, 200, 2}).changed; });
}
// Arguments: key column, sort kind.
void bm_sort_rows(benchmark::State& s) {
  const int column = int(s.range(0)), kind = int(s.range(1));
  on_copies(s, group(), [&](table_rows& r) { return kav::sort_rows(r, conv, {1, 1, 1, 1}, column, kind).changed; });
}
void bm_find_duplicates(benchmark::State& s) {
  table_rows rows = group();
  for (int r = 100; r < 200; ++r) rows[r][0] = rows[r - 100][0];  // 100 pairs
  for (auto _ : s) benchmark::DoNotOptimize(kav::find_duplicates(rows));
}
void bm_remove_duplicates(benchmark::State& s) {
  table_rows rows = group();
  for (int r = 100; r < 200; ++r) rows[r][0] = rows[r - 100][0];
  on_copies(s, rows, [](table_rows& r) { return kav::remove_duplicates(r); });
}
void bm_find_duplicates_all(benchmark::State& s) {
  const kav::channel_grid grid = full_system();
  QStringList names;
  for (int g = 1; g <= 20; ++g) names.append(QString("Group %1").arg(g));
  qsizetype reports = 0;
  for (auto _ : s) {
    // Only the last iteration's count is kept, for the label.
    reports = kav::find_duplicates_all(grid, names).size();
    benchmark::DoNotOptimize(reports);
  }
  s.SetLabel(std::to_string(reports) + " reports");
}
void bm_remove_duplicates_all(benchmark::State& s) {
  on_copies(s, full_system(), [](kav::channel_grid& g) { return kav::remove_duplicates_all(g); });
}

}  // namespace

// Microseconds, so the 20 ms limit reads as 20000 in the results.
BENCHMARK(bm_insert_line)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_remove_selected_lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_clear_selected_lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_clear_cells)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_remove_empty_line)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_remove_empty_lines_all)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_cleanup_grids)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_rem_add_channel)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_shift_channel)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_clear_lockout_channels)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_clear_group)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_copy_text)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_paste_block)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_paste_one_cell)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_paste_frequencies)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_fill_down)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_fill_series)->Unit(benchmark::kMicrosecond);
// Column 1 with sort kinds 1 to 8, plus column 2 with kind 5 and column 12 with kind 7: ten runs
// in all.
BENCHMARK(bm_sort_rows)
    ->ArgsProduct({{1}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->Args({2, 5})
    ->Args({12, 7})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_find_duplicates)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_remove_duplicates)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_find_duplicates_all)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_remove_duplicates_all)->Unit(benchmark::kMicrosecond);

// Plain BENCHMARK_MAIN is used because none of these operations needs a QApplication.
BENCHMARK_MAIN();
