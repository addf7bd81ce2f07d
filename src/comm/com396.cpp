// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/com396.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "comm/com396_rules.h"
#include "comm/save_settings.h"
#include "link/converters.h"
#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

// Each upload row keeps its model slot in column 0 under this role, so ticked_slots and tick_slot
// still find the right slot after the list has been sorted.
constexpr int slot_role = Qt::UserRole;
// Qkey2 is a hidden column that is used only as the sort key when the visible Qkey header (column
// 3) is clicked.
constexpr int qkey2_column = 4;

QTreeWidget* make_list(const QStringList& columns, QWidget* parent) {
  // Builds a flat, single-selection list with fixed widths for the first three columns; the last
  // column stretches to fill the rest.
  auto* list = new QTreeWidget(parent);
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->header()->setStretchLastSection(true);
  list->setColumnWidth(0, 40);
  list->setColumnWidth(1, 140);
  list->setColumnWidth(2, 150);
  return list;
}

// The send's outcome per system, where a system the read back found different is not complete.
transfer_report as_held(const guarded_send_result& result) {
  // The report is taken as a copy. A system is demoted only from complete to partial, and only if
  // some difference names it, with both names trimmed. For example, "Fire " reported complete with
  // a difference for "Fire" becomes partial, while a system not sent at all stays as it was.
  transfer_report report = result.report;
  for (transfer_outcome& o : report.systems) {
    const bool differs = std::any_of(result.differences.begin(), result.differences.end(),
                                     [&o](const difference& d) { return d.system.trimmed() == o.name.trimmed(); });
    if (differs && o.how == transfer_outcome::state::complete) o.how = transfer_outcome::state::partial;
  }
  return report;
}

