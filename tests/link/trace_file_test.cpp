// SPDX-License-Identifier: GPL-3.0-or-later
// A diagnostic log that cannot be written is said once and stops nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "link/trace_file.h"
#include "support/test_home.h"

using namespace kav;
using namespace kav::test;

TEST(trace_file, a_log_that_cannot_be_written_is_said_once_per_opening) {
  test_home home;
  // Making a folder at folder.txt means the log cannot be opened as a file at that path; this is
  // the "a folder in its place" case.
  ASSERT_TRUE(QDir().mkpath(home.path("folder.txt")));
  const struct {
    const char* name;
    QString path;
    // The number of reports expected for each single opening; the check doubles it because each
    // case opens the log twice.
    long long size_limit;  // 0: none
    int reports;
    QString reason;
  } cases[] = {
      {"written", home.path("ok.txt"), 0, 0, {}},
      {"a folder in its place", home.path("folder.txt"), 0, 1, "("},
      {"missing folder", home.path("none/log.txt"), 0, 1, "("},
      {"disk full", home.path("full.txt"), 100, 1, "("},
  };
  for (const auto& c : cases) {
    QStringList reports;
    trace_file t;
    t.set_reporter([&](const QString& text) { reports << text; });
    {
      // The limit lives only inside these braces, so it is released before the reports and the
      // file are checked; a case with a limit of zero never creates it.
      std::optional<file_size_limit> disk_full;
      if (c.size_limit) disk_full.emplace(c.size_limit);
      // Two rounds of open, 50 lines and close: a failing log must report once per opening, not
      // once per line, so a failing case gives 2 reports rather than 100.
      for (int round = 0; round < 2; ++round) {
        t.open(c.path);
        for (int i = 0; i < 50; ++i) t.line(QStringLiteral("line %1 of a diagnostic log").arg(i));
        t.close();
      }
    }
    EXPECT_EQ(reports.size(), 2 * c.reports) << c.name << ": " << reports.join('|').toStdString();
    for (const QString& r : reports) {
      EXPECT_TRUE(r.startsWith("The diagnostic file " + c.path + " could not be written " + c.reason))
          << r.toStdString();
      EXPECT_TRUE(r.endsWith("; the exchange goes on without it.")) << r.toStdString();
    }
    if (!c.reports) {
      // Exactly 50 lines after two rounds of 50, so each opening must start the file afresh rather
      // than add to it.
      EXPECT_EQ(file_bytes(c.path).count("\r\n"), 50) << c.name;
    }
  }
}
