// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_home.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kav::test {

// Gives an empty array when the file cannot be opened.
QByteArray file_bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the missing parent folders first; a failed open or write is silently ignored.
void write_bytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QString fixture(const QString& name) { return QStringLiteral(KAV_TEST_DATA) + u'/' + name; }

// SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the test
// process. Only the soft limit is lowered, and the destructor puts back both the old limits and
// the old handler.
file_size_limit::file_size_limit(long long bytes) {
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &old_);
  rlimit small = old_;
  small.rlim_cur = rlim_t(bytes);
  setrlimit(RLIMIT_FSIZE, &small);
}

file_size_limit::~file_size_limit() {
  setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, old_handler_);
}

}  // namespace kav::test
