// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start page `Form_index`: hints on a white page with a gradient band on top.
#include <QWidget>

namespace kav {

class start_page : public QWidget {
  Q_OBJECT
 public:
  explicit start_page(QWidget* parent = nullptr);
  static const QStringList& hints();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kav
