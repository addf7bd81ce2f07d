// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A lock file that says a running instance owns what it guards. The lock is
// the open file itself (an advisory lock that the system lets go of when the
// process ends, however it ends): nothing is written or synced to take it,
// and the lock of an instance that crashed is free at once. Locks that other
// programs take on the same file with flock(2) exclude it and are excluded.
#include <QString>
#include <memory>
#include <utility>

namespace kav {

class instance_lock {
 public:
  // The lock on `path`, made when missing; null when another process holds it
  // or the file cannot be made. Where the file system keeps no such locks, a
  // file this call makes is taken all the same, and one it finds is not.
  [[nodiscard]] static std::unique_ptr<instance_lock> try_take(const QString& path);
  // Removes the file, then lets go.
  ~instance_lock();
  instance_lock(const instance_lock&) = delete;
  instance_lock& operator=(const instance_lock&) = delete;

 private:
  instance_lock(QByteArray path, int fd) : path_(std::move(path)), fd_(fd) {}

  QByteArray path_;
  int fd_;
};

}  // namespace kav
