// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/comm_session.h"

#include <QFile>
#include <algorithm>

namespace kav {
namespace {

// Shown by error_path() once more than ten errors have been counted.
const QString baud_text = QStringLiteral("time-out, check baudrate settings match in scanner and software.");

}  // namespace

// Members are built in declaration order, so io_ is given the session's own copy timing_ and not
// the caller's timing, which may not outlive the session.
comm_session::comm_session(scanner_port& port, scanner_model& model, const link_timing& timing, session_options options,
                           link_questions& questions, QObject* parent)
    : QObject(parent),
      port_(port),
      model_(model),
      timing_(timing),
      options_(std::move(options)),
      io_(port, timing_),
      questions_(questions) {
  // One step runs at a time: a single-shot timer that each schedule() call restarts.
  step_timer_.setSingleShot(true);
  step_timer_.setTimerType(Qt::PreciseTimer);
  // All three trace files report their own troubles through the message signal, so a window shows
  // them like any other message.
  for (trace_file* t : {&read_trace_, &send_trace_, &group_trace_})
    t->set_reporter([this](const QString& text) { emit message(text); });
  // The pending step is moved out and cleared before it runs. A step that calls schedule() then
  // sets the next step_ without replacing the function that is still executing.
  connect(&step_timer_, &QTimer::timeout, this, [this] {
    auto step = std::move(step_);
    step_ = nullptr;
    if (step) step();
  });
  // Once closing has begun, a loss adds no message. Otherwise the loss ends the session through
  // the normal close().
  connect(&port_, &scanner_port::lost, this, [this](const QString& reason) {
    if (phase_ == phase::closing || phase_ == phase::closed) return;
    emit message(QStringLiteral("The connection to the scanner was lost (%1).").arg(reason));
    close();
  });
}

// Pending replies and steps capture this, so both are stopped here; otherwise they could run on a
// destroyed session.
comm_session::~comm_session() {
  io_.cancel();
  step_timer_.stop();
}

void comm_session::set_phase(phase p) {
  if (phase_ == p) return;
  phase_ = p;
  emit phase_changed(p);
}

// Only a system already recorded as complete is downgraded, and a slot of 0 or below matches no
// outcome. The line goes to the read trace during a read and to the send trace in every other
// phase.
void comm_session::add_problem(transfer_problem p) {
  for (transfer_outcome& o : report_.systems)
    if (p.slot > 0 && o.slot == p.slot && o.how == transfer_outcome::state::complete)
      o.how = transfer_outcome::state::partial;
  (phase_ == phase::reading ? read_trace_ : send_trace_).line(QStringLiteral("problem: ") + p.text());
  report_.problems.push_back(p);
  emit problem(p);
}

// Only one step is pending at a time, so scheduling again drops the earlier one unrun. A negative
// delay becomes 0, which runs at the next turn of the event loop.
void comm_session::schedule(int ms, std::function<void()> step) {
  step_ = std::move(step);
  step_timer_.start(std::max(ms, 0));
}

void comm_session::open_group_trace() {
  if (!group_trace_.is_open()) group_trace_.open(model_.paths().temp_file(QStringLiteral("groupdata.txt")));
}

void comm_session::start() {
  open_group_trace();
  schedule(timing_.connect_delay, [this] { connect_to_scanner(); });
}

void comm_session::connect_to_scanner() {
  // Called during a read, deletion, send or closing, it does nothing.
  if (phase_ != phase::idle && phase_ != phase::connected) return;
  list_.connect();
}

void comm_session::read(const std::vector<int>& rows, bool add) {
  if (phase_ != phase::connected) return;
  reader_.start(rows, add);
}

void comm_session::delete_systems(const std::vector<int>& rows) {
  if (phase_ != phase::connected) return;
  eraser_.start(rows, false);
}

// The rows come from the last list walk, so the deletion covers what that list showed.
void comm_session::delete_all() { delete_systems(all_rows(list_.entries())); }

void comm_session::send(const std::vector<int>& slot_list, clear_mode clear) {
  if (phase_ != phase::connected) return;
  sender_.start(slot_list, clear, std::nullopt);
}

void comm_session::send_after_backup(const std::vector<int>& slot_list, clear_mode clear,
                                     std::vector<scanner_entry> backed_up) {
  if (phase_ != phase::connected) return;
  sender_.start(slot_list, clear, std::move(backed_up));
}

std::vector<int> comm_session::rows_named_like(const std::vector<int>& slot_list) const {
  QStringList names;
  for (int slot : slot_list) names.append(model_.slot(slot).sys[sysdata::name]);
  return rows_with_names(list_.entries(), names);
}

// clear_mode::all takes every row, same_names only the rows matching the slots' names, and any
// other mode erases nothing.
std::vector<int> comm_session::rows_to_erase(const std::vector<int>& slot_list, clear_mode clear) const {
  if (clear == clear_mode::all) return all_rows(list_.entries());
  if (clear == clear_mode::same_names) return rows_named_like(slot_list);
  return {};
}

void comm_session::check_send(const std::vector<int>& slot_list, clear_mode clear, std::function<void(bool)> done) {
  if (phase_ != phase::connected) return done(false);
  if (slot_list.empty()) {
    emit message(QStringLiteral("No systems selected."));
    return done(false);
  }
  // The phase is restored before the reply is checked, so every way out of the check leaves the
  // session connected.
  set_phase(phase::sending);  // the controls wait for the check
  io_.query(QStringLiteral("MDL"), timing_.mdl_query, [this, slot_list, clear, done](const QString& reply) {
    set_phase(phase::connected);
    // A reply without "230" stops the send before anything is erased.
    if (!reply.contains(QStringLiteral("230"))) {
      emit message(QStringLiteral("Wrong Scanner Model"));
      return done(false);
    }
    // The erase question is asked only when rows would be erased. Declining stops the send with
    // nothing erased.
    const std::vector<int> rows = rows_to_erase(slot_list, clear);
    if (!rows.empty() && !eraser_.confirm(rows)) {
      emit status(QStringLiteral("Send cancelled: nothing was erased"));
      return done(false);
    }
    done(true);
  });
}

void comm_session::program_query(const QString& command, link_io::reply_fn done) {
  // The reply to "PRG" is not looked at; only the reply to command reaches done.
  io_.query(QStringLiteral("PRG"), timing_.program_pause, [this, command, done = std::move(done)](const QString&) {
    io_.query(command, timing_.program_pause, done);
  });
}

// A loop timeout is counted through error_path() along with a message. Every other failure is
// counted, and the port's pending input is flushed before a retry.
bool comm_session::failure_retry(link_io::failure f) {
  if (f == link_io::failure::loop_timeout) {
    emit message(QStringLiteral("loop timeout"));
    error_path();
  } else {
    ++errors_;
    io_.flush();
  }
  read_trace_.line(QStringLiteral("no reply: ") + io_.last_command());
  // errors_ starts at 0. The sixth failure without a reset reaches 6, stalls the session and
  // returns false, so at most five repeats follow.
  if (errors_ < 6) return true;
  stall();
  return false;
}

link_io::failure_fn comm_session::retry_on_failure() {
  return [this](link_io::failure f) {
    // When failure_retry() refuses, the request is not repeated and the session stays stalled.
    if (failure_retry(f)) io_.repeat();
  };
}

void comm_session::error_path() {
  ++errors_;
  if (errors_ > 10) emit message(baud_text);
}

void comm_session::stall() {
  read_trace_.line(QStringLiteral("requests stopped after repeated failures"));
  emit status(QStringLiteral("No reply from the scanner: requests stopped."));
  emit stalled();
}

void comm_session::close_after_delay() {
  schedule(timing_.close_delay, [this] {
    stopping_ = true;
    // "POF" goes out only when the option asks for it and the port is still open.
    if (options_.switch_off && port_.is_open()) io_.send(QStringLiteral("POF"));
    read_trace_.close();
    send_trace_.close();
    close();
  });
}

// Repeated calls return early once closing has begun, so the teardown runs once.
void comm_session::close() {
  if (phase_ == phase::closing || phase_ == phase::closed) return;
  // A send may also be waiting for the list after its erase: it names what it leaves out.
  if (phase_ == phase::reading) reader_.interrupt();
  else sender_.note_rest_not_sent();
  // The phase changes before anything is torn down, so a lost signal or a second close() during
  // the EPG pause returns at once.
  set_phase(phase::closing);
  stopping_ = true;
  // The pending step and every io request are dropped, so nothing started earlier runs after this
  // point.
  step_timer_.stop();
  step_ = nullptr;
  io_.cancel();
  read_trace_.close();
  send_trace_.close();
  group_trace_.close();
  // The temporary read files are removed and the read systems reach the model only after the port
  // is closed; closed() comes last.
  auto finish = [this] {
    port_.close();
    QFile::remove(model_.paths().temp_file(QStringLiteral("tread.txt")));
    QFile::remove(model_.paths().temp_file(QStringLiteral("trunkpars.txt")));
    if (reader_.started()) reader_.transfer();
    set_phase(phase::closed);
    emit closed();
  };
  // With an open port, "EPG" is sent and finish waits for epg_pause. Without one, finish runs at
  // once and closed() is emitted before close() returns.
  if (port_.is_open()) {
    io_.send(QStringLiteral("EPG"));
    io_.pause(timing_.epg_pause, finish);
  } else {
    finish();
  }
}

}  // namespace kav
