// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/base/text_file.h"
#include "model/rules/band_plan.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::fixture;
using kav::test::write_bytes;

namespace {

// Rules of the fixture: 1 76..87.95 FM; 2 80..85 AM; 3 disabled 150..160;
// 4 118..137 AM 25.0; 5 400..470 NFM 12.5; 6..10 disabled and empty.
band_plan fixture_plan() {
  band_plan plan;
  plan.load(fixture("band_plan/bplan.dat"));
  return plan;
}

// Twelve cells named v0 to v11 show which cells apply writes; only the step cell (v8) and the mode
// cell (v9) should change.
QStringList blank_row() {
  QStringList row;
  for (int i = 0; i < 12; ++i) row << QStringLiteral("v%1").arg(i);
  return row;
}

}  // namespace

TEST(band_plan, last_enabled_matching_rule_sets_mode_and_step) {
  // Both ends of a range match: 76 and 87.95 do, while 75.9999 and 87.9501 do not. The last
  // enabled match wins, so 82, which lies in rules 1 and 2, takes rule 2's AM. Disabled rule 3
  // leaves 155 unchanged. A leading number is read from "82abc", while "-82", letters and empty
  // input match nothing.
  const band_plan plan = fixture_plan();
  const struct {
    const char* frequency;
    const char* step;  // expected cells
    const char* mode;
  } cases[] = {
      {"82", "Auto", "AM"},   {"78", "Auto", "FM"},    {"76", "Auto", "FM"},    {"87.95", "Auto", "FM"},
      {"85.0", "Auto", "AM"}, {"87.9501", "v8", "v9"}, {"75.9999", "v8", "v9"}, {"155", "v8", "v9"},
      {"125", "25.0", "AM"},  {"470", "12.5", "NFM"},  {"0", "v8", "v9"},       {"", "v8", "v9"},
      {"abc", "v8", "v9"},    {"82abc", "Auto", "AM"}, {"-82", "v8", "v9"},
  };
  for (const auto& c : cases) {
    QStringList row = blank_row();
    plan.apply(QString::fromLatin1(c.frequency), row);
    EXPECT_EQ(row[row_step_index].toStdString(), c.step) << c.frequency;
    EXPECT_EQ(row[row_mode_index].toStdString(), c.mode) << c.frequency;
    // Cells other than step and mode are never touched.
    for (int i : {0, 1, 7, 10, 11}) EXPECT_EQ(row[i], QStringLiteral("v%1").arg(i)) << c.frequency;
  }
}

// A mode past the table, such as 4, -1, empty or "2junk", leaves the mode cell, and a step past
// it, such as 11 or x, leaves the step cell. Within the tables, mode 3 gives AM, steps 10, 2 and 1
// give 100.0, 6.25 and 5.0, and 0 gives Auto for both.
TEST(band_plan, index_outside_the_tables_leaves_the_cell) {
  const struct {
    const char* mode;
    const char* step;
    const char* want_mode;
    const char* want_step;
  } cases[] = {
      {"3", "10", "AM", "100.0"}, {"4", "2", "v9", "6.25"},   {"-1", "11", "v9", "v8"},
      {"", "x", "v9", "v8"},      {"0", "0", "Auto", "Auto"}, {"2junk", "1", "v9", "5.0"},
  };
  for (const auto& c : cases) {
    band_plan plan;
    // rule(1) is the first rule, numbered from 1; its range of 100 to 200 covers the 150 applied
    // below.
    plan.rule(1) = {"1", "100.0000", "200.0000", QString::fromLatin1(c.mode), QString::fromLatin1(c.step)};
    QStringList row = blank_row();
    plan.apply(QStringLiteral("150"), row);
    EXPECT_EQ(row[row_mode_index].toStdString(), c.want_mode) << c.mode;
    EXPECT_EQ(row[row_step_index].toStdString(), c.want_step) << c.step;
  }
}

TEST(band_plan, short_rows_are_left_alone) {
  // A two-cell row is left alone. A nine-cell row holds the step cell but not the mode cell, so
  // only the step is written and no cell is appended.
  const band_plan plan = fixture_plan();
  QStringList two{"a", "b"};
  plan.apply(QStringLiteral("125"), two);
  EXPECT_EQ(two, (QStringList{"a", "b"}));
  QStringList nine = blank_row().mid(0, 9);
  plan.apply(QStringLiteral("125"), nine);
  ASSERT_EQ(nine.size(), 9);
  EXPECT_EQ(nine[row_step_index], "25.0");
}