QPushButton* small_button(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // With autoDefault off, none of these buttons becomes the dialog's default button, so Enter does
  // not press them.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

com396::com396(comm_session& session, workspace& ws, purpose p, QWidget* parent)
    : QDialog(parent), session_(&session), ws_(ws), purpose_(p) {
  // Both purposes share one dialog; build() hides the half that the purpose does not use.
  setWindowTitle(p == purpose::read ? QStringLiteral("Read Data") : QStringLiteral("Send Data"));
  setModal(true);
  // The widgets must exist before the upload list is filled and before the session's signals are
  // wired to them.
  build();
  fill_upload_list();
  connect_session();
  // The toggled handlers only fire on a change, so the states the checkboxes took from the
  // settings in build() are pushed into the session's options here.
  session.options().send_qkeys = send_qkeys_->isChecked();
  session.options().switch_off = switch_off_->isChecked();
  // Every 500 ms blink_memory is called again, so the memory figure's colour can change with the
  // tick count even when no new figure arrives.
  memory_timer_.setInterval(500);
  connect(&memory_timer_, &QTimer::timeout, this, &com396::blink_memory);
  memory_timer_.start();
  // Runs last so the enabled states reflect the session's phase, now that it is connected.
  update_buttons();
}

void com396::build() {
  auto* top = new QVBoxLayout(this);

  // Upper part: the scanner's systems, the read frame, memory and lamps.
  auto* upper = new QHBoxLayout;
  auto* scanner_side = new QVBoxLayout;
  scanner_side->addWidget(new QLabel(QStringLiteral("Systems Stored In Scanner:"), this));
  scanner_list_ = make_list({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type")}, this);
  scanner_side->addWidget(scanner_list_);
  auto* scanner_buttons = new QHBoxLayout;
  auto* select_all = small_button(QStringLiteral("Select All"), this);
  auto* unselect_all = small_button(QStringLiteral("Unselect All"), this);
  delete_button_ = small_button(QStringLiteral("Delete System(s)"), this);
  delete_all_button_ = small_button(QStringLiteral("Delete All"), this);
  for (QPushButton* b : {select_all, unselect_all, delete_button_, delete_all_button_}) scanner_buttons->addWidget(b);
  scanner_side->addLayout(scanner_buttons);
  upper->addLayout(scanner_side, 1);
  connect(select_all, &QPushButton::clicked, this, [this] { tick_all(scanner_list_, true); });
  connect(unselect_all, &QPushButton::clicked, this, [this] { tick_all(scanner_list_, false); });
  // A double-click on a scanner row unticks every row.
  connect(scanner_list_, &QTreeWidget::itemDoubleClicked, this, [this] { tick_all(scanner_list_, false); });
  connect(delete_button_, &QPushButton::clicked, this, [this] {
    // The rows passed are the 1-based positions of the ticked items, as ticked_rows returns them.
    if (session_) session_->delete_systems(ticked_rows());
  });
  connect(delete_all_button_, &QPushButton::clicked, this, [this] {
    if (session_) session_->delete_all();
  });

  auto* side = new QVBoxLayout;
  read_frame_ = new QGroupBox(QStringLiteral("Read Data:"), this);
  auto* read_layout = new QVBoxLayout(read_frame_);
  read_all_ = new QRadioButton(QStringLiteral("Read All Systems"), read_frame_);
  read_selected_ = new QRadioButton(QStringLiteral("Read Selected System"), read_frame_);
  add_to_browser_ = new QCheckBox(QStringLiteral("Add System(s) to Browser"), read_frame_);
  read_button_ = small_button(QStringLiteral("Read from Scanner"), read_frame_);
  for (QWidget* w : std::initializer_list<QWidget*>{read_all_, read_selected_, add_to_browser_, read_button_})
    read_layout->addWidget(w);
  side->addWidget(read_frame_);
  // Choosing "Read All" ticks every row already listed; rows that arrive later are ticked by the
  // list_row handler.
  connect(read_all_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) tick_all(scanner_list_, true);
    update_buttons();
  });
  connect(read_selected_, &QRadioButton::toggled, this, &com396::update_buttons);
  connect(read_button_, &QPushButton::clicked, this, &com396::read_clicked);

  auto* memory_row = new QHBoxLayout;
  memory_row->addWidget(new QLabel(QStringLiteral("Memory:"), this));
  memory_figure_ = new QLabel(QStringLiteral("0"), this);
  memory_figure_->setMinimumWidth(30);
  memory_row->addWidget(memory_figure_);
  memory_bar_ = new QProgressBar(this);
  memory_bar_->setRange(0, 100);
  memory_bar_->setValue(0);
  memory_bar_->setTextVisible(false);
  memory_bar_->setToolTip(QStringLiteral("Scanner Memory Used (0-100%)"));
  memory_row->addWidget(memory_bar_, 1);
  side->addLayout(memory_row);
  auto* lamp_row = new QHBoxLayout;
  // The four activity lamps take their colours from lamp_colour(lamp, counter); the call to
  // show_activity(1) below gives them their starting colours.
  for (int i = 0; i < 4; ++i) {
    lamps_[std::size_t(i)] = new QLabel(this);
    lamps_[std::size_t(i)]->setFixedSize(12, 12);
    lamp_row->addWidget(lamps_[std::size_t(i)]);
  }
  lamp_row->addStretch();
  side->addLayout(lamp_row);
  show_activity(1);
  side->addStretch();
  upper->addLayout(side);
  top->addLayout(upper, 1);

  auto* connect_row = new QHBoxLayout;
  connect_button_ = small_button(QStringLiteral("Connect To Scanner"), this);
  connect(connect_button_, &QPushButton::clicked, this, [this] {
    if (session_) session_->connect_to_scanner();
  });
  switch_off_ = new QCheckBox(QStringLiteral("Switch Scanner Off"), this);
  connect(switch_off_, &QCheckBox::toggled, this, [this](bool on) {
    if (session_) session_->options().switch_off = on;
  });
  cancel_button_ = small_button(QStringLiteral("Cancel"), this);
  // Closing goes through done() below, which may keep the window open until the session has left
  // program mode.
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::close);
  connect_row->addWidget(connect_button_);
  connect_row->addWidget(switch_off_);
  connect_row->addStretch();
  connect_row->addWidget(cancel_button_);
  top->addLayout(connect_row);
  status_ = new QLabel(QStringLiteral("Status:"), this);
  top->addWidget(status_);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(10);
  progress_->setValue(0);
  top->addWidget(progress_);

  // Lower part: what can be sent, and how.
  upload_part_ = new QWidget(this);
  auto* lower = new QVBoxLayout(upload_part_);
  lower->setContentsMargins(0, 0, 0, 0);
  auto* line = new QFrame(upload_part_);
  line->setFrameShape(QFrame::HLine);
  lower->addWidget(line);
  lower->addWidget(new QLabel(QStringLiteral("Systems Available For Upload:"), upload_part_));
  auto* lower_row = new QHBoxLayout;
  auto* upload_side = new QVBoxLayout;
  upload_list_ = make_list({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Qkey"),
                            QStringLiteral("Qkey2")},
                           upload_part_);
  // The Qkey2 column is hidden; sort_upload_list sorts on it when the Qkey header is clicked.
  upload_list_->setColumnHidden(qkey2_column, true);
  upload_list_->header()->setSectionsClickable(true);
  connect(upload_list_->header(), &QHeaderView::sectionClicked, this, &com396::sort_upload_list);
  upload_side->addWidget(upload_list_);
  auto* upload_buttons = new QHBoxLayout;
  auto* upload_all = small_button(QStringLiteral("Select All"), upload_part_);
  auto* upload_none = small_button(QStringLiteral("Unselect All"), upload_part_);
  upload_buttons->addWidget(upload_all);
  upload_buttons->addWidget(upload_none);
  upload_buttons->addStretch();
  upload_side->addLayout(upload_buttons);
  connect(upload_all, &QPushButton::clicked, this, [this] { tick_all(upload_list_, true); });
  connect(upload_none, &QPushButton::clicked, this, [this] { tick_all(upload_list_, false); });
  lower_row->addLayout(upload_side, 1);

  send_frame_ = new QGroupBox(QStringLiteral("Send Data:"), upload_part_);
  auto* send_layout = new QVBoxLayout(send_frame_);
  send_all_ = new QRadioButton(QStringLiteral("Send All Systems"), send_frame_);
  send_selected_ = new QRadioButton(QStringLiteral("Send Selected Systems"), send_frame_);
  clear_first_ = new QCheckBox(QStringLiteral("Clear All Systems First"), send_frame_);
  overwrite_same_ = new QCheckBox(QStringLiteral("Overwrite Systems with same name"), send_frame_);
  send_qkeys_ = new QCheckBox(QStringLiteral("Send System Quickkey Status"), send_frame_);
  // A stored value of "1" means ticked; done() writes both flags back as "1" or "0".
  send_qkeys_->setChecked(read_setting(ws_.settings(), u"com_updqkeys") == u"1");
  verify_send_ = new QCheckBox(QStringLiteral("Verify after sending"), send_frame_);
  verify_send_->setToolTip(QStringLiteral("Read the sent systems back and compare them with what was sent"));
  verify_send_->setChecked(read_setting(ws_.settings(), u"com_verifysend") == u"1");
  send_button_ = small_button(QStringLiteral("Send to Scanner"), send_frame_);
  send_status_ = new QLabel(send_frame_);
  for (QWidget* w : std::initializer_list<QWidget*>{send_all_, send_selected_, clear_first_, overwrite_same_,
                                                    send_qkeys_, verify_send_, send_button_, send_status_})
    send_layout->addWidget(w);
  lower_row->addWidget(send_frame_);
  lower->addLayout(lower_row);
  top->addWidget(upload_part_, 1);
  connect(send_all_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) tick_all(upload_list_, true);
    update_buttons();
  });
  connect(send_selected_, &QRadioButton::toggled, this, &com396::update_buttons);
  // "Clear All Systems First" and "Overwrite Systems with same name" exclude each other: ticking
  // one unticks the other. Leaving both unticked gives clear_mode::none.
  connect(clear_first_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) overwrite_same_->setChecked(false);
  });
  connect(overwrite_same_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) clear_first_->setChecked(false);
  });
  connect(send_qkeys_, &QCheckBox::toggled, this, [this](bool on) {
    if (session_) session_->options().send_qkeys = on;
  });
  connect(send_button_, &QPushButton::clicked, this, &com396::send_clicked);

  problems_ = new QListWidget(this);
  problems_->setMaximumHeight(120);
  problems_->hide();
  top->addWidget(problems_);

  // The read frame is hidden for a send and the upload part for a read; the send layout gets the
  // taller window.
  if (purpose_ == purpose::send) {
    read_frame_->hide();
  } else {
    upload_part_->hide();
  }
  resize(purpose_ == purpose::send ? QSize(640, 560) : QSize(640, 320));
}

