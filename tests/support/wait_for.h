// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the event loop in tests until something has happened.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <functional>

namespace kav::test {

// Runs the event loop until `done` holds or `limit_ms` has passed; true when it held.
inline bool wait_for(const std::function<bool()>& done, int limit_ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return true;
}

}  // namespace kav::test
