// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the link tests: a Qt application for the event loop, and
// running that loop until a condition holds.
#include <QCoreApplication>
#include <functional>
#include <ostream>

#include "support/wait_for.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kav::test {

inline QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "link_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// Runs the event loop until `done` holds or `limit_ms` has passed; true when it held.
inline bool run_until(const std::function<bool()>& done, int limit_ms = 5000) {
  app();
  return wait_for(done, limit_ms);
}

// Runs the event loop for a while.
inline void run_for(int ms) {
  run_until([] { return false; }, ms);
}

}  // namespace kav::test
