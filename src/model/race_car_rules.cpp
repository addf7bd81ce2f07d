/*
 * Builds and splits race car names (a right-aligned three-character number, a space, up to 12
 * characters of driver), lists the cars in use sorted by that number, and finds the next car in
 * use in either direction.
 */
#include "model/race_car_rules.h"

#include <algorithm>
#include <cmath>

#include "model/value_rules.h"

namespace kav {

car_fields split_car_name(const QString& name) { return {name.left(3), name.mid(4, 12)}; }

QString car_name(const QString& number, const QString& driver) {
  const double v = leading_value(number.trimmed());
  // A number that reads as 0 or is not finite gives a blank number; otherwise it is truncated and
  // cut to three characters before padding: "7" becomes "  7", and "1234" becomes "123".
  QString n = std::isfinite(v) && v != 0 ? QString::number(qint64(v)) : QString();
  n = n.left(3);
  n = n.rightJustified(3, u' ');
  return n + u' ' + text_filter(driver.trimmed()).left(12);
}

std::vector<int> cars_by_number(const std::vector<QString>& names, const std::vector<bool>& in_use) {
  std::vector<int> cars;
  for (int i = 0; i < int(names.size()) && i < int(in_use.size()); ++i)
    if (in_use[i]) cars.push_back(i);
  const auto key = [&names](int i) {
    const double v = leading_value(names[i].left(3).trimmed());
    return std::isfinite(v) ? v : 0.0;
  };
  std::stable_sort(cars.begin(), cars.end(), [&key](int a, int b) { return key(a) < key(b); });
  return cars;
}

int next_car(const std::vector<bool>& in_use, int from, int step) {
  for (int i = from + step; i >= 0 && i < int(in_use.size()); i += step)
    if (in_use[i]) return i;
  return -1;
}

}  // namespace kav
