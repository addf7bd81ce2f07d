// Speed of the scanner link.
//  - read_against_simulator: a read of 1000 channels through the serial port
//    from the simulator at 115200 bit/s with the program's own intervals,
//    against the sum of those intervals and the time the lines take on the wire.
//  - exchange_cost: with every interval zero, the engine's own cost per
//    exchange against the in-process fake scanner.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include "link/comm_session.h"
#include "link/demo_memory.h"
#include "link/fake_scanner.h"
#include "link/serial_port.h"
#include "model/app_paths.h"
#include "model/scanner_model.h"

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

// Counts the bytes of the event-driven exchanges, which the line paces.
class counting_port : public scanner_port {
 public:
  explicit counting_port(scanner_port& inner) : inner_(inner) {
    connect(&inner_, &scanner_port::ready_read, this, &scanner_port::ready_read);
    connect(&inner_, &scanner_port::lost, this, &scanner_port::lost);
  }
  open_result open(const QString& d, int b) override { return inner_.open(d, b); }
  void close() override { inner_.close(); }
  bool is_open() const override { return inner_.is_open(); }
  void write(const QByteArray& bytes) override {
    if (counting) count += bytes.size();
    inner_.write(bytes);
  }
  QByteArray read_all() override {
    QByteArray b = inner_.read_all();
    if (counting) count += b.size();
    return b;
  }
  bool counting = false;
  qint64 count = 0;

 private:
  scanner_port& inner_;
};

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
    counting_port port(serial);
    session_options o;
    o.device = device;
    o.baud = baud;
    comm_session s(port, model, timing, o);
    QObject::connect(&s, &comm_session::phase_changed, [&](comm_session::phase p) {
      if (p == comm_session::phase::listing) port.counting = true;
      if (p == comm_session::phase::closing) port.counting = false;
    });
    QObject::connect(&s, &comm_session::list_ready, [&] { s.read(all_rows(s), false); });
    QElapsedTimer clock;
    clock.start();
    s.start();
    run_until_closed(s);
    actual_s = clock.nsecsElapsed() / 1e9;
    const int systems = 1;
    const double intervals_ms =
        timing.connect_delay + timing.mdl_query + 7 * timing.program_pause + timing.ver_query +
        (systems - 1) * timing.system_request + systems * timing.qgl_request + timing.qsl_query +
        (systems + 1) * timing.read_queue + (groups - 1 + channels) * timing.group_request + timing.epg_pause +
        timing.close_delay + timing.epg_pause;
    const double line_ms = port.count * 10.0 * 1000.0 / baud;
    expected_s = (intervals_ms + line_ms) / 1000.0;
    state.SetIterationTime(actual_s);
    state.counters["intervals_s"] = intervals_ms / 1000.0;
    state.counters["line_s"] = line_ms / 1000.0;
    state.counters["expected_s"] = expected_s;
    state.counters["actual_s"] = actual_s;
    state.counters["over_pct"] = (actual_s / expected_s - 1.0) * 100.0;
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
    comm_session s(fake, model, timing, o);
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
