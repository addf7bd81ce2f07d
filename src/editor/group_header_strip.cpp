// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/group_header_strip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "model/rules/channel_table_rules.h"

namespace kav {

// Builds the strip's three fields and turns user edits into change marks and delayed store
// requests. Each user edit goes through mark(), which sets the changed flag, restarts the
// single-shot timer and emits edited(). The timer's timeout emits store_due() only while a change
// is still marked, so an owner that has already stored and called clear_changed() is not asked
// again. Enter in the name box asks for the store at once. load() fills the fields under the
// loading_ guard, so filling them marks nothing.
group_header_strip::group_header_strip(QWidget* parent)
    : QWidget(parent),
      name_(new QLineEdit(this)),
      qkey_(new QComboBox(this)),
      lockout_(new QCheckBox(QStringLiteral("LockOut Group"), this)),
      timer_(new QTimer(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(new QLabel(QStringLiteral("GroupName:"), this));
  layout->addWidget(name_);
  layout->addWidget(new QLabel(QStringLiteral("Qkey:"), this));
  layout->addWidget(qkey_);
  layout->addWidget(lockout_);
  layout->addStretch(1);
  name_->setMinimumWidth(150);
  // Codes 32..126 without the double quote and the comma; the store keeps 16.
  name_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ !#-+\\--~]*")), name_));
  name_->installEventFilter(this);
  qkey_->addItems(group_qkey_items());
  // textEdited fires only for user typing, not for setText, so load() needs no guard here.
  connect(name_, &QLineEdit::textEdited, this, [this] { mark(); });
  connect(name_, &QLineEdit::returnPressed, this, [this] {
    mark();
    emit store_due();
  });
  connect(qkey_, &QComboBox::currentIndexChanged, this, [this] {
    // setCurrentIndex in load() emits this signal too; the guard keeps a load from counting as a
    // quick-key change.
    if (loading_) return;
    qkey_changed_ = true;
    mark();
  });
  connect(lockout_, &QCheckBox::toggled, this, [this] {
    if (!loading_) mark();
  });
  // A change is stored 250 ms after the last edit of it.
  timer_->setSingleShot(true);
  timer_->setInterval(250);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (changed_) emit store_due();
  });
}

void group_header_strip::mark() {
  changed_ = true;
  timer_->start();
  emit edited();
}

void group_header_strip::load(const values& v) {
  loading_ = true;
  name_->setText(v.name);
  // Positions outside 0..10 fall back to 0 ("None"); for example, 11 or -1 shows "None".
  qkey_->setCurrentIndex(v.quick_key >= 0 && v.quick_key <= 10 ? v.quick_key : 0);
  lockout_->setChecked(v.lockout);
  loading_ = false;
  // Runs after the guard is lifted and drops any earlier marks, so a timer still pending fires
  // without a store_due().
  clear_changed();
}

group_header_strip::values group_header_strip::current() const {
  // No selection (-1) reads as 0.
  return {name_->text(), qkey_->currentIndex() < 0 ? 0 : qkey_->currentIndex(), lockout_->isChecked()};
}

void group_header_strip::clear_changed() {
  changed_ = false;
  qkey_changed_ = false;
}

// Only reports the name box's focus changes; the event is passed on, never consumed.
bool group_header_strip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == name_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    emit name_focus_changed(event->type() == QEvent::FocusIn);
  return QWidget::eventFilter(watched, event);
}

}  // namespace kav
