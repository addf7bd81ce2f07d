// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exchanges of one port, all driven by timers and the port's receive
// notifications: nothing here waits in a loop. Each operation calls its
// continuation when done; one operation is outstanding at a time, and
// starting one replaces the previous.
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "link/link_timing.h"
#include "link/scanner_port.h"

namespace kav {

class link_io : public QObject {
  Q_OBJECT
 public:
  enum class failure { watchdog, loop_timeout };
  using reply_fn = std::function<void(const QString&)>;
  using wait_fn = std::function<void(const QString& reply, bool complete)>;
  using done_fn = std::function<void()>;
  using failure_fn = std::function<void(failure)>;

  // The port must outlive this object; the timing is copied, so its owner may change or drop its own.
  link_io(scanner_port& port, const link_timing& timing, QObject* parent = nullptr);

  scanner_port& port() { return port_; }
  const link_timing& timing() const { return timing_; }

  // Writes the command and a carriage return.
  void send(const QString& command);
  // Discards everything received so far.
  void flush();
  // Sends, pauses, then takes everything received as the reply (no completeness test).
  void query(const QString& command, int pause_ms, reply_fn done);
  // Flushes, sends, and collects until the reply ends with a carriage return and
  // contains `word`, or `limit_ms` has passed (then complete is false).
  void send_and_wait(const QString& command, const QString& word, int limit_ms, wait_fn done);
  // Waits; at most timing().max_pause.
  void pause(int ms, done_fn done);
  // An event-driven request: after `delay_ms` the reply buffer is emptied, the
  // watchdog armed and the command sent. Started from the handler of a reply,
  // the delay counts from that reply's arrival, so the handler's own work does
  // not lengthen it. A complete reply goes to on_reply; no
  // reply within the watchdog time, or a reply that starts but does not end
  // within the assembly limit, goes to on_failure. watchdog_ms 0: no watchdog.
  void request(const QString& command, int delay_ms, int watchdog_ms, reply_fn on_reply, failure_fn on_failure);
  // The last request again, with its delay and handlers.
  void repeat();
  // Ends every pending operation without calling it back.
  void cancel();
  bool idle() const { return op_ == op::none; }
  const QString& last_command() const { return last_.command; }

 private:
  enum class op { none, pause, query, wait, request_delay, request_reply };
  void on_ready_read();
  void on_timer();
  void on_watchdog();
  void on_assembly();
  void finish_request(const QString& reply, std::chrono::steady_clock::time_point arrived);
  // Starts the timer of a pause, a query or a request to end exactly at `due`.
  void run_until(std::chrono::steady_clock::time_point due);

  scanner_port& port_;
  link_timing timing_;
  op op_ = op::none;
  QString buffer_;
  QTimer timer_, watchdog_, assembly_;
  done_fn done_;
  reply_fn reply_;
  wait_fn wait_;
  QString pending_command_, wait_word_;
  // The arrival of the reply whose handler runs, until anything is sent.
  std::optional<std::chrono::steady_clock::time_point> reply_at_;
  std::chrono::steady_clock::time_point due_;
  struct request_spec {
    QString command;
    int delay = 0;
    int watchdog = 0;
    reply_fn on_reply;
    failure_fn on_failure;
  } last_;
};

}  // namespace kav
