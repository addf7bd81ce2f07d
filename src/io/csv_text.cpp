#include "io/csv_text.h"

#include <QFile>
#include <QStringDecoder>

#include "model/base/cp1252.h"

namespace kav {
namespace {

bool is_line_end(char16_t c) { return c == u'\r' || c == u'\n'; }

// Appends a piece of a cell with its control characters made harmless.
void append_clean(QString& cell, const char16_t* piece, qsizetype size) {
  qsizetype start = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = piece[i];
    if (c >= 32) continue;
    cell.append(reinterpret_cast<const QChar*>(piece + start), i - start);
    if (c == u'\t' || c == u'\r' || c == u'\n') cell += u' ';
    if (c == u'\r' && i + 1 < size && piece[i + 1] == u'\n') ++i;  // one line break, one blank
    start = i + 1;
  }
  cell.append(reinterpret_cast<const QChar*>(piece + start), size - start);
}

}  // namespace

QString decode_text(QByteArrayView bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return from_cp1252(bytes);
}

csv_table parse_csv(QStringView text, qsizetype max_rows) {
  csv_table table;
  // Raw characters: this loop sees every character of files of many megabytes.
  const char16_t* t = text.utf16();
  const qsizetype n = text.size();
  qsizetype i = 0;
  int line = 1;
  while (i < n) {
    // Empty lines give no row.
    if (is_line_end(t[i])) {
      if (t[i] == u'\r' && i + 1 < n && t[i + 1] == u'\n') ++i;
      ++i;
      ++line;
      continue;
    }
    if (qsizetype(table.rows.size()) >= max_rows) {
      table.truncated = true;
      break;
    }
    csv_row row{line, {}};
    row.cells.reserve(table.rows.empty() ? 8 : table.rows.back().cells.size());
    bool row_done = false;
    while (!row_done) {
      QString cell;
      if (i < n && t[i] == u'"') {
        ++i;
        while (i < n) {
          qsizetype end = i;
          while (end < n && t[end] != u'"') {
            if (t[end] == u'\n' || (t[end] == u'\r' && (end + 1 >= n || t[end + 1] != u'\n'))) ++line;
            ++end;
          }
          append_clean(cell, t + i, end - i);
          i = end;
          if (i == n) break;                    // left open: the rest of the text is the cell
          if (i + 1 < n && t[i + 1] == u'"') {  // a doubled quote stands for one
            cell += u'"';
            i += 2;
            continue;
          }
          ++i;  // the closing quote
          break;
        }
      }
      // The unquoted part, or what follows a closing quote up to the separator.
      qsizetype end = i;
      while (end < n && t[end] != u',' && !is_line_end(t[end])) ++end;
      append_clean(cell, t + i, end - i);
      row.cells.append(std::move(cell));
      i = end;
      if (i < n && t[i] == u',') {
        ++i;
        continue;
      }
      row_done = true;
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

result<csv_table> read_csv_file(const QString& path, const csv_limits& limits) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return result<csv_table>::failed(path, file.errorString());
  QByteArray bytes = file.read(limits.max_bytes);
  const bool more = !file.atEnd() && file.read(1).size() == 1;
  // A cut file ends at its last whole line, so no character is cut in two.
  if (more) bytes.truncate(bytes.lastIndexOf('\n') + 1);
  csv_table table = parse_csv(decode_text(bytes), limits.max_rows);
  table.truncated = table.truncated || more;
  return table;
}

QString csv_field(const QString& value) {
  const bool plain = !value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n');
  if (plain) return value;
  QString v = value;
  v.replace(u'"', QStringLiteral("\"\""));
  return u'"' + v + u'"';
}

QString csv_line(const QStringList& values) {
  QStringList fields;
  fields.reserve(values.size());
  for (const auto& v : values) fields.append(csv_field(v));
  return fields.join(u',');
}

}  // namespace kav
