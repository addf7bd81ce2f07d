// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/frequency_catcher.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "document/table_document.h"
#include "io/catchers.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

frequency_catcher::frequency_catcher(workspace& ws, table_document& document, QWidget* parent)
    : QDialog(parent), ws_(ws), document_(document) {
  setWindowTitle(QStringLiteral("RivIzirize"));
  setModal(true);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  const auto& groups = document.grid().groups;
  // A negative current group becomes a huge size_t and fails the bound check, just as an index
  // past the last group does. group_rows_ is then 0. The count is taken once and is not updated by
  // edits made while the dialog is open.
  const auto g = std::size_t(document.current_group());
  group_rows_ = g < groups.size() ? int(groups[g].rows.size()) : 0;

  found_ = new QListWidget(this);
  selected_ = new QListWidget(this);
  // With extended selection, move_current can move several items in one click.
  for (QListWidget* list : {found_, selected_}) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  found_count_ = new QLabel(this);
  selected_count_ = new QLabel(this);
  start_ = new QLineEdit(QStringLiteral("1"), this);
  // The validator accepts only digits, '.', '/' and '-'. check_start then normalises the text into
  // a whole channel number.
  start_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), start_));
  start_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));

  // This helper builds each button and wires its click to the given slot. Because the dialog is
  // the connection context, the lambdas stop firing once it is destroyed.
  const auto button = [this](const char* caption, auto slot) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  auto* import = button("Import From ClipBoard", [this] { import_clipboard(); });
  auto* all_right = button("All >>", [this] { move_all(true); });
  auto* one_right = button(">>>", [this] { move_current(true); });
  auto* one_left = button("<<<", [this] { move_current(false); });
  auto* all_left = button("<< All", [this] { move_all(false); });
  auto* clear_found = button("Clear", [this] {
    found_->clear();
    update_counts();
  });
  auto* clear_selected = button("Clear", [this] {
    selected_->clear();
    update_counts();
  });
  auto* export_table = button("Export To Table", [this] { export_to_table(); });
  // Close rejects the dialog without writing anything.
  auto* close = button("Close", [this] { reject(); });
  connect(found_, &QListWidget::itemDoubleClicked, this, [this] { move_current(true); });
  connect(selected_, &QListWidget::itemDoubleClicked, this, [this] { move_current(false); });
  connect(start_, &QLineEdit::editingFinished, this, &frequency_catcher::check_start);

  auto* layout = new QGridLayout(this);
  layout->addWidget(import, 0, 0, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("Frequency data found:"), this), 1, 0);
  layout->addWidget(new QLabel(QStringLiteral("Data selected:"), this), 1, 2);
  layout->addWidget(found_, 2, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* b : {all_right, one_right, one_left, all_left}) middle->addWidget(b);
  middle->addStretch();
  layout->addLayout(middle, 2, 1);
  layout->addWidget(selected_, 2, 2);
  layout->addWidget(found_count_, 3, 0);
  layout->addWidget(selected_count_, 3, 2);
  layout->addWidget(clear_found, 4, 0);
  layout->addWidget(clear_selected, 4, 2);
  layout->addWidget(new QLabel(QStringLiteral("Tip: use doubleclick to move items between lists."), this), 5, 0, 1, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("Starting at channel:"), this));
  bottom->addWidget(start_);
  bottom->addStretch();
  bottom->addWidget(export_table);
  bottom->addWidget(close);
  layout->addLayout(bottom, 6, 0, 1, 3);
  update_counts();
}

void frequency_catcher::import_clipboard() {
  found_->clear();
  selected_->clear();
  // Both lists are emptied first, so each import replaces earlier results and choices. Only the
  // first catcher_text_limit characters of the clipboard are searched.
  found_->addItems(find_frequencies(QGuiApplication::clipboard()->text().left(catcher_text_limit)));
  update_counts();
}

void frequency_catcher::move_all(bool to_selected) {
  QListWidget* from = to_selected ? found_ : selected_;
  QListWidget* to = to_selected ? selected_ : found_;
  while (from->count() > 0) to->addItem(from->takeItem(0));
  update_counts();
}

void frequency_catcher::move_current(bool to_selected) {
  QListWidget* from = to_selected ? found_ : selected_;
  QListWidget* to = to_selected ? selected_ : found_;
  const QList<QListWidgetItem*> chosen = from->selectedItems();
  // With nothing selected, a message names the list the user should select from, and nothing
  // moves.
  if (chosen.isEmpty()) {
    ws_.dialogs().message(to_selected ? QStringLiteral("Select an item from the left list.")
                                      : QStringLiteral("Select an item from the right list."));
    return;
  }
  // The row is looked up again for each item because every takeItem shifts the rows below it. The
  // moved items are appended in the order selectedItems returns them.
  for (QListWidgetItem* item : chosen) to->addItem(from->takeItem(from->row(item)));
  update_counts();
}

void frequency_catcher::check_start() {
  // The typed text is read as a double and truncated. For example, "12.7" becomes 12 before
  // starting_channel limits it against the group's row count. The result replaces the box text.
  start_->setText(QString::number(starting_channel(int(start_->text().toDouble()), group_rows_)));
}

bool frequency_catcher::export_to_table() {
  // Frequencies were found but none were chosen. Answering yes closes the dialog, but the call
  // still returns false because nothing was written.
  if (found_->count() > 0 && selected_->count() == 0) {
    // Nothing chosen: the user may leave, but the table is not cut to the starting row.
    if (ws_.dialogs().ask(QStringLiteral("You did not select any frequencies. Close this window anyway?"),
                          QStringLiteral("?"), dialog_buttons::yes_no, dialog_icon::question) == answer::yes)
      reject();
    return false;
  }
  // Nothing chosen writes nothing: the group is not cut to the starting channel either.
  if (selected_->count() == 0) return false;
  // The selected list's order is the order in which the frequencies are written.
  QStringList frequencies;
  for (int i = 0; i < selected_->count(); ++i) frequencies << selected_->item(i)->text();
  const int start = start_->text().toInt();
  const int group = document_.current_group();
  // The frequencies are written into the current group starting at the channel in the box. The
  // change goes through document_.edit under the name "Export To Table", and edit's result is
  // returned.
  return document_.edit(QStringLiteral("Export To Table"), [&](const system_tables& t) {
    write_frequencies(t.grid.groups[std::size_t(group)], start, frequencies);
  });
}

void frequency_catcher::update_counts() {
  // Each count label shows how many items its list holds. Every action that changes a list calls
  // this method.
  found_count_->setText(QString::number(found_->count()));
  selected_count_->setText(QString::number(selected_->count()));
}

}  // namespace kav
