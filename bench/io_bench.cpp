// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a CSV line of 31 million commas within a memory bound; loading a
// 100 000-line CSV file into the mapper's grid beside a plain read of the same
// file; exporting every group of a 20 x 200 system; finding the frequencies of
// 1 MB of pasted page text.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>

#include "io/catchers.h"
#include "io/csv_channels.h"
#include "io/csv_mapper.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"

namespace {

struct csv_fixture {
  QTemporaryDir dir;
  QString path = dir.path() + "/big.csv";

  csv_fixture() {
    QByteArray text = "Frequency,Name,Tone,Mode,Notes\r\n";
    for (int i = 0; i < 100000; ++i)
      text += QByteArray::number(150 + i % 300) + ".1250,\"Channel " + QByteArray::number(i) +
              "\",67.0,FM,\"a note, with a comma\"\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) std::abort();
  }
};

const csv_fixture& big_csv() {
  static const csv_fixture f;
  return f;
}

// The process's peak resident memory so far.
double peak_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// One line of 31 million commas, 30 MB, within the file size and row limits.
// Its cells beyond the column limit must cost nothing: the file's bytes and
// their decoded text (three bytes per comma) are all a read may hold. Registered
// first, so that the peak is this benchmark's own and not a larger earlier one.
void line_of_31_million_commas(benchmark::State& state) {
  constexpr qsizetype commas = 31'000'000;
  QTemporaryDir dir;
  const QString path = dir.path() + "/commas.csv";
  {
    QFile f(path);
    const QByteArray chunk(1'000'000, ',');
    bool written = f.open(QIODevice::WriteOnly) && f.write("154.4300,Wide") > 0;
    for (qsizetype n = 0; written && n < commas; n += chunk.size()) written = f.write(chunk) == chunk.size();
    if (!written || !f.putChar('\n')) {
      state.SkipWithError("cannot write the file");
      return;
    }
  }
  const double before = peak_mb();
  for (auto _ : state) {
    const auto table = kav::read_csv_file(path);
    if (!table.ok() || table.value.rows.size() != 1 ||
        table.value.rows[0].cells.size() != kav::csv_limits{}.max_columns)
      state.SkipWithError("the line was not read at the column limit");
  }
  const double grown = peak_mb() - before;
  const double bound = 4.0 * double(commas) / (1024.0 * 1024.0);
  state.counters["peak_growth_MB"] = grown;
  if (grown > bound) state.SkipWithError("reading the line took more memory than four times its size");
}
BENCHMARK(line_of_31_million_commas)->Unit(benchmark::kMillisecond);

void plain_read(benchmark::State& state) {
  for (auto _ : state) {
    QFile f(big_csv().path);
    if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read");
    const QByteArray bytes = f.readAll();
    benchmark::DoNotOptimize(bytes.count('\n'));
  }
}
BENCHMARK(plain_read)->Unit(benchmark::kMillisecond);

void mapper_load(benchmark::State& state) {
  for (auto _ : state) {
    auto table = kav::read_csv_file(big_csv().path);
    const kav::mapper_load load = kav::mapper_from_table(std::move(table.value));
    if (load.grid.rows() != 100001) state.SkipWithError("rows missing");
    benchmark::DoNotOptimize(load.grid.rows());
  }
}
BENCHMARK(mapper_load)->Unit(benchmark::kMillisecond);

void export_all_groups(benchmark::State& state) {
  kav::channel_grid grid = kav::channel_grid::empty(u'C', 200);
  for (int g = 0; g < 20; ++g)
    for (int r = 0; r < 200; ++r)
      grid.groups[g].rows[r] = QStringList{QStringLiteral("%1.%2").arg(150 + g).arg(r * 125, 4, 10, QChar(u'0')),
                                           QStringLiteral("G%1 R%2").arg(g).arg(r),
                                           "Off",
                                           "67.0",
                                           "Off",
                                           "Off",
                                           "On",
                                           "Auto",
                                           "5.0",
                                           "FM",
                                           "PRI",
                                           "comment"};
  for (auto _ : state) {
    const QByteArray bytes = kav::crlf_bytes(kav::export_csv_lines(grid, std::nullopt));
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(export_all_groups)->Unit(benchmark::kMillisecond);

void find_frequencies_in_1mb(benchmark::State& state) {
  QString page;
  int i = 0;
  while (page.size() < 1024 * 1024)
    page += QStringLiteral("<tr><td class=\"f\">%1.%2</td><td>Unit %3 - Dispatch</td><td>PL 67.0</td></tr>\n")
                .arg(150 + i % 400)
                .arg(i % 10000, 4, 10, QChar(u'0'))
                .arg(i),
        ++i;
  for (auto _ : state) {
    const QStringList found = kav::find_frequencies(page);
    benchmark::DoNotOptimize(found.size());
  }
}
BENCHMARK(find_frequencies_in_1mb)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
