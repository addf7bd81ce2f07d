// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A send that keeps what it erases and checks what it wrote. Before a send
// that clears or overwrites, the systems about to be erased are read into a
// dated folder beside the automatic backups (system files and a profile);
// unless every one of them was read in full, nothing is erased or sent. After
// the send, the sent systems can be read back and compared with what was
// sent. Each step is a session of its own on the same port, so the
// communication window and kavctl run the same sequence.
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "link/comm_session.h"
#include "model/systems/system_diff.h"

namespace kav {

struct guarded_send_request {
  std::vector<int> slot_list;  // the systems to send, in this order
  comm_session::clear_mode clear = comm_session::clear_mode::none;
  bool backup = true;   // read the systems about to be erased first
  bool verify = false;  // read the sent systems back and compare
};

struct guarded_send_result {
  QString backup_folder;       // where the erased systems went; empty when none was made
  QStringList backup_files;    // the system files, then the profile
  QString stopped;             // why nothing was erased or sent (a failed backup); empty otherwise
  bool connected = false;      // the send's session read the scanner's list
  bool send_finished = false;  // the send ran to its end (with or without problems)
  bool declined = false;       // the send did nothing (its message says why)
  bool stalled = false;        // the scanner stopped answering during a step
  bool interrupted = false;    // stop() ended the sequence
  QStringList messages;        // every message of every step
  transfer_report report;      // the send's
  bool verified = false;       // the read back ran and was complete
  QString verify_failure;      // why the read back did not run or was incomplete
  std::vector<difference> differences;
  QStringList difference_lines;  // one per difference, including the system quick-key status

  bool verify_asked = false;

  // The send ran to its end without a problem or a message.
  bool sent_in_full() const;
  // Sent in full and, when asked for, verified without a difference.
  bool ok() const;
  // Not ok, but only for what the scanner takes from its keypad alone: the
  // send ran to its end, each problem is of that kind, and so is each
  // difference of the read back.
  bool only_keypad_left() const;

 private:
  bool ran_to_its_end() const;
};

class guarded_send : public QObject {
  Q_OBJECT
 public:
  enum class stage { idle, backing_up, sending, verifying, done };
  Q_ENUM(stage)

  // Port, model and questions are used by reference and must outlive this
  // object; the timing is copied, as this object may be released after its
  // owner has changed or dropped its own. The questions are asked by the
  // send's erase; the backup and the read-back erase nothing.
  guarded_send(scanner_port& port, scanner_model& model, const link_timing& timing, session_options options,
               link_questions& questions, QObject* parent = nullptr);
  ~guarded_send() override;

  void start(const guarded_send_request& request, const QDateTime& when = QDateTime::currentDateTime());
  // Ends the step that runs as closing its session does; no later step starts.
  void stop();

  stage current_stage() const { return stage_; }
  const guarded_send_result& result() const { return result_; }
  // The session of the running step (none between steps).
  comm_session* session() const { return session_.get(); }

  // "before-send D13_T14_30_05": sorts with the automatic backups and says what it is.
  static QString folder_name(const QDateTime& when);

 signals:
  void stage_changed(kav::guarded_send::stage s);
  void session_started(kav::comm_session* s);  // each step's session, for a window that follows it
  void status(const QString& text);
  void progress(int value, int maximum);
  void message(const QString& text);
  void finished();

 private:
  void set_stage(stage s);
  void run_step(stage s, scanner_model& model, bool switch_off);
  void when_connected();
  void step_closed();
  void start_send();
  void finish_backup();
  void finish_verify();
  void end();
  void make_scratch();
  std::vector<int> rows_sent() const;

  scanner_port& port_;
  scanner_model& model_;
  link_timing timing_;
  session_options options_;
  link_questions& questions_;
  refuse_questions reading_only_;
  guarded_send_request request_;
  QDateTime when_;
  stage stage_ = stage::idle;
  bool stopping_ = false;
  bool step_connected_ = false;
  bool step_finished_ = false;
  bool step_stalled_ = false;
  bool step_declined_ = false;
  int rows_asked_ = 0;      // rows the step's read was given
  QString list_shortfall_;  // why the backup's list may miss systems of the scanner
  // The systems the backup reads, as its list showed them: the send erases exactly these.
  std::vector<scanner_entry> backed_up_;
  bool backup_made_ = false;
  guarded_send_result result_;
  // A model of its own, in a working folder of its own, for each read.
  std::unique_ptr<app_paths> scratch_paths_;
  std::unique_ptr<scanner_model> scratch_;
  std::unique_ptr<comm_session> session_;
};

}  // namespace kav
