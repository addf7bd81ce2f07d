// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's one door to the scanner: "Read Data", "Send Data", the
// scanner-wide windows (RS232C setup, global lockouts, system quick keys, close
// call) and the backup and restore of the whole scanner. It owns the port and the timing they all use, writes the
// editors back before a read or a send, and opens the windows. What a read brings reaches the browser and the editors
// through the model's signals.
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "comm/com396.h"
#include "comm/dialog_questions.h"
#include "comm/whole_scanner_window.h"
#include "link/comm_session.h"
#include "link/guarded_send.h"
#include "link/link_timing.h"

class QWidget;

namespace kav {

class close_call_window;
class editor_host;
class scanner_port;
class system_browser;
class workspace;

class scanner_commands : public QObject {
  Q_OBJECT
 public:
  scanner_commands(workspace& ws, system_browser& browser, editor_host& editors, QWidget* window);
  ~scanner_commands() override;

  // Every window uses this port and timing instead of the serial device and
  // the protocol's own intervals (tests: the fake scanner, short intervals).
  // Before the close call page is made.
  void use_port(scanner_port& port, const link_timing& timing);

  void read_data();
  void send_data();
  void rs232_setup();
  void global_lockouts();
  void system_quickkeys();
  // The close call settings page, made on first use as a child of `parent`.
  close_call_window* close_call_page(QWidget* parent);
  // Each asks for the folder, then opens its window, which starts at once.
  void backup_whole_scanner();
  void restore_whole_scanner();
  // Closes an open communication window (its session leaves program mode).
  void close_window();

  // The open communication window; null when none.
  com396* window() const { return window_; }
  // The open backup or restore window of the whole scanner; null when none.
  whole_scanner_window* whole_window() const { return whole_window_; }
  comm_session* session() const { return session_.get(); }
  // The running or last send sequence of the open window; null before a send.
  guarded_send* sequence() const { return guarded_.get(); }

  // The one way a send starts: the window's session checks what would stop
  // it and asks for the erase, then leaves program mode; the backup of what
  // will be erased, the send and the read back follow.
  void send(const std::vector<int>& slot_list, comm_session::clear_mode clear);

 private:
  // The erase question, answered yes when the send was checked.
  struct agreed_questions : link_questions {
    bool confirm(const QString&, const QString&) override { return true; }
  };
  void start_sequence(const std::vector<int>& slot_list, comm_session::clear_mode clear, bool erase_agreed);
  void open_window(bool reading);
  void open_whole_window(whole_scanner_window::purpose p);
  // The sessions' intervals: the protocol's own with the read time-out of the settings, unless injected.
  link_timing session_timing() const;
  void window_closed();
  scanner_port& port();
  // The close call page talks to the scanner: no other window may start then.
  bool port_free();

  workspace& ws_;
  dialog_questions questions_{ws_};
  agreed_questions erase_agreed_;
  system_browser& browser_;
  editor_host& editors_;
  QWidget* main_window_;
  scanner_port* injected_port_ = nullptr;
  link_timing timing_;
  bool injected_timing_ = false;
  // The timing of the scanner-wide windows: the protocol's own unless injected.
  // Their exchanges keep it by reference, so it lives as long as the door.
  link_timing wide_timing_;
  std::unique_ptr<scanner_port> own_port_;  // the serial port, made on first use
  scanner_port* port_ = nullptr;
  std::unique_ptr<comm_session> session_;
  std::unique_ptr<guarded_send> guarded_;
  QPointer<com396> window_;
  QPointer<whole_scanner_window> whole_window_;
  QString whole_folder_;  // the folder of the last whole-scanner backup or restore, where the next choice starts
  QPointer<close_call_window> close_call_;
};

}  // namespace kav
