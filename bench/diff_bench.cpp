// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl diff on two profiles that name one system file many times: the peak
// resident size of the kavctl process by the number of entries. It stays flat
// when the systems are compared one pair at a time.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "model/base/app_paths.h"
#include "model/data/channel_store.h"
#include "model/data/scanner_model.h"
#include "model/formats/system_file.h"

// The process environment, handed on unchanged to each spawned kavctl so it runs with the same
// variables as the benchmark.
extern char** environ;

namespace {

// One system file of 20 groups with 50 channels each.
struct fixture {
  QTemporaryDir dir;
  // Members are built in declaration order, so dir already exists when its path names the system
  // file.
  QString system_file = dir.path() + "/fire.mem";

  fixture() {
    kav::app_paths paths(dir.path() + "/maker");
    kav::scanner_model model(paths);
    // Makes the system in slot 1, the slot that the store and the system file are later written
    // from; a failure throws out of data() on its first call.
    if (!model.create_new_system("Metro Fire", 20, 1, kav::sys_class::conventional).ok())
      throw std::runtime_error("the system could not be made");
    kav::channel_grid grid = kav::channel_grid::empty(u'C', 50);
    // Each row's frequency is 460 + g, then r × 125 padded to four digits: g = 0, r = 7 gives
    // "460.0875", and the largest, r = 49, gives 6125.
    for (std::size_t g = 0; g < grid.groups.size(); ++g)
      for (int r = 0; r < 50; ++r)
        grid.groups[g].rows[std::size_t(r)] = QStringList{QString("%1.%2").arg(460 + g).arg(r * 125, 4, 10, QChar('0')),
                                                          QString("Fire %1-%2").arg(g + 1).arg(r + 1),
                                                          "Off",
                                                          "",
                                                          "Off",
                                                          "Off",
                                                          "Off",
                                                          "",
                                                          "Auto",
                                                          "FM",
                                                          "",
                                                          ""};
    // The system file is written only if the store write succeeded, since || stops at the first
    // failure.
    if (!kav::write_store(model.store_path(1), grid).ok() || !kav::write_system_file(model, 1, system_file, true).ok())
      throw std::runtime_error("the system file could not be made");
  }

  // A profile that names the system file `entries` times.
  QString profile(int entries) const {
    // Each entry count gets its own file name, so the profiles of different sizes do not overwrite
    // each other.
    const QString path = dir.path() + QString("/x%1.pfl").arg(entries);
    QStringList lines{"KAV396 PRF V1.01"};
    // A header line, then the same path `entries` times; for 2000 entries that is 2001 lines, each
    // ending in CRLF.
    for (int i = 0; i < entries; ++i) lines << system_file;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write((lines.join("\r\n") + "\r\n").toLatin1()) < 0)
      throw std::runtime_error("the profile could not be made");
    return path;
  }
};

const fixture& data() {
  // Built once, on the first call, and kept until exit, so every argument size reuses one system
  // file.
  static const fixture f;
  return f;
}

// The defaults stay in place when spawning fails, the wait fails, or the child ends by a signal;
// the exit code of -1 then fails the benchmark.
struct run_outcome {
  int exit_code = -1;
  double peak_mb = 0;
};

// Runs kavctl with its output thrown away; the exit code and the process's peak resident size.
run_outcome run_kavctl(const QStringList& args) {
  // KAVCTL_PATH is both the file that posix_spawn runs (it does no PATH search) and argv[0].
  std::vector<std::string> texts{KAVCTL_PATH};
  for (const QString& a : args) texts.push_back(a.toStdString());
  std::vector<char*> argv;
  // argv points into texts, so texts must outlive the spawn and must not grow after this point.
  for (std::string& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens happen only in the child: stdout and stderr go to /dev/null, and stdin is
  // inherited.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  run_outcome out;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so ru_maxrss is kavctl's peak and not the
    // benchmark's; 51200 KB becomes 50.0 MB.
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
      out.exit_code = WEXITSTATUS(status);
      out.peak_mb = double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KB
    }
  }
  // Destroyed whether or not the spawn succeeded.
  posix_spawn_file_actions_destroy(&actions);
  return out;
}

void diff_of_large_profiles(benchmark::State& state) {
  // range(0) is the entry count (10, 500, 2000); the profile is written before the timed loop.
  const QString profile = data().profile(int(state.range(0)));
  // A fresh empty directory, given as --home and removed when the function returns.
  const QTemporaryDir home;
  run_outcome r;
  // A profile compared with itself must come out equal, so kavctl is expected to exit with 0.
  for (auto _ : state) r = run_kavctl({"--home", home.path(), "diff", profile, profile});
  // Only the last run is checked; with Iterations(1) it is the only one.
  if (r.exit_code != 0) state.SkipWithError("kavctl diff did not find the profiles equal");
  state.counters["peak_rss_MB"] = r.peak_mb;
}
// One spawn per size, since each run is a whole process.
BENCHMARK(diff_of_large_profiles)->Arg(10)->Arg(500)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
