// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Setup/Enable Groups:": names, in-use flags, quick keys and lockouts of groups 1..20.
// It edits a copy of the lines; the caller stores lines() after Ok.
#include <QDialog>
#include <array>

#include "model/rules/group_tools.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class user_dialogs;

class group_setup_dialog : public QDialog {
  Q_OBJECT
 public:
  group_setup_dialog(const group_lines& lines, user_dialogs& dialogs, QWidget* parent = nullptr);

  group_lines lines() const;

  QCheckBox* active_box(int group) const { return rows_[group].active; }  // 0-based
  QLineEdit* name_box(int group) const { return rows_[group].name; }
  QLabel* counter(int group) const { return rows_[group].counter; }
  QComboBox* qkey_box(int group) const { return rows_[group].qkey; }
  QCheckBox* lockout_box(int group) const { return rows_[group].lockout; }
  QLineEdit* fill_name_box() const { return fill_name_; }
  QCheckBox* fill_series_box() const { return fill_series_; }
  // Buttons by caption as shown ("Select All", "Go", "Copy In Name", "Ok", ...); the two
  // "Clear All" buttons are "Clear All" (names) and "Clear All QKeys".
  QPushButton* button(const QString& caption) const;

 private:
  struct row {
    QCheckBox* active;
    QLineEdit* name;
    QLabel* counter;
    QComboBox* qkey;
    QCheckBox* lockout;
  };
  void show_lines(const group_lines& lines);
  template <class F>
  void change(F f);
  void ok();

  user_dialogs& dialogs_;
  std::array<row, conv_groups> rows_{};
  QLineEdit* fill_name_;
  QCheckBox* fill_series_;
  QHash<QString, QPushButton*> buttons_;
};

}  // namespace kav
