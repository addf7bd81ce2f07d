// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A valid conventional channel line, as the benchmarks fill their tables with.
#include <QStringList>

inline QStringList bench_channel(const QString& frequency, const QString& name) {
  return {frequency,
          name,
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
}