TEST(band_plan, loads_rules_in_order) {
  const band_plan plan = fixture_plan();
  // Rules keep the file's text as read, with ranges in four decimals. The tenth rule is disabled,
  // with an empty range and zero mode and step.
  EXPECT_EQ(plan.rules()[0], (band_rule{"1", "76.0000", "87.9500", "1", "0"}));
  EXPECT_EQ(plan.rules()[2], (band_rule{"0", "150.0000", "160.0000", "2", "1"}));
  EXPECT_EQ(plan.rules()[9], (band_rule{"0", "", "", "0", "0"}));
  EXPECT_FALSE(plan.rules()[2].is_enabled());
}

TEST(band_plan, missing_short_or_damaged_files) {
  // 200000 sevens followed by five more fields; the long first field must be kept whole.
  QByteArray long_line(200000, '7');
  long_line += ",1,2,3,4,5";
  const struct {
    const char* what;
    QByteArray bytes;  // empty name: no file at all
    bool write;
    band_rule first;
    band_rule second;
  } cases[] = {
      {"missing", {}, false, {}, {}},
      {"empty", "", true, {}, {}},
      {"short", "1,76,88,1,0\r\n", true, {"1", "76", "88", "1", "0"}, {}},
      {"LF only, no last line end",
       "1,76,88,1,0\n0,1,2,3,4",
       true,
       {"1", "76", "88", "1", "0"},
       {"0", "1", "2", "3", "4"}},
      {"missing commas", "1,76\r\nnothing\r\n", true, {"1", "76", "", "", ""}, {"nothing", "", "", "", ""}},
      {"extra fields", "1,2,3,4,5,6,7\r\n", true, {"1", "2", "3", "4", "5"}, {}},
      {"quotes", "\"1\",\"76\"\r\n", true, {"\"1\"", "\"76\"", "", "", ""}, {}},
      {"binary",
       QByteArray("\x00\xff\x01,\x80\x9f\r\n\r\n", 10),
       true,
       {QString::fromLatin1("\0\xff\x01", 3), QString(QChar(0x20AC)) + QChar(0x0178), "", "", ""},
       {}},
      {"very long line", long_line, true, {QString(200000, u'7'), "1", "2", "3", "4"}, {}},
  };
  // Fields split on commas. Missing ones stay empty, fields past the fifth are dropped and quotes
  // are kept as text. Both CRLF and LF end a line, and a last line without an end is still read.
  for (const auto& c : cases) {
    test::test_home home;
    const QString path = home.path("bplan.dat");
    if (c.write) write_bytes(path, c.bytes);
    // Starting from the fixture shows that load replaces every rule, even when the file is missing
    // or empty.
    band_plan plan = fixture_plan();  // a load replaces every rule
    plan.load(path);
    EXPECT_EQ(plan.rules()[0], c.first) << c.what;
    EXPECT_EQ(plan.rules()[1], c.second) << c.what;
    for (int i = 2; i < band_rule_count; ++i) EXPECT_EQ(plan.rules()[std::size_t(i)], band_rule{}) << c.what;
    QStringList row = blank_row();
    plan.apply(QStringLiteral("80"), row);  // must not trip over damaged rules
    EXPECT_EQ(row.size(), 12) << c.what;
  }
}

TEST(band_plan, only_ten_lines_are_read) {
  test::test_home home;
  QByteArray bytes;
  for (int i = 1; i <= 12; ++i) bytes += QByteArray::number(i) + ",1,2,0,0\r\n";
  write_bytes(home.path("bplan.dat"), bytes);
  band_plan plan;
  plan.load(home.path("bplan.dat"));
  EXPECT_EQ(plan.rules()[9].enabled, "10");
}

TEST(band_plan, save_writes_one_line_per_rule) {
  test::test_home home;
  const QString path = home.path("bplan.dat");
  ASSERT_TRUE(fixture_plan().save(path).ok());
  // Saving the fixture plan reproduces the fixture byte for byte.
  EXPECT_EQ(file_bytes(path), file_bytes(fixture("band_plan/bplan.dat")));

  ASSERT_TRUE(band_plan().save(path).ok());
  QByteArray empty;
  // An empty plan writes ten lines of four commas, each ending in CRLF.
  for (int i = 0; i < band_rule_count; ++i) empty += ",,,,\r\n";
  EXPECT_EQ(file_bytes(path), empty);

  EXPECT_FALSE(band_plan().save(home.dir.path()).ok());  // a folder cannot be replaced by the file
}

