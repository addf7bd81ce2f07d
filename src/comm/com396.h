// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The communication window `com396`: the systems stored in the scanner, the
// "Read Data:" and "Send Data:" frames, the connect button, status line,
// progress, memory figure and activity lamps. It shows what the session
// reports and hands the user's choices to the session; it decides nothing
// about the scanner itself. Questions of the session go to the user's dialogs.
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <array>
#include <vector>

#include "link/comm_session.h"
#include "link/guarded_send.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kav {

class workspace;

class com396 : public QDialog {
  Q_OBJECT
 public:
  enum class purpose { read, send };

  // The session must outlive the window; the window closes it when it closes.
  com396(comm_session& session, workspace& ws, purpose p, QWidget* parent = nullptr);

  QTreeWidget* scanner_list() const { return scanner_list_; }
  QTreeWidget* upload_list() const { return upload_list_; }
  QPushButton* connect_button() const { return connect_button_; }
  QLabel* status_line() const { return status_; }
  QLabel* memory_figure() const { return memory_figure_; }
  QProgressBar* memory_bar() const { return memory_bar_; }
  QProgressBar* progress_bar() const { return progress_; }
  QLabel* lamp(int i) const { return lamps_[std::size_t(i)]; }
  QGroupBox* read_frame() const { return read_frame_; }
  QRadioButton* read_all() const { return read_all_; }
  QRadioButton* read_selected() const { return read_selected_; }
  QCheckBox* add_to_browser() const { return add_to_browser_; }
  QPushButton* read_button() const { return read_button_; }
  QGroupBox* send_frame() const { return send_frame_; }
  QRadioButton* send_all() const { return send_all_; }
  QRadioButton* send_selected() const { return send_selected_; }
  QCheckBox* clear_first() const { return clear_first_; }
  QCheckBox* overwrite_same() const { return overwrite_same_; }
  QCheckBox* send_qkeys() const { return send_qkeys_; }
  QCheckBox* verify_send() const { return verify_send_; }
  QCheckBox* switch_off() const { return switch_off_; }
  QPushButton* send_button() const { return send_button_; }
  QPushButton* delete_button() const { return delete_button_; }
  QPushButton* delete_all_button() const { return delete_all_button_; }
  // Stops what runs (program mode is left) and closes the window, as closing it does.
  QPushButton* cancel_button() const { return cancel_button_; }
  // Every failure of the read or send, then what came of each system.
  QListWidget* problem_list() const { return problems_; }

  // Slots of the ticked upload entries, in list order.
  std::vector<int> ticked_slots() const;
  // Rows (1-based) of the ticked scanner list entries.
  std::vector<int> ticked_rows() const;
  // Ticks the upload entry of a slot.
  void tick_slot(int slot, bool on);

  // The send runs as a sequence of sessions of its own (backup, send, read
  // back): the window lets go of its session and shows each step's instead.
  void hand_over();
  void follow(comm_session& s);
  // What the sequence kept, sent and found; the window stays open unless all went well unverified.
  void show_send_result(const guarded_send_result& result);

  void done(int result) override;

 signals:
  // "Send to Scanner": the caller starts the send (and whatever must come before it).
  void send_requested(const std::vector<int>& slot_list, kav::comm_session::clear_mode clear);
  // The user closes the window while a handed-over send runs.
  void stop_requested();

 private:
  void build();
  void connect_session();
  void fill_upload_list();
  void update_buttons();
  void show_memory(int percent);
  void blink_memory();
  void show_activity(int counter);
  void sort_upload_list(int column);
  void read_clicked();
  void send_clicked();
  void tick_all(QTreeWidget* list, bool on);
  void session_closed();
  // Lists why the scanner's list may miss systems, in place of what an earlier list said.
  void show_list_shortfall();
  // What the scanner (after a send) or the program (after a read) holds now of each system.
  void show_outcome(const transfer_report& report);
  // Before a send that erases: a system that came in only in part would replace a whole one. True to go on.
  bool partial_systems_confirmed(const std::vector<int>& slot_list, comm_session::clear_mode clear);

  QPointer<comm_session> session_;
  QList<QMetaObject::Connection> session_links_;
  workspace& ws_;
  purpose purpose_;

  QTreeWidget* scanner_list_ = nullptr;
  QTreeWidget* upload_list_ = nullptr;
  QPushButton* connect_button_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* send_status_ = nullptr;
  QLabel* memory_figure_ = nullptr;
  QProgressBar* memory_bar_ = nullptr;
  QProgressBar* progress_ = nullptr;
  std::array<QLabel*, 4> lamps_{};
  QGroupBox* read_frame_ = nullptr;
  QRadioButton* read_all_ = nullptr;
  QRadioButton* read_selected_ = nullptr;
  QCheckBox* add_to_browser_ = nullptr;
  QPushButton* read_button_ = nullptr;
  QWidget* upload_part_ = nullptr;
  QGroupBox* send_frame_ = nullptr;
  QRadioButton* send_all_ = nullptr;
  QRadioButton* send_selected_ = nullptr;
  QCheckBox* clear_first_ = nullptr;
  QCheckBox* overwrite_same_ = nullptr;
  QCheckBox* send_qkeys_ = nullptr;
  QCheckBox* verify_send_ = nullptr;
  QCheckBox* switch_off_ = nullptr;
  QPushButton* send_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QPushButton* delete_all_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QListWidget* problems_ = nullptr;

  QTimer memory_timer_;
  int memory_ = 0;
  int memory_ticks_ = 0;
  QString shown_shortfall_;  // the list's shortfall in the problem list
  bool user_closes_ = false;
  bool handed_over_ = false;  // a send sequence owns the port until its result is shown
  bool sequence_over_ = false;
  // Each click on "Name" or "Type" reverses the order; the first sorts ascending.
  bool name_order_down_ = true;
  bool type_order_down_ = true;
};

}  // namespace kav