void com396::hand_over() {
  // From now on a send sequence drives the session. update_buttons keeps every action disabled,
  // the shortfall and session_closed reports step aside, and done() asks the sequence to stop
  // instead of closing.
  handed_over_ = true;
  sequence_over_ = false;
  update_buttons();
}

void com396::follow(comm_session& s) {
  // Every connection made by connect_session is dropped first, so the old session's signals no
  // longer write into this window.
  for (const QMetaObject::Connection& c : session_links_) disconnect(c);
  session_links_.clear();
  session_ = &s;
  connect_session();
  update_buttons();
}

void com396::show_send_result(const guarded_send_result& result) {
  // Marks the sequence as over, so that done() below can actually close the window.
  sequence_over_ = true;
  update_buttons();
  const auto add = [this](const QString& line) {
    problems_->addItem(line);
    problems_->show();
  };
  // The wording depends on whether the report lists any erased systems; the folder is named only
  // when the send gave one.
  if (!result.backup_folder.isEmpty())
    add((result.report.erased.isEmpty() ? QStringLiteral("Nothing was erased; the systems to be erased are kept in ")
                                        : QStringLiteral("The erased systems are kept in ")) +
        result.backup_folder);
  if (!result.stopped.isEmpty()) add(result.stopped);
  // The outcome is shown only if the scanner was reached, with systems that the read-back found
  // different counted as partial.
  if (result.connected) show_outcome(as_held(result));
  // Verification lines are added only when verification was asked for and the send was not stopped
  // before it began.
  if (result.verify_asked && result.stopped.isEmpty()) {
    if (!result.verify_failure.isEmpty()) add(QStringLiteral("Not verified: ") + result.verify_failure);
    for (const QString& line : result.difference_lines) add(QStringLiteral("Difference: ") + line);
    if (result.verified && result.difference_lines.isEmpty()) add(QStringLiteral("verified"));
  }
  // The window closes by itself when the user already asked to close, or when the send succeeded
  // without verification. With verification asked, it stays open so "verified" or the differences
  // can be read.
  if (user_closes_ || (result.ok() && !result.verify_asked)) {
    done(QDialog::Accepted);
    return;
  }
  status_->setText(result.ok()                ? QStringLiteral("Sent and verified: the scanner holds what was sent.")
                   : result.stopped.isEmpty() ? QStringLiteral("The send is incomplete or differs: see the list below.")
                                              : QStringLiteral("Nothing was erased or sent: see the list below."));
}

