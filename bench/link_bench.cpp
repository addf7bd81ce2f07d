// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the scanner link.
//  - read_against_simulator: a read of 1000 channels through the serial port
//    from the simulator at 115200 bit/s with the program's own intervals,
//    against the sum of those intervals and the time the event-driven lines
//    take on the wire. It also gives, for every event-driven request that
//    follows a reply, how much longer than its command timer the program took
//    from the reply's last byte to the next command (gap_*_ms), and how much
//    later than the wire explains the replies came (reply_late_s: the
//    simulator's and the system's share, which program_over_pct leaves out).
//  - exchange_cost: with every interval zero, the engine's own cost per
//    exchange against the in-process fake scanner.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "link/comm_session.h"
#include "link/demo_memory.h"
#include "link/fake_scanner.h"
#include "link/serial_port.h"
#include "model/base/app_paths.h"
#include "model/data/scanner_model.h"

using namespace kav;

namespace {

constexpr int channels = 1000;
constexpr int groups = channels / 50;
constexpr int baud = 115200;

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "link_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// Runs the event loop (sleeping while nothing happens) until the session has closed.
void run_until_closed(comm_session& s) {
  if (s.state() == comm_session::phase::closed) return;
  QEventLoop loop;
  QObject::connect(&s, &comm_session::closed, &loop, &QEventLoop::quit);
  loop.exec();
}

// Watches the line: the bytes of the event-driven exchanges, which the line
// paces, and the time from each reply's last byte to the next event-driven
// command, less that command's timer.
class timing_port : public scanner_port {
 public:
  timing_port(scanner_port& inner, const link_timing& timing) : inner_(inner), timing_(timing) {
    connect(&inner_, &scanner_port::ready_read, this, &scanner_port::ready_read);
    connect(&inner_, &scanner_port::lost, this, &scanner_port::lost);
    clock_.start();
  }
  open_result open(const QString& d, int b) override { return inner_.open(d, b); }
  void close() override { inner_.close(); }
  bool is_open() const override { return inner_.is_open(); }
  void write(const QByteArray& bytes) override {
    const qint64 now = clock_.nsecsElapsed();
    const int interval = timer_of(bytes);
    event_driven_ = interval >= 0;
    if (event_driven_) {
      wire_bytes += bytes.size();
      command_at_ = now;
      command_bytes_ = bytes.size();
      if (reply_end_ >= 0 && interval > 0) gaps_ms.push_back((now - reply_end_) / 1e6 - interval);
    }
    reply_end_ = -1;
    reply_bytes_ = 0;
    inner_.write(bytes);
  }
  QByteArray read_all() override {
    QByteArray b = inner_.read_all();
    if (event_driven_) {
      wire_bytes += b.size();
      reply_bytes_ += b.size();
    }
    if (b.endsWith('\r')) {
      reply_end_ = clock_.nsecsElapsed();
      if (event_driven_ && command_at_ >= 0) {
        const double wire_ms = double(command_bytes_ + reply_bytes_) * 10.0 * 1000.0 / baud;
        reply_late_ms += (reply_end_ - command_at_) / 1e6 - wire_ms;
      }
      command_at_ = -1;
    }
    return b;
  }
  qint64 wire_bytes = 0;
  std::vector<double> gaps_ms;
  double reply_late_ms = 0;  // replies later than the wire alone explains: the scanner's side

 private:
  // The command timer of an event-driven request (0 for one sent at once), -1 for any other command.
  int timer_of(const QByteArray& command) const {
    if (command.startsWith("GIN,") && !command.startsWith("GIN, ")) return 0;  // the first group of a system
    const struct {
      const char* prefix;
      int ms;
    } kinds[] = {{"SIN, ", timing_.system_request}, {"QGL, ", timing_.qgl_request},   {"GIN, ", timing_.group_request},
                 {"CIN, ", timing_.group_request},  {"TIN, ", timing_.group_request}, {"TFQ, ", timing_.tfq_request}};
    for (const auto& k : kinds)
      if (command.startsWith(k.prefix)) return k.ms;
    return -1;
  }

  scanner_port& inner_;
  const link_timing& timing_;
  QElapsedTimer clock_;
  qint64 reply_end_ = -1, command_at_ = -1, command_bytes_ = 0, reply_bytes_ = 0;
  bool event_driven_ = false;
};

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::size_t(q * double(v.size() - 1) + 0.5)];
}

