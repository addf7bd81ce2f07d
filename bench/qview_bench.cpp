// SPDX-License-Identifier: GPL-3.0-or-later
// The quick-key overviews with 200 open systems: opening the layout viewer
// (built, shown and painted), and a drop that moves a system's key with
// everything that follows it at once: the browser's labels, the editors (the
// moved system is the one they show), the open layout viewer and an open
// groups-per-key viewer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

#include "app/editor_host.h"
#include "app/mainform.h"
#include "app/system_browser.h"
#include "model/workspace.h"
#include "views/qview_model.h"
#include "views/qview_window.h"
#include "views/qviews_window.h"
#include "set_up.h"

namespace {

constexpr int systems = kav::max_slots;

void drop_offscreen_notes(QtMsgType, const QMessageLogContext&, const QString&) {}

// A main window with every slot open: keys spread over all lists, ten groups
// each with group keys spread too.
struct desktop {
  QTemporaryDir dir;
  QTextStream err{stderr};
  kav::unattended_dialogs dialogs{err};
  std::unique_ptr<kav::workspace> ws;
  std::unique_ptr<kav::mainform> window;

  desktop() {
    ws = std::make_unique<kav::workspace>(dialogs, dir.path());
    window = std::make_unique<kav::mainform>(*ws);
    kav::scanner_model& m = ws->model();
    for (int n = 2; n <= systems; ++n)
      set_up_or_stop(m.create_new_system(QStringLiteral("System "), 10, n, kav::sys_class::conventional));
    for (int n = 1; n <= systems; ++n) {
      m.slot(n).sys[kav::sysdata::quick_key] = QString::number(n % 11);
      for (int g = 1; g <= 10; ++g) m.slot(n).groups[g][kav::groupdata::quick_key] = QString::number((n + g) % 11);
      m.notify_changed(n);
    }
    window->show();
  }
  ~desktop() { window.reset(); }
};

desktop* shared = nullptr;

void BM_open_layout_viewer(benchmark::State& state) {
  for (auto _ : state) {
    kav::qview_window view(shared->window->editors().document(), shared->window.get());
    view.show();
    benchmark::DoNotOptimize(view.grab());
  }
  state.counters["systems"] = systems;
}
BENCHMARK(BM_open_layout_viewer)->Unit(benchmark::kMillisecond);

void BM_drop_moves_a_system_key(benchmark::State& state) {
  shared->window->browser().show_system(4);  // key 3: the first item of list 3, loaded in the editors
  kav::qview_window layout(shared->window->editors().document(), shared->window.get());
  kav::qviews_window per_key(shared->window->editors().document(), shared->window.get());
  per_key.selector()->setCurrentIndex(4);  // the groups of the systems on key 3
  layout.show();
  per_key.show();
  kav::qview_model& lists = layout.model();
  int from = 3, to = 6;
  for (auto _ : state) {
    const QModelIndex first = lists.index(0, 0, lists.list_index(from));
    const std::unique_ptr<QMimeData> data(lists.mimeData({first}));
    if (!data || !lists.dropMimeData(data.get(), Qt::MoveAction, -1, -1, lists.list_index(to))) {
      state.SkipWithError("the drop was refused");
      break;
    }
    QCoreApplication::processEvents();
    std::swap(from, to);
  }
  state.counters["group_rows_open"] = per_key.model().rowCount(per_key.model().list_index(0));
  layout.reject();  // puts the keys back
}
BENCHMARK(BM_drop_moves_a_system_key)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(drop_offscreen_notes);
  QApplication app(argc, argv);
  desktop d;
  shared = &d;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