void com396::connect_session() {
  comm_session* s = session_.data();
  session_links_ << connect(s, &comm_session::connect_caption, connect_button_, &QPushButton::setText);
  session_links_ << connect(s, &comm_session::status, status_, &QLabel::setText);
  session_links_ << connect(s, &comm_session::send_status, send_status_, &QLabel::setText);
  // Shown once the session's step is over, so no message box runs inside it.
  session_links_ << connect(
      s, &comm_session::message, this, [this](const QString& text) { ws_.dialogs().message(text, windowTitle()); },
      Qt::QueuedConnection);
  session_links_ << connect(s, &comm_session::progress, this, [this](int value, int maximum) {
    // The maximum is at least 1, and the value is clamped into 0..maximum. For example, (3, 0)
    // shows 1 of 1, and (120, 100) shows 100 of 100.
    progress_->setMaximum(std::max(maximum, 1));
    progress_->setValue(std::clamp(value, 0, std::max(maximum, 1)));
  });
  session_links_ << connect(s, &comm_session::activity, this, &com396::show_activity);
  session_links_ << connect(s, &comm_session::memory_used, this, &com396::show_memory);
  session_links_ << connect(s, &comm_session::list_cleared, scanner_list_, &QTreeWidget::clear);
  session_links_ << connect(s, &comm_session::list_row, this,
                            [this](int row, const QString& name, const QString& label) {
                              // Rows arrive numbered by the session; a new row starts ticked only
                              // while "Read All" is chosen.
                              auto* item = new QTreeWidgetItem(scanner_list_, {QString::number(row), name, label});
                              item->setCheckState(0, read_all_->isChecked() ? Qt::Checked : Qt::Unchecked);
                            });
  session_links_ << connect(s, &comm_session::list_row_removed, this,
                            [this](int row) { delete scanner_list_->topLevelItem(row - 1); });
  session_links_ << connect(s, &comm_session::erase_rows_chosen, this, [this](const std::vector<int>& rows) {
    // Exactly the listed 1-based rows end up ticked and all others unticked. For example, rows {2,
    // 5} tick items 1 and 4.
    for (int i = 0; i < scanner_list_->topLevelItemCount(); ++i) {
      const bool erased = std::find(rows.begin(), rows.end(), i + 1) != rows.end();
      scanner_list_->topLevelItem(i)->setCheckState(0, erased ? Qt::Checked : Qt::Unchecked);
    }
  });
  session_links_ << connect(s, &comm_session::list_ready, this, [this] {
    // The read button turns green once the scanner's list is complete.
    read_button_->setStyleSheet(QStringLiteral("QPushButton { background: #7fdc7f; }"));
    update_buttons();
    show_list_shortfall();
  });
  session_links_ << connect(s, &comm_session::problem, this, [this](const transfer_problem& p) {
    problems_->show();
    problems_->addItem(p.text());
  });
  session_links_ << connect(s, &comm_session::phase_changed, this, &com396::update_buttons);
  session_links_ << connect(s, &comm_session::closed, this, &com396::session_closed);
}

