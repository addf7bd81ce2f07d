// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/trunk_catcher.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "io/csv_mapper.h"
#include "io_ui/csv_grid_view.h"
#include "model/base/text_file.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

// Builds the menus, the buttons, the two tabs, the grid view and the status labels, and ends by
// showing a blank 10×10 grid.
trunk_catcher::trunk_catcher(workspace& ws, QWidget* parent)
    : QMainWindow(parent), ws_(ws), view_(new csv_grid_view(this)) {
  setWindowTitle(QStringLiteral("DozevOzovadu "));
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  connect(file->addAction(QStringLiteral("Save &As CSV")), &QAction::triggered, this, &trunk_catcher::save_as);
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
  view_->add_edit_menu(menuBar()->addMenu(QStringLiteral("&Edit")), false);

  import_ = new QPushButton(QStringLiteral("&Import From Clipboard"), this);
  auto* undo = new QPushButton(QStringLiteral("Undo"), this);
  auto* clear = new QPushButton(QStringLiteral("Clear"), this);
  auto* copy = new QPushButton(QStringLiteral("Copy Selection to Clipboard"), this);
  split_ = new QSpinBox(this);
  // Splits into 2 to 26 columns, starting at 3. Each change rebuilds the grid from lines_ through
  // split_lines.
  split_->setRange(2, 26);
  split_->setValue(3);
  connect(import_, &QPushButton::clicked, this, &trunk_catcher::import_clipboard);
  connect(undo, &QPushButton::clicked, this, &trunk_catcher::undo);
  connect(clear, &QPushButton::clicked, this, &trunk_catcher::clear);
  connect(copy, &QPushButton::clicked, this, &trunk_catcher::copy_selection);
  connect(split_, &QSpinBox::valueChanged, this, &trunk_catcher::split_lines);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  top->addWidget(import_);
  top->addWidget(undo);
  top->addWidget(clear);
  top->addWidget(new QLabel(QStringLiteral("Split in Columns:"), this));
  top->addWidget(split_);
  top->addWidget(copy);
  top->addStretch();
  layout->addLayout(top);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(build_filters(), QStringLiteral("Filter:"));
  tabs->addTab(build_columns(), QStringLiteral("Edit Columns:"));
  layout->addWidget(tabs);
  layout->addWidget(view_, 1);
  setCentralWidget(central);

  // Six labels: the first shows the current cell's character count, the other five take
  // selection_status texts. update_status indexes 0 to 5, so the count must stay six.
  for (int i = 0; i < 6; ++i) {
    status_.push_back(new QLabel(this));
    statusBar()->addWidget(status_.back(), 1);
  }
  connect(view_, &csv_grid_view::selection_status_changed, this, &trunk_catcher::update_status);
  // A deleted cell or an edit changes the lines the filters work on.
  connect(view_->delete_action(), &QAction::triggered, this,
          [this] { lines_ = catcher_lines_from_grid(view_->grid()); });
  connect(view_->grid_model(), &csv_grid_model::cell_edited, this,
          [this] { lines_ = catcher_lines_from_grid(view_->grid()); });
  // Must come last. show_grid fills column_choosers_, made by build_columns above, and
  // update_status writes to the status labels made just before.
  show_grid(text_grid(10, 10));
}

