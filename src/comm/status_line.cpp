// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/status_line.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace kav {

QWidget* scrolling_status(QLabel* label, QWidget* parent) {
  label->setWordWrap(false);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* area = new QScrollArea(parent);
  area->setWidget(label);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Room for the line and the scroll bar, so a long text never hides the line.
  area->setFixedHeight(label->fontMetrics().height() + area->horizontalScrollBar()->sizeHint().height() + 4);
  return area;
}

}  // namespace kav
