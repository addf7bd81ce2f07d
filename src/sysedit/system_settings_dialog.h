// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Change System Settings:": channel delay, hold time, data skip and lockout for
// every system at once. Each Apply hands the ticked lines to the caller.
#include <QDialog>
#include <functional>

#include "model/systems/system_tools.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kav {

class system_settings_dialog : public QDialog {
  Q_OBJECT
 public:
  using apply_change = std::function<void(const system_settings_change&)>;
  explicit system_settings_dialog(apply_change apply, QWidget* parent = nullptr);

  system_settings_change change() const;

  QCheckBox* delay_check() const { return delay_on_; }
  QLineEdit* delay_box() const { return delay_; }
  QCheckBox* hold_check() const { return hold_on_; }
  QLineEdit* hold_box() const { return hold_; }
  QCheckBox* data_skip_check() const { return skip_on_; }
  QComboBox* data_skip_box() const { return skip_; }
  QCheckBox* lockout_check() const { return lockout_on_; }
  QComboBox* lockout_box() const { return lockout_; }
  QPushButton* apply_button() const { return apply_button_; }
  QPushButton* ok_button() const { return ok_button_; }

 private:
  apply_change apply_;
  QCheckBox* delay_on_;
  QLineEdit* delay_;
  QCheckBox* hold_on_;
  QLineEdit* hold_;
  QCheckBox* skip_on_;
  QComboBox* skip_;
  QCheckBox* lockout_on_;
  QComboBox* lockout_;
  QPushButton* apply_button_;
  QPushButton* ok_button_;
};

}  // namespace kav
