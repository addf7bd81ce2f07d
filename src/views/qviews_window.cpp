// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/qviews_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/table_document.h"
#include "views/qview_lists.h"

namespace kav {

// Entry 0 has a default scope (`nothing`), so the lists start empty. After it comes one key scope
// per used key. The combo texts come from `system_key_entries` and the scopes from
// `system_keys_used`, and `choose` picks a scope by the combo index, so the two must list the keys
// in the same order.
qviews_window::qviews_window(table_document& document, QWidget* parent)
    : QDialog(parent), data_(document.model()), model_(new qview_model(document, this)) {
  const scanner_model& model = data_;
  setWindowTitle(QStringLiteral("Groups per SystemQuickKey:"));
  setModal(true);
  resize(980, 600);

  auto* layout = new QVBoxLayout(this);
  selector_ = new QComboBox(this);
  selector_->addItem(QStringLiteral("Select System Qkey"));
  selector_->addItems(system_key_entries(model));
  scopes_.push_back({});
  for (int key : system_keys_used(model)) scopes_.push_back({qkey_scope::kind::groups_on_key, 0, key});
  layout->addWidget(selector_);

  auto* body = new QHBoxLayout;
  lists_ = new qview_lists(*model_, this);
  body->addWidget(lists_, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(QStringLiteral("Systems using this System QuickKey:"), this));
  systems_ = new QListWidget(this);
  side->addWidget(systems_, 1);
  body->addLayout(side);
  layout->addLayout(body, 1);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  choose(0);
  connect(selector_, &QComboBox::currentIndexChanged, this, &qviews_window::choose);
}

// The old key's unconfirmed moves are put back before the new scope is set, and `set_scope` then
// takes the new key's keys as its revert point. "Ok" only accepts, which leaves the writes in
// place.
void qviews_window::choose(int entry) {
  if (entry < 0 || entry >= int(scopes_.size())) return;
  // Only "Ok" keeps the moves made under a key.
  model_->revert();
  const qkey_scope& scope = scopes_[entry];
  model_->set_scope(scope);
  systems_->clear();
  // Only a key scope fills the list of systems; entry 0 leaves it empty.
  if (scope.what == qkey_scope::kind::groups_on_key) systems_->addItems(systems_using_key(data_, scope.key));
}

// Cancel puts back the moves made under the current key before closing.
void qviews_window::reject() {
  model_->revert();
  QDialog::reject();
}

}  // namespace kav
