// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "defdata.ini": which default channel values the editor applies and their
// chosen list positions, one value per line (eight use flags, then eight values).
#include <QString>
#include <array>

#include "model/base/result.h"

namespace kav {

struct default_data {
  // Items in file order.
  enum item : int {
    lockout,
    tone_lockout,
    attenuator,
    alert,
    trunk_lockout,
    trunk_alert,
    alert_level,
    trunk_alert_level,
    count
  };

  std::array<bool, count> use{};   // line 1..8: "1" applies the item
  std::array<int, count> value{};  // line 9..16: list position 0..2

  bool operator==(const default_data&) const = default;

  // A missing file: every item used with position 0. A flag other than 0/1 reads
  // as 0, a value outside 0..2 as 0; missing values read as 0.
  static default_data read(const QString& path);
  result<> write(const QString& path) const;
};

}  // namespace kav
