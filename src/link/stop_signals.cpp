// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/stop_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace kav {
namespace {

// The handled signals, in the same order as the saved old actions in previous_.
constexpr int handled[3] = {SIGINT, SIGTERM, SIGHUP};
// The only state the handler reads. -1 means no instance is active, and the handler then writes
// nothing.
volatile sig_atomic_t write_fd = -1;

// Runs inside the signal handler, so it only calls write(). errno is restored so the interrupted
// code sees its own value.
void on_signal(int signal_number) {
  const int saved = errno;
  // The signal number travels as one byte and is read back as unsigned char in on_readable.
  const char byte = char(signal_number);
  const int fd = write_fd;
  if (fd >= 0) {
    const ssize_t n = ::write(fd, &byte, 1);
    (void)n;  // a full socket already holds a stop request
  }
  errno = saved;
}

}  // namespace

stop_signals::stop_signals(QObject* parent) : QObject(parent) {
  // Non-blocking, so a full socket makes the handler's write fail at once instead of hanging. If
  // creation fails, the descriptors stay -1, no handler is installed, and the destructor does
  // nothing.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) {
    fds_[0] = fds_[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &stop_signals::on_readable);
  // The older instance's descriptor is saved so the destructor can hand the signals back to it.
  previous_fd_ = write_fd;
  write_fd = fds_[0];
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART restarts system calls that these signals interrupt instead of failing them.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(handled[i], &action, &previous_[i]);
}

stop_signals::~stop_signals() {
  if (fds_[0] < 0) return;
  for (int i = 0; i < 3; ++i) sigaction(handled[i], &previous_[i], nullptr);
  write_fd = previous_fd_;
  delete notifier_;
  ::close(fds_[0]);
  ::close(fds_[1]);
}

QString stop_signals::name(int signal_number) {
  switch (signal_number) {
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGHUP: return QStringLiteral("SIGHUP");
    default: return QStringLiteral("signal %1").arg(signal_number);
  }
}

// Reads at most 16 bytes per wakeup and emits stop_requested for each one. Only the first signal
// ever received sets received_.
void stop_signals::on_readable() {
  char bytes[16];
  const ssize_t n = ::read(fds_[1], bytes, sizeof bytes);
  for (ssize_t i = 0; i < n; ++i) {
    const int signal_number = static_cast<unsigned char>(bytes[i]);
    if (received_ == 0) received_ = signal_number;
    emit stop_requested(signal_number);
  }
}

}  // namespace kav
