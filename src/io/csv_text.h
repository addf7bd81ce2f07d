#pragma once
// Comma-separated text as people and other programs write it: fields in
// double quotes may hold commas, doubled quotes and line breaks; lines end in
// CR LF, LF or CR; the text is UTF-8 (with or without a byte order mark) or,
// failing that, Windows-1252.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "model/base/result.h"

namespace kav {

struct csv_row {
  int line = 0;  // file line where the row starts, 1-based
  QStringList cells;
};

struct csv_table {
  std::vector<csv_row> rows;
  bool truncated = false;  // the row or size limit was reached; the rest was not read
};

struct csv_limits {
  qsizetype max_rows = 200'000;
  qsizetype max_bytes = 32 * 1024 * 1024;
};

// UTF-8 when the bytes are valid UTF-8, else Windows-1252; a byte order mark is dropped.
QString decode_text(QByteArrayView bytes);

// Rows of a text. Empty lines give no row. A quote opens a quoted field only
// at the start of a field; elsewhere it is an ordinary character. A quoted
// field left open runs to the end of the text. Inside a cell, tabs and line
// breaks become a blank and other control characters are dropped, so a cell
// is always one line of text.
csv_table parse_csv(QStringView text, qsizetype max_rows = csv_limits{}.max_rows);

// The file's rows, or the problem of opening it. A file larger than
// max_bytes is read up to its last whole line within that size and marked truncated.
result<csv_table> read_csv_file(const QString& path, const csv_limits& limits = {});

// A cell as written: bare when it can be, else in double quotes with inner quotes doubled.
QString csv_field(const QString& value);
QString csv_line(const QStringList& values);

}  // namespace kav
