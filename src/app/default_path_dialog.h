// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Select Default Path For Scanner Files:": the data folder with a folder chooser.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kav {

class workspace;

class default_path_dialog : public QDialog {
  Q_OBJECT
 public:
  explicit default_path_dialog(workspace& ws, QWidget* parent = nullptr);
  QLineEdit* path_box() const { return path_; }
  QPushButton* choose_button() const { return choose_; }
  QPushButton* ok_button() const { return ok_; }

 private:
  workspace& ws_;
  QLineEdit* path_ = nullptr;
  QPushButton* choose_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace kav
