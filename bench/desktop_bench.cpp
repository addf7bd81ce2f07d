// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on offscreen widgets: start-up to the painted window,
// switching between two 4000-channel systems through the browser, the
// resident size with every slot open and a large system shown, and reading
// 1000 channels from the simulator through "Read Data" (against kavctl, how
// long the event loop stalls, and what ten reads leave in memory).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <unistd.h>

#include "app/editor_host.h"
#include "app/main_menus.h"
#include "app/mainform.h"
#include "app/scanner_commands.h"
#include "app/system_browser.h"
#include "comm/com396.h"
#include "editor/form_freq.h"
#include "link/serial_port.h"
#include "model/data/channel_store.h"
#include "model/screen_rules/browser_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace {

using kav::max_lines_per_group;
using kav::max_slots;

constexpr int large_groups = kav::conv_groups;

double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Nothing measured here should put a question; one that comes anyway is counted and gets `reply`.
struct counting_dialogs : kav::user_dialogs {
  kav::answer reply = kav::answer::cancel;
  int questions = 0;
  kav::answer ask(const QString&, const QString&, kav::dialog_buttons, kav::dialog_icon) override {
    ++questions;
    return reply;
  }
  void message(const QString&, const QString&) override { ++questions; }
  QString open_file(const QString&, const QString&, const QString&) override { return count(); }
  QString save_file(const QString&, const QString&, const QString&, const QString&) override { return count(); }
  QString choose_folder(const QString&) override { return count(); }

 private:
  QString count() {
    ++questions;
    return {};
  }
};