QWidget* trunk_catcher::build_filters() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  // Each check box is parented to the filter page and captioned from a Latin-1 literal.
  const auto box = [page](const char* caption) { return new QCheckBox(QString::fromLatin1(caption), page); };
  remove_containing_ = box("Remove lines containing this string:");
  remove_containing_text_ = new QLineEdit(page);
  must_have_number_ = box("Line must contain a number");
  remove_string_ = box("Remove string:");
  remove_string_text_ = new QLineEdit(page);
  replace_ = box("Replace string:");
  replace_text_ = new QLineEdit(page);
  replace_by_ = new QLineEdit(page);
  keep_containing_ = box("Remove lines NOT containing this string:");
  keep_containing_text_ = new QLineEdit(page);
  digits_ = box("Line must contain number of at least");
  digit_count_ = new QComboBox(page);
  // Offers 2 to 5 digits. apply_filters reads the chosen text back with toInt.
  digit_count_->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
  divisible_ = box("Number must be dividable by 16");
  upper_ = box("Convert Text To Upper Case");
  lower_ = box("Convert Text To Lower Case");
  auto* apply = new QPushButton(QStringLiteral("Apply"), page);
  connect(apply, &QPushButton::clicked, this, &trunk_catcher::apply_filters);
  grid->addWidget(remove_containing_, 0, 0);
  grid->addWidget(remove_containing_text_, 0, 1, 1, 3);
  grid->addWidget(must_have_number_, 1, 0);
  grid->addWidget(remove_string_, 2, 0);
  grid->addWidget(remove_string_text_, 2, 1, 1, 3);
  grid->addWidget(replace_, 3, 0);
  grid->addWidget(replace_text_, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("by:"), page), 3, 2);
  grid->addWidget(replace_by_, 3, 3);
  grid->addWidget(keep_containing_, 4, 0);
  grid->addWidget(keep_containing_text_, 4, 1, 1, 3);
  auto* digits = new QHBoxLayout;
  digits->addWidget(digits_);
  digits->addWidget(digit_count_);
  digits->addWidget(new QLabel(QStringLiteral("digits AND"), page));
  digits->addWidget(divisible_);
  digits->addStretch();
  grid->addLayout(digits, 5, 0, 1, 4);
  grid->addWidget(upper_, 6, 0);
  grid->addWidget(lower_, 6, 1);
  grid->addWidget(apply, 6, 3);
  return page;
}

QWidget* trunk_catcher::build_columns() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  // Four choosers whose order matters: the lambdas below take 0, 1 and 2 as first, second and
  // target of a combine, and 3 as the column to clear.
  for (int i = 0; i < 4; ++i) column_choosers_.push_back(new QComboBox(page));
  auto* combine_apply = new QPushButton(QStringLiteral("Apply"), page);
  auto* clear_apply = new QPushButton(QStringLiteral("Apply"), page);
  connect(combine_apply, &QPushButton::clicked, this, [this] {
    // A chooser's index equals its column number, because show_grid fills each chooser with "0"
    // upward in order.
    combine(column_choosers_[0]->currentIndex(), column_choosers_[1]->currentIndex(),
            column_choosers_[2]->currentIndex());
  });
  connect(clear_apply, &QPushButton::clicked, this, [this] { clear_column(column_choosers_[3]->currentIndex()); });
  grid->addWidget(new QLabel(QStringLiteral("Combine 2 columns:"), page), 0, 0);
  grid->addWidget(column_choosers_[0], 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("+"), page), 0, 2);
  grid->addWidget(column_choosers_[1], 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("="), page), 0, 4);
  grid->addWidget(column_choosers_[2], 0, 5);
  grid->addWidget(combine_apply, 0, 6);
  grid->addWidget(new QLabel(QStringLiteral("Clear Column:"), page), 1, 0);
  grid->addWidget(column_choosers_[3], 1, 1);
  grid->addWidget(clear_apply, 1, 6);
  grid->addWidget(new QLabel(QStringLiteral("Apply Filters before Editting Columns!"), page), 2, 0, 1, 7);
  grid->setColumnStretch(7, 1);
  return page;
}

void trunk_catcher::import_clipboard() {
  // " \r" is appended before cutting to catcher_text_limit, so the limit includes those two
  // characters. A clipboard text near the limit loses part or all of the suffix.
  const QString text = (QGuiApplication::clipboard()->text() + QStringLiteral(" \r")).left(catcher_text_limit);
  // saved_ keeps the cut text, which is what Undo restores.
  saved_ = text;
  lines_ = catcher_lines(text);
  split_lines();
  // Import stays disabled after one import until Clear turns it back on.
  import_->setEnabled(false);
}

