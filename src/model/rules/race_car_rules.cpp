// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/race_car_rules.h"

#include <algorithm>
#include <cmath>

#include "model/rules/value_rules.h"

namespace kav {

// The number is characters 0 to 2 and the driver is up to 12 characters from index 4; index 3 is
// the blank that car_name puts between them. A name shorter than 4 characters gives an empty
// driver.
car_fields split_car_name(const QString& name) { return {name.left(3), name.mid(4, 12)}; }

QString car_name(const QString& number, const QString& driver) {
  // A number whose value is not finite or is 0 gives a blank number box. Otherwise the value is
  // cut to a whole number, so "12" becomes " 12".
  const double v = leading_value(number.trimmed());
  QString n = std::isfinite(v) && v != 0 ? QString::number(qint64(v)) : QString();
  // Cutting before justifying keeps only the first three characters of a longer number, so 1234 is
  // stored as "123".
  n = n.left(3);
  n = n.rightJustified(3, u' ');
  // The result is at most 3 + 1 + 12 = 16 characters, which matches the positions that
  // split_car_name reads.
  return n + u' ' + text_filter(driver.trimmed()).left(12);
}

std::vector<int> cars_by_number(const std::vector<QString>& names, const std::vector<bool>& in_use) {
  std::vector<int> cars;
  // Only positions present in both vectors are looked at.
  for (int i = 0; i < int(names.size()) && i < int(in_use.size()); ++i)
    if (in_use[i]) cars.push_back(i);
  const auto key = [&names](int i) {
    const double v = leading_value(names[i].left(3).trimmed());
    // A number that is not finite sorts as 0.
    return std::isfinite(v) ? v : 0.0;
  };
  std::stable_sort(cars.begin(), cars.end(), [&key](int a, int b) { return key(a) < key(b); });
  return cars;
}

std::vector<int> cars_by_driver(const std::vector<QString>& names, const std::vector<bool>& in_use) {
  std::vector<int> cars;
  for (int i = 0; i < int(names.size()) && i < int(in_use.size()); ++i)
    if (in_use[i]) cars.push_back(i);
  std::stable_sort(cars.begin(), cars.end(), [&names](int a, int b) {
    return split_car_name(names[a]).driver.trimmed().compare(split_car_name(names[b]).driver.trimmed(),
                                                             Qt::CaseInsensitive) < 0;
  });
  return cars;
}

// The tables are moved into temporaries first, because order may point at positions that the loop
// overwrites. Records are indexed one higher than tables. For example, with count 3 and order
// {2,0}, table 0 gets old table 2, table 1 gets old table 0, and table 2 becomes 20 blank rows
// that are not in use.
void lay_out_cars(channel_grid& grid, group_records& groups, const std::vector<int>& order) {
  const int count = int(grid.groups.size());
  std::vector<group_table> tables(count);
  std::vector<group_record> records(count);
  for (int i = 0; i < int(order.size()) && i < count; ++i) {
    tables[i] = std::move(grid.groups[order[i]]);
    records[i] = groups[order[i] + 1];
  }
  for (int i = int(order.size()); i < count; ++i) {
    tables[i].visible = false;
    tables[i].rows.assign(20, QStringList(values_for_kind(grid.kind)));
    records[i][groupdata::in_use] = QStringLiteral("0");
  }
  for (int i = 0; i < count && i < race_groups; ++i) {
    grid.groups[i] = std::move(tables[i]);
    groups[i + 1] = records[i];
  }
}

// The search starts at from + step and stops at either end. For example, with in_use {1,0,1}, from
// 0 and step 1 return 2, and from 0 and step -1 return -1.
int next_car(const std::vector<bool>& in_use, int from, int step) {
  for (int i = from + step; i >= 0 && i < int(in_use.size()); i += step)
    if (in_use[i]) return i;
  return -1;
}

}  // namespace kav
