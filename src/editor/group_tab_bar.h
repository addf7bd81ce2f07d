// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The group tabs: one button per group in use, laid out a fixed number per row.
#include <QWidget>

class QButtonGroup;
class QGridLayout;

namespace kav {

class group_tab_bar : public QWidget {
  Q_OBJECT
 public:
  explicit group_tab_bar(QWidget* parent = nullptr);

  struct tab {
    int table;  // 0-based
    QString caption;
  };
  void set_tabs(const std::vector<tab>& tabs, int per_row);
  void set_current(int table);
  void set_caption(int table, const QString& caption);
  int current() const { return current_; }
  QStringList captions() const;
  // Clicks the tab of a table, as a user would.
  void click(int table);

 signals:
  void tab_clicked(int table);

 private:
  QGridLayout* grid_;
  QButtonGroup* buttons_;
  int current_ = -1;
};

}  // namespace kav
