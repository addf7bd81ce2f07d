// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/copy_move_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/tool_widgets.h"

namespace kav {
namespace {

// "Include Group Tag" stays set for the next opening.
bool include_tag_chosen = false;

}  // namespace

// The constructor creates every widget before the fill_lists call at its end, because fill_lists
// calls option(), which dereferences all_ for channels or include_tag_ for groups.
copy_move_dialog::copy_move_dialog(kind k, list_entries entries, apply_transfer apply, QWidget* parent)
    : QDialog(parent), kind_(k), entries_(std::move(entries)), apply_(std::move(apply)) {
  const bool channels = k == kind::channels;
  setWindowTitle(channels ? QStringLiteral("Edit Memory Data") : QStringLiteral("Edit Groups"));
  setModal(true);
  first_ = new QComboBox(this);
  second_ = new QComboBox(this);
  for (QComboBox* list : {first_, second_}) list->setMinimumWidth(260);
  copy_ = new QRadioButton(QStringLiteral("Copy"), this);
  move_ = new QRadioButton(QStringLiteral("Move"), this);
  swap_ = new QRadioButton(QStringLiteral("Swap"), this);
  // Copy, Move and Swap share this dialog as parent and are auto-exclusive siblings, so only one
  // of them is checked at a time; Copy is the starting choice.
  copy_->setChecked(true);
  auto* grid = new QGridLayout;
  auto* first_label = new QLabel(channels ? QStringLiteral("From") : QStringLiteral("&Load Bank:"), this);
  auto* second_label = new QLabel(channels ? QStringLiteral("To") : QStringLiteral("&Save Bank:"), this);
  first_label->setBuddy(first_);
  second_label->setBuddy(second_);
  grid->addWidget(first_label, 0, 0);
  grid->addWidget(first_, 0, 1);
  grid->addWidget(second_label, 1, 0);
  grid->addWidget(second_, 1, 1);
  auto* operations = new QHBoxLayout;
  for (QRadioButton* b : {copy_, move_, swap_}) operations->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(operations);
  if (channels) {
    current_ = new QRadioButton(QStringLiteral("Current Group"), this);
    all_ = new QRadioButton(QStringLiteral("All Groups"), this);
    // Putting Current Group and All Groups in their own button group keeps them out of the sibling
    // exclusivity of Copy/Move/Swap, so picking a scope does not uncheck the operation.
    auto* scope = new QButtonGroup(this);
    scope->addButton(current_);
    scope->addButton(all_);
    current_->setChecked(true);
    auto* scopes = new QHBoxLayout;
    scopes->addWidget(current_);
    scopes->addWidget(all_);
    layout->addLayout(scopes);
    // Switching scope rebuilds both lists from the entries of the new scope; this alone does not
    // enable Apply.
    connect(all_, &QRadioButton::toggled, this, &copy_move_dialog::fill_lists);
  } else {
    include_tag_ = new QCheckBox(QStringLiteral("Include Group Tag"), this);
    include_tag_->setChecked(include_tag_chosen);
    connect(include_tag_, &QCheckBox::toggled, this, [this](bool on) {
      // Stored in the file-level flag so the next opening starts with the same choice, and counted
      // as a pending change.
      include_tag_chosen = on;
      apply_button_->setEnabled(true);
    });
    layout->addWidget(include_tag_);
  }
  apply_button_ = new QPushButton(QStringLiteral("&Apply"), this);
  ok_button_ = new QPushButton(QStringLiteral("Ok"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  // Apply stays off until a list, operation or tag choice changes, and apply() turns it off again.
  apply_button_->setEnabled(false);
  connect(apply_button_, &QPushButton::clicked, this, &copy_move_dialog::apply);
  connect(ok_button_, &QPushButton::clicked, this, [this] {
    // Ok runs a transfer only when a change is pending, then closes in either case.
    if (apply_button_->isEnabled()) this->apply();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(apply_button_);
  buttons->addWidget(cancel);
  buttons->addWidget(ok_button_);
  layout->addLayout(buttons);
  const auto changed = [this] { apply_button_->setEnabled(true); };
  // activated fires only on a user pick, so the index restores in fill_lists do not enable Apply.
  for (QComboBox* b : {first_, second_}) connect(b, &QComboBox::activated, this, changed);
  for (QRadioButton* b : {copy_, move_, swap_}) connect(b, &QRadioButton::toggled, this, changed);
  drop_enter(this);
  fill_lists();
}

// Any value other than copy or move yields the Swap button.
QRadioButton* copy_move_dialog::choice(transfer how) const {
  return how == transfer::copy ? copy_ : how == transfer::move ? move_ : swap_;
}

bool copy_move_dialog::option() const {
  // Only the widget of this dialog's kind exists; the other pointer stays null.
  return kind_ == kind::channels ? all_->isChecked() : include_tag_->isChecked();
}

void copy_move_dialog::fill_lists() {
  // Positions survive the rebuild and fall back to 0 when outside the new list, e.g. index 4 with
  // three entries becomes 0.
  const int a = first_->currentIndex();
  const int b = second_->currentIndex();
  const QStringList items = entries_(option());
  for (QComboBox* list : {first_, second_}) {
    // Signals stay blocked while each list is cleared and refilled.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
  }
  first_->setCurrentIndex(a >= 0 && a < items.size() ? a : 0);
  second_->setCurrentIndex(b >= 0 && b < items.size() ? b : 0);
}

void copy_move_dialog::apply() {
  const int from = first_->currentIndex();
  const int to = second_->currentIndex();
  // An empty list gives -1, and equal positions name the same entry; both skip the transfer, yet
  // the lists are still rebuilt and Apply disabled.
  if (from >= 0 && to >= 0 && from != to) {
    const transfer how = swap_->isChecked() ? transfer::swap : move_->isChecked() ? transfer::move : transfer::copy;
    apply_(from, to, how, option());
  }
  fill_lists();
  apply_button_->setEnabled(false);
}

}  // namespace kav
