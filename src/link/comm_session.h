#pragma once
// The communication session with the scanner for reading and sending systems:
// connect with the model check, program mode, the system list walk, the read
// into free slots, deletion and the send. A state machine on link_io: every
// step is started by a timer or a reply. Everything a window shows leaves as a
// signal; questions go through link_questions.
#include <QObject>
#include <QSet>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "link/link_io.h"
#include "link/link_timing.h"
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

// One row of the list of systems stored in the scanner.
struct scanner_entry {
  int index = 0;  // scanner index of the system
  int next = 0;   // next system index
  int kind = 0;   // 1 trunk, 0 conventional or race
  bool race = false;
  int first_group = 0;
  int last_group = 0;
  QString name, label;
  QStringList record;  // fields r0..r13 of the SIN reply; r10 becomes the QGL status
  bool ticked = false;
};

// The rows (1-based) of `list` whose names equal one of `names`, blanks
// around them ignored, case kept; in list order.
std::vector<int> rows_with_names(const std::vector<scanner_entry>& list, const QStringList& names);

class comm_session : public QObject {
  Q_OBJECT
 public:
  enum class phase { idle, connecting, listing, connected, reading, deleting, sending, closing, closed };
  Q_ENUM(phase)

  // The port, the model, the timing and the questions are used by reference
  // and must outlive the session. Call close() and wait for closed() before
  // destroying it, so program mode is left and what was read reaches the model.
  comm_session(scanner_port& port, scanner_model& model, const link_timing& timing, session_options options,
               link_questions& questions, QObject* parent = nullptr);
  ~comm_session() override;

  phase state() const { return phase_; }
  const std::vector<scanner_entry>& scanner_list() const { return entries_; }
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

  enum class clear_mode { none, all, same_names };
  // Sends the systems of the given slots, in this order.
  void send(const std::vector<int>& slot_list, clear_mode clear);
  // The rows whose names equal the names of the slots' systems (blanks trimmed, case kept).
  std::vector<int> rows_named_like(const std::vector<int>& slot_list) const;
  // The scanner's system quick-key status as the list walk's "QSL" reported
  // it (100 characters); empty when the reply held none.
  const QString& scanner_qkey_status() const { return scanner_qkeys_; }

  // Ends whatever runs: "EPG", port closed, read systems transferred into the model.
  void close();

  // Slots filled by the read so far, and the first slot used.
  std::vector<int> read_slots() const;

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
  void channel_name_read(const QString& name);  // for the name history
  void stalled();                               // requests are no longer repeated
  void finished();                              // a read or send ended; the session closes by itself
  void send_declined();  // a send did nothing (no systems, wrong model, erase declined); still connected
  void problem(const kav::transfer_problem& p);  // each failure of a read or send, as it happens
  void systems_transferred(const std::vector<int>& slot_list);
  void closed();

 private:
  struct group_transfer {
    QString name, count, qkey, lockout, in_use;
  };
  struct read_target {
    int slot = 0;
    int row = 0;
    QStringList record;                                   // the list entry's SIN fields
    std::map<int, group_transfer> groups;                 // 1..
    std::vector<std::pair<QString, QString>> trunk_rows;  // frequency, second value
  };
  enum class walk_step { group, channel, id };

  void set_phase(phase p);
  void add_problem(transfer_problem p);
  transfer_problem read_problem(int group, const QString& failure) const;
  transfer_problem send_problem(int group, int channel, const QString& failure) const;
  void check_set_reply(const QString& reply, bool complete, int group, int channel, const QString& what);
  void reconnect();
  void program_query(const QString& command, link_io::reply_fn done);
  void preamble();
  void list_walk(int first);
  void request_system(int index, int delay);
  void on_system_reply(const QString& reply);
  void qgl_phase(int q);
  void list_done();
  bool failure_retry(link_io::failure f);
  void error_path();
  void stall();

  void read_queue_step();
  void end_read();
  void trunk_frequency_walk();
  void on_tfq_reply(const QString& reply);
  void group_walk();
  void on_walk_reply(const QString& reply);
  void next_walk_request();
  void close_group();
  void complete_system();
  void keep_interrupted_system();
  void write_empty_store();
  void transfer();

  void start_deletion(const std::vector<int>& rows, bool for_send);
  void deletion_step();
  void deletion_done(bool ok, const QString& why);

  void send_loop_start();
  void send_next_system();
  void create_system();
  void send_system_params();
  void send_next_group();
  void create_group();
  void send_group_params();
  void send_next_channel();
  void create_channel(int tries);
  void send_channel_values();
  void send_group_qkeys();
  void end_send();
  void end_send_early();
  void note_rest_not_sent();
  bool abandon_waiting_send(const QString& why);
  void decline_send(const QString& text);
  void set_outcome(int slot, transfer_outcome::state how);

  void schedule(int ms, std::function<void()> step);
  void close_after_delay();
  void unload();

  scanner_port& port_;
  scanner_model& model_;
  const link_timing& timing_;
  session_options options_;
  link_io io_;
  QTimer step_timer_;
  std::function<void()> step_;
  link_questions& questions_;
  phase phase_ = phase::idle;
  bool stopping_ = false;
  bool abort_ = false;
  int errors_ = 0;
  transfer_report report_;

  trace_file read_trace_, send_trace_, group_trace_, overwrite_trace_;

  // list walk
  std::vector<scanner_entry> entries_;
  QSet<int> seen_indexes_;
  int rows_ = 0;
  int first_index_ = 0;
  int sct_ = 0;
  QString scanner_qkeys_;

  // read
  bool read_started_ = false;
  std::vector<int> queue_rows_;
  std::size_t queue_pos_ = 0;
  QSet<int> taken_slots_;
  std::vector<read_target> targets_;  // the slot map, in read order
  read_target* current_ = nullptr;
  const scanner_entry* entry_ = nullptr;
  walk_step step_kind_ = walk_step::group;
  int group_no_ = 0;
  int channel_count_ = 0;
  int next_group_ = 0;
  int next_channel_ = -1;
  int id_head_ = -1;
  QStringList group_lines_;

  // deletion
  int delete_pos_ = 0;
  bool delete_for_send_ = false;
  bool send_waits_ = false;
  bool send_over_ = true;  // the rest of the send has been accounted for

  // send
  std::vector<int> send_slots_;
  std::size_t send_pos_ = 0;
  int send_slot_ = 0;
  int sys_index_ = 0;
  int group_g_ = 0;
  int group_index_ = 0;
  QStringList channel_lines_;
  int channel_pos_ = 0;
  int channel_index_ = 0;
  QString converted_;
};

}  // namespace kav
