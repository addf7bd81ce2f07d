// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy: what it adds to the edit that announces a change (the
// copy itself waits until changes settle), the copy made once they have, with
// 200 systems open and one of them changed, and the restore of 200 systems
// at start-up through the main window's question.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "app/mainform.h"
#include "bench_channel.h"
#include "counting_dialogs.h"
#include "model/data/channel_store.h"
#include "model/formats/recovery_copy.h"
#include "model/formats/system_file.h"
#include "model/systems/recovery_keeper.h"
#include "model/workspace.h"
#include "set_up.h"
#include "widget_main.h"

namespace {

using kav::max_slots;

// Slot n as a conventional system with `per_group` channels in each of its 20 groups.
void fill_system(kav::scanner_model& model, int n, int per_group) {
  set_up_or_stop(model.create_new_system(QStringLiteral("System "), kav::conv_groups, n, kav::sys_class::conventional));
  kav::channel_grid grid = kav::channel_grid::empty(u'C', std::max(per_group, 20));
  for (auto& group : grid.groups)
    for (int r = 0; r < per_group; ++r)
      group.rows[r] = bench_channel(QString::asprintf("%d.%04d", 140 + n % 300, r * 25),
                                    QStringLiteral("S%1 C%2").arg(n).arg(r + 1));
  set_up_or_stop(kav::write_store(model.store_path(n), grid));
}

// The announcement of an edit, with or without the keeper listening.
void edit_notice(benchmark::State& state) {
  QTemporaryDir dir;
  counting_dialogs dialogs;
  kav::workspace ws(dialogs, dir.path());
  fill_system(ws.model(), 1, 10);
  std::unique_ptr<kav::recovery_keeper> keeper;
  if (state.range(0)) keeper = std::make_unique<kav::recovery_keeper>(ws.model());
  for (auto _ : state) ws.model().notify_changed(1);
}
BENCHMARK(edit_notice)->ArgName("keeper")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 200 systems open, each saved to its file; one changed and copied.
void copy_after_edit(benchmark::State& state) {
  QTemporaryDir dir;
  counting_dialogs dialogs;
  kav::workspace ws(dialogs, dir.path());
  kav::scanner_model& model = ws.model();
  for (int n = 1; n <= max_slots; ++n) {
    fill_system(model, n, int(state.range(0)));
    model.slot(n).file_name = dir.filePath(QStringLiteral("%1.mem").arg(n));
    set_up_or_stop(kav::write_system_file(model, n, model.slot(n).file_name, true));
  }
  kav::recovery_keeper keeper(model);
  int typed = 0;
  for (auto _ : state) {
    model.slot(7).sys[kav::sysdata::hold_time] = QString::number(++typed % 200 + 10);  // never the saved 2
    model.notify_changed(7);
    if (!keeper.write_now().ok() || !keeper.unsaved(7)) state.SkipWithError("no copy");
  }
  state.counters["channels"] = double(20 * state.range(0));
}
BENCHMARK(copy_after_edit)->ArgName("per_group")->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

// A program folder left by a killed instance with 200 unsaved systems, restored through the question.
void restore_at_start(benchmark::State& state) {
  QTemporaryDir left;
  {
    counting_dialogs dialogs;
    kav::workspace killed(dialogs, left.path());
    // Started first: systems added while it runs are unsaved until saved.
    kav::recovery_keeper keeper(killed.model());
    for (int n = 1; n <= max_slots; ++n) fill_system(killed.model(), n, int(state.range(0)));
    if (!keeper.write_now().ok()) state.SkipWithError("no copy");
    QDir().rename(killed.paths().temp(), left.filePath(QStringLiteral("copy")));
  }
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir home;
    const QString run = home.filePath(QStringLiteral("temp/run-killed/recovery"));
    QDir().mkpath(run);
    for (const QString& name : QDir(left.filePath(QStringLiteral("copy/recovery"))).entryList(QDir::Files))
      QFile::copy(left.filePath(QStringLiteral("copy/recovery/")) + name, run + u'/' + name);
    counting_dialogs dialogs;
    dialogs.reply = kav::answer::yes;
    kav::workspace ws(dialogs, home.path());
    auto window = std::make_unique<kav::mainform>(ws);
    state.ResumeTiming();
    if (!window->offer_recovery() || ws.model().systems().size() != std::size_t(max_slots) || dialogs.questions != 1)
      state.SkipWithError("not restored");
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  state.counters["channels"] = double(max_slots * 20 * state.range(0));
}
BENCHMARK(restore_at_start)->ArgName("per_group")->Arg(1)->Arg(10)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kav::bench::run_with_widgets(argc, argv); }
