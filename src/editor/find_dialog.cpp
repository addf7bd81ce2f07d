// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/find_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/tool_widgets.h"

namespace kav {
namespace {

// The choices stay set for the next opening.
bool name_chosen = false;
// These file-scope flags are shared by every Find window and outlive one that WA_DeleteOnClose has
// deleted, so a new window starts with the last field and scope chosen.
bool all_chosen = false;

}  // namespace

// A tool window that is not modal and stays on top, so the table can still be edited while it is
// open.
find_dialog::find_dialog(bool trunk, QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Find Data In Groups:"));
  setModal(false);
  frequency_ = new QRadioButton(trunk ? QStringLiteral("Trunk Id") : QStringLiteral("Frequency/ID"), this);
  name_ = new QRadioButton(QStringLiteral("Name"), this);
  current_ = new QRadioButton(QStringLiteral("Current Group"), this);
  all_ = new QRadioButton(QStringLiteral("All Groups"), this);
  auto* fields = new QButtonGroup(this);
  fields->addButton(frequency_);
  fields->addButton(name_);
  auto* scopes = new QButtonGroup(this);
  scopes->addButton(current_);
  scopes->addButton(all_);
  (name_chosen ? name_ : frequency_)->setChecked(true);
  (all_chosen ? all_ : current_)->setChecked(true);
  // toggled fires when the button is turned on and again when it is turned off, so each flag
  // always follows its button's checked state.
  connect(name_, &QRadioButton::toggled, this, [](bool on) { name_chosen = on; });
  connect(all_, &QRadioButton::toggled, this, [](bool on) { all_chosen = on; });

  find_ = new QLineEdit(this);
  replace_ = new QLineEdit(this);
  find_button_ = new QPushButton(QStringLiteral("Find"), this);
  replace_button_ = new QPushButton(QStringLiteral("Replace"), this);
  // The Find button asks for a search whatever the scope. Enter in the Find box asks for a single
  // step, and only when the scope is Current Group; with All Groups, Enter sends nothing.
  connect(find_button_, &QPushButton::clicked, this, [this] { emit find_requested(column(), find_->text()); });
  connect(find_, &QLineEdit::returnPressed, this, [this] {
    if (!all_groups()) emit step_requested(column(), find_->text());
  });
  connect(replace_button_, &QPushButton::clicked, this,
          [this] { emit replace_requested(column(), find_->text(), replace_->text()); });

  auto* choices = new QHBoxLayout;
  auto* field_box = new QGroupBox(this);
  auto* field_layout = new QVBoxLayout(field_box);
  field_layout->addWidget(frequency_);
  field_layout->addWidget(name_);
  auto* scope_box = new QGroupBox(this);
  auto* scope_layout = new QVBoxLayout(scope_box);
  scope_layout->addWidget(current_);
  scope_layout->addWidget(all_);
  choices->addWidget(field_box);
  choices->addWidget(scope_box);
  auto* find_line = new QHBoxLayout;
  find_line->addWidget(new QLabel(QStringLiteral("Find:"), this));
  find_line->addWidget(find_);
  find_line->addWidget(find_button_);
  // The Replace box and button sit in a widget of their own so show_replace can hide or show them
  // with one call.
  replace_line_ = new QWidget(this);
  auto* replace_layout = new QHBoxLayout(replace_line_);
  replace_layout->setContentsMargins(0, 0, 0, 0);
  replace_layout->addWidget(new QLabel(QStringLiteral("Replace:"), this));
  replace_layout->addWidget(replace_);
  replace_layout->addWidget(replace_button_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(find_line);
  layout->addWidget(replace_line_);
  drop_enter(this);
}

void find_dialog::show_replace(bool on) {
  // adjustSize lets the window shrink or grow to fit once the Replace line is hidden or shown.
  replace_line_->setVisible(on);
  adjustSize();
}

// The column numbers are 1-based like the table's columns: the Name choice gives 2, and any other
// state gives 1.
int find_dialog::column() const { return name_->isChecked() ? 2 : 1; }

bool find_dialog::all_groups() const { return all_->isChecked(); }

}  // namespace kav
