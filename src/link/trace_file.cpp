// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/trace_file.h"

#include <QtDebug>

#include "model/base/cp1252.h"

namespace kav {

// Opening clears failed_, so each opening reports at most one failure. If the open fails, fail()
// closes the file and every later line() returns at once.
void trace_file::open(const QString& path) {
  close();
  failed_ = false;
  file_.setFileName(path);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail();
  flushed_.start();
}

void trace_file::line(const QString& text) {
  if (!file_.isOpen()) return;
  QString clean = text;
  // A carriage return inside the text would split the CRLF-ended line, so it is written as "<cr>"
  // instead.
  clean.replace(u'\r', QStringLiteral("<cr>"));
  if (file_.write(to_cp1252(clean) + "\r\n") < 0) return fail();
  if (flushed_.hasExpired(1000)) {
    if (!file_.flush()) return fail();
    flushed_.start();
  }
}

void trace_file::close() {
  if (!file_.isOpen()) return;
  if (!file_.flush()) return fail();
  file_.close();
}

void trace_file::fail() {
  const QString reason = file_.errorString();
  file_.close();
  // The file is closed on every failure, but the message goes out only on the first failure since
  // open().
  if (failed_) return;
  failed_ = true;
  const QString text =
      QStringLiteral("The diagnostic file %1 could not be written (%2); the exchange goes on without it.")
          .arg(file_.fileName(), reason);
  if (report_) report_(text);
  else qWarning().noquote() << text;
}

}  // namespace kav
