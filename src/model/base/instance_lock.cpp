// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/instance_lock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kav {

std::unique_ptr<instance_lock> instance_lock::try_take(const QString& path) {
  QByteArray name = QFile::encodeName(path);
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const bool made = fd >= 0;
  if (!made) fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // A file system that keeps no such locks (an NFS mount without its lock
    // service) still leaves the file this call made to this process alone; a
    // file found there may be anyone's.
    if (!made || errno == EWOULDBLOCK) {
      ::close(fd);
      return nullptr;
    }
    return std::unique_ptr<instance_lock>(new instance_lock(std::move(name), fd));
  }
  // The holder may have let go, removing the file, between the open and the
  // lock: then the lock is on a file nobody else can find.
  struct stat opened {
  }, named{};
  if (::fstat(fd, &opened) != 0 || ::stat(name.constData(), &named) != 0 || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<instance_lock>(new instance_lock(std::move(name), fd));
}

instance_lock::~instance_lock() {
  ::unlink(path_.constData());
  ::close(fd_);
}

}  // namespace kav
