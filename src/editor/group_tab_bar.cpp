// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/group_tab_bar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

namespace kav {

// idClicked passes the button id, which set_tabs sets to the table index, so tab_clicked carries
// the table, not the tab's position.
group_tab_bar::group_tab_bar(QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)), buttons_(new QButtonGroup(this)) {
  grid_->setContentsMargins(2, 2, 2, 0);
  grid_->setSpacing(1);
  buttons_->setExclusive(true);
  connect(buttons_, &QButtonGroup::idClicked, this, &group_tab_bar::tab_clicked);
}

void group_tab_bar::set_tabs(const std::vector<tab>& tabs, int per_row) {
  // Old buttons are taken out of the group before they are deleted, so the ids can be used again
  // for the new tabs.
  for (QAbstractButton* b : buttons_->buttons()) {
    buttons_->removeButton(b);
    delete b;
  }
  // Tab i goes to row i / per_row and column i % per_row; with per_row 10, tab 13 goes to row 1,
  // column 3.
  if (per_row < 1) per_row = 10;
  int i = 0;
  for (const tab& t : tabs) {
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    b->setText(t.caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons_->addButton(b, t.table);
    grid_->addWidget(b, i / per_row, i % per_row);
    b->show();
    ++i;
  }
  // Checks the previously current table again if it still has a tab.
  set_current(current_);
}

void group_tab_bar::set_current(int table) {
  // current_ is kept even when no tab has that id, and set_tabs uses it later.
  current_ = table;
  if (QAbstractButton* b = buttons_->button(table)) b->setChecked(true);
}

void group_tab_bar::set_caption(int table, const QString& caption) {
  if (QAbstractButton* b = buttons_->button(table)) b->setText(caption);
}

QStringList group_tab_bar::captions() const {
  QStringList out;
  for (QAbstractButton* b : buttons_->buttons()) out.append(b->text());
  return out;
}

void group_tab_bar::click(int table) {
  // click() emits clicked, so the tab goes through idClicked and tab_clicked just as a mouse click
  // would.
  if (QAbstractButton* b = buttons_->button(table)) b->click();
}

}  // namespace kav
