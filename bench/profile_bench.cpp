// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and quick-saving a profile of 200 large systems, beside a plain
// copy of the same files; the resident size with all of them open.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "model/base/app_paths.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/data/scanner_model.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "set_up.h"

namespace {

constexpr int systems = 200;

// Reads /proc/self/statm, whose second field is the current resident page count (not the peak);
// 25600 pages of 4096 bytes give 100 MB.
double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// 200 system files of 20 groups with 50 channels each and 200 trunk-frequency rows.
struct fixture {
  QTemporaryDir dir;
  QString profile;
  QStringList files;

  fixture() {
    kav::app_paths paths(dir.path() + "/maker");
    kav::scanner_model model(paths);
    // Every system file comes from this slot 1 system; set_up_or_stop is given each set-up result.
    set_up_or_stop(model.create_new_system("System ", 20, 1, kav::sys_class::conventional));
    kav::channel_grid grid = kav::channel_grid::empty(u'C', 50);
    for (int g = 0; g < 20; ++g)
      for (int r = 0; r < 50; ++r)
        grid.groups[g].rows[r] = QStringList{QString("%1.%2").arg(150 + g).arg(r * 125, 4, 10, QChar('0')),
                                             QString("Channel %1-%2").arg(g + 1).arg(r + 1),
                                             "Off",
                                             "67.0",
                                             "Off",
                                             "Off",
                                             "Off",
                                             "",
                                             "Auto",
                                             "NFM",
                                             "",
                                             "comment"};
    set_up_or_stop(kav::write_store(model.store_path(1), grid));
    // Trunk-frequency rows 1 to 200, with frequencies "0851.0001" to "0851.0200" and the row
    // number as the fourth field.
    for (int r = 1; r <= 200; ++r)
      model.slot(1).trkfr[r] = {"", QString("0851.%1").arg(r, 4, 10, QChar('0')), "", QString::number(r), "", ""};
    QDir().mkpath(dir.path() + "/files");
    // Slot 1 is rewritten 200 times, changing only the name, so the files differ in their names
    // alone.
    for (int i = 1; i <= systems; ++i) {
      model.slot(1).sys[kav::sysdata::name] = QString("System %1").arg(i);
      const QString file = dir.path() + QString("/files/system%1.mem").arg(i);
      set_up_or_stop(kav::write_system_file(model, 1, file, true));
      files << file;
    }
    model.add_system(1);
    profile = dir.path() + "/files/all.pfl";
    QStringList lines{"KAV396 PRF V1.01"};
    // The profile is a header line followed by all 200 paths, joined with CRLF and encoded as
    // Latin-1.
    lines << files;
    QFile f(profile);
    f.open(QIODevice::WriteOnly);
    f.write((lines.join("\r\n") + "\r\n").toLatin1());
  }
};

// Called before each timed loop, so the one-time build of the 200 files is never timed.
fixture& data() {
  static fixture f;
  return f;
}

void open_profile(benchmark::State& state) {
  fixture& f = data();
  // A home separate from the one the files were made in.
  kav::app_paths paths(f.dir.path() + "/home");
  kav::scanner_model model(paths);
  // The same model reads the profile on every pass; each pass must fill all 200 systems.
  for (auto _ : state) {
    const auto r = kav::read_profile(model, f.profile);
    if (r.value.filled.size() != systems) state.SkipWithError("not every system was opened");
  }
  // Process-wide and taken after every pass, so it also counts the fixture and whatever earlier
  // benchmarks left.
  state.counters["resident_MB"] = resident_mb();
}
BENCHMARK(open_profile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void plain_copy_of_the_files(benchmark::State& state) {
  fixture& f = data();
  const QString target = f.dir.path() + "/copy";
  for (auto _ : state) {
    // The target is cleared inside the timed part, because QFile::copy does not overwrite an
    // existing file.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    for (const QString& file : f.files) QFile::copy(file, target + "/" + QFileInfo(file).fileName());
  }
}
BENCHMARK(plain_copy_of_the_files)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The least an open can cost: the same bytes read, decoded and cut into lines.
void read_decode_split(benchmark::State& state) {
  fixture& f = data();
  for (auto _ : state)
    for (const QString& file : f.files) benchmark::DoNotOptimize(kav::read_lines(file));
}
BENCHMARK(read_decode_split)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The least a quick save can cost: each file's bytes written, synced and renamed in turn.
void write_sync_rename(benchmark::State& state) {
  fixture& f = data();
  std::vector<QByteArray> contents;
  // The bytes are loaded once, before timing, so only the writes are measured.
  for (const QString& file : f.files) contents.push_back(kav::read_bytes(file).value);
  const QString target = f.dir.path() + "/plain";
  for (auto _ : state) {
    // Clearing the directory is left out of the timing.
    state.PauseTiming();
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    state.ResumeTiming();
    for (std::size_t i = 0; i < contents.size(); ++i) {
      const QString path = target + QString("/system%1.mem").arg(i);
      QFile out(path + ".new");
      // The order matters: flush moves Qt's buffer to the descriptor, fdatasync puts it on disk,
      // and only then does the rename put the file in place.
      if (!out.open(QIODevice::WriteOnly) || out.write(contents[i]) != contents[i].size() || !out.flush() ||
          ::fdatasync(out.handle()) != 0 || !out.rename(path))
        state.SkipWithError("a plain save failed");
    }
  }
}
BENCHMARK(write_sync_rename)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void quick_save_all(benchmark::State& state) {
  fixture& f = data();
  kav::app_paths paths(f.dir.path() + "/home");
  kav::scanner_model model(paths);
  // The profile is opened once; every pass saves the same 200 systems.
  set_up_or_stop(kav::read_profile(model, f.profile));
  for (auto _ : state) {
    // Each pass starts from systems with empty file names and no "saved" directory, so no pass
    // depends on what the one before left; this reset is not timed.
    state.PauseTiming();
    for (int n : model.systems()) model.slot(n).file_name.clear();
    QDir(f.dir.path() + "/saved").removeRecursively();
    state.ResumeTiming();
    if (!kav::quick_save_all(model, f.dir.path() + "/saved", false).ok()) state.SkipWithError("a system was not saved");
  }
  // Resident size with all 200 systems open and saved.
  state.counters["resident_MB"] = resident_mb();
}
BENCHMARK(quick_save_all)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