// Counts the paint events a widget receives.
struct paint_counter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Runs the event loop until the window has painted itself once; false on a timeout.
bool wait_until_painted(QWidget& w, paint_counter& counter) {
  QElapsedTimer t;
  t.start();
  while (counter.paints == 0) {
    if (t.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return w.isVisible();
}

// A main window on a fresh program folder, shown and painted.
struct desktop {
  QTemporaryDir dir;
  counting_dialogs dialogs;
  std::unique_ptr<kav::workspace> ws;
  std::unique_ptr<kav::mainform> window;
  bool ready = false;

  desktop() {
    ws = std::make_unique<kav::workspace>(dialogs, dir.path());
    window = std::make_unique<kav::mainform>(*ws);
    paint_counter counter;
    window->installEventFilter(&counter);
    window->show_at_start();
    ready = wait_until_painted(*window, counter);
    window->removeEventFilter(&counter);
  }
  ~desktop() {
    window.reset();  // before the model it shows
  }
  kav::system_browser& browser() { return window->browser(); }
  kav::scanner_model& model() { return ws->model(); }
};

// Every row of every group filled with a valid channel.
kav::channel_grid full_grid(int slot) {
  kav::channel_grid grid = kav::channel_grid::empty(u'C', max_lines_per_group);
  for (int g = 0; g < large_groups; ++g)
    for (int r = 0; r < max_lines_per_group; ++r)
      grid.groups[g].rows[r] = QStringList{QString::asprintf("%d.%04d", 140 + g, r * 25),
                                           QStringLiteral("S%1 G%2 C%3").arg(slot).arg(g + 1).arg(r + 1),
                                           QStringLiteral("Off"),
                                           QStringLiteral("67.0"),
                                           QStringLiteral("Off"),
                                           QStringLiteral("Off"),
                                           QStringLiteral("Off"),
                                           QStringLiteral("Auto"),
                                           QStringLiteral("Auto"),
                                           QStringLiteral("NFM"),
                                           QStringLiteral("Off"),
                                           QStringLiteral("channel comment")};
  return grid;
}

// Gives a registered slot that the editors do not hold 20 groups of 200 channels in use.
bool make_large(desktop& d, int slot) {
  if (d.window->editors().loaded() == slot) return false;
  if (!kav::write_store(d.model().store_path(slot), full_grid(slot)).ok()) return false;
  for (int g = 1; g <= large_groups; ++g) {
    d.model().slot(slot).groups[g][kav::groupdata::in_use] = QStringLiteral("1");
    d.model().slot(slot).groups[g][kav::groupdata::channel_count] = QString::number(max_lines_per_group);
  }
  d.model().notify_changed(slot);
  return d.browser().group_keys(slot).size() == large_groups;
}

bool holds_all_channels(desktop& d, int slot) {
  const kav::store_counts counts = kav::read_store_counts(d.model().store_path(slot)).value;
  if (int(counts.lines.size()) < large_groups) return false;
  for (int g = 0; g < large_groups; ++g)
    if (counts.lines[g] != max_lines_per_group) return false;
  return true;
}

bool showing(desktop& d, int slot, int group) {
  const kav::form_freq* table = d.window->editors().table_editor();
  return d.window->editors().loaded() == slot && table && table->current_slot() == slot &&
         table->document().current_group() == group - 1 &&
         d.window->current_page() == d.window->editors().table_window();
}

// ---- start-up --------------------------------------------------------------------------

bool widgets_made = false;

// Workspace and window construction, placing and showing the window, up to its first paint.
// The first start in a process also pays the toolkit's one-time set-up (fonts, style).
std::optional<double> start_once(const QString& home, counting_dialogs& dialogs) {
  QElapsedTimer t;
  t.start();
  kav::workspace ws(dialogs, home);
  kav::mainform window(ws);
  paint_counter counter;
  window.installEventFilter(&counter);
  window.show_at_start();
  if (!wait_until_painted(window, counter)) return std::nullopt;
  const double ms = double(t.nsecsElapsed()) / 1e6;
  widgets_made = true;
  window.removeEventFilter(&counter);
  return ms;
}

// Registered first so that it is the process's first window; run it alone with
// --benchmark_filter=first for a cold figure.
void start_up_first_in_process(benchmark::State& state) {
  const bool first = !widgets_made;
  QTemporaryDir dir;
  counting_dialogs dialogs;
  for (auto _ : state) {
    const auto ms = start_once(dir.path(), dialogs);
    if (!ms) {
      state.SkipWithError("the window was not painted");
      break;
    }
    state.SetIterationTime(*ms / 1e3);
  }
  if (!first) state.SkipWithError("another window was made before in this process");
}
BENCHMARK(start_up_first_in_process)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arg 1: the first start on an empty program folder; 0: a start on the folder a previous run left.
void start_up(benchmark::State& state) {
  const bool fresh = state.range(0) == 1;
  counting_dialogs dialogs;
  dialogs.reply = kav::answer::no;  // the exit question of the priming run
  QTemporaryDir kept;
  if (!fresh) {
    kav::workspace ws(dialogs, kept.path());
    kav::mainform window(ws);
    window.show_at_start();
    window.close();
    dialogs.questions = 0;
  }
  for (auto _ : state) {
    std::optional<QTemporaryDir> fresh_dir;
    if (fresh) fresh_dir.emplace();
    const auto ms = start_once(fresh ? fresh_dir->path() : kept.path(), dialogs);
    if (!ms) {
      state.SkipWithError("the window was not painted");
      break;
    }
    state.SetIterationTime(*ms / 1e3);
  }
  if (dialogs.questions != 0) state.SkipWithError("start-up asked a question");
  state.counters["resident_MB"] = resident_mb();
}
BENCHMARK(start_up)->ArgName("fresh_home")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- switching systems -------------------------------------------------------------------

// Two systems of 20 groups x 200 channels; each iteration selects group 5 of
// the other one in the browser: the shown system is checked and written back,
// the other loaded and its group shown. Arg 1 also lets the window repaint.
void switch_large_systems(benchmark::State& state) {
  const bool paint = state.range(0) == 1;
  constexpr int group = 5;
  desktop d;
  kav::system_browser& b = d.browser();
  b.new_system(kav::sys_class::conventional);
  const int one = d.model().current_system;
  b.new_system(kav::sys_class::conventional);
  const int two = d.model().current_system;
  b.show_system(1);
  if (!d.ready || !make_large(d, one) || !make_large(d, two)) {
    state.SkipWithError("set-up failed");
    return;
  }
  b.select_key(kav::group_key(one, group));
  QCoreApplication::processEvents();
  int target = two;
  for (auto _ : state) {
    if (!b.select_key(kav::group_key(target, group)) || !showing(d, target, group)) {
      state.SkipWithError("the selected group is not shown");
      break;
    }
    if (paint) QCoreApplication::processEvents();
    target = target == one ? two : one;
  }
  b.show_system(1);  // writes the last one back
  if (!holds_all_channels(d, one) || !holds_all_channels(d, two)) state.SkipWithError("channels were lost");
  if (d.dialogs.questions != 0) state.SkipWithError("switching asked a question");
  state.counters["channels"] = double(large_groups * max_lines_per_group);
}
BENCHMARK(switch_large_systems)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- memory -----------------------------------------------------------------------------

// Every slot in use (new systems, as "Add System" makes them) and the last one
// filled to 20 x 200 channels and shown; each iteration shows its next group.
// Run alone for a clean figure: resident_MB is the whole process. A fixed
// iteration count makes one run, so before_window_MB is the bare application.
void resident_all_slots_open(benchmark::State& state) {
  const double before = resident_mb();
  desktop d;
  kav::system_browser& b = d.browser();
  for (int i = 2; i <= max_slots; ++i) b.new_system(kav::sys_class::conventional);
  b.show_system(1);
  if (!d.ready || int(d.model().systems().size()) != max_slots || !make_large(d, max_slots)) {
    state.SkipWithError("set-up failed");
    return;
  }
  b.select_key(kav::group_key(max_slots, 1));
  QCoreApplication::processEvents();
  int group = 1;
  for (auto _ : state) {
    group = group % large_groups + 1;
    if (!b.select_key(kav::group_key(max_slots, group)) || !showing(d, max_slots, group)) {
      state.SkipWithError("the selected group is not shown");
      break;
    }
    QCoreApplication::processEvents();
  }
  if (d.dialogs.questions != 0) state.SkipWithError("a question was asked");
  state.counters["resident_MB"] = resident_mb();
  state.counters["before_window_MB"] = before;
  state.counters["browser_nodes"] = b.node_count();
}
BENCHMARK(resident_all_slots_open)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- reading from the scanner ------------------------------------------------------------

constexpr int read_channels = 1000;
constexpr int read_groups = read_channels / 50;
constexpr int line_baud = 115200;

// The scanner simulator on a pseudo-terminal, for one benchmark.
struct simulator {
  QProcess process;
  QString device;
  explicit simulator(const QStringList& pacing) {
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/kav_scanner_sim"),
                  QStringList{QStringLiteral("--bulk"), QString::number(read_channels)} + pacing);
    if (process.waitForStarted(5000) && process.waitForReadyRead(5000))
      device = QString::fromLocal8Bit(process.readLine()).trimmed();
  }
  ~simulator() {
    process.kill();
    process.waitForFinished(5000);
  }
};

// What one read through the window came to.
struct window_read {
  QString error;  // empty when the read completed
  double seconds = 0;
  double longest_tick_gap_ms = 0;
  int ticks = 0;
  int long_gaps = 0;  // gaps of 50 ms or more
  // The longest single event the program handled while reading, and what it was:
  // a long gap without a long event is time the system gave to other processes.
  double longest_event_ms = 0;
  double longest_event_at_s = 0;  // since "Read Data"
  QString longest_event;
  // How much of the longest gap went to the program's events; the rest the
  // process waited for the processor or in the event dispatcher.
  double busy_in_longest_gap_ms = 0;
  // The event in which the session closed: from its start until the new
  // systems were in the model and shown in the browser, and until the window had closed.
  double shown_in_closing_event_ms = 0;
  double closing_event_ms = 0;
};

// The application, timing each outermost event it delivers while `timing` is set.
class timed_application : public QApplication {
 public:
  using QApplication::QApplication;
  bool timing = false;
  QElapsedTimer clock;
  qint64 longest_ns = 0;
  qint64 longest_at_ns = 0;
  qint64 busy_ns = 0;         // all timed events together
  qint64 event_start_ns = 0;  // of the outermost event being delivered
  QString longest;

  bool notify(QObject* receiver, QEvent* event) override {
    if (!timing || depth_ > 0) return QApplication::notify(receiver, event);
    QString what = QString::fromLatin1(receiver->metaObject()->className());
    if (const QObject* owner = receiver->parent())
      what += QStringLiteral(" in ") + QString::fromLatin1(owner->metaObject()->className());
    what += QStringLiteral(" (event %1)").arg(int(event->type()));
    const qint64 start = event_start_ns = clock.nsecsElapsed();
    ++depth_;
    const bool result = QApplication::notify(receiver, event);
    --depth_;
    busy_ns += clock.nsecsElapsed() - start;
    if (clock.nsecsElapsed() - start > longest_ns) {
      longest_ns = clock.nsecsElapsed() - start;
      longest_at_ns = start;
      longest = what;
    }
    return result;
  }

 private:
  int depth_ = 0;
};

timed_application* application = nullptr;

// "Read Data" from the menu; once the scanner's list is there, "Read All
// Systems" and "Read from Scanner", as a user clicks them; until the window
// has closed itself. A 1-ms timer records the longest gap between two turns
// of the event loop from the click until the window has closed.
window_read read_through_window(desktop& d) {
  window_read r;
  QElapsedTimer& clock = application->clock;
  clock.start();
  qint64 last_tick = -1, busy_at_last_tick = 0;
  qint64 longest = 0;
  bool reading = false;
  const auto gap_ends = [&](qint64 now) {
    const qint64 gap = now - last_tick;
    if (gap > longest) {
      longest = gap;
      r.busy_in_longest_gap_ms = double(application->busy_ns - busy_at_last_tick) / 1e6;
    }
    if (gap >= 50'000'000) ++r.long_gaps;
  };
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (reading) {
      gap_ends(now);
      ++r.ticks;
    }
    last_tick = now;
    busy_at_last_tick = application->busy_ns;
  });
  ticker.start();

  d.window->menus().read_data->trigger();
  // Both are deleted later once the window has closed.
  QPointer<kav::com396> w = d.window->scanner().window();
  QPointer<kav::comm_session> s = d.window->scanner().session();
  if (!w || !s) {
    r.error = QStringLiteral("the window did not open");
    return r;
  }
  QEventLoop loop;
  bool finished = false;
  QObject::connect(
      s, &kav::comm_session::list_ready, w,
      [&] {
        w->read_all()->setChecked(true);
        if (!w->read_button()->isEnabled()) return;
        reading = application->timing = true;
        application->longest_ns = application->busy_ns = busy_at_last_tick = 0;
        last_tick = clock.nsecsElapsed();
        w->read_button()->click();
      },
      Qt::QueuedConnection);
  // After the main window's own handler, which shows the first system read.
  QObject::connect(s, &kav::comm_session::systems_transferred, &loop, [&] {
    r.shown_in_closing_event_ms = double(clock.nsecsElapsed() - application->event_start_ns) / 1e6;
  });
  QObject::connect(s, &kav::comm_session::closed, &loop, [&] {
    if (!s->report().ok()) r.error = s->report().problems.front().text();
    loop.quit();  // the window stays open after a failure
  });
  QObject::connect(w, &QDialog::finished, &loop, [&] {
    finished = true;
    r.seconds = double(clock.nsecsElapsed()) / 1e9;
    r.closing_event_ms = double(clock.nsecsElapsed() - application->event_start_ns) / 1e6;
    loop.quit();
  });
  QTimer::singleShot(300000, &loop, &QEventLoop::quit);
  loop.exec();
  // What the program did once the session had closed (the window closing,
  // the browser and editors showing the new system) is part of the read too.
  if (reading) gap_ends(clock.nsecsElapsed());
  reading = application->timing = false;
  ticker.stop();
  if (!r.error.isEmpty()) {
    if (w) w->close();
  } else if (!finished) {
    r.error = QStringLiteral("the window did not close");
  }
  // The session and the window are deleted later; that happens before the next read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  r.longest_tick_gap_ms = double(longest) / 1e6;
  r.longest_event_ms = double(application->longest_ns) / 1e6;
  r.longest_event_at_s = double(application->longest_at_ns) / 1e9;
  r.longest_event = application->longest;
  return r;
}

