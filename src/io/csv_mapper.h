// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CSV mapper's data: a file's rows in a text grid, the column types it
// guesses for the header row, and the file it saves.
#include <QString>
#include <QStringList>

#include "io/csv_text.h"
#include "io/text_grid.h"

namespace kav {

// The type names of the header row, in list order.
QStringList column_type_names();

// Only columns 1..9 can receive a type.
constexpr int typed_columns = 9;
// How many rows the type guess looks at.
constexpr int type_guess_rows = 20;

// The type of one column from its first 20 cells (case-sensitive tests, the
// first cell that passes decides): "FREQ" -> "Frequency (MHz)", "tgid" or "ID"
// -> "Trunk ID", "DPL", "PL" or "CSQ" -> "Subtone", "AM", "FM", "NFM" or "WFM"
// -> "Mode". Empty when no cell passes.
QString detect_column_type(const text_grid& grid, int column);
// Writes the types of columns 1..9 into the header row; other headers stay.
void detect_column_types(text_grid& grid);

struct mapper_load {
  text_grid grid;
  bool too_large = false;  // "File too large, quiting import."
};
// A grid of at least 10 columns with one row per table row, types detected.
mapper_load mapper_from_table(csv_table table);

inline constexpr char16_t too_large_text[] = u"File too large, quiting import.";
inline constexpr char16_t mapper_first_line[] = u"RidorIruZuvivar,data,Tevor,The Netherlands";

// The saved file's lines: the first line, then per row its number and every
// data column, each followed by a comma.
QStringList mapper_file_lines(const text_grid& grid);
// The saved file's name: a name without "." gets ".csv".
QString mapper_file_name(const QString& chosen);

}  // namespace kav