TEST(band_plan, window_lines_show_the_rules) {
  band_plan plan = fixture_plan();
  const band_lines lines = plan.window_lines();
  // Enabled "1" becomes a ticked box, and mode and step become numbers. After rule 1 takes mode
  // "9" and step "junk", both show as 0.
  EXPECT_EQ(lines[0], (band_line{true, "76.0000", "87.9500", 1, 0}));
  EXPECT_EQ(lines[2], (band_line{false, "150.0000", "160.0000", 2, 1}));
  EXPECT_EQ(lines[9], (band_line{false, "", "", 0, 0}));
  plan.rule(1).mode = QStringLiteral("9");
  plan.rule(1).step = QStringLiteral("junk");
  EXPECT_EQ(plan.window_lines()[0], (band_line{true, "76.0000", "87.9500", 0, 0}));
}

TEST(band_plan, window_apply_normalises_orders_and_unticks) {
  band_plan plan = fixture_plan();
  band_lines lines;
  lines[0] = {true, "87.95", "76", 1, 0};      // exchanged
  lines[1] = {true, "100", "110", 0, 0};       // Auto and Auto: unticked
  lines[2] = {true, "", "160", 2, 0};          // empty From: unticked
  lines[3] = {true, "154.0123", "abc", 3, 8};  // junk To normalises to the lowest limit
  lines[4] = {false, "400", "470", 2, 5};      // unticked by the user
  // apply_window rewrites lines in place with the normalised values and returns the file text, one
  // line per rule.
  const QStringList file = plan.apply_window(lines);

  // Values come back in four decimals: "154.0123" as 154.0100 and the junk To as 25.0000, after
  // which that pair is exchanged. A ticked line with Auto mode and Auto step, or with an empty
  // From, is written unticked. The five default window lines are written as disabled rules with
  // zero mode and step.
  const QStringList want_file = {"1,76.0000,87.9500,1,0",
                                 "0,87.9000,110.0000,0,0",
                                 "0,,160.0000,2,0",
                                 "1,25.0000,154.0100,3,8",
                                 "0,400.0000,470.0000,2,5",
                                 "0,,,0,0",
                                 "0,,,0,0",
                                 "0,,,0,0",
                                 "0,,,0,0",
                                 "0,,,0,0"};
  EXPECT_EQ(file, want_file);

  EXPECT_EQ(lines[0], (band_line{true, "76.0000", "87.9500", 1, 0}));
  EXPECT_EQ(lines[1], (band_line{false, "87.9000", "110.0000", 0, 0}));
  EXPECT_EQ(lines[2], (band_line{false, "", "160.0000", 2, 0}));
  EXPECT_EQ(lines[3], (band_line{true, "25.0000", "154.0100", 3, 8}));

  // Ticked lines replace their rule, unticked ones only disable it.
  EXPECT_EQ(plan.rules()[0], (band_rule{"1", "76.0000", "87.9500", "1", "0"}));
  // Rule 2 keeps its old range, mode and step and only loses its enabled mark; rules 3 and 5
  // likewise keep what they held.
  EXPECT_EQ(plan.rules()[1], (band_rule{"0", "80.0000", "85.0000", "3", "0"}));
  EXPECT_EQ(plan.rules()[2], (band_rule{"0", "150.0000", "160.0000", "2", "1"}));
  EXPECT_EQ(plan.rules()[3], (band_rule{"1", "25.0000", "154.0100", "3", "8"}));
  EXPECT_EQ(plan.rules()[4], (band_rule{"0", "400.0000", "470.0000", "2", "5"}));

  QStringList row = blank_row();
  plan.apply(QStringLiteral("82"), row);  // rule 2 is off now, rule 4 covers 82
  EXPECT_EQ(row[row_mode_index], "AM");
  // Rule 4's mode 3 and step 8 give AM and 25.0.
  EXPECT_EQ(row[row_step_index], "25.0");

  // The written lines read back as the window showed them.
  test::test_home home;
  ASSERT_TRUE(save_lines(home.path("bplan.dat"), file).ok());
  band_plan reread;
  reread.load(home.path("bplan.dat"));
  // After apply_window, lines holds the normalised values, so it is the expected result of reading
  // the saved file back.
  EXPECT_EQ(reread.window_lines(), lines);
}
