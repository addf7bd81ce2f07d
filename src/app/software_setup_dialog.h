// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Software Setup": the option flags of the channel tables, the two folders
// "Load Last Used Profile At Start-Up" and the backup before a send erases.
#include <QDialog>
#include <array>

#include "model/settings/settings_store.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kav {

class user_dialogs;
class workspace;

constexpr int setup_flag_count = 19;  // flags 0..18

struct setup_values {
  option_flags flags;
  QString data_dir;
  QString uasd_dir;
  bool load_last = false;
  bool backup_before_send = true;  // "com_backupsend"
};

class software_setup_dialog : public QDialog {
  Q_OBJECT
 public:
  software_setup_dialog(const setup_values& values, user_dialogs& dialogs, QWidget* parent = nullptr);

  QCheckBox* flag_box(int flag) const { return boxes_.at(std::size_t(flag)); }
  QCheckBox* load_last_box() const { return load_last_; }
  QCheckBox* backup_box() const { return backup_; }
  QLineEdit* data_dir_box() const { return data_dir_; }
  QLineEdit* uasd_dir_box() const { return uasd_dir_; }
  QPushButton* choose_data_button() const { return choose_data_; }
  QPushButton* choose_uasd_button() const { return choose_uasd_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }

  setup_values values() const;
  // "Ok": the flags into memory, "loadlast", "com_backupsend" and "datadir" into the store at once,
  // the folders into force.
  static void apply(workspace& ws, const setup_values& values);

  static QString caption(int flag);
  // What "Ok" says of a folder box naming no existing folder.
  static QString folder_missing_text(const QString& folder);

 private:
  // "Ok": closes the dialog once both folders exist.
  void ok();
  void flag_toggled(int flag, bool on);
  void show_flags();

  user_dialogs& dialogs_;
  option_flags flags_;
  std::array<QCheckBox*, setup_flag_count> boxes_{};
  QCheckBox* load_last_ = nullptr;
  QCheckBox* backup_ = nullptr;
  QLineEdit* data_dir_ = nullptr;
  QLineEdit* uasd_dir_ = nullptr;
  QPushButton* choose_data_ = nullptr;
  QPushButton* choose_uasd_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kav
