// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line of the scanner-wide windows. It can hold a long list of
// what the scanner did not take: it stays one line and scrolls sideways
// instead of wrapping and pushing the window's controls apart.
class QLabel;
class QWidget;

namespace kav {

// Puts `label` into a scroll area of one line's height and returns the area, for the layout.
QWidget* scrolling_status(QLabel* label, QWidget* parent);

}  // namespace kav
