// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Profile Creator: picks system files from folders into a new profile.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kav {

class workspace;

// Dialog that builds a profile. It keeps the workspace and the current folder, and its accessors
// hand out its list widgets and count label so callers can read or drive them directly.
class profile_creator_dialog : public QDialog {
  Q_OBJECT
 public:
  explicit profile_creator_dialog(workspace& ws, QWidget* parent = nullptr);

  void set_folder(const QString& folder);
  QString folder() const { return folder_; }
  QListWidget* folder_list() const { return folders_; }
  QListWidget* file_list() const { return files_; }
  QListWidget* profile_list() const { return profile_; }
  QLabel* file_count() const { return count_; }
  QStringList entries() const;

  // The buttons' work.
  void add_selected();
  void import_all();
  void remove_selected();
  void clear_all();
  void clean_up();
  void open_existing();
  void save_profile();

 private:
  void add_file(const QString& path);

  // This is a reference, so the workspace must outlive the dialog.
  workspace& ws_;
  // The folder that folder() returns a copy of. set_folder is the public way to change it.
  QString folder_;
  // Every widget pointer starts null, so the accessors return null until the widgets are assigned.
  QComboBox* drives_ = nullptr;
  QLabel* folder_label_ = nullptr;
  QListWidget* folders_ = nullptr;
  QListWidget* files_ = nullptr;
  QListWidget* profile_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace kav
