#include "link/trace_file.h"

#include "model/cp1252.h"

namespace kav {

void trace_file::open(const QString& path) {
  close();
  file_.setFileName(path);
  (void)file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
  flushed_.start();
}

void trace_file::line(const QString& text) {
  if (!file_.isOpen()) return;
  QString clean = text;
  clean.replace(u'\r', QStringLiteral("<cr>"));
  file_.write(to_cp1252(clean) + "\r\n");
  if (flushed_.hasExpired(1000)) {
    file_.flush();
    flushed_.start();
  }
}

void trace_file::close() {
  if (file_.isOpen()) file_.close();
}

}  // namespace kav
