// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Default data per channel:": which values a completed channel row gets.
// The conventional and race items, or the trunk items; the others keep their values.
#include <QDialog>
#include <array>

#include "model/settings/default_data.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kav {

class default_data_dialog : public QDialog {
  Q_OBJECT
 public:
  default_data_dialog(const default_data& data, bool trunk, QWidget* parent = nullptr);

  default_data result() const;

  // Items 0..7; items not shown have no widgets.
  QCheckBox* use_box(int item) const { return use_[item]; }
  QComboBox* value_box(int item) const { return value_[item]; }
  QPushButton* ok_button() const { return ok_; }

 private:
  default_data data_;
  std::array<QCheckBox*, default_data::count> use_{};
  std::array<QComboBox*, default_data::count> value_{};
  QPushButton* ok_;
};

}  // namespace kav
