// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "io/group_fill.h"
#include "model/data/records.h"

using namespace kav;

namespace {

// Builds n rows of conv_values empty cells whose first cell is first + row number, e.g.
// "x1".."xn".
group_table rows_of(int n, const QString& first = QStringLiteral("x")) {
  group_table t;
  for (int r = 1; r <= n; ++r) {
    QStringList v(conv_values, QString());
    v[0] = first + QString::number(r);
    t.rows.push_back(v);
  }
  return t;
}

// Channel names run c0, c1, … across all groups, and each channel's location is "line k" counted
// from 1 over the whole set.
import_system channels(int groups, int per_group) {
  import_system data;
  int n = 0;
  for (int g = 0; g < groups; ++g) {
    import_group group;
    for (int c = 0; c < per_group; ++c, ++n) {
      QStringList v(conv_values, QString());
      v[0] = QStringLiteral("c%1").arg(n);
      group.channels.push_back({v, QStringLiteral("line %1").arg(n + 1)});
    }
    data.groups.push_back(group);
  }
  return data;
}

}  // namespace

// Each grid row becomes a table row padded to the grid's column count, with line = grid row
// number. A blank row in the middle stays, but trailing rows that are empty or hold only spaces
// are dropped, so rows 4 and 5 go. An all-empty grid gives no rows.
TEST(group_fill, grid_rows_become_lines_without_the_blank_tail) {
  text_grid grid(0, 3);
  grid.append_row({"a", "b"});
  grid.append_row({});
  grid.append_row({"", "", "c"});
  grid.append_row({" ", ""});
  grid.append_row({});
  const csv_table t = grid_table(grid);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].line, 1);
  EXPECT_EQ(t.rows[0].cells, (QStringList{"a", "b", ""}));
  EXPECT_EQ(t.rows[2].line, 3);
  EXPECT_EQ(t.rows[2].cells, (QStringList{"", "", "c"}));
  EXPECT_TRUE(grid_table(text_grid(100, 10)).rows.empty());
}

// Channels are written in order from the 1-based start row, replacing rows and appending past the
// end; a start below 1 acts as row 1. In case 2, row 1 keeps "x1", c0–c2 fill rows 2–4 and the
// table grows to 4 rows.
TEST(group_fill, channels_fill_rows_from_the_start_row) {
  struct row {
    int table_rows, groups, per_group, start;
    int rows_after;
    QStringList firsts;  // first value of each row afterwards
  };
  const row rows[] = {
      {5, 1, 2, 1, 5, {"c0", "c1", "x3", "x4", "x5"}},
      {2, 1, 3, 2, 4, {"x1", "c0", "c1", "c2"}},
      {0, 2, 2, 1, 4, {"c0", "c1", "c2", "c3"}},  // groups follow each other
      {3, 1, 1, 0, 3, {"c0", "x2", "x3"}},        // a start below 1 is row 1
  };
  for (const auto& c : rows) {
    group_table t = rows_of(c.table_rows);
    const group_fill_result filled = fill_group(t, conv_values, channels(c.groups, c.per_group), c.start);
    EXPECT_TRUE(filled.problems.empty());
    EXPECT_EQ(filled.rows, c.groups * c.per_group);
    ASSERT_EQ(int(t.rows.size()), c.rows_after) << c.start;
    for (int r = 0; r < c.rows_after; ++r) {
      EXPECT_EQ(t.rows[std::size_t(r)][0], c.firsts[r]) << "row " << r + 1;
      EXPECT_EQ(t.rows[std::size_t(r)].size(), conv_values);
    }
  }
}

TEST(group_fill, rows_past_200_are_listed_by_their_line) {
  group_table t;
  // A group holds at most 200 rows. Starting at 198 on an empty table pads up to row 197, places
  // c0–c2 in rows 198–200, and reports c3 and c4 as dropped under their source lines.
  const group_fill_result r = fill_group(t, conv_values, channels(1, 5), 198);
  const problem_list& problems = r.problems;
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(t.rows.size(), 200u);
  EXPECT_EQ(t.rows[199][0], "c2");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].where, "line 4");
  EXPECT_EQ(problems[1].where, "line 5");
  EXPECT_TRUE(problems[0].dropped);
}
