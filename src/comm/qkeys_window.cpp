// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/qkeys_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "comm/status_line.h"
#include "model/data/scanner_model.h"
#include "model/user_dialogs.h"

namespace kav {
namespace {

// The colour is both the mark and its test: green() compares a box's Window colour with exactly
// this value.
const QColor assigned_colour(192, 255, 192);  // light green
const QString assigned_heading = QStringLiteral("Systems assigned to Qkey: ");

// The key (caption) of box b: boxes 0..8 are keys 1..9, box 9 is key 0.
int key_of(int b) { return b < qkey_boxes - 1 ? b + 1 : 0; }

}  // namespace

// exchange_buttons only shows or hides Read and Send; the exchange is set up in either case. The
// model, port and dialogs are kept by reference and must outlive the window.
qkeys_window::qkeys_window(scanner_model& model, bool exchange_buttons, scanner_port& port, const link_timing& timing,
                           const link_target& target, user_dialogs& dialogs, QWidget* parent)
    : QDialog(parent), model_(model), port_(port), dialogs_(dialogs), exchange_(port, timing) {
  setWindowTitle(QStringLiteral("System Quickkeys "));
  setModal(true);
  exchange_.set_target(target.device, target.baud);

  auto* preset = new QGroupBox(QStringLiteral("System Quickkeys Preset Status:"), this);
  auto* row = new QHBoxLayout;
  for (int b = 0; b < qkey_boxes; ++b) {
    auto* box = new QCheckBox(QString::number(key_of(b)), preset);
    box->setAutoFillBackground(true);
    // The window filters each box's events, so moving the mouse into a box starts listing that
    // key's systems.
    box->installEventFilter(this);
    boxes_[std::size_t(b)] = box;
    row->addWidget(box);
  }
  // The key 0 box is never shown, yet On, Off, AutoEnable and show_status still set it and
  // ticked() still reads it, so its state goes into what Ok and Send store.
  boxes_[qkey_boxes - 1]->hide();
  on_ = new QPushButton(QStringLiteral("On"), preset);
  off_ = new QPushButton(QStringLiteral("Off"), preset);
  row->addSpacing(12);
  row->addWidget(on_);
  row->addWidget(off_);
  auto* preset_layout = new QVBoxLayout(preset);
  preset_layout->addLayout(row);
  preset_layout->addWidget(
      new QLabel(QStringLiteral("Green background: One or more systems are assigned to this QuickKey."), preset));
  preset_layout->addWidget(
      new QLabel(QStringLiteral("Move mouse over System QuickKey to see systems assigned to that quickkey."), preset));

  assigned_caption_ = new QLabel(assigned_heading + QStringLiteral("--"), this);
  assigned_ = new QListWidget(this);
  assigned_->setSortingEnabled(true);
  assigned_->setToolTip(QStringLiteral("Systemlist, click Qkeynumber to see list of systems"));

  read_ = new QPushButton(QStringLiteral("Read From Scanner"), this);
  send_ = new QPushButton(QStringLiteral("Send To Scanner"), this);
  read_->setVisible(exchange_buttons);
  send_->setVisible(exchange_buttons);
  auto_enable_ = new QPushButton(QStringLiteral("AutoEnable  Qkeys"), this);
  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  status_ = new QLabel(this);

  connect(on_, &QPushButton::clicked, this, [this] { tick_all(true); });
  connect(off_, &QPushButton::clicked, this, [this] { tick_all(false); });
  connect(auto_enable_, &QPushButton::clicked, this, &qkeys_window::auto_enable);
  connect(read_, &QPushButton::clicked, this, &qkeys_window::start_read);
  connect(send_, &QPushButton::clicked, this, &qkeys_window::start_send);
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_.set_qkey_status(qkey_status_from_boxes(ticked()));
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // Each hover restarts this single-shot timer, so sweeping over several boxes lists only the key
  // where the mouse stopped.
  hover_timer_.setSingleShot(true);
  hover_timer_.setInterval(hover_delay_ms);
  connect(&hover_timer_, &QTimer::timeout, this, [this] { list_systems(hovered_key_); });

  // The boxes follow the model's status wherever it changes, including the writes from Ok and from
  // a finished read or send.
  connect(&model_, &scanner_model::qkey_status_changed, this, &qkeys_window::show_status);
  // Any message counts as a failed check, which keeps a finished send from storing its status.
  connect(&exchange_, &wide_exchange::message, this, [this](const QString& text) {
    check_failed_ = true;
    dialogs_.message(text);
  });
  connect(&exchange_, &wide_exchange::status, status_, &QLabel::setText);
  connect(&exchange_, &wide_exchange::finished, this, &qkeys_window::finished);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {read_, send_, auto_enable_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(preset);
  layout->addWidget(assigned_caption_);
  layout->addWidget(assigned_, 1);
  layout->addWidget(scrolling_status(status_, this));
  layout->addLayout(buttons);

  // Ticks start from the model's stored status; colours start from the systems' quickkey fields.
  show_status();
  show_assigned_keys();
}

qkeys_window::~qkeys_window() {
  exchange_.cancel();
  port_.close();
  // The wait cursor is restored only if an operation started by start_read or start_send has not
  // finished.
  if (running_ != operation::none) QApplication::restoreOverrideCursor();
}

bool qkeys_window::green(int b) const { return key_box(b)->palette().color(QPalette::Window) == assigned_colour; }

// Setting both roles colours the caption's background and the tick square; off means white.
void qkeys_window::set_green(int b, bool on) {
  QCheckBox* box = key_box(b);
  QPalette p = box->palette();
  // The caption's background and the tick box itself.
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
    p.setColor(role, on ? assigned_colour : QColor(Qt::white));
  box->setPalette(p);
}

void qkeys_window::show_status() {
  const auto on = qkey_ticked(model_.qkey_status());
  for (int b = 0; b < qkey_boxes; ++b) key_box(b)->setChecked(on[std::size_t(b)]);
}

// A system's quick_key field holds the key number plus one as text: key 1 matches "2" and key 0
// matches "1". A box is green when any system in the model has that field.
void qkeys_window::show_assigned_keys() {
  for (int b = 0; b < qkey_boxes; ++b) {
    const QString field = QString::number(key_of(b) + 1);
    bool used = false;
    for (int n : model_.systems()) used = used || model_.slot(n).sys[sysdata::quick_key] == field;
    set_green(b, used);
  }
}

std::array<bool, qkey_boxes> qkeys_window::ticked() const {
  std::array<bool, qkey_boxes> out{};
  for (int b = 0; b < qkey_boxes; ++b) out[std::size_t(b)] = key_box(b)->isChecked();
  return out;
}

void qkeys_window::tick_all(bool on) {
  for (QCheckBox* box : boxes_) box->setChecked(on);
}

// AutoEnable ticks exactly the green keys and unticks all others.
void qkeys_window::auto_enable() {
  for (int b = 0; b < qkey_boxes; ++b) key_box(b)->setChecked(green(b));
}

// Only Enter events are acted on, and none is consumed: each goes on to QDialog's filter.
bool qkeys_window::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    for (int b = 0; b < qkey_boxes; ++b)
      if (watched == key_box(b)) hover(b);
  }
  return QDialog::eventFilter(watched, event);
}

