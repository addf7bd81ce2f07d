// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built scanner simulator on a pseudo-terminal, for the tests that reach
// it through a real serial port.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kav::test {

struct simulator {
  // Starts it with `options`; `device` stays empty when it did not start.
  explicit simulator(const QStringList& options);
  ~simulator();
  simulator(const simulator&) = delete;
  simulator& operator=(const simulator&) = delete;

  // With --trace the simulator prints every line it receives on stderr.
  // The lines received so far.
  QStringList received();
  // Waits until `count` lines starting with `word` have arrived.
  bool wait_for(const QString& word, int count = 1, int limit_ms = 30000);
  // The last line received, once the line has been quiet for a moment.
  QString last_line();

  QProcess process;
  QString device;
  QString trace;
};

}  // namespace kav::test
