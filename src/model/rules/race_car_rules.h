// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cars of a race system: the car name made of car number and driver, and the
// orders of cars by number or driver.
#include <QString>
#include <array>
#include <vector>

#include "model/data/channel_store.h"
#include "model/data/records.h"

namespace kav {

struct car_fields {
  QString number;  // the "Car #:" box: first three characters of the name
  QString driver;  // the "Driver:" box: characters from position 5, at most 12
};

// Splits a stored car name into its boxes.
car_fields split_car_name(const QString& name);
// The car name stored from the boxes: the number right-aligned in three
// characters (blank when 0 or none), a blank, the filtered driver (12 at most).
QString car_name(const QString& number, const QString& driver);
inline const QString new_car_name = QStringLiteral("001 New Car");

// Positions (0-based) of the cars in use, ordered by their car number (the
// name's first three characters as a number); equal numbers keep their order.
std::vector<int> cars_by_number(const std::vector<QString>& names, const std::vector<bool>& in_use);

// Positions (0-based) of the cars in use, ordered by driver (case does not
// matter); equal drivers keep their order.
std::vector<int> cars_by_driver(const std::vector<QString>& names, const std::vector<bool>& in_use);

// Lays the cars out again at positions 1, 2, 3, ... in `order` (0-based positions
// as the two orders above give): each car's record and table move together; the
// positions after the last car become empty and not in use.
void lay_out_cars(channel_grid& grid, group_records& groups, const std::vector<int>& order);

// The next / previous car in use after / before `from` (0-based), or -1.
int next_car(const std::vector<bool>& in_use, int from, int step);

}  // namespace kav