void com396::show_list_shortfall() {
  // The steps of a send report their own; a list read again replaces what the last one said.
  if (handed_over_) return;
  // The earlier shortfall line is found by its exact text and removed. An empty new shortfall
  // therefore only clears the old one.
  if (!shown_shortfall_.isEmpty())
    for (QListWidgetItem* old : problems_->findItems(shown_shortfall_, Qt::MatchExactly)) delete old;
  shown_shortfall_ = session_->list_shortfall();
  if (shown_shortfall_.isEmpty()) return;
  problems_->addItem(shown_shortfall_);
  problems_->show();
}

void com396::fill_upload_list() {
  upload_list_->clear();
  // The shown position and the stored slot come from the same entry; every row starts unticked.
  for (const upload_entry& e : upload_entries(ws_.model())) {
    auto* item = new QTreeWidgetItem(upload_list_, {QString::number(e.position), e.name, e.type, e.qkey, e.qkey2});
    item->setData(0, slot_role, e.slot);
    item->setCheckState(0, Qt::Unchecked);
  }
}

void com396::update_buttons() {
  // A missing session counts as closed.
  const comm_session::phase p = session_ ? session_->state() : comm_session::phase::closed;
  // Actions are allowed only when connected and not handed over to a send sequence. The connect
  // button is also allowed while idle.
  const bool ready = p == comm_session::phase::connected && !handed_over_;
  connect_button_->setEnabled(ready || (p == comm_session::phase::idle && !handed_over_));
  read_frame_->setEnabled(ready);
  send_frame_->setEnabled(ready);
  read_button_->setEnabled(ready && (read_all_->isChecked() || read_selected_->isChecked()));
  send_button_->setEnabled(ready && (send_all_->isChecked() || send_selected_->isChecked()));
  delete_button_->setEnabled(ready);
  delete_all_button_->setEnabled(ready);
}

void com396::show_memory(int percent) {
  // The figure is kept within 0..100; for example, 130 shows as 100.
  memory_ = std::clamp(percent, 0, 100);
  memory_figure_->setText(QString::number(memory_));
  memory_bar_->setValue(memory_);
  blink_memory();
}

