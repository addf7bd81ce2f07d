// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated text as people and other programs write it: fields in
// double quotes may hold commas, doubled quotes and line breaks; lines end in
// CR LF, LF or CR; the text is UTF-16 with a byte order mark, UTF-8 (with or
// without one) or, failing both, Windows-1252.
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
  bool split_plainly = false;  // a quote was not closed by its line end: the line was split at every comma
  bool cut = false;            // the line had more cells than the column limit; the rest were not read
};

struct csv_table {
  std::vector<csv_row> rows;
  bool truncated = false;  // the row or size limit was reached; the rest was not read
};

struct csv_limits {
  qsizetype max_rows = 200'000;
  qsizetype max_bytes = 32 * 1024 * 1024;
  // No channel file needs more; a line of millions of commas must not become millions of cells.
  qsizetype max_columns = 100;
};

// UTF-16 after its byte order mark; else UTF-8 when the bytes are valid UTF-8,
// else Windows-1252. A byte order mark is dropped.
QString decode_text(QByteArrayView bytes);

// Rows of a text. Empty lines give no row. A quote opens a quoted field only
// at the start of a field; elsewhere it is an ordinary character. A quoted
// field may run over line ends when it is closed by a quote that ends the
// field; a quote not closed so leaves its line to be split at every comma,
// with the quotes removed, and the next line is read on its own. Inside a
// cell, tabs and line breaks become a blank and other control characters are
// dropped, so a cell is always one line of text. Cells past max_columns are
// not kept.
csv_table parse_csv(QStringView text, qsizetype max_rows = csv_limits{}.max_rows,
                    qsizetype max_columns = csv_limits{}.max_columns);

// The file's rows, or the problem of opening it. A file larger than
// max_bytes is read up to its last whole line within that size and marked truncated.
result<csv_table> read_csv_file(const QString& path, const csv_limits& limits = {});

// "a.csv line 4", or "line 4" without a source: where a row's problems are.
QString csv_place(const QString& source, int line);
// What reading changed in the rows, each kind said once with the lines it
// concerns: lines split at every comma for a quote left open, lines cut at the
// column limit. Nothing in them was left out of the table, so none is dropped.
problem_list csv_reading_notes(const csv_table& table, const QString& source,
                               qsizetype max_columns = csv_limits{}.max_columns);

// A cell as written: bare when it can be, else in double quotes with inner quotes doubled.
QString csv_field(const QString& value);
QString csv_line(const QStringList& values);

}  // namespace kav
