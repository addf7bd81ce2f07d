// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "DozevOzovadu ": splits the clipboard's text into lines, filters them,
// splits them into grid columns and hands selected cells back through the
// clipboard.
#include <QMainWindow>
#include <vector>

#include "io/catchers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kav {

class csv_grid_view;
class workspace;

class trunk_catcher : public QMainWindow {
  Q_OBJECT
 public:
  explicit trunk_catcher(workspace& ws, QWidget* parent = nullptr);

  void import_clipboard();
  void undo();
  void clear();
  void copy_selection();
  // "Apply" of the "Filter:" tab: the checked filters run on the lines, which are split again.
  void apply_filters();
  void combine(int first, int second, int target);
  void clear_column(int column);
  void save_as();

  const QStringList& lines() const { return lines_; }
  csv_grid_view* grid_view() const { return view_; }
  QSpinBox* split_box() const { return split_; }
  QPushButton* import_button() const { return import_; }
  QStringList status_texts() const;

  // The filter options, named by their captions' first words.
  QCheckBox* remove_containing() const { return remove_containing_; }
  QLineEdit* remove_containing_text() const { return remove_containing_text_; }
  QCheckBox* must_have_number() const { return must_have_number_; }
  QCheckBox* digits() const { return digits_; }
  QComboBox* digit_count() const { return digit_count_; }
  QCheckBox* divisible_by_16() const { return divisible_; }
  QCheckBox* upper_case() const { return upper_; }

 private:
  QWidget* build_filters();
  QWidget* build_columns();
  void split_lines();
  // A fresh grid has 10 columns and 10 rows; an import's grid has a row per line.
  void show_grid(text_grid grid);
  void update_status();

  workspace& ws_;
  QString saved_;  // the text of the last import, for "Undo"
  QStringList lines_;
  csv_grid_view* view_;
  QPushButton* import_;
  QSpinBox* split_;
  QCheckBox* remove_containing_;
  QLineEdit* remove_containing_text_;
  QCheckBox* must_have_number_;
  QCheckBox* remove_string_;
  QLineEdit* remove_string_text_;
  QCheckBox* replace_;
  QLineEdit* replace_text_;
  QLineEdit* replace_by_;
  QCheckBox* keep_containing_;
  QLineEdit* keep_containing_text_;
  QCheckBox* digits_;
  QComboBox* digit_count_;
  QCheckBox* divisible_;
  QCheckBox* upper_;
  QCheckBox* lower_;
  std::vector<QComboBox*> column_choosers_;  // combine: first, second, target; clear: column
  std::vector<QLabel*> status_;
};

}  // namespace kav
