// SPDX-License-Identifier: GPL-3.0-or-later
// A backup of the whole scanner against the reads it is made of, in one run:
// the in-process fake scanner holds 10 systems of 4 groups of 25 channels
// (1000 channels), 100 global lockouts and its settings; every interval of
// the link is zero.
//  - read_systems: the read session of every system, as kavctl read runs it,
//    and its system files and profile written into a folder;
//  - read_settings, read_lockouts: each exchange, its file written;
//  - backup: the whole sequence into a folder;
//  - backup_against_reads: the three reads and the backup by turns, with
//    the ratio of their times.
// bench/backup_ratio.sh prints backup / (the sum of the three reads).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <functional>

#include "link/comm_session.h"
#include "link/fake_scanner.h"
#include "link/lockout_exchange.h"
#include "link/settings_exchange.h"
#include "link/settings_file.h"
#include "link/whole_scanner.h"
#include "model/base/app_paths.h"
#include "model/base/text_file.h"
#include "model/data/scanner_model.h"
#include "model/formats/profile.h"

using namespace kav;

namespace {

constexpr int systems = 10;
constexpr int groups_per_system = 4;
constexpr int channels_per_group = 25;
constexpr int lockouts = 100;

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "backup_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// The scanner every benchmark reads, filled once.
fake_scanner& scanner() {
  static fake_scanner* fake = [] {
    app();
    auto* f = new fake_scanner;
    int n = 0;
    for (int s = 0; s < systems; ++s) {
      const int system = f->memory.add_system(QStringLiteral("CNV"), QStringLiteral("System %1").arg(s + 1));
      for (int g = 0; g < groups_per_system; ++g) {
        const int group = f->memory.add_group(system, QStringLiteral("Group %1").arg(g + 1));
        for (int c = 0; c < channels_per_group; ++c) {
          scanner_memory::channel ch;
          ch.name = QStringLiteral("Channel %1").arg(++n);
          ch.freq = QStringLiteral("%1").arg(4500000 + n * 125, 8, 10, QChar(u'0'));
          f->memory.add_channel(group, ch);
        }
      }
    }
    for (int i = 0; i < lockouts; ++i)
      f->memory.lockouts.append(QStringLiteral("%1").arg(1540000 + i * 250, 8, 10, QChar(u'0')));
    return f;
  }();
  return *fake;
}

session_options options() {
  session_options o;
  o.device = scanner().device;
  o.baud = scanner().baud;
  return o;
}

// Runs the event loop until `done` has been called.
void wait(const std::function<void(std::function<void()> done)>& start) {
  QEventLoop loop;
  bool over = false;
  start([&] {
    over = true;
    loop.quit();
  });
  if (!over) loop.exec();
}

// Each pass reads into a fresh folder and says whether all went well; `home`
// holds the working folders.
bool read_systems_once(const QString& home) {
  QTemporaryDir folder;
  app_paths paths(home);
  scanner_model model(paths);
  refuse_questions reading_only;
  comm_session s(scanner(), model, link_timing::zero(), options(), reading_only);
  QObject::connect(&s, &comm_session::list_ready, [&] { s.read(all_rows(s.scanner_list()), false); });
  wait([&](std::function<void()> done) {
    QObject::connect(&s, &comm_session::closed, done);
    s.start();
  });
  model.set_qkey_status(s.scanner_qkey_status());
  const auto files = write_system_folder(model, folder.path(), QStringLiteral("scanner.pfl"));
  return s.report().ok() && !s.scanner_qkey_status().isEmpty() && files.ok() && files.value.size() == systems + 1;
}

// One exchange of a scanner-wide window: `start` begins its read; once it has
// ended, `keep` writes its file into a fresh folder and says whether all went
// well; then the port is closed.
template <class exchange_type>
bool read_wide_once(const std::function<bool(exchange_type&)>& start,
                    const std::function<bool(exchange_type&, const QTemporaryDir&)>& keep) {
  QTemporaryDir folder;
  exchange_type exchange(scanner(), link_timing::zero());
  exchange.set_target(scanner().device, scanner().baud);
  bool ok = false;
  wait([&](std::function<void()> done) {
    QObject::connect(&exchange, &wide_exchange::finished, [&, done](bool r) {
      ok = r && keep(exchange, folder);
      exchange.close(done);
    });
    if (!start(exchange)) done();
  });
  return ok;
}

bool read_settings_once(const QString&) {
  return read_wide_once<settings_exchange>(
      [](settings_exchange& e) { return e.read(scanner_settings{}); },
      [](settings_exchange& e, const QTemporaryDir& folder) {
        return save_settings_file(folder.filePath(QStringLiteral("scanner.cgf")), e.settings()).ok();
      });
}

bool read_lockouts_once(const QString&) {
  return read_wide_once<lockout_exchange>(
      [](lockout_exchange& e) { return e.read(); },
      [](lockout_exchange& e, const QTemporaryDir& folder) {
        QStringList lines;
        for (const lockout_entry& entry : e.list().entries()) lines.append(entry.frequency());
        return lines.size() == lockouts && save_lines(folder.filePath(QStringLiteral("lockouts.txt")), lines).ok();
      });
}

bool backup_once(const QString& home) {
  QTemporaryDir folder;
  refuse_questions nothing_is_erased;
  whole_scanner whole(scanner(), home, link_timing::zero(), options(), nothing_is_erased);
  wait([&](std::function<void()> done) {
    QObject::connect(&whole, &whole_scanner::finished, done);
    whole.backup(folder.path());
  });
  return whole.result().ok();
}

template <bool (*pass)(const QString&)>
void each_alone(benchmark::State& state) {
  QTemporaryDir home;
  for (auto _ : state)
    if (!pass(home.path())) state.SkipWithError("a pass failed");
}
BENCHMARK(each_alone<read_systems_once>)->Name("read_systems")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(each_alone<read_settings_once>)->Name("read_settings")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(each_alone<read_lockouts_once>)->Name("read_lockouts")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(each_alone<backup_once>)->Name("backup")->Unit(benchmark::kMillisecond)->UseRealTime();

// The three reads and the backup by turns, the backup first on every other
// pass: a change of the machine's load (it is shared) falls on both sides
// alike. backup_ratio is the backups' real time over the reads'.
void backup_against_reads(benchmark::State& state) {
  QTemporaryDir home;
  QElapsedTimer clock;
  qint64 reads_ns = 0, backup_ns = 0;
  bool backup_first = false;
  for (auto _ : state) {
    const auto timed = [&](qint64& total, const std::function<bool()>& pass) {
      clock.start();
      const bool ok = pass();
      total += clock.nsecsElapsed();
      if (!ok) state.SkipWithError("a pass failed");
    };
    const auto reads = [&] {
      return read_systems_once(home.path()) && read_settings_once(home.path()) && read_lockouts_once(home.path());
    };
    const auto whole = [&] { return backup_once(home.path()); };
    if (backup_first) timed(backup_ns, whole);
    timed(reads_ns, reads);
    if (!backup_first) timed(backup_ns, whole);
    backup_first = !backup_first;
  }
  const double n = double(state.iterations());
  state.counters["reads_ms"] = double(reads_ns) / 1e6 / n;
  state.counters["backup_ms"] = double(backup_ns) / 1e6 / n;
  state.counters["backup_ratio"] = reads_ns > 0 ? double(backup_ns) / double(reads_ns) : 0;
}
BENCHMARK(backup_against_reads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
