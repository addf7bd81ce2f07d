// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/csv_text.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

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

// A cell made from its slice of the text: most cells have nothing to clean
// and cost one allocation of their own size.
QString clean_cell(const char16_t* piece, qsizetype size) {
  if (size == 0) return {};
  if (std::none_of(piece, piece + size, [](char16_t c) { return c < 32; }))
    return QString(reinterpret_cast<const QChar*>(piece), size);
  QString cell;
  cell.reserve(size);
  append_clean(cell, piece, size);
  return cell;
}

// Reads rows from raw characters: this sees every character of files of many megabytes.
class row_reader {
 public:
  row_reader(QStringView text, qsizetype max_columns) : t_(text.utf16()), n_(text.size()), max_columns_(max_columns) {}

  // The row that starts at i (not at a line end); i and line move past it, to its line end.
  void read(csv_row& row, qsizetype& i, int& line) const {
    qsizetype end = i;
    int end_line = line;
    if (!read_quoted(row, end, end_line)) {
      row.cells.clear();
      row.cut = false;
      row.split_plainly = true;
      end = i;
      end_line = line;
      read_plain(row, end);
    }
    i = end;
    line = end_line;
  }

 private:
  void keep(csv_row& row, QString cell) const {
    if (row.cells.size() < max_columns_) row.cells.append(std::move(cell));
    else row.cut = true;
  }
  bool full(const csv_row& row) const { return row.cells.size() >= max_columns_; }

  // False when a quoted field is not closed, or a field that ran over a line
  // end does not end at its closing quote (then that quote was a stray one).
  bool read_quoted(csv_row& row, qsizetype& i, int& line) const {
    for (;;) {
      QString cell;
      if (i < n_ && t_[i] == u'"') {
        ++i;
        bool spanned = false;
        for (;;) {
          qsizetype end = i;
          for (; end < n_ && t_[end] != u'"'; ++end) {
            if (!is_line_end(t_[end])) continue;
            spanned = true;
            if (t_[end] == u'\n' || end + 1 >= n_ || t_[end + 1] != u'\n') ++line;
          }
          if (end == n_) return false;
          if (!full(row)) append_clean(cell, t_ + i, end - i);
          i = end + 1;
          if (i < n_ && t_[i] == u'"') {  // a doubled quote stands for one
            cell += u'"';
            ++i;
            continue;
          }
          break;
        }
        if (spanned && i < n_ && t_[i] != u',' && !is_line_end(t_[i])) return false;
      }
      // The unquoted part, or what follows a closing quote up to the separator.
      qsizetype end = i;
      while (end < n_ && t_[end] != u',' && !is_line_end(t_[end])) ++end;
      if (!full(row)) {
        if (cell.isEmpty()) cell = clean_cell(t_ + i, end - i);
        else append_clean(cell, t_ + i, end - i);
      }
      keep(row, std::move(cell));
      i = end;
      if (i < n_ && t_[i] == u',') {
        ++i;
        continue;
      }
      return true;
    }
  }

  // The line split at every comma, quotes removed.
  void read_plain(csv_row& row, qsizetype& i) const {
    for (;;) {
      qsizetype end = i;
      while (end < n_ && t_[end] != u',' && !is_line_end(t_[end])) ++end;
      QString cell;
      if (!full(row)) {
        cell = clean_cell(t_ + i, end - i);
        cell.remove(u'"');
      }
      keep(row, std::move(cell));
      i = end;
      if (i < n_ && t_[i] == u',') {
        ++i;
        continue;
      }
      return;
    }
  }

  const char16_t* t_;
  qsizetype n_;
  qsizetype max_columns_;
};

bool is_utf16(QByteArrayView bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

// A file cut at the size limit ends at its last whole line, so no character is cut in two.
QString decode_whole_lines(QByteArray bytes) {
  if (is_utf16(bytes)) {
    bytes.truncate(bytes.size() & ~qsizetype(1));
    QString text = decode_text(bytes);
    text.truncate(text.lastIndexOf(u'\n') + 1);
    return text;
  }
  bytes.truncate(bytes.lastIndexOf('\n') + 1);
  return decode_text(bytes);
}

}  // namespace

QString decode_text(QByteArrayView bytes) {
  if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
  if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.sliced(2));
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return from_cp1252(bytes);
}

csv_table parse_csv(QStringView text, qsizetype max_rows, qsizetype max_columns) {
  csv_table table;
  const row_reader reader(text, std::max<qsizetype>(max_columns, 1));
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
    reader.read(row, i, line);
    table.rows.push_back(std::move(row));
  }
  return table;
}

result<csv_table> read_csv_file(const QString& path, const csv_limits& limits) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return result<csv_table>::failed(path, file.errorString());
  const QByteArray bytes = file.read(limits.max_bytes);
  const bool more = !file.atEnd() && file.read(1).size() == 1;
  csv_table table =
      parse_csv(more ? decode_whole_lines(bytes) : decode_text(bytes), limits.max_rows, limits.max_columns);
  table.truncated = table.truncated || more;
  return table;
}

QString csv_place(const QString& source, int line) {
  return (source.isEmpty() ? QStringLiteral("line ") : source + QStringLiteral(" line ")) + QString::number(line);
}

problem_list csv_reading_notes(const csv_table& table, const QString& source, qsizetype max_columns) {
  problem_list notes;
  const auto say = [&](bool csv_row::*flag, const QString& what) {
    constexpr qsizetype named = 10;  // further lines are counted, not named
    QStringList others;
    qsizetype count = 0;
    int first = 0;
    for (const csv_row& row : table.rows) {
      if (!(row.*flag)) continue;
      if (count == 0) first = row.line;
      else if (others.size() < named) others << QString::number(row.line);
      ++count;
    }
    if (count == 0) return;
    QString text = what;
    if (count > 1) text += QStringLiteral("; so were lines ") + others.join(QStringLiteral(", "));
    if (count - 1 > others.size()) text += QStringLiteral(" and %1 more").arg(count - 1 - others.size());
    notes.push_back({csv_place(source, first), text, false});
  };
  say(&csv_row::split_plainly,
      QStringLiteral("a quote is not closed by the line end; the line was split at every comma"));
  say(&csv_row::cut, QStringLiteral("more than %1 cells; only the first %1 were read").arg(max_columns));
  return notes;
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
