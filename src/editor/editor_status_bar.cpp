// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_status_bar.h"

#include <QLabel>

namespace kav {

// Panel 0 holds the help text: it takes all spare width with a 200-pixel minimum. Panel 2 is sized
// to fit the widest trunk ID total text plus 8 pixels. Every other panel is a permanent right-side
// widget at least 50 pixels wide.
editor_status_bar::editor_status_bar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  for (int i = 0; i < 6; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setMinimumWidth(i == 0   ? 200
                                : i == 2 ? fontMetrics().horizontalAdvance(QStringLiteral("Total ID's:200 / 200")) + 8
                                         : 50);
    if (i == 0) addWidget(panels_[i], 1);
    else addPermanentWidget(panels_[i]);
  }
}

// Callers number panels 1 to 6, so panel 1 is panels_[0]. Any other number is ignored here, and
// panel() returns an empty string for it.
void editor_status_bar::set_panel(int panel, const QString& text) {
  if (panel >= 1 && panel <= 6) panels_[panel - 1]->setText(text);
}

QString editor_status_bar::panel(int panel) const {
  return panel >= 1 && panel <= 6 ? panels_[panel - 1]->text() : QString();
}

}  // namespace kav
