/*
 * Checks race-car names. car_name right-aligns the number in three columns before the driver and
 * cuts the result at 16 characters, and split_car_name takes it apart again. cars_by_number and
 * next_car order and step through the used cars.
 */
#include <gtest/gtest.h>

#include "model/race_car_rules.h"

using namespace kav;

TEST(race_car_rules, car_names_from_number_and_driver) {
  struct name_case {
    QString number, driver, name;
  };
  // A zero, empty or non-numeric number gives four spaces, and quotes and commas in the driver
  // become "_".
  const name_case cases[] = {{"7", "Smith", "  7 Smith"},
                             {" 12 ", "  Jones ", " 12 Jones"},
                             {"0", "Smith", "    Smith"},
                             {"", "Smith", "    Smith"},
                             {"101", "Driver with a long name", "101 Driver with "},
                             {"7", "O\"Brien, Jr", "  7 O_Brien_ Jr"},
                             {"abc", "X", "    X"}};
  for (const auto& c : cases) EXPECT_EQ(car_name(c.number, c.driver), c.name) << c.number.toStdString();
  const car_fields f = split_car_name("  7 Smith");
  EXPECT_EQ(f.number, "  7");
  EXPECT_EQ(f.driver, "Smith");
  EXPECT_EQ(split_car_name("").driver, "");
  EXPECT_EQ(split_car_name("001 New Car").number, "001");
}

TEST(race_car_rules, cars_sort_by_number_and_step) {
  const std::vector<QString> names{" 12 A", "  7 B", "101 C", "", "  7 D"};
  const std::vector<bool> used{true, true, true, false, true};
  // Unused index 3 is left out, the two number-7 cars keep index order, and -1 means there is no
  // further used car.
  EXPECT_EQ(cars_by_number(names, used), (std::vector<int>{1, 4, 0, 2}));
  EXPECT_EQ(next_car(used, 2, 1), 4);
  EXPECT_EQ(next_car(used, 4, 1), -1);
  EXPECT_EQ(next_car(used, 4, -1), 2);
  EXPECT_EQ(next_car(used, 0, -1), -1);
}
