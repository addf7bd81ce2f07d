// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main() of a benchmark that needs widgets: an offscreen application unless a platform is chosen.
#include <QApplication>
#include <benchmark/benchmark.h>

namespace kav::bench {

inline int run_with_widgets(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace kav::bench