// The read left exactly the scanner's one system of 20 full groups in the program.
bool holds_bulk_system(desktop& d) {
  const auto& systems = d.model().systems();
  if (systems.size() != 1) return false;
  auto& slot = d.model().slot(systems.front());
  for (int g = 1; g <= read_groups; ++g)
    if (slot.groups[g][kav::groupdata::channel_count] != QStringLiteral("50")) return false;
  return true;
}

// The same read by kavctl, from its start to its exit; a negative time on a failure.
double read_by_kavctl(const QString& device, QString& error) {
  QTemporaryDir home, out;
  QProcess p;
  QElapsedTimer clock;
  clock.start();
  p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/cli/kavctl"),
          {QStringLiteral("read"), QStringLiteral("--home"), home.path(), QStringLiteral("-o"), out.path(),
           QStringLiteral("--device"), device, QStringLiteral("--baud"), QString::number(line_baud)});
  if (!p.waitForFinished(300000)) {
    error = QStringLiteral("kavctl did not finish");
    p.kill();
    p.waitForFinished();
    return -1;
  }
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  const QString output = QString::fromLocal8Bit(p.readAllStandardOutput());
  if (p.exitCode() != 0 || output.contains(QStringLiteral("partial")) ||
      QDir(out.path()).entryList({QStringLiteral("*.mem")}).size() != 1) {
    error = QStringLiteral("kavctl read failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return -1;
  }
  return seconds;
}

