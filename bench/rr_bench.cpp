// SPDX-License-Identifier: GPL-3.0-or-later
// Reading large RadioReference replies: a 5 MB list of frequencies must be
// read in well under 200 ms.
#include <benchmark/benchmark.h>

#include "io/rr_parser.h"

namespace {

QByteArray big_frequency_reply(qsizetype bytes) {
  QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scid_result>\n";
  for (int i = 0; r.size() < bytes; ++i)
    r += "<freq freq_out=\"" + QByteArray::number(150 + i % 300) +
         ".1250\" desc=\"North County Fire &amp; Rescue, "
         "Dispatch " +
         QByteArray::number(i) + "\" tone=\"PL 100.0\" fcc=\"KAB" + QByteArray::number(i % 1000) +
         "\" mode=\"FMN\"/>\r\n";
  return r + "</scid_result>\n";
}

void parse_5mb_frequency_reply(benchmark::State& state) {
  const QByteArray reply = big_frequency_reply(5 * 1024 * 1024);
  std::size_t listed = 0;
  for (auto _ : state) {
    const auto r = kav::rr::parse_frequencies(reply);
    listed = r.value.listed.size();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["frequencies"] = double(listed);
  state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(parse_5mb_frequency_reply)->Unit(benchmark::kMillisecond);

// The normalisation on its own: the part every reply goes through.
void normalise_5mb_reply(benchmark::State& state) {
  const QByteArray reply = big_frequency_reply(5 * 1024 * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(kav::rr::normalise(reply));
  state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(normalise_5mb_reply)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
