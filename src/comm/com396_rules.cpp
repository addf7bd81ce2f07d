// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/com396_rules.h"

#include <algorithm>
#include <array>

namespace kav {

// Below 95 the refresh count is ignored; from 95 on an even refresh gives red and an odd one
// black, so at 97 percent refresh 4 is red and refresh 5 black.
QColor memory_colour(int percent, int refresh) {
  if (percent < 95) return QColor(0, 160, 0);
  return refresh % 2 == 0 ? QColor(Qt::red) : QColor(Qt::black);
}

// Any lamp index outside 0..3 is never lit; n = 6 lights lamp 1 only, while n = 0 or 20 lights all
// four.
bool lamp_lit(int lamp, int n) {
  static constexpr std::array<int, 4> every{10, 2, 4, 5};
  return lamp >= 0 && lamp < 4 && n % every[std::size_t(lamp)] == 0;
}

// An out-of-range lamp gets the shade of lamp 0 or 3.
QColor lamp_colour(int lamp, int n) {
  static const std::array<QColor, 4> shade{QColor(224, 255, 255), QColor(200, 250, 250), QColor(176, 240, 245),
                                           QColor(150, 230, 240)};
  if (lamp_lit(lamp, n)) return QColor(0, 200, 0);
  return shade[std::size_t(std::clamp(lamp, 0, 3))];
}

}  // namespace kav
