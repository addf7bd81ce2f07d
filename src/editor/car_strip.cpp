// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/car_strip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "model/rules/channel_table_rules.h"
#include "model/rules/race_car_rules.h"

namespace kav {

// Creates the five edit widgets as children of the strip. The previous and next arrows, the Add,
// Delete and Sort buttons and a final stretch go around them, left to right in the order they are
// added.
car_strip::car_strip(QWidget* parent)
    : QWidget(parent),
      number_(new QLineEdit(this)),
      driver_(new QLineEdit(this)),
      text_(new QLineEdit(this)),
      lockout_(new QCheckBox(QStringLiteral("LockOut:"), this)),
      qkey_(new QComboBox(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  auto* previous = new QToolButton(this);
  previous->setArrowType(Qt::LeftArrow);
  previous->setToolTip(QStringLiteral("Goto Previous Car"));
  auto* next = new QToolButton(this);
  next->setArrowType(Qt::RightArrow);
  next->setToolTip(QStringLiteral("Goto Next Car"));
  layout->addWidget(previous);
  layout->addWidget(next);
  layout->addWidget(new QLabel(QStringLiteral("Car #:"), this));
  layout->addWidget(number_);
  layout->addWidget(new QLabel(QStringLiteral("Driver:"), this));
  layout->addWidget(driver_);
  layout->addWidget(new QLabel(QStringLiteral("Text:"), this));
  layout->addWidget(text_);
  layout->addWidget(lockout_);
  layout->addWidget(new QLabel(QStringLiteral("QuickKey:"), this));
  layout->addWidget(qkey_);
  // Each call makes a button and appends it to the row, so the buttons appear in call order after
  // QuickKey.
  const auto button = [&](const QString& caption) {
    auto* b = new QPushButton(caption, this);
    layout->addWidget(b);
    return b;
  };
  // The buttons are tied straight to the strip's signals; what adding, deleting or sorting does is
  // left to whoever connects to the strip.
  connect(button(QStringLiteral("Add Car")), &QPushButton::clicked, this, &car_strip::add_car);
  connect(button(QStringLiteral("Delete Car")), &QPushButton::clicked, this, &car_strip::delete_car);
  connect(button(QStringLiteral("Sort Car#")), &QPushButton::clicked, this, &car_strip::sort_cars);
  layout->addStretch(1);

  // A car number is at most 3 characters, made of digits, '.' and '-'.
  number_->setMaxLength(3);
  number_->setMaximumWidth(50);
  number_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), number_));
  driver_->setMaxLength(12);
  // A driver is at most 12 characters. The class takes space, '!', '#' through '+' and '-' through
  // '~', so it leaves out '"', ',' and control characters.
  driver_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ !#-+\\--~]*")), driver_));
  text_->setReadOnly(true);
  text_->setMinimumWidth(140);
  qkey_->addItems(group_qkey_items());

  // The toggled and currentIndexChanged signals also fire when load sets the boxes. The loading_
  // guard keeps those from counting as user edits.
  const auto mark = [this] {
    if (loading_) return;
    changed_ = true;
    emit edited();
  };
  connect(number_, &QLineEdit::textEdited, this, mark);
  connect(driver_, &QLineEdit::textEdited, this, mark);
  connect(lockout_, &QCheckBox::toggled, this, mark);
  connect(qkey_, &QComboBox::currentIndexChanged, this, mark);
  for (QLineEdit* box : {number_, driver_})
    connect(box, &QLineEdit::returnPressed, this, [this] {
      changed_ = true;
      emit store_due();
    });
  connect(previous, &QToolButton::clicked, this, [this] { emit step(-1); });
  connect(next, &QToolButton::clicked, this, [this] { emit step(1); });
}

// Fills the boxes from the car name and flags with loading_ set, then clears changed_. Straight
// after a load the strip reports nothing to store.
void car_strip::load(const values& v) {
  loading_ = true;
  show_name(v.name);
  const car_fields f = split_car_name(v.name);
  number_->setText(f.number);
  driver_->setText(f.driver);
  lockout_->setChecked(v.lockout);
  // Position 10 is key "0".
  qkey_->setCurrentIndex(v.quick_key >= 1 && v.quick_key < qkey_->count() ? v.quick_key : 0);
  loading_ = false;
  changed_ = false;
}

// The name is rebuilt from the number and driver boxes through car_name; the read-only text box is
// not read. An empty combo's index of -1 becomes quick key 0.
car_strip::values car_strip::current() const {
  return {car_name(number_->text(), driver_->text()), std::max(qkey_->currentIndex(), 0), lockout_->isChecked()};
}

void car_strip::show_name(const QString& name) { text_->setText(name); }

}  // namespace kav
