// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the editor's tool dialogs.
class QWidget;

namespace kav {

// Enter in a box of the dialog does nothing: no button is pressed by default.
void drop_enter(QWidget* dialog);

}  // namespace kav
