// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/wide_link.h"

#include <QEventLoop>

#include "link/stop_signals.h"

namespace kav::cli {

exchange_outcome run_exchange(wide_exchange& exchange, const QString& command, const std::function<bool()>& start,
                              io& io) {
  stop_signals stops;
  QEventLoop loop;
  exchange_outcome outcome;
  bool ended = false;
  bool progress_shown = false;
  QString last_status;  // printed when the next one comes, or at the end as the outcome
  auto end_progress_line = [&] {
    if (!progress_shown) return;
    io.err << '\n';
    progress_shown = false;
  };
  auto print_status = [&] {
    if (last_status.isEmpty()) return;
    end_progress_line();
    io.err << last_status << '\n';
    io.err.flush();
  };
  // The messages (for a window's message box) are repeated in the last status
  // line, so they are not printed on their own.
  const auto c1 = QObject::connect(&exchange, &wide_exchange::status, [&](const QString& text) {
    print_status();
    last_status = text;
  });
  const auto c2 = QObject::connect(&exchange, &wide_exchange::progress, [&](int value) {
    if (value <= 0) return;
    io.err << "\rprogress " << value << '%';
    io.err.flush();
    progress_shown = true;
  });
  const auto c3 = QObject::connect(&exchange, &wide_exchange::finished, [&](bool ok) {
    outcome.ok = ok;
    ended = true;
    loop.quit();
  });
  const auto c4 = QObject::connect(&stops, &stop_signals::stop_requested, [&](int signal_number) {
    if (outcome.interrupted == 0) outcome.interrupted = signal_number;
    if (!exchange.busy()) {  // it has ended; only the closing lines are on their way
      print_status();
      last_status = QStringLiteral("interrupted by %1").arg(stop_signals::name(signal_number));
    }
    exchange.stop(QStringLiteral("interrupted by %1").arg(stop_signals::name(signal_number)));
  });
  if (!start()) {
    io.err << "kavctl " << command << ": another exchange is running\n";
  } else if (!ended) {
    loop.exec();
  }
  bool closed = false;
  exchange.close([&] {
    closed = true;
    loop.quit();
  });
  if (!closed) loop.exec();
  if (outcome.interrupted) outcome.ok = false;
  end_progress_line();
  if (!outcome.ok && !last_status.isEmpty())
    last_status = QStringLiteral("kavctl ") + command + QStringLiteral(": ") + last_status;
  print_status();
  for (const auto& c : {c1, c2, c3, c4}) QObject::disconnect(c);
  return outcome;
}

}  // namespace kav::cli
