// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The communication session with the scanner for reading and sending systems.
// A state machine on link_io: every step is started by a timer or a reply.
// The session itself holds the phase, the io, the step timer, the problems of
// a read or send and the closing; each stage is a part of its own that works
// on them: list_walk (connect and the system list), system_reader,
// system_eraser and system_sender. Everything a window shows leaves as a
// signal of the session; questions go through link_questions.
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "link/link_io.h"
#include "link/link_timing.h"
#include "link/list_walk.h"
#include "link/system_eraser.h"
#include "link/system_reader.h"
#include "link/system_sender.h"
#include "link/trace_file.h"
#include "link/transfer_report.h"
#include "model/data/scanner_model.h"

namespace kav {

// Yes/no questions of the session: the user's dialogs in the window, the
// command-line flags in kavctl. Every session has one.
class link_questions {
 public:
  virtual ~link_questions() = default;
  virtual bool confirm(const QString& title, const QString& text) = 0;
};

// For a session that is not meant to erase anything: every question is answered no.
class refuse_questions : public link_questions {
 public:
  bool confirm(const QString&, const QString&) override { return false; }
};

struct session_options {
  QString device;  // the serial device to open
  int baud = 115200;
  QString model = QStringLiteral("USC230");
  bool switch_off = false;  // "POF" when the session closes itself after a read or send
  bool send_qkeys = true;   // send the system quick-key status after the systems
};

class comm_session : public QObject {
  Q_OBJECT
 public:
  enum class phase { idle, connecting, listing, connected, reading, deleting, sending, closing, closed };
  Q_ENUM(phase)

  // The port, the model and the questions are used by reference and must
  // outlive the session; the timing is copied, as a session released later
  // may outlive its owner's. Call close() and wait for closed() before
  // destroying it, so program mode is left and what was read reaches the model.
  comm_session(scanner_port& port, scanner_model& model, const link_timing& timing, session_options options,
               link_questions& questions, QObject* parent = nullptr);
  ~comm_session() override;

  phase state() const { return phase_; }
  const std::vector<scanner_entry>& scanner_list() const { return list_.entries(); }
  const link_timing& timing() const { return timing_; }
  // The window's boxes may change while connected; each option is read when it is used.
  session_options& options() { return options_; }
  // What the last read or send did not do, and what became of each system.
  const transfer_report& report() const { return report_; }

  // Connects after the connect delay (as a window does when it opens).
  void start();
  // Connects now: model check, program mode, system list walk. Only while
  // idle or connected; a read, deletion or send in progress is left alone.
  void connect_to_scanner();
  // Reads the systems of the given list rows (1-based). Without `add` the
  // model is cleared first; with it the systems join those in the model.
  void read(const std::vector<int>& rows, bool add);
  // Deletes the systems of the given list rows after asking.
  void delete_systems(const std::vector<int>& rows);
  void delete_all();

  using clear_mode = kav::clear_mode;
  // Sends the systems of the given slots, in this order.
  void send(const std::vector<int>& slot_list, clear_mode clear);
  // The same after a backup: the erase takes exactly the systems `backed_up`
  // (as the backup's list showed them); when `clear` picks others from the
  // list, nothing is erased or sent.
  void send_after_backup(const std::vector<int>& slot_list, clear_mode clear, std::vector<scanner_entry> backed_up);
  // The rows whose names equal the names of the slots' systems (blanks trimmed, case kept).
  std::vector<int> rows_named_like(const std::vector<int>& slot_list) const;
  // The rows a send of the slots erases first: every row, the rows named like them, or none.
  std::vector<int> rows_to_erase(const std::vector<int>& slot_list, clear_mode clear) const;
  // What would stop a send, checked while connected and before anything is
  // erased: systems chosen, the scanner's model, and the erase question when
  // the send erases. `done` gets true to go on; otherwise the session stays
  // connected and a message or the status line has said why.
  void check_send(const std::vector<int>& slot_list, clear_mode clear, std::function<void(bool go)> done);
  // The scanner's system quick-key status as the list walk's "QSL" reported
  // it (100 characters); empty when the reply held none.
  const QString& scanner_qkey_status() const { return list_.qkey_status(); }
  // Why the list may miss systems of the scanner; empty when it holds as many as the scanner counts.
  const QString& list_shortfall() const { return list_.shortfall(); }

  // Ends whatever runs: "EPG", port closed, read systems transferred into the model.
  void close();

  // Slots filled by the read so far, and the first slot used.
  std::vector<int> read_slots() const { return reader_.read_slots(); }

 signals:
  void phase_changed(kav::comm_session::phase p);
  void status(const QString& text);           // the status line
  void send_status(const QString& text);      // position ":" new system index
  void message(const QString& text);          // a message box (OK only)
  void connect_caption(const QString& text);  // the connect button
  void progress(int value, int maximum);
  void activity(int counter);  // drives the activity lamps
  void memory_used(int percent);
  void firmware(const QString& text);
  void list_cleared();
  void list_row(int row, const QString& name, const QString& label);
  void list_row_removed(int row);
  void list_ready();
  // The list rows an erase will take, shown ticked while the user is asked.
  void erase_rows_chosen(const std::vector<int>& rows);
  void channel_name_read(const QString& name);  // for the name history
  void stalled();                               // requests are no longer repeated
  void finished();                              // a read or send ended; the session closes by itself
  void send_declined();  // a send did nothing (no systems, wrong model, erase declined); still connected
  void problem(const kav::transfer_problem& p);  // each failure of a read or send, as it happens
  void systems_transferred(const std::vector<int>& slot_list);
  void closed();

 private:
  // The stages are parts of the session: they drive its io, its timer and its
  // signals, and hand over to each other through it.
  friend class list_walk;
  friend class system_reader;
  friend class system_eraser;
  friend class system_sender;

  void set_phase(phase p);
  // Records a failure of the read or send, marks its system partial and tells the window.
  void add_problem(transfer_problem p);
  // Runs `step` after `ms`; a later call replaces a step not yet run.
  void schedule(int ms, std::function<void()> step);
  // "PRG", then `command`, each followed by the program pause.
  void program_query(const QString& command, link_io::reply_fn done);
  void open_group_trace();
  // Counts a request that failed; true while it is worth asking again, else
  // the session stands still (stalled()).
  bool failure_retry(link_io::failure f);
  // The failure handler of the walks' requests: the same request again while failure_retry() allows.
  link_io::failure_fn retry_on_failure();
  void error_path();
  void stall();
  // Leaves program mode and closes after the close delay (the end of a read or send, or no scanner).
  void close_after_delay();

  scanner_port& port_;
  scanner_model& model_;
  link_timing timing_;
  session_options options_;
  link_io io_;
  QTimer step_timer_;
  std::function<void()> step_;
  link_questions& questions_;
  phase phase_ = phase::idle;
  bool stopping_ = false;
  int errors_ = 0;  // failed requests since the last good reply
  transfer_report report_;
  trace_file read_trace_, send_trace_, group_trace_;

  list_walk list_{*this};
  system_reader reader_{*this};
  system_eraser eraser_{*this};
  system_sender sender_{*this};
};

}  // namespace kav
