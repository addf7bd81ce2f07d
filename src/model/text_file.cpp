/*
 * Reads and writes the program's text files as CP-1252 bytes. read_text decodes a whole file and
 * read_lines splits it on CR, LF or CRLF. crlf_bytes ends every line with CRLF, and save_file
 * writes the bytes through a QSaveFile, so a failed write leaves the old file in place.
 */
#include "model/text_file.h"

#include <QFile>
#include <QSaveFile>

#include "model/cp1252.h"

namespace kav {

std::optional<QString> read_text(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return from_cp1252(f.readAll());
}

std::optional<QStringList> read_lines(const QString& path) {
  auto text = read_text(path);
  if (!text) return std::nullopt;
  QStringList lines;
  const QString& t = *text;
  qsizetype start = 0;
  const qsizetype n = t.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = t[i];
    if (c == u'\r' || c == u'\n') {
      lines.append(t.mid(start, i - start));
      // CRLF counts as one break, and a lone CR or LF also ends a line, so "a\r\nb\n" gives "a"
      // and "b".
      if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ++i;
      start = i + 1;
    }
  }
  // A last line without a break is kept. A file that ends in a break adds no empty line.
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

bool save_file(const QString& path, const QByteArray& content, QString* error) {
  QSaveFile f(path);
  // If the open, a short write or the commit fails, the temporary file is not committed and the
  // QSaveFile error text is reported.
  if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

bool save_lines(const QString& path, const QStringList& lines, QString* error) {
  return save_file(path, crlf_bytes(lines), error);
}

}  // namespace kav
