// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/lockouts_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "comm/status_line.h"
#include "model/user_dialogs.h"

namespace kav {
namespace {

// Column indexes used by append_row, marked, set_marked and the itemChanged handler: the frequency
// text and the Delete tick box.
constexpr int frequency_column = 0;
constexpr int delete_column = 1;

}  // namespace

// The exchange shares the window's port and timing and is aimed at the target's device and baud
// before any button can start it.
lockouts_window::lockouts_window(scanner_port& port, const link_timing& timing, const link_target& target,
                                 user_dialogs& dialogs, QWidget* parent)
    : QDialog(parent), port_(port), dialogs_(dialogs), exchange_(port, timing) {
  setWindowTitle(QStringLiteral("Global L/O Frequencies:"));
  setModal(true);
  exchange_.set_target(target.device, target.baud);

  list_ = new QTreeWidget(this);
  list_->setHeaderLabels({QStringLiteral("Frequency:"), QStringLiteral("Delete:")});
  list_->setRootIsDecorated(false);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Keeps the exchange's marks in step with the Delete ticks by row index. Rows match entries
  // because the window adds a row only for the list's last entry and clears the tree when the
  // exchange reports the list cleared. Select All and UnSelect All also reach the exchange through
  // this handler.
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column != delete_column) return;
    const int row = list_->indexOfTopLevelItem(item);
    // A row with no matching entry changes nothing in the exchange's list.
    if (row >= 0 && std::size_t(row) < exchange_.list().entries().size())
      exchange_.list().set_marked(std::size_t(row), item->checkState(delete_column) == Qt::Checked);
  });

  add_box_ = new QLineEdit(this);
  // The validator allows only digits, dots and minus signs, in any order and count, including
  // empty text; whether the text is a frequency is left to the list's add_typed.
  add_box_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), add_box_));
  add_ = new QPushButton(QStringLiteral("Add"), this);
  select_all_ = new QPushButton(QStringLiteral("Select All"), this);
  unselect_all_ = new QPushButton(QStringLiteral("UnSelect All"), this);
  read_ = new QPushButton(QStringLiteral("Read From Scanner"), this);
  send_ = new QPushButton(QStringLiteral("Send To Scanner"), this);
  add_to_scanner_ = new QPushButton(QStringLiteral("Add To Scanners LockOut List"), this);
  // Enter belongs to the frequency box, not to a default button.
  for (QPushButton* b : {add_, select_all_, unselect_all_, read_, send_, add_to_scanner_}) b->setAutoDefault(false);
  status_ = new QLabel(this);

  connect(add_, &QPushButton::clicked, this, &lockouts_window::add_typed);
  connect(add_box_, &QLineEdit::returnPressed, this, &lockouts_window::add_typed);
  connect(select_all_, &QPushButton::clicked, this, [this] { mark_all(true); });
  connect(unselect_all_, &QPushButton::clicked, this, [this] { mark_all(false); });
  connect(read_, &QPushButton::clicked, this, [this] { start(&lockout_exchange::read); });
  connect(send_, &QPushButton::clicked, this, [this] { start(&lockout_exchange::send); });
  connect(add_to_scanner_, &QPushButton::clicked, this, [this] { start(&lockout_exchange::add_to_scanner); });

  // Each entry_added signal appends a row from the list's last entry, so the entry must already be
  // in the list when it is emitted.
  connect(&exchange_, &lockout_exchange::list_cleared, list_, &QTreeWidget::clear);
  connect(&exchange_, &lockout_exchange::entry_added, this, [this] { append_row(exchange_.list().entries().back()); });
  connect(&exchange_, &lockout_exchange::beep, this, [] { QApplication::beep(); });
  // Messages go to the user's dialogs; status text goes straight to the status line.
  connect(&exchange_, &wide_exchange::message, this, [this](const QString& text) { dialogs_.message(text); });
  connect(&exchange_, &wide_exchange::status, status_, &QLabel::setText);
  connect(&exchange_, &wide_exchange::finished, this, &lockouts_window::finished);

  auto* add_row = new QHBoxLayout;
  add_row->addWidget(new QLabel(QStringLiteral("Add Frequency:"), this));
  add_row->addWidget(add_box_);
  add_row->addWidget(add_);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {select_all_, unselect_all_, read_, send_, add_to_scanner_}) buttons->addWidget(b);
  buttons->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(list_, 1);
  middle->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(add_row);
  layout->addLayout(middle, 1);
  layout->addWidget(scrolling_status(status_, this));
}

// Destruction stops any running exchange and closes the port. The wait cursor is restored only
// while waiting_ is set, so the application's cursor stack stays balanced.
lockouts_window::~lockouts_window() {
  exchange_.cancel();
  port_.close();
  if (waiting_) QApplication::restoreOverrideCursor();
}

bool lockouts_window::marked(int row) const {
  const QTreeWidgetItem* item = list_->topLevelItem(row);
  return item && item->checkState(delete_column) == Qt::Checked;
}

void lockouts_window::set_marked(int row, bool marked) {
  if (QTreeWidgetItem* item = list_->topLevelItem(row))
    item->setCheckState(delete_column, marked ? Qt::Checked : Qt::Unchecked);
}

// A rejected entry gets no row. The box is cleared either way and keeps focus, so the next
// frequency can be typed at once.
void lockouts_window::add_typed() {
  if (exchange_.list().add_typed(add_box_->text())) append_row(exchange_.list().entries().back());
  add_box_->clear();
  add_box_->setFocus();
}

// The frequency cell carries the entry's key under Qt::UserRole; the Delete tick starts from the
// entry's own mark.
void lockouts_window::append_row(const lockout_entry& entry) {
  auto* item = new QTreeWidgetItem({entry.frequency(), QString()});
  item->setData(frequency_column, Qt::UserRole, entry.key);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(delete_column, entry.marked ? Qt::Checked : Qt::Unchecked);
  list_->addTopLevelItem(item);
}

// Each tick goes through set_marked and so, by itemChanged, into the exchange's list.
void lockouts_window::mark_all(bool marked) {
  for (int row = 0; row < list_->topLevelItemCount(); ++row) set_marked(row, marked);
}

// Runs one lockout_exchange operation picked by member pointer; clicks while the exchange is busy
// are ignored. When the operation returns false, finished(false) runs here at once, restoring
// cursor and buttons and turning the status red.
void lockouts_window::start(bool (lockout_exchange::*operation)()) {
  if (exchange_.busy()) return;
  for (QPushButton* b : {read_, send_, add_to_scanner_}) b->setEnabled(false);
  // Clears the red colour a previous failure left.
  status_->setStyleSheet({});
  QApplication::setOverrideCursor(Qt::WaitCursor);
  waiting_ = true;
  if (!(exchange_.*operation)()) finished(false);
}

// Closes a run started by start, whether it ends through the exchange's finished signal or an
// immediate false return.
void lockouts_window::finished(bool ok) {
  if (waiting_) QApplication::restoreOverrideCursor();
  waiting_ = false;
  for (QPushButton* b : {read_, send_, add_to_scanner_}) b->setEnabled(true);
  // A failure stays in view: what the scanner did not take, or why nothing was done.
  status_->setStyleSheet(ok ? QString() : QStringLiteral("color: #b00000;"));
}

// Every way of closing (accept, reject, Escape) cancels and closes the exchange before the dialog
// ends; the destructor cancels again and also closes the port.
void lockouts_window::done(int result) {
  exchange_.cancel();
  exchange_.close({});
  QDialog::done(result);
}

}  // namespace kav
