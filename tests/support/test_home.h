// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh program folder for one test, removed afterwards.
#include <QString>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "model/base/app_paths.h"
#include "model/data/scanner_model.h"

namespace kav::test {

struct test_home {
  QTemporaryDir dir;
  app_paths paths{dir.path()};
  scanner_model model{paths};

  QString path(const QString& name) const { return dir.path() + u'/' + name; }
};

// Bytes of a file, empty when it cannot be read.
QByteArray file_bytes(const QString& path);
// Writes bytes to a file, creating its folder.
void write_bytes(const QString& path, const QByteArray& bytes);
// Path of a fixture under tests/data.
QString fixture(const QString& name);

// While it lives, no file of this process may grow past `bytes`: a write
// beyond fails with EFBIG (SIGXFSZ is ignored meanwhile), as on a full disk.
class file_size_limit {
 public:
  explicit file_size_limit(long long bytes);
  ~file_size_limit();
  file_size_limit(const file_size_limit&) = delete;
  file_size_limit& operator=(const file_size_limit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

}  // namespace kav::test