// Puts the imported text back on the clipboard and rebuilds lines_ from it. This drops every
// filter run and edit made since the import.
void trunk_catcher::undo() {
  QGuiApplication::clipboard()->setText(saved_);
  lines_ = catcher_lines(saved_);
  split_lines();
}

// Resets to the blank 10×10 grid and enables Import again.
void trunk_catcher::clear() {
  saved_.clear();
  lines_.clear();
  import_->setEnabled(true);
  show_grid(text_grid(10, 10));
}

void trunk_catcher::copy_selection() { QGuiApplication::clipboard()->setText(view_->grid().copy(view_->selection())); }

// Copies every option into a catcher_filters and runs it on lines_, not on the clipboard. The
// result is split again with the current column count.
void trunk_catcher::apply_filters() {
  catcher_filters f;
  f.remove_containing = remove_containing_->isChecked();
  f.remove_containing_text = remove_containing_text_->text();
  f.must_have_number = must_have_number_->isChecked();
  f.remove_string = remove_string_->isChecked();
  f.remove_string_text = remove_string_text_->text();
  f.replace = replace_->isChecked();
  f.replace_text = replace_text_->text();
  f.replace_by = replace_by_->text();
  f.keep_containing = keep_containing_->isChecked();
  f.keep_containing_text = keep_containing_text_->text();
  f.digits = digits_->isChecked();
  f.digit_count = digit_count_->currentText().toInt();
  f.divisible_by_16 = divisible_->isChecked();
  f.upper_case = upper_->isChecked();
  f.lower_case = lower_->isChecked();
  lines_ = apply_catcher_filters(lines_, f);
  split_lines();
  // All nine check boxes are cleared after a run, so the next Apply runs only filters ticked
  // again. The text boxes and the digit count keep their values.
  for (QCheckBox* b : {remove_containing_, must_have_number_, remove_string_, replace_, keep_containing_, digits_,
                       divisible_, upper_, lower_})
    b->setChecked(false);
}

// Changes the grid's cells and refreshes the model; this method leaves lines_ as it was. A later
// filter run or split starts again from lines_, which is why the tab asks for filters before
// column edits.
void trunk_catcher::combine(int first, int second, int target) {
  combine_columns(view_->grid(), first, second, target);
  view_->grid_model()->refresh();
}

void trunk_catcher::clear_column(int column) {
  // Qualified as kav:: so the call reaches the free function. An unqualified name inside this
  // member would find the member itself first and recurse.
  kav::clear_column(view_->grid(), column);
  view_->grid_model()->refresh();
}

// Saving goes through the grid view, using the workspace's dialogs and its data folder.
void trunk_catcher::save_as() { view_->save_as(ws_.dialogs(), ws_.data_dir); }

// Rebuilds the grid from lines_ with the spin box's value as the number of columns.
void trunk_catcher::split_lines() { show_grid(catcher_grid(lines_, split_->value())); }

void trunk_catcher::show_grid(text_grid grid) {
  view_->grid_model()->reset(std::move(grid));
  view_->resizeColumnsToContents();
  QStringList numbers;
  // Fills the choosers with columns()+1 entries: a 3-column grid gives "0", "1", "2" and "3".
  for (int c = 0; c <= view_->grid().columns(); ++c) numbers << QString::number(c);
  for (QComboBox* chooser : column_choosers_) {
    chooser->clear();
    chooser->addItems(numbers);
  }
  update_status();
}

void trunk_catcher::update_status() {
  const grid_selection s = view_->selection();
  status_[0]->setText(QStringLiteral("Number Of Characters:") +
                      QString::number(view_->grid().cell(s.row, s.column).size()));
  const QStringList texts = selection_status(s);
  // QStringList::value gives an empty string past the end, so labels get cleared when
  // selection_status returns fewer than five texts.
  for (int i = 0; i < 5; ++i) status_[std::size_t(i) + 1]->setText(texts.value(i));
}

QStringList trunk_catcher::status_texts() const {
  QStringList texts;
  // Returns the texts of all six labels in their status bar order.
  for (const QLabel* l : status_) texts << l->text();
  return texts;
}

}  // namespace kav
