// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGINT, SIGTERM and SIGHUP as a Qt signal, so a running exchange can leave
// program mode and keep what it read instead of the process dying at once.
// The handler only writes the signal number into a socket pair; the event
// loop reads it. Instances may nest: the newest one receives the signals, and
// destroying it gives them back to the one before (or to the old handlers).
#include <QObject>
#include <QString>
#include <csignal>

class QSocketNotifier;

namespace kav {

class stop_signals : public QObject {
  Q_OBJECT
 public:
  explicit stop_signals(QObject* parent = nullptr);
  ~stop_signals() override;
  stop_signals(const stop_signals&) = delete;
  stop_signals& operator=(const stop_signals&) = delete;

  // The first signal received, 0 while none came.
  int received() const { return received_; }
  // "SIGINT", "SIGTERM", "SIGHUP".
  static QString name(int signal_number);

 signals:
  void stop_requested(int signal_number);

 private:
  void on_readable();

  int fds_[2] = {-1, -1};
  int previous_fd_ = -1;
  struct sigaction previous_[3];
  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
};

}  // namespace kav
