// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/qview_window.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/table_document.h"
#include "model/data/scanner_model.h"
#include "views/qview_lists.h"

namespace kav {
namespace {

// A sunken horizontal line, used above and below the selector row.
QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// Entry 0 of the selector is all systems, followed by one entry per slot that is in use and has a
// non-blank name. `scopes_` is filled in the same steps, so a selector index is also a scope
// index.
qview_window::qview_window(table_document& document, QWidget* parent)
    : QDialog(parent), model_(new qview_model(document, this)) {
  const scanner_model& model = document.model();
  setWindowTitle(QStringLiteral("QuickKey Layout Viewer And Editor:"));
  setModal(true);
  resize(820, 600);

  auto* layout = new QVBoxLayout(this);
  auto* select_row = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("Select:"), this);
  select_row->addWidget(caption);
  selector_ = new QComboBox(this);
  selector_->addItem(QStringLiteral("All Systems QuickKeys"));
  scopes_.push_back({qkey_scope::kind::systems});
  for (int n = 1; n <= max_slots; ++n) {
    const QString& name = model.slot(n).sys[sysdata::name];
    if (!model.in_use(n) || name.trimmed().isEmpty()) continue;
    selector_->addItem(group_view_entry(name));
    scopes_.push_back({qkey_scope::kind::groups_of_system, n});
  }
  select_row->addWidget(selector_, 1);
  QFrame* above = separator(this);
  QFrame* below = separator(this);
  layout->addWidget(above);
  layout->addLayout(select_row);
  layout->addWidget(below);
  // Kept together so that `show_only` can hide the whole selector row.
  selector_parts_ = {selector_, caption, above, below};

  lists_ = new qview_lists(*model_, this);
  layout->addWidget(lists_, 1);

  auto* buttons = new QHBoxLayout;
  print_ = new QPushButton(QStringLiteral("Print"), this);
  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  buttons->addWidget(print_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // An index outside `scopes_` (for example -1 with no current entry) does nothing. Committing
  // first makes the printed keys the new revert point. The slot is sent for a single system's
  // groups, and 0 for all systems.
  connect(print_, &QPushButton::clicked, this, [this] {
    const int entry = selector_->currentIndex();
    if (entry < 0 || entry >= int(scopes_.size())) return;
    const qkey_scope& scope = scopes_[entry];
    // What is printed is kept: a Cancel afterwards does not undo it.
    model_->commit();
    emit print_requested(scope.what == qkey_scope::kind::groups_of_system ? scope.slot : 0);
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // `choose` is called once by hand, and the signal is connected afterwards, so filling the combo
  // box earlier did not set a scope.
  choose(0);
  connect(selector_, &QComboBox::currentIndexChanged, this, &qview_window::choose);
}

// `set_scope` makes the current keys the revert point. Moves made under the entry left behind stay
// written, and Cancel no longer undoes them.
void qview_window::choose(int entry) {
  if (entry < 0 || entry >= int(scopes_.size())) return;
  // Leaving a view keeps its moves.
  const qkey_scope& scope = scopes_[entry];
  model_->set_scope(scope);
  // System quick key 0 is not offered.
  lists_->set_list_hidden(0, scope.what == qkey_scope::kind::systems);
}

// `setCurrentIndex` runs `choose` through the connection when the index changes. If no entry has
// this slot, the current scope stays in place while the selector row is hidden all the same.
void qview_window::show_only(int slot) {
  for (int entry = 0; entry < int(scopes_.size()); ++entry)
    if (scopes_[entry].what == qkey_scope::kind::groups_of_system && scopes_[entry].slot == slot)
      selector_->setCurrentIndex(entry);
  for (QWidget* part : selector_parts_) part->hide();
}

// The revert comes first, so Cancel, and anything else that rejects the dialog, puts back the
// moves made since the last switch or print.
void qview_window::reject() {
  model_->revert();
  QDialog::reject();
}

// The base dialog is painted first, and the gradient is drawn over it. Example: at a height of
// 600, the fill spans y 300 to 600.
void qview_window::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The lower half fades from white to light cyan.
  QPainter painter(this);
  const int middle = height() / 2;
  QLinearGradient shade(0, middle, 0, height());
  shade.setColorAt(0, Qt::white);
  shade.setColorAt(1, QColor(191, 255, 255));
  painter.fillRect(0, middle, width(), height() - middle, shade);
}

}  // namespace kav
