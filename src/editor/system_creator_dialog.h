// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "System Creator": name, type and size of the new, empty systems that replace the open ones.
#include <QDialog>

#include "model/systems/system_tools.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class user_dialogs;

// Modal dialog whose widgets start from a creator_choice; choice() reads them back, and Create
// accepts only when a name has been entered.
class system_creator_dialog : public QDialog {
  Q_OBJECT
 public:
  system_creator_dialog(const creator_choice& start, user_dialogs& dialogs, QWidget* parent = nullptr);

  creator_choice choice() const;

  // The widgets are exposed so callers can set or read them directly.
  QLineEdit* name_box() const { return name_; }
  QComboBox* type_list() const { return type_; }
  QComboBox* groups_list() const { return groups_; }
  QComboBox* channels_list() const { return channels_; }
  QComboBox* systems_list() const { return systems_; }
  QLabel* channels_caption() const { return channels_caption_; }
  QLabel* total_label() const { return total_; }
  QPushButton* create_button() const { return create_; }

 private:
  void show_total();
  void create();

  // Used for the missing-name message; the referenced object must outlive the dialog.
  user_dialogs& dialogs_;
  QLineEdit* name_;
  QComboBox* type_;
  QComboBox* groups_;
  QComboBox* channels_;
  QComboBox* systems_;
  QLabel* channels_caption_;
  QLabel* total_;
  QPushButton* create_;
};

}  // namespace kav
