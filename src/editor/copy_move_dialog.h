// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Edit Memory Data" (channels) and "Edit Groups": copy, move or swap the entry of
// the first list onto the entry of the second. The caller does the work and
// gives the lists, which are rebuilt after each Apply with the same positions.
#include <QDialog>
#include <functional>

#include "model/rules/group_tools.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace kav {

class copy_move_dialog : public QDialog {
  Q_OBJECT
 public:
  enum class kind { channels, groups };
  // The list entries; `option` is "All Groups" for channels, "Include Group Tag" for groups.
  using list_entries = std::function<QStringList(bool option)>;
  using apply_transfer = std::function<void(int from, int to, transfer how, bool option)>;

  copy_move_dialog(kind k, list_entries entries, apply_transfer apply, QWidget* parent = nullptr);

  QComboBox* first_list() const { return first_; }
  QComboBox* second_list() const { return second_; }
  QRadioButton* choice(transfer how) const;
  QRadioButton* all_groups_choice() const { return all_; }         // channels
  QRadioButton* current_group_choice() const { return current_; }  // channels
  QCheckBox* include_tag_box() const { return include_tag_; }      // groups
  QPushButton* apply_button() const { return apply_button_; }
  QPushButton* ok_button() const { return ok_button_; }

 private:
  bool option() const;
  void fill_lists();
  void apply();

  kind kind_;
  list_entries entries_;
  apply_transfer apply_;
  QComboBox* first_;
  QComboBox* second_;
  QRadioButton* copy_;
  QRadioButton* move_;
  QRadioButton* swap_;
  QRadioButton* current_ = nullptr;
  QRadioButton* all_ = nullptr;
  QCheckBox* include_tag_ = nullptr;
  QPushButton* apply_button_;
  QPushButton* ok_button_;
};

}  // namespace kav
