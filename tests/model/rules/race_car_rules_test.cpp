// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/rules/race_car_rules.h"

using namespace kav;

// car_name trims both parts, right-justifies the number in three characters and keeps twelve
// characters of the driver, so " 12 " and "  Jones " give " 12 Jones". A number that is empty,
// zero or not numeric leaves three spaces, and commas and quotes in the driver become underscores.
TEST(race_car_rules, car_names_from_number_and_driver) {
  struct name_case {
    QString number, driver, name;
  };
  // In the long case "Driver with a long name" keeps its first twelve characters, "Driver with ",
  // so the whole name is sixteen characters.
  const name_case cases[] = {{"7", "Smith", "  7 Smith"},
                             {" 12 ", "  Jones ", " 12 Jones"},
                             {"0", "Smith", "    Smith"},
                             {"", "Smith", "    Smith"},
                             {"101", "Driver with a long name", "101 Driver with "},
                             {"7", "O\"Brien, Jr", "  7 O_Brien_ Jr"},
                             {"abc", "X", "    X"}};
  for (const auto& c : cases) EXPECT_EQ(car_name(c.number, c.driver), c.name) << c.number.toStdString();
  // split_car_name gives back the first three characters unchanged as the number, so "001" stays
  // "001", and the text after the separating space as the driver.
  const car_fields f = split_car_name("  7 Smith");
  EXPECT_EQ(f.number, "  7");
  EXPECT_EQ(f.driver, "Smith");
  EXPECT_EQ(split_car_name("").driver, "");
  EXPECT_EQ(split_car_name("001 New Car").number, "001");
}

// cars_by_number lists the indices of used names by numeric car number, so 7, 7, 12, 101 give 1,
// 4, 0, 2, with the two sevens in their old order and the unused index 3 left out. next_car steps
// by +1 or -1 over used entries only and gives -1 when it runs off either end: going forward from
// 2 it skips 3 and lands on 4.
TEST(race_car_rules, cars_sort_by_number_and_step) {
  const std::vector<QString> names{" 12 A", "  7 B", "101 C", "", "  7 D"};
  const std::vector<bool> used{true, true, true, false, true};
  EXPECT_EQ(cars_by_number(names, used), (std::vector<int>{1, 4, 0, 2}));
  EXPECT_EQ(next_car(used, 2, 1), 4);
  EXPECT_EQ(next_car(used, 4, 1), -1);
  EXPECT_EQ(next_car(used, 4, -1), 2);
  EXPECT_EQ(next_car(used, 0, -1), -1);
}

TEST(race_car_rules, cars_sort_by_driver_keeping_equal_drivers_in_order) {
  struct order_case {
    std::vector<QString> names;
    std::vector<bool> used;
    std::vector<int> order;
  };
  // Anna, bob, Carl and zed give indices 3, 2, 0, 1. Unused rows drop out, and an empty list gives
  // an empty order.
  const order_case cases[] = {
      {{" 12 Carl", "  7 zed", "101 bob", "  7 Anna"}, {true, true, true, true}, {3, 2, 0, 1}},
      {{"  1 Smith", "  2 smith", "  3 Adams"}, {true, true, true}, {2, 0, 1}},  // case does not matter
      {{"  9 B", "", "  4 A"}, {true, false, true}, {2, 0}},
      {{"  5 ", "  6 Able"}, {true, true}, {0, 1}},  // no driver first
      {{}, {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(cars_by_driver(c.names, c.used), c.order) << c.names.size();
}

// groups is indexed from 1 while grid.groups is indexed from 0, so record g pairs with table g -
// 1.
TEST(race_car_rules, laying_out_cars_moves_records_and_tables_together) {
  channel_grid grid = channel_grid::empty(u'R', 2);
  std::array<group_record, race_groups + 1> groups{};
  // Each record gets its number as its name and a marker frequency 150 + g in its table, so the
  // moves can be traced.
  for (int g = 1; g <= 3; ++g) {
    groups[g][groupdata::name] = QString::number(g);
    groups[g][groupdata::in_use] = "1";
    grid.groups[g - 1].rows[0][0] = QString::number(150 + g);
  }
  grid.groups[3].visible = false;
  // The order {2, 0} gives the old zero-based positions of the new first and second cars: group 3
  // moves to slot 1 and group 1 to slot 2. The third slot, which no entry names, is marked unused,
  // hidden and refilled with an empty row of values_for_kind('R') cells.
  lay_out_cars(grid, groups, {2, 0});
  EXPECT_EQ(groups[1][groupdata::name], "3");
  EXPECT_EQ(grid.groups[0].rows[0][0], "153");
  EXPECT_EQ(groups[2][groupdata::name], "1");
  EXPECT_EQ(grid.groups[1].rows[0][0], "151");
  EXPECT_EQ(groups[3][groupdata::in_use], "0");
  EXPECT_FALSE(grid.groups[2].visible);
  EXPECT_EQ(grid.groups[2].rows[0][0], "");
  EXPECT_EQ(grid.groups[2].rows[0].size(), values_for_kind(u'R'));
}
