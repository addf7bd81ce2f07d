// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Find Data In Groups:": a window that stays on top of the others and asks the
// editor to find or replace a text in the Frequency/ID or Name column.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kav {

class find_dialog : public QDialog {
  Q_OBJECT
 public:
  find_dialog(bool trunk, QWidget* parent = nullptr);

  // With the Replace line or without it (opened from "Find...").
  void show_replace(bool on);
  int column() const;  // 1 Frequency/ID, 2 Name
  bool all_groups() const;

  QRadioButton* frequency_choice() const { return frequency_; }
  QRadioButton* name_choice() const { return name_; }
  QRadioButton* current_choice() const { return current_; }
  QRadioButton* all_choice() const { return all_; }
  QLineEdit* find_box() const { return find_; }
  QLineEdit* replace_box() const { return replace_; }
  QPushButton* find_button() const { return find_button_; }
  QPushButton* replace_button() const { return replace_button_; }

 signals:
  void find_requested(int column, const QString& text);
  // Enter in the Find box with the scope "Current Group".
  void step_requested(int column, const QString& text);
  void replace_requested(int column, const QString& find, const QString& replace);

 private:
  QRadioButton* frequency_;
  QRadioButton* name_;
  QRadioButton* current_;
  QRadioButton* all_;
  QLineEdit* find_;
  QLineEdit* replace_;
  QPushButton* find_button_;
  QPushButton* replace_button_;
  QWidget* replace_line_;
};

}  // namespace kav
