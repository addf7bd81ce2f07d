// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the memory figure and the activity lamps of the communication window
// show, apart from any widget.
#include <QColor>

namespace kav {

// The memory figure's colour at its n-th refresh (twice a second): green
// below 95 percent, from 95 on red and black in turn.
QColor memory_colour(int percent, int refresh);

// Lamp i (0..3) for the counter n: lit on multiples of 10, 2, 4 and 5 in turn.
bool lamp_lit(int lamp, int n);
// The lamp's colour: green when lit, else its own light-cyan shade.
QColor lamp_colour(int lamp, int n);

}  // namespace kav
