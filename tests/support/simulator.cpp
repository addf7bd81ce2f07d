// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/simulator.h"

#include <QElapsedTimer>
#include <algorithm>

namespace kav::test {

// The simulator prints its device path as its first line on stdout; with no line within 5 s,
// device stays empty.
simulator::simulator(const QStringList& options) {
  process.start(QStringLiteral(KAV_SCANNER_SIM_PATH), options);
  if (process.waitForStarted(5000) && process.waitForReadyRead(5000))
    device = QString::fromLocal8Bit(process.readLine()).trimmed();
}

simulator::~simulator() {
  process.kill();
  process.waitForFinished(5000);
}

// Standard error is added to trace on every call, so each call returns all the lines received
// since the start, not just the new ones.
QStringList simulator::received() {
  process.waitForReadyRead(50);
  trace += QString::fromLatin1(process.readAllStandardError());
  return trace.split(u'\n', Qt::SkipEmptyParts);
}

// Counts matching lines across the whole trace, so lines that arrived before the call count too.
// Each pass waits up to 50 ms for output.
bool simulator::wait_for(const QString& word, int count, int limit_ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < limit_ms) {
    const QStringList lines = received();
    if (std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(word); }) >= count)
      return true;
  }
  return false;
}

// Returns once four reads in a row show the same last line, which takes about 200 ms of quiet; it
// does not return while the last line keeps changing.
QString simulator::last_line() {
  QString last;
  for (int quiet = 0; quiet < 4;) {
    const QStringList lines = received();
    const QString now = lines.isEmpty() ? QString() : lines.last();
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
  return last;
}

}  // namespace kav::test
