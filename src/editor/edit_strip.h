// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The column edit strip above the tables: one editor for the column the
// selection lies in; its value goes into every selected cell.
#include <QWidget>

#include "model/rules/channel_table_rules.h"

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kav {

class edit_strip : public QWidget {
  Q_OBJECT
 public:
  explicit edit_strip(QWidget* parent = nullptr);

  // Shows the editor of a column kind; cell is the current cell's text (one row selected) or empty.
  void show_for(field_kind kind, table_mode mode, const QString& cell, bool one_row, const QString& trunk_type,
                const QString& column_caption = {});
  void show_none();
  QString caption() const;
  field_kind kind() const { return kind_; }

  // Parts reached by tests and by the window's keyboard handling.
  QLineEdit* text_box() const { return text_; }
  QComboBox* list_box() const { return list_; }
  QList<QRadioButton*> option_buttons() const { return options_; }
  QLabel* counter() const { return counter_; }
  QLabel* format_label() const { return format_; }

 signals:
  // A value for every selected cell.
  void value_chosen(const QString& value);

 private:
  void text_entered();

  field_kind kind_ = field_kind::none;
  table_mode mode_ = table_mode::conventional;
  QString trunk_type_;
  QLabel* caption_;
  QLineEdit* text_;
  QLabel* counter_;
  QLabel* format_;
  QComboBox* list_;
  QList<QRadioButton*> options_;
  QButtonGroup* option_group_;
};

}  // namespace kav
