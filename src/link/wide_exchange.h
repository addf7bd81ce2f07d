// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common part of the exchanges of the scanner-wide windows (Close Call
// settings, global lockouts, system quick keys): each operation opens the
// port and runs the connection check, then a chain of queries, each step
// started by the previous one's continuation on link_io. Progress, status
// lines and messages leave as signals, so a window and the command-line tool
// drive the same engine.
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

#include "link/link_io.h"
#include "link/link_timing.h"
#include "link/scanner_settings.h"

namespace kav {

class wide_exchange : public QObject {
  Q_OBJECT
 public:
  wide_exchange(scanner_port& port, const link_timing& timing, QObject* parent = nullptr);

  // The device and rate the next operation opens.
  void set_target(const QString& device, int baud);

  bool busy() const { return busy_; }
  // Commands of the last operation that the scanner did not answer, or answered with "ERR" or "NG".
  const QStringList& rejected() const { return rejected_; }
  // Ends what runs without calling anything back; the port stays as it is.
  void cancel();
  // Ends what runs as a failure with this status line: program mode is left
  // and the port closed first. Nothing happens when no operation runs.
  void stop(const QString& reason);
  // Leaves program mode and closes the port when it is open, then calls `done`.
  void close(std::function<void()> done);

 signals:
  void progress(int value);           // 0..100
  void status(const QString& text);   // a status line
  void message(const QString& text);  // a message box with an OK button
  void finished(bool ok);

 protected:
  struct step {
    step(QString c, int p, std::function<void(const QString&)> r = {}, int figure = -1)
        : command(std::move(c)), pause(p), on_reply(std::move(r)), progress(figure) {}
    QString command;
    int pause = 0;
    std::function<void(const QString& reply)> on_reply;  // none: the reply is only checked
    int progress = -1;                                   // reported once the step is done
  };

  // Starts an operation: opens the port and runs the connection check; `min_length`
  // is the longest reply that still counts as none. False when one runs already.
  bool begin(int min_length, std::function<void()> connected);
  // The connection check again within a running operation (an operation that
  // runs another one after it, as the lockout send does).
  void check(int min_length, std::function<void()> connected);
  // Runs the steps one after another, then `done`. Each step drops what is
  // left of earlier replies, sends, and takes the line that answers its
  // command, however late it comes within the reply limit; the next step
  // follows its pause at the earliest.
  void run(std::vector<step> steps, std::function<void()> done);
  // "EPG" with a pause, then the port is closed. The pause is never so short
  // that the port closes before the line has gone out.
  void leave(int pause, std::function<void()> done);
  // Ends the operation: reports the status line and `finished`.
  void finish(bool ok, const QString& status_text);
  void reject(const QString& command) { rejected_.append(command); }

  link_io io_;

 private:
  void run_from(std::size_t i);

  QString device_;
  int baud_ = 115200;
  bool busy_ = false;
  QStringList rejected_;
  std::vector<step> steps_;
  std::function<void()> steps_done_;
  QElapsedTimer step_clock_;
};

}  // namespace kav
