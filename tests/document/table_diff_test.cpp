// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "document/table_diff.h"

using namespace kav;

namespace {

channel_grid grid_of(int rows) {
  channel_grid g = channel_grid::empty(u'C', rows);
  return g;
}

}  // namespace

// A step keeps only the rows and records that changed, and restores both ways.
TEST(table_diff, keeps_changed_rows_and_restores_them) {
  const channel_grid before = grid_of(20);
  group_records records_before{};
  records_before[2][groupdata::name] = "Group2";
  channel_grid after = before;
  group_records records_after = records_before;
  after.groups[0].rows[4][1] = "Fire";
  after.groups[3].rows.resize(22, QStringList(conv_values));  // two rows added
  after.groups[5].rows.resize(15);                            // five removed
  after.groups[7].visible = false;
  records_after[2][groupdata::name] = "Police";
  system_record sys_before{};
  sys_before[sysdata::group_qkeys] = "0000000000";
  system_record sys_after = sys_before;
  sys_after[sysdata::group_qkeys] = "0010000000";

  const table_diff d = diff_tables(before, after, records_before, records_after, sys_before, sys_after);
  ASSERT_EQ(d.groups.size(), 4u);
  ASSERT_EQ(d.groups[0].rows.size(), 1u);
  EXPECT_EQ(d.groups[0].rows[0].index, 4);
  EXPECT_EQ(d.groups[1].rows.size(), 2u);
  EXPECT_EQ(d.groups[2].rows.size(), 5u);
  EXPECT_TRUE(d.groups[3].rows.empty());
  ASSERT_EQ(d.records.size(), 1u);
  ASSERT_EQ(d.fields.size(), 1u);
  EXPECT_EQ(d.fields[0].field, sysdata::group_qkeys);

  channel_grid g = after;
  group_records r = records_after;
  system_record sys = sys_after;
  sys[sysdata::name] = "Renamed meanwhile";
  d.apply(g, r, sys, false);
  for (std::size_t i = 0; i < g.groups.size(); ++i) {
    EXPECT_EQ(g.groups[i].rows, before.groups[i].rows) << i;
    EXPECT_EQ(g.groups[i].visible, before.groups[i].visible) << i;
  }
  EXPECT_EQ(r, records_before);
  EXPECT_EQ(sys[sysdata::group_qkeys], "0000000000");
  EXPECT_EQ(sys[sysdata::name], "Renamed meanwhile");  // only what the step changed goes back
  d.apply(g, r, sys, true);
  EXPECT_EQ(g.groups[3].rows.size(), 22u);
  EXPECT_EQ(g.groups[0].rows[4][1], "Fire");
  EXPECT_EQ(r[2][groupdata::name], "Police");
  EXPECT_EQ(sys[sysdata::group_qkeys], "0010000000");
  // A step that changes nothing of the system's record keeps none of it.
  EXPECT_TRUE(diff_tables(before, after, records_before, records_after, sys_before, sys_before).fields.empty());
}

// Merged steps keep the first before and the last after; typing back to the
// original text leaves nothing to undo.
TEST(table_diff, merging_keeps_the_first_before_and_the_last_after) {
  const group_records none{};
  system_record sys_a{};
  system_record sys_b = sys_a;
  sys_b[sysdata::group_qkeys] = "1";
  channel_grid a = grid_of(3);
  channel_grid b = a;
  b.groups[0].rows[0][0] = "1";
  channel_grid c = b;
  c.groups[0].rows[0][0] = "15";
  c.groups[0].rows.push_back(QStringList(conv_values));
  table_diff d = diff_tables(a, b, none, none, sys_a, sys_b);
  d.merge(diff_tables(b, c, none, none, sys_b, sys_b));
  ASSERT_EQ(d.groups.size(), 1u);
  EXPECT_EQ(d.groups[0].rows_before, 3);
  EXPECT_EQ(d.groups[0].rows_after, 4);
  ASSERT_EQ(d.groups[0].rows.size(), 2u);
  EXPECT_EQ(d.groups[0].rows[0].before->at(0), "");
  EXPECT_EQ(d.groups[0].rows[0].after->at(0), "15");
  ASSERT_EQ(d.fields.size(), 1u);
  EXPECT_EQ(d.fields[0].after, "1");

  d.merge(diff_tables(c, a, none, none, sys_b, sys_a));
  EXPECT_TRUE(d.empty());
}
