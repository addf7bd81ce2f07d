// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/whole_link.h"

#include <QEventLoop>

#include "link/stop_signals.h"

namespace kav::cli {

bool run_whole(whole_scanner& whole, const QString& command, const std::function<void()>& start, io& io) {
  QEventLoop loop;
  stop_signals stops;
  bool progress_shown = false;
  // The progress line is rewritten in place with "\r". Any other output first ends it with a
  // newline, so text never lands on top of a percentage.
  auto end_progress_line = [&] {
    if (progress_shown) io.err << '\n';
    progress_shown = false;
  };
  QObject::connect(&stops, &stop_signals::stop_requested, [&](int signal_number) {
    end_progress_line();
    io.err << "interrupted by " << stop_signals::name(signal_number) << '\n';
    io.err.flush();
    whole.stop();
  });
  QObject::connect(&whole, &whole_scanner::part_changed, [&](whole_scanner::part p) {
    end_progress_line();
    // Any other part, such as done, prints no heading.
    const char* what = p == whole_scanner::part::systems    ? "systems"
                       : p == whole_scanner::part::settings ? "settings"
                       : p == whole_scanner::part::lockouts ? "global lockouts"
                                                            : nullptr;
    if (what) io.err << what << ":\n";
    io.err.flush();
  });
  QObject::connect(&whole, &whole_scanner::progress, [&](int value, int maximum) {
    // The percentage is integer arithmetic: a value of 37 out of a maximum of 120 gives 3700/120 =
    // 30%.
    io.err << "\rprogress " << value * 100 / maximum << '%';
    io.err.flush();
    progress_shown = true;
  });
  QObject::connect(&whole, &whole_scanner::message, [&](const QString& m) {
    end_progress_line();
    io.err << m << '\n';
    io.err.flush();
  });
  QObject::connect(&whole, &whole_scanner::finished, &loop, &QEventLoop::quit);
  start();
  // start may finish the whole run before the loop begins. finished would then have been emitted
  // with no loop to quit, so exec is skipped in that case.
  if (whole.current_part() != whole_scanner::part::done) loop.exec();
  end_progress_line();
  const whole_scanner_result& r = whole.result();
  if (!r.problems.isEmpty()) {
    io.err << "kavctl " << command << ": " << r.problems.size()
           << (r.problems.size() == 1 ? " problem:\n" : " problems:\n");
    for (const QString& p : r.problems) io.err << "  " << p << '\n';
  }
  if (r.interrupted) io.err << "kavctl " << command << ": interrupted\n";
  // Each holdings line is printed after the problems, on stderr.
  for (const QString& h : r.holdings) io.err << h << '\n';
  return r.ok();
}

}  // namespace kav::cli
