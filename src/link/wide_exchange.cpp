// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/wide_exchange.h"

#include <algorithm>

#include "link/detection.h"
#include "link/serial_port.h"

namespace kav {
namespace {

// The last line of what arrived whose command word is `word`; empty when none is.
QString answer_line(const QString& received, const QString& word) {
  // Empty pieces between line ends are skipped, and the search runs backwards so a late answer
  // wins over an earlier one with the same word. For example, "STS,1\rGLF,2\rSTS,3\r" searched for
  // "STS" gives "STS,3\r", with the end re-added.
  const QStringList lines = received.split(u'\r', Qt::SkipEmptyParts);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->section(u',', 0, 0).trimmed() == word) return *it + u'\r';
  return {};
}

}  // namespace

wide_exchange::wide_exchange(scanner_port& port, const link_timing& timing, QObject* parent)
    : QObject(parent), io_(port, timing) {}

void wide_exchange::set_target(const QString& device, int baud) {
  device_ = device;
  baud_ = baud;
}

// Unlike stop(), this sends no "EPG", closes nothing and emits nothing. Clearing busy_ makes a
// reply handler that is still running return before it schedules another step.
void wide_exchange::cancel() {
  io_.cancel();
  steps_.clear();
  steps_done_ = nullptr;
  busy_ = false;
}

// The steps are dropped before closing so no further step starts while "EPG" goes out.
// `finished(false)` comes only after the port is closed, or at once when it was already closed.
void wide_exchange::stop(const QString& reason) {
  if (!busy_) return;
  io_.cancel();
  steps_.clear();
  steps_done_ = nullptr;
  close([this, reason] { finish(false, reason); });
}

void wide_exchange::close(std::function<void()> done) {
  if (io_.port().is_open()) {
    leave(io_.timing().short_pause, std::move(done));
  } else if (done) {
    done();
  }
}

// rejected_ is reset here, so it only ever holds the commands of the current operation.
bool wide_exchange::begin(int min_length, std::function<void()> connected) {
  if (busy_) return false;
  busy_ = true;
  rejected_.clear();
  emit progress(0);
  check(min_length, std::move(connected));
  return true;
}

void wide_exchange::check(int min_length, std::function<void()> connected) {
  connection_check(io_, device_, baud_, min_length, [this, connected = std::move(connected)](const QString& error) {
    if (error.isEmpty()) {
      connected();
      return;
    }
    emit message(error);
    QString detail = error;
    // The check's own error text may not say why the port failed. A fresh open is tried only to
    // get the platform's error text, and is closed again at once if it succeeds.
    if (!io_.port().is_open()) {
      // Try once more for the platform's reason (a missing permission, for one).
      const open_result r = io_.port().open(device_, baud_);
      if (r.ok()) io_.port().close();
      else if (!open_error_text(r).isEmpty()) detail += QStringLiteral(": ") + open_error_text(r);
    }
    // "PRG" went out: a scanner that heard it must not stay in program mode.
    close([this, detail] { finish(false, detail); });
  });
}

// An empty list calls `done` at once.
void wide_exchange::run(std::vector<step> steps, std::function<void()> done) {
  steps_ = std::move(steps);
  steps_done_ = std::move(done);
  run_from(0);
}

void wide_exchange::run_from(std::size_t i) {
  if (i >= steps_.size()) {
    // The members are emptied before `done` runs, so `done` may start another run() without its
    // new steps being wiped afterwards.
    auto done = std::move(steps_done_);
    steps_done_ = nullptr;
    steps_.clear();
    if (done) done();
    return;
  }
  const step& current = steps_[i];
  const QString word = current.command.section(u',', 0, 0);
  step_clock_.start();
  // send_and_wait drops what is left of earlier replies before it sends.
  io_.send_and_wait(current.command, word, std::max(current.pause, io_.timing().wide_reply_limit),
                    [this, i, word](const QString& received, bool) {
                      const step s = steps_[i];  // a handler may cancel, which empties the steps
                      const QString reply = answer_line(received, word);
                      // A step with its own handler judges the reply itself. Otherwise answers()
                      // decides, and a refused or missing answer is recorded in rejected_.
                      if (s.on_reply) s.on_reply(reply);
                      else if (!answers(reply, word)) reject(s.command);
                      // The handler or the rejection may have ended the operation; then the chain
                      // stops here.
                      if (!busy_) return;
                      if (s.progress >= 0) emit progress(s.progress);
                      // The pause counts from when the command was sent, not from the reply. A
                      // pause of 200 with a reply after 120 leaves 80 to wait.
                      io_.pause(s.pause - int(step_clock_.elapsed()), [this, i] { run_from(i + 1); });
                    });
}

void wide_exchange::leave(int pause, std::function<void()> done) {
  // The port is closed in the reply callback whatever the answer was.
  pause = std::max(pause, io_.timing().short_pause);
  io_.query(QStringLiteral("EPG"), pause, [this, done = std::move(done)](const QString&) {
    io_.port().close();
    if (done) done();
  });
}

void wide_exchange::finish(bool ok, const QString& status_text) {
  // busy_ is cleared before the signals, so a slot connected to finished() may begin the next
  // operation.
  busy_ = false;
  emit status(status_text);
  emit finished(ok);
}

}  // namespace kav
