// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_io.h"

#include <algorithm>
#include <thread>

#include "link/reply.h"
#include "model/base/cp1252.h"

namespace kav {

// The three timers are single-shot and precise, so each start gives exactly one timeout. Bytes
// that arrive go to on_ready_read, which acts on them only while a send_and_wait or a request
// reply is pending.
link_io::link_io(scanner_port& port, const link_timing& timing, QObject* parent)
    : QObject(parent), port_(port), timing_(timing) {
  for (QTimer* t : {&timer_, &watchdog_, &assembly_}) {
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
  }
  connect(&timer_, &QTimer::timeout, this, &link_io::on_timer);
  connect(&watchdog_, &QTimer::timeout, this, &link_io::on_watchdog);
  connect(&assembly_, &QTimer::timeout, this, &link_io::on_assembly);
  connect(&port_, &scanner_port::ready_read, this, &link_io::on_ready_read);
}

void link_io::send(const QString& command) {
  reply_at_.reset();  // an interval started from here on counts from this command
  port_.write(to_cp1252(command) + '\r');
}

void link_io::flush() { port_.read_all(); }

// Only the timers, the operation and its callbacks are dropped: last_ and buffer_ stay, so
// repeat() still works after a cancel.
void link_io::cancel() {
  timer_.stop();
  watchdog_.stop();
  assembly_.stop();
  op_ = op::none;
  done_ = nullptr;
  reply_ = nullptr;
  wait_ = nullptr;
}

void link_io::pause(int ms, done_fn done) {
  cancel();
  op_ = op::pause;
  done_ = std::move(done);
  // A pause is bounded both ways: with max_pause 5000, a request for 8000 ms waits 5000 and -20
  // waits 0.
  run_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::clamp(ms, 0, timing_.max_pause)));
}

void link_io::query(const QString& command, int pause_ms, reply_fn done) {
  cancel();
  // The command is written before the timer is armed, so the pause counts from the write.
  send(command);
  op_ = op::query;
  reply_ = std::move(done);
  run_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::clamp(pause_ms, 0, timing_.max_pause)));
}

void link_io::send_and_wait(const QString& command, const QString& word, int limit_ms, wait_fn done) {
  cancel();
  // Stale input is discarded before sending, so text left by an earlier command cannot supply the
  // awaited word.
  flush();
  buffer_.clear();
  op_ = op::wait;
  wait_ = std::move(done);
  wait_word_ = word;
  send(command);
  // In wait mode timer_ is only the give-up limit; on_timer does not sleep to a due time for it.
  timer_.start(std::max(limit_ms, 0));
}

void link_io::request(const QString& command, int delay_ms, int watchdog_ms, reply_fn on_reply, failure_fn on_failure) {
  last_ = {command, delay_ms, watchdog_ms, std::move(on_reply), std::move(on_failure)};
  repeat();
}

void link_io::repeat() {
  // Read before cancel(): inside a reply handler this is that reply's arrival. If a reply arrived
  // at t, its handler took 7 ms and the delay is 10, the command goes out at t+10, 3 ms from now.
  // A handler slower than the delay gives a 0 ms timer.
  const auto from = reply_at_.value_or(std::chrono::steady_clock::now());
  cancel();
  op_ = op::request_delay;
  pending_command_ = last_.command;
  run_until(from + std::chrono::milliseconds(std::max(last_.delay, 0)));
}

void link_io::run_until(std::chrono::steady_clock::time_point due) {
  // A timer runs whole milliseconds and fires after them, never before: it
  // covers the whole milliseconds left, and on_timer sleeps the fraction,
  // holding the event loop for less than a millisecond.
  due_ = due;
  // duration_cast truncates: 12.7 ms left starts a 12 ms timer, and on_timer sleeps the last 0.7
  // ms.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due_ - std::chrono::steady_clock::now());
  timer_.start(std::max(left, std::chrono::milliseconds(0)));
}

void link_io::on_timer() {
  if (op_ != op::wait) {
    // The timer leaves less than a millisecond; should it ever leave more,
    // wait for that by timer too rather than block.
    if (due_ - std::chrono::steady_clock::now() > std::chrono::milliseconds(1)) {
      run_until(due_);
      return;
    }
    std::this_thread::sleep_until(due_);
  }
  switch (op_) {
    case op::pause: {
      op_ = op::none;
      // The callback is moved out and cleared before it runs, so a callback that starts a new
      // operation is not wiped afterwards.
      auto done = std::move(done_);
      done_ = nullptr;
      if (done) done();
      break;
    }
    case op::query: {
      op_ = op::none;
      auto done = std::move(reply_);
      reply_ = nullptr;
      const QString reply = from_cp1252(port_.read_all());
      if (done) done(reply);
      break;
    }
    case op::wait: {
      op_ = op::none;
      buffer_ += from_cp1252(port_.read_all());
      auto done = std::move(wait_);
      wait_ = nullptr;
      if (done) done(buffer_, false);
      break;
    }
    case op::request_delay:
      op_ = op::request_reply;
      buffer_.clear();
      // With watchdog 0, a reply that never begins is never reported; only a reply that starts is
      // ended by the assembly limit.
      if (last_.watchdog > 0) watchdog_.start(last_.watchdog);
      send(pending_command_);
      break;
    default: break;
  }
}

void link_io::on_ready_read() {
  if (op_ == op::wait) {
    buffer_ += from_cp1252(port_.read_all());
    // Both tests are needed: a complete reply lacking the word keeps the wait going until the
    // limit.
    if (reply_complete(buffer_) && buffer_.contains(wait_word_)) {
      timer_.stop();
      op_ = op::none;
      auto done = std::move(wait_);
      wait_ = nullptr;
      if (done) done(buffer_, true);
    }
    return;
  }
  if (op_ != op::request_reply) return;  // receive notifications are off: data waits in the port
  // The arrival is stamped right after reading, so a request made by the handler counts its delay
  // from here.
  const QByteArray bytes = port_.read_all();
  const auto arrived = std::chrono::steady_clock::now();
  buffer_ += from_cp1252(bytes);
  if (reply_complete(buffer_)) {
    finish_request(buffer_, arrived);
  } else if (!buffer_.isEmpty() && !assembly_.isActive()) {
    // A reply has begun: it now has the assembly limit to end.
    watchdog_.stop();
    // The isActive test starts the assembly limit only at the first fragment; later fragments do
    // not extend it.
    assembly_.start(timing_.assembly_limit);
  }
}

void link_io::finish_request(const QString& reply, std::chrono::steady_clock::time_point arrived) {
  watchdog_.stop();
  assembly_.stop();
  op_ = op::none;
  auto handler = last_.on_reply;  // the handler may start the next request
  // reply_at_ is set only while the handler runs. A request made inside it counts from the
  // arrival; a send inside it clears reply_at_ first.
  reply_at_ = arrived;
  if (handler) handler(reply);
  reply_at_.reset();
}

void link_io::on_watchdog() {
  // Guards against a timeout already queued after the request finished or was replaced.
  if (op_ != op::request_reply) return;
  op_ = op::none;
  assembly_.stop();
  auto handler = last_.on_failure;
  if (handler) handler(failure::watchdog);
}

void link_io::on_assembly() {
  if (op_ != op::request_reply) return;
  op_ = op::none;
  watchdog_.stop();
  auto handler = last_.on_failure;
  if (handler) handler(failure::loop_timeout);
}

}  // namespace kav
