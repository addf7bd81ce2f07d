// SPDX-License-Identifier: GPL-3.0-or-later
#include "sysedit/system_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kav {

// The Apply button hands the current change to the caller and leaves the dialog open. Ok applies
// it and then closes the dialog. Cancel closes without applying anything, though changes already
// made with Apply stay in effect.
system_settings_dialog::system_settings_dialog(apply_change apply, QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)) {
  setWindowTitle(QStringLiteral("Change System Settings:"));
  setModal(true);
  // This one validator is shared by both text boxes. It allows only digits but also accepts an
  // empty box. The 0-5 and 0-255 ranges appear only in the tooltips and are not enforced here.
  auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
  // Index 0 is "Off" and index 1 is "On"; change() relies on this order.
  const auto off_on = [this] {
    auto* box = new QComboBox(this);
    box->addItems({QStringLiteral("Off"), QStringLiteral("On")});
    return box;
  };
  delay_on_ = new QCheckBox(QStringLiteral("Set Channel Delay Time:"), this);
  delay_ = new QLineEdit(QStringLiteral("2"), this);
  delay_->setToolTip(QStringLiteral("0-5 Seconds"));
  hold_on_ = new QCheckBox(QStringLiteral("Set System Hold Time:"), this);
  hold_ = new QLineEdit(QStringLiteral("2"), this);
  hold_->setToolTip(QStringLiteral("0-255 Seconds"));
  skip_on_ = new QCheckBox(QStringLiteral("Set Dataskip:"), this);
  skip_ = off_on();
  lockout_on_ = new QCheckBox(QStringLiteral("Set Lockout:"), this);
  lockout_ = off_on();
  auto* frame = new QGroupBox(QStringLiteral("Set Parameters for All Systems:"), this);
  auto* grid = new QGridLayout(frame);
  int line = 0;
  for (auto [check, input] : std::initializer_list<std::pair<QCheckBox*, QWidget*>>{
           {delay_on_, delay_}, {hold_on_, hold_}, {skip_on_, skip_}, {lockout_on_, lockout_}}) {
    // The combo boxes fail the cast, so only the delay and hold boxes get the digit validator.
    if (auto* box = qobject_cast<QLineEdit*>(input)) box->setValidator(digits);
    input->setEnabled(false);
    // Each input starts disabled and follows its check box. Unticking keeps the typed value, but
    // change() then ignores it.
    connect(check, &QCheckBox::toggled, input, &QWidget::setEnabled);
    grid->addWidget(check, line, 0);
    grid->addWidget(input, line++, 1);
  }
  auto* warning = new QLabel(QStringLiteral("Warning: settings in all active systems will be changed!"), this);
  warning->setStyleSheet(QStringLiteral("color: red"));
  apply_button_ = new QPushButton(QStringLiteral("Apply"), this);
  ok_button_ = new QPushButton(QStringLiteral("Ok"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(apply_button_, &QPushButton::clicked, this, [this] { apply_(change()); });
  connect(ok_button_, &QPushButton::clicked, this, [this] {
    apply_(change());
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {apply_button_, ok_button_, cancel}) {
    // With no auto-default button, pressing Enter in a box does not trigger Apply or Ok.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(warning);
  layout->addLayout(buttons);
}

// Only the ticked lines fill their fields; the others keep the defaults of system_settings_change.
// For example, if only hold is ticked with "30", hold becomes "30" and delay, data_skip and
// lockout stay at their defaults. The text is passed unchecked and may be empty.
system_settings_change system_settings_dialog::change() const {
  system_settings_change c;
  if (delay_on_->isChecked()) c.delay = delay_->text();
  if (hold_on_->isChecked()) c.hold = hold_->text();
  if (skip_on_->isChecked()) c.data_skip = skip_->currentIndex() == 1;
  if (lockout_on_->isChecked()) c.lockout = lockout_->currentIndex() == 1;
  return c;
}

}  // namespace kav