std::vector<int> all_rows(const comm_session& s) {
  std::vector<int> rows;
  for (std::size_t i = 0; i < s.scanner_list().size(); ++i) rows.push_back(int(i) + 1);
  return rows;
}

void read_against_simulator(benchmark::State& state) {
  app();
  const QString sim = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/kav_scanner_sim");
  QProcess process;
  process.start(sim, {"--bulk", QString::number(channels), "--baud", QString::number(baud)});
  if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000)) {
    state.SkipWithError("simulator did not start");
    return;
  }
  const QString device = QString::fromLocal8Bit(process.readLine()).trimmed();
  const link_timing timing;  // the program's intervals
  double expected_s = 0, actual_s = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    app_paths paths(dir.path());
    scanner_model model(paths);
    serial_port serial;
    timing_port port(serial, timing);
    session_options o;
    o.device = device;
    o.baud = baud;
    refuse_questions reading_only;
    comm_session s(port, model, timing, o, reading_only);
    QObject::connect(&s, &comm_session::list_ready, [&] { s.read(all_rows(s), false); });
    QElapsedTimer clock;
    clock.start();
    s.start();
    run_until_closed(s);
    actual_s = clock.nsecsElapsed() / 1e9;
    // Every interval on the way: the connect timer, the model query, the
    // preamble's pauses, the list walk, the read queue's steps, the command
    // timers of the group walk, and the closing pauses and timer.
    const int systems = 1;
    const double intervals_ms = timing.connect_delay + timing.mdl_query + 7 * timing.program_pause + timing.ver_query +
                                (systems - 1) * timing.system_request + systems * timing.qgl_request +
                                timing.qsl_query + (systems + 1) * timing.read_queue +
                                (groups - 1 + channels) * timing.group_request + timing.epg_pause + timing.close_delay +
                                timing.epg_pause;
    const double line_ms = port.wire_bytes * 10.0 * 1000.0 / baud;
    expected_s = (intervals_ms + line_ms) / 1000.0;
    state.SetIterationTime(actual_s);
    state.counters["intervals_s"] = intervals_ms / 1000.0;
    state.counters["line_s"] = line_ms / 1000.0;
    state.counters["expected_s"] = expected_s;
    state.counters["actual_s"] = actual_s;
    state.counters["over_pct"] = (actual_s / expected_s - 1.0) * 100.0;
    state.counters["gaps"] = double(port.gaps_ms.size());
    state.counters["gap_median_ms"] = quantile(port.gaps_ms, 0.5);
    state.counters["gap_p99_ms"] = quantile(port.gaps_ms, 0.99);
    state.counters["gap_max_ms"] = quantile(port.gaps_ms, 1.0);
    double gap_sum_ms = 0;
    for (double g : port.gaps_ms) gap_sum_ms += g;
    state.counters["gap_sum_s"] = gap_sum_ms / 1000.0;
    state.counters["reply_late_s"] = port.reply_late_ms / 1000.0;
    // The excess that is the program's own: without the replies' lateness.
    state.counters["program_over_pct"] = ((actual_s - port.reply_late_ms / 1000.0) / expected_s - 1.0) * 100.0;
    if (model.slot(1).groups[groups][groupdata::channel_count] != QStringLiteral("50"))
      state.SkipWithError("the read did not complete");
  }
  process.kill();
  process.waitForFinished(5000);
}
BENCHMARK(read_against_simulator)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void exchange_cost(benchmark::State& state) {
  app();
  link_timing timing = link_timing::zero();
  qint64 exchanges = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    app_paths paths(dir.path());
    scanner_model model(paths);
    fake_scanner fake;
    fill_bulk_memory(fake.memory, channels);
    session_options o;
    o.device = fake.device;
    refuse_questions reading_only;
    comm_session s(fake, model, timing, o, reading_only);
    QObject::connect(&s, &comm_session::list_ready, [&] { s.read(all_rows(s), false); });
    s.connect_to_scanner();
    run_until_closed(s);
    exchanges += fake.received().size();
  }
  state.counters["us_per_exchange"] =
      benchmark::Counter(double(exchanges), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["exchanges"] = double(exchanges) / double(state.iterations());
}
BENCHMARK(exchange_cost)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