// The caption changes at once; the list waits for the timer. Only leaving for another box resets
// last_hovered_key_, so re-entering the same key starts nothing.
void qkeys_window::hover(int b) {
  const int key = key_of(b);
  assigned_caption_->setText(assigned_heading + QString::number(key));
  if (key == last_hovered_key_) return;
  last_hovered_key_ = key;
  hovered_key_ = key;
  hover_timer_.start();
}

// The list is rebuilt from scratch; a system whose field is "4" shows as "3:" followed by its
// name, and sorting orders by that text.
void qkeys_window::list_systems(int key) {
  assigned_->clear();
  const QString field = QString::number(key + 1);
  for (int n : model_.systems()) {
    const system_record& sys = model_.slot(n).sys;
    if (sys[sysdata::quick_key] == field) assigned_->addItem(QString::number(key) + u':' + sys[sysdata::name]);
  }
}

// Ignored while a read or send runs; the model's current status goes along with the read.
void qkeys_window::start_read() {
  if (running_ != operation::none) return;
  running_ = operation::read;
  check_failed_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (QPushButton* b : {read_, send_}) b->setEnabled(false);
  status_->setStyleSheet({});
  exchange_.read(model_.qkey_status());
}

// The send takes the ticked boxes, not the model; the model changes only when the send finishes.
void qkeys_window::start_send() {
  if (running_ != operation::none) return;
  running_ = operation::send;
  check_failed_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (QPushButton* b : {read_, send_}) b->setEnabled(false);
  status_->setStyleSheet({});
  exchange_.send(qkey_status_from_boxes(ticked()));
}

// running_ is cleared first, so Read and Send can start again; a failure turns the status text
// red.
void qkeys_window::finished(bool ok) {
  const operation done = std::exchange(running_, operation::none);
  QApplication::restoreOverrideCursor();
  for (QPushButton* b : {read_, send_}) b->setEnabled(true);
  status_->setStyleSheet(ok ? QString() : QStringLiteral("color: #b00000;"));
  // A successful read stores the scanner's status in the model, which ticks the boxes through
  // qkey_status_changed, and replaces the system-based colours with what qkey_green makes of that
  // status.
  if (done == operation::read && ok) {
    model_.set_qkey_status(exchange_.qkeys());
    const auto reported_off = qkey_green(exchange_.qkeys());
    for (int b = 0; b < qkey_boxes; ++b) set_green(b, reported_off[std::size_t(b)]);
  } else if (done == operation::send && !check_failed_) {
    // The boxes become the status once the scanner answered, whether or not it took the "QSL".
    model_.set_qkey_status(exchange_.qkeys());
  }
}

// Cancels and closes the exchange before the dialog ends; the destructor later closes the port.
void qkeys_window::done(int result) {
  exchange_.cancel();
  exchange_.close({});
  QDialog::done(result);
}

}  // namespace kav
