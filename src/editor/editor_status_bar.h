// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's status bar: help text, trunk ID total, channel count, current
// row and last selected row.
#include <QStatusBar>
#include <array>

class QLabel;

namespace kav {

class editor_status_bar : public QStatusBar {
  Q_OBJECT
 public:
  explicit editor_status_bar(QWidget* parent = nullptr);
  // Panels 1..6.
  void set_panel(int panel, const QString& text);
  QString panel(int panel) const;

 private:
  std::array<QLabel*, 6> panels_{};
};

}  // namespace kav