void com396::blink_memory() {
  // The tick count grows with every call, from the timer and from show_memory alike, so
  // memory_colour can vary the colour from one tick to the next.
  const QColor c = memory_colour(memory_, memory_ticks_++);
  memory_figure_->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
}

void com396::show_activity(int counter) {
  for (int i = 0; i < 4; ++i)
    lamps_[std::size_t(i)]->setStyleSheet(QStringLiteral("background: %1;").arg(lamp_colour(i, counter).name()));
}

void com396::sort_upload_list(int column) {
  // Sorting is ignored while sending is not possible.
  if (!send_button_->isEnabled()) return;
  if (column == 1) {
    // Each click on the Name or Type header flips that column's direction. Each column keeps its
    // own flag.
    name_order_down_ = !name_order_down_;
    upload_list_->sortItems(1, name_order_down_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  } else if (column == 2) {
    type_order_down_ = !type_order_down_;
    upload_list_->sortItems(2, type_order_down_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  } else if (column == 3) {
    // The Qkey header always sorts ascending by the hidden Qkey2 column; clicks on "#" do nothing.
    upload_list_->sortItems(qkey2_column, Qt::AscendingOrder);
  }
}

void com396::tick_all(QTreeWidget* list, bool on) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> com396::ticked_rows() const {
  std::vector<int> rows;
  for (int i = 0; i < scanner_list_->topLevelItemCount(); ++i)
    if (scanner_list_->topLevelItem(i)->checkState(0) == Qt::Checked) rows.push_back(i + 1);
  return rows;
}

std::vector<int> com396::ticked_slots() const {
  std::vector<int> slot_list;
  for (int i = 0; i < upload_list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = upload_list_->topLevelItem(i);
    // Slots come from the stored role, not from the shown position, so the result does not depend
    // on how the list is sorted.
    if (item->checkState(0) == Qt::Checked) slot_list.push_back(item->data(0, slot_role).toInt());
  }
  return slot_list;
}

void com396::tick_slot(int slot, bool on) {
  for (int i = 0; i < upload_list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = upload_list_->topLevelItem(i);
    // Every row holding that slot is set, not only the first.
    if (item->data(0, slot_role).toInt() == slot) item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

void com396::read_clicked() {
  // With neither radio button chosen, the click does nothing.
  if (!read_all_->isChecked() && !read_selected_->isChecked()) return;
  // "Read All" ticks every row again here, so the rows read are the whole list.
  if (read_all_->isChecked()) tick_all(scanner_list_, true);
  const std::vector<int> rows = ticked_rows();
  // A read of nothing would still empty the browser.
  if (rows.empty()) {
    ws_.dialogs().message(QStringLiteral("No systems selected."), windowTitle());
    return;
  }
  problems_->clear();
  session_->read(rows, add_to_browser_->isChecked());
}

void com396::send_clicked() {
  if (!send_all_->isChecked() && !send_selected_->isChecked()) return;
  if (send_all_->isChecked()) tick_all(upload_list_, true);
  // "Clear All" wins over "Overwrite same name". With neither ticked, nothing is erased before the
  // send.
  const comm_session::clear_mode clear = clear_first_->isChecked()      ? comm_session::clear_mode::all
                                         : overwrite_same_->isChecked() ? comm_session::clear_mode::same_names
                                                                        : comm_session::clear_mode::none;
  const std::vector<int> slot_list = ticked_slots();
  // The user may refuse here, and then nothing is cleared or sent.
  if (!partial_systems_confirmed(slot_list, clear)) return;
  problems_->clear();
  // The send is not started here; whoever handles send_requested runs it with the chosen slots and
  // clear mode.
  emit send_requested(slot_list, clear);
}

bool com396::partial_systems_confirmed(const std::vector<int>& slot_list, comm_session::clear_mode clear) {
  // The question is asked only when something in the scanner will be erased and at least one
  // chosen system was read in part.
  if (clear == comm_session::clear_mode::none) return true;
  QStringList names;
  for (int slot : slot_list)
    if (ws_.model().partial(slot)) names.append(u'"' + ws_.model().slot(slot).sys[sysdata::name] + u'"');
  if (names.isEmpty()) return true;
  const QString erased = clear == comm_session::clear_mode::all
                             ? QStringLiteral("\"Clear All Systems First\" erases every system in the scanner")
                             : QStringLiteral(
                                   "\"Overwrite Systems with same name\" erases the scanner's system of "
                                   "the same name");
  const QString text = QStringLiteral(
                           "Read in part: %1.\n%2 and sends back only the part that was read.\n\n"
                           "Send anyway?")
                           .arg(names.join(QStringLiteral(", ")), erased);
  // Only an explicit "yes" goes ahead; any other answer cancels the send.
  return ws_.dialogs().ask(text, windowTitle(), dialog_buttons::yes_no, dialog_icon::warning) == answer::yes;
}

void com396::show_outcome(const transfer_report& report) {
  // An empty report adds nothing to the list.
  if (report.systems.empty()) return;
  const bool read = purpose_ == purpose::read;
  // The same three counts are worded as reading for a read and as holding for a send.
  const QString holdings =
      read ? report.holdings(QStringLiteral("read in full"), QStringLiteral("read in part"), QStringLiteral("not read"))
           : report.holdings(QStringLiteral("complete"), QStringLiteral("in part"), QStringLiteral("not at all"));
  problems_->addItem(read ? QStringLiteral("The program holds now: ") + holdings
                          : QStringLiteral("Of the systems sent, the scanner holds now: ") + holdings);
  problems_->show();
}

void com396::session_closed() {
  update_buttons();
  // The send sequence reports its outcome through show_send_result.
  if (handed_over_) return;  // the send sequence reports when it is over
  show_outcome(session_->report());
  // With failures the window stays open, so the list of them can be read.
  if (user_closes_ || session_->report().ok()) {
    // The window goes with the list: what a stopped read left is said once it has gone.
    if (user_closes_ && purpose_ == purpose::read && !session_->report().ok()) {
      // The dialog pointer, text and title are captured by value because the window goes away at
      // done() below. The message is queued on the application, so it appears after the window has
      // closed.
      user_dialogs* dialogs = &ws_.dialogs();
      const QString text = QStringLiteral("The read was stopped. The program holds now: ") +
                           session_->report().holdings(QStringLiteral("read in full"), QStringLiteral("read in part"),
                                                       QStringLiteral("not read"));
      const QString title = windowTitle();
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [dialogs, text, title] { dialogs->message(text, title); },
          Qt::QueuedConnection);
    }
    done(QDialog::Accepted);
    return;
  }
  // Reached when the session closed with failures and the user did not ask to close.
  status_->setText(purpose_ == purpose::read ? QStringLiteral("The read is incomplete: see the list below.")
                                             : QStringLiteral("The send is incomplete: see the list below."));
}

void com396::done(int result) {
  // While a send sequence runs, closing only asks it to stop; show_send_result closes the window
  // once it reports.
  if (handed_over_ && !sequence_over_) {
    user_closes_ = true;
    emit stop_requested();
    return;
  }
  const comm_session::phase p = session_ ? session_->state() : comm_session::phase::closed;
  // An open session must close first. user_closes_ makes session_closed call done() again once the
  // session reaches closed, and a second close request during closing is not sent.
  if (p != comm_session::phase::closed) {
    user_closes_ = true;
    // Program mode is left first; the window goes once the session has closed.
    if (p != comm_session::phase::closing) session_->close();
    return;
  }
  // The flags are saved only on the real close, so an interrupted close saves nothing until the
  // session has ended.
  memory_timer_.stop();
  const auto flag = [](const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
  ws_.settings().put(QStringLiteral("com_updqkeys"), flag(send_qkeys_));
  ws_.settings().put(QStringLiteral("com_verifysend"), flag(verify_send_));
  save_settings(ws_.settings(), ws_.dialogs());
  QDialog::done(result);
}

}  // namespace kav
