// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "model/base/cp1252.h"

namespace kav {

result<QString> read_text(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return result<QString>::failed(path, f.errorString());
  return from_cp1252(f.readAll());
}

result<QStringList> read_lines(const QString& path) {
  const auto text = read_text(path);
  if (!text.ok()) return result<QStringList>::failed(text);
  return split_lines(text.value);
}

QStringList split_lines(const QString& t) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = t.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = t[i];
    if (c == u'\r' || c == u'\n') {
      lines.append(t.mid(start, i - start));
      if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.append(t.mid(start));
  return lines;
}

QByteArray crlf_bytes(const QStringList& lines) {
  QByteArray out;
  qsizetype total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  out.reserve(total);
  for (const auto& l : lines) {
    out += to_cp1252(l);
    out += "\r\n";
  }
  return out;
}

namespace {

// Writes all of `content`, one write after another until it is all out: a
// short write (a file-size limit, a full disk) is followed by one that fails
// with the system's reason.
bool write_all(QFileDevice& f, const QByteArray& content) {
  qsizetype done = 0;
  while (done < content.size()) {
    const qint64 n = f.write(content.constData() + done, content.size() - done);
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

QString reason(const QFileDevice& f) {
  return f.error() == QFileDevice::NoError ? QStringLiteral("the file could not be written completely")
                                           : f.errorString();
}

}  // namespace

result<> save_file(const QString& path, const QByteArray& content) {
  // A device or a pipe is written to directly: replacing it with a regular file would destroy it.
  const QFileInfo info(path);
  if (info.exists() && !info.isFile() && !info.isDir()) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write_all(f, content) && f.flush()) return {};
    return result<>::failed(path, reason(f));
  }
  // Unbuffered, so every write reaches the file at once and its failure is
  // seen here; QSaveFile would otherwise lose an error of its final flush.
  QSaveFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write_all(f, content) && f.commit()) return {};
  return result<>::failed(path, reason(f));
}

result<> save_lines(const QString& path, const QStringList& lines) { return save_file(path, crlf_bytes(lines)); }

QString not_saved_message(const QString& what, const QString& reason) {
  return what + QStringLiteral(" NOT SAVED! Error while saving: ") + reason;
}

}  // namespace kav
