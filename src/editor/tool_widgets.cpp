// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tool_widgets.h"

#include <QPushButton>
#include <QWidget>

namespace kav {

void drop_enter(QWidget* dialog) {
  // Every push button among the dialog's descendants loses both flags, so Enter presses none.
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
}

}  // namespace kav