// 1000 channels at 115200 bit/s with the program's own intervals, once by
// kavctl and once through the window, against the same simulator.
void read_window_against_kavctl(benchmark::State& state) {
  simulator sim({QStringLiteral("--baud"), QString::number(line_baud)});
  desktop d;
  if (sim.device.isEmpty() || !d.ready) {
    state.SkipWithError("set-up failed");
    return;
  }
  d.ws->link.device = sim.device;
  d.ws->link.baud = line_baud;
  for (auto _ : state) {
    QString error;
    const double kavctl_s = read_by_kavctl(sim.device, error);
    if (kavctl_s < 0) {
      state.SkipWithError(error.toStdString().c_str());
      break;
    }
    const window_read w = read_through_window(d);
    if (!w.error.isEmpty() || !holds_bulk_system(d)) {
      state.SkipWithError(
          ("window read: " + (w.error.isEmpty() ? QStringLiteral("systems missing") : w.error)).toStdString().c_str());
      break;
    }
    state.SetIterationTime(w.seconds);
    state.counters["window_s"] = w.seconds;
    state.counters["kavctl_s"] = kavctl_s;
    state.counters["window_over_pct"] = (w.seconds / kavctl_s - 1.0) * 100.0;
    state.counters["longest_tick_gap_ms"] = w.longest_tick_gap_ms;
    state.counters["ticks"] = w.ticks;
    state.counters["long_gaps"] = w.long_gaps;
    state.counters["longest_event_at_s"] = w.longest_event_at_s;
    state.counters["busy_in_longest_gap_ms"] = w.busy_in_longest_gap_ms;
    state.counters["closing_event_ms"] = w.closing_event_ms;
    state.counters["shown_in_closing_event_ms"] = w.shown_in_closing_event_ms;
    state.counters["longest_event_ms"] = w.longest_event_ms;
    state.SetLabel(("longest event: " + w.longest_event).toStdString());
  }
  if (d.dialogs.questions != 0) state.SkipWithError("the read asked a question");
}
BENCHMARK(read_window_against_kavctl)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Reads of the same 1000 channels through the window, each replacing the
// systems: ten, and thirty to tell a one-time growth from one per read. Memory does not depend on the pacing, so the
// line runs unpaced, the command timers are zero and the queries' pauses short, just long enough for the replies to
// come through the real serial port. Run alone for a clean figure: the sizes are the whole process's.
void resident_reads(benchmark::State& state) {
  simulator sim({});
  desktop d;
  if (sim.device.isEmpty() || !d.ready) {
    state.SkipWithError("set-up failed");
    return;
  }
  kav::serial_port port;
  kav::link_timing timing = kav::link_timing::zero();
  timing.mdl_query = timing.ver_query = timing.program_pause = timing.trunk_gin_query = timing.qsl_query =
      timing.epg_pause = 50;
  d.ws->link.device = sim.device;
  d.window->scanner().use_port(port, timing);
  const int reads = int(state.range(0));
  for (auto _ : state) {
    const double before = resident_mb();
    double after_first = 0;
    for (int i = 0; i < reads; ++i) {
      const window_read w = read_through_window(d);
      if (!w.error.isEmpty() || !holds_bulk_system(d)) {
        state.SkipWithError(("read " + QString::number(i + 1) + ": " +
                             (w.error.isEmpty() ? QStringLiteral("systems missing") : w.error))
                                .toStdString()
                                .c_str());
        return;
      }
      if (i == 0) after_first = resident_mb();
    }
    const double after = resident_mb();
    state.counters["before_MB"] = before;
    state.counters["after_MB"] = after;
    state.counters["growth_MB"] = after - before;
    state.counters["first_read_MB"] = after_first - before;
    state.counters["later_reads_MB"] = after - after_first;
    state.counters["per_later_read_KB"] = (after - after_first) * 1024.0 / (reads - 1);
  }
  if (d.dialogs.questions != 0) state.SkipWithError("a read asked a question");
}
BENCHMARK(resident_reads)->ArgName("reads")->Arg(10)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

QtMessageHandler default_handler = nullptr;

// The offscreen platform's own screen is 800 x 800; a full-HD screen paints
// as many table rows as a user's window would.
bool full_hd_screen(QTemporaryFile& config) {
  if (!config.open()) return false;
  config.write(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,)"
               R"("logicalBaseDpi":96,"dpr":1}]})");
  config.close();
  return true;
}

void drop_offscreen_notes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("propagateSizeHints"))) return;  // said for every shown window
  default_handler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryFile screen_config;
  qputenv("QT_QPA_PLATFORM", full_hd_screen(screen_config)
                                 ? "offscreen:configfile=" + QFile::encodeName(screen_config.fileName())
                                 : QByteArray("offscreen"));
  default_handler = qInstallMessageHandler(drop_offscreen_notes);
  timed_application app(argc, argv);
  application = &app;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
