// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a window's status line stays one line and scrolls sideways
// instead of wrapping a long list of problems.
#include <QLabel>
#include <QScrollArea>

namespace kav::test {

inline QScrollArea* status_area(const QLabel* status) {
  const QWidget* viewport = status->parentWidget();
  return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

inline bool scrolls_sideways(const QLabel* status) {
  const QScrollArea* area = status_area(status);
  return area && !status->wordWrap() && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
         area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
         area->maximumHeight() < 3 * status->fontMetrics().height();
}

}  // namespace kav::test
