// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A benchmark whose set-up failed would measure nothing: it stops with the problem instead.
#include <cstdio>
#include <cstdlib>

#include "model/base/result.h"

inline void set_up_or_stop(const kav::problem_report& step) {
  if (step.ok()) return;
  std::fprintf(stderr, "benchmark set-up failed: %s\n", qPrintable(step.message()));
  std::exit(1);
}
