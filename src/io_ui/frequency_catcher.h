// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "RivIzirize": picks the frequencies out of the clipboard's text, lets the
// user choose some and writes them into the frequency column of the shown
// system's current group.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kav {

class table_document;
class workspace;

class frequency_catcher : public QDialog {
  Q_OBJECT
 public:
  frequency_catcher(workspace& ws, table_document& document, QWidget* parent = nullptr);

  void import_clipboard();
  // "All >>", ">>>", "<<<", "<< All".
  void move_all(bool to_selected);
  void move_current(bool to_selected);
  // "Starting at channel:" when it is left.
  void check_start();
  // "Export To Table"; false when nothing was written.
  bool export_to_table();

  QListWidget* found_list() const { return found_; }
  QListWidget* selected_list() const { return selected_; }
  QLineEdit* start_box() const { return start_; }
  QLabel* found_count() const { return found_count_; }
  QLabel* selected_count() const { return selected_count_; }

 private:
  void update_counts();

  workspace& ws_;
  table_document& document_;
  int group_rows_;  // rows of the current group when the window opened
  QListWidget* found_;
  QListWidget* selected_;
  QLabel* found_count_;
  QLabel* selected_count_;
  QLineEdit* start_;
};

}  // namespace kav
