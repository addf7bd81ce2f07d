// SPDX-License-Identifier: GPL-3.0-or-later
// The channel lists of a system of 20 groups with 200 channels each, built as
// reports and laid out into a PDF file, as "kavctl print" does.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "views/report.h"
#include "views/report_painter.h"

namespace {

// One system as the report builders take it: the slot's names and a grid of 200 rows for each
// group.
struct full_system {
  kav::system_slot slot;
  kav::channel_grid grid = kav::channel_grid::empty(u'C', 200);

  full_system() {
    slot.sys[kav::sysdata::name] = "Bench";
    slot.sys[kav::sysdata::type] = "0";
    for (int g = 1; g <= kav::conv_groups; ++g) slot.groups[g][kav::groupdata::name] = QStringLiteral("Group%1").arg(g);
    // Frequencies are 150 + r and r × 125 mod 10000, padded to four digits: r = 199 gives
    // "349.4875". Only row 0 is marked "PRI".
    for (auto& group : grid.groups)
      for (int r = 0; r < 200; ++r)
        group.rows[r] = QStringList{QStringLiteral("%1.%2").arg(150 + r % 300).arg(r * 125 % 10000, 4, 10, QChar(u'0')),
                                    QStringLiteral("Channel %1").arg(r + 1),
                                    "Off",
                                    "67.0",
                                    "Off",
                                    "Off",
                                    "On",
                                    "",
                                    "5.0",
                                    "NFM",
                                    r == 0 ? "PRI" : "",
                                    "comment"};
  }
};

void channel_lists_to_pdf(benchmark::State& state) {
  const full_system sys;
  QTemporaryDir dir;
  const QString out = dir.filePath("lists.pdf");
  int pages = 0;
  for (auto _ : state) {
    const auto docs = kav::all_groups_reports(sys.slot, sys.grid, 200, "12/13/2026");
    // The writer lives inside the loop, so its destruction finishes the PDF on each pass and the
    // size read afterwards is of a complete file.
    QPdfWriter writer(out);
    // With zero margins the writer hands the whole page to the painter.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    pages = kav::paint_reports(writer, docs).pages;
  }
  // Both counters come from the last pass.
  state.counters["pages"] = pages;
  state.counters["pdf_kb"] = double(QFileInfo(out).size()) / 1024.0;
}
// Passes repeat for at least two seconds.
BENCHMARK(channel_lists_to_pdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Set before QGuiApplication is built, since the platform plugin is chosen at construction; the
  // PDF then needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication takes argc by reference and removes the Qt options it recognizes, so
  // benchmark::Initialize sees only the rest.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
