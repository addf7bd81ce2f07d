// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/csv_mapper.h"

#include <algorithm>

namespace kav {

// The list order is load-bearing: detect_column_type picks names by index (1 "Frequency (MHz)", 2
// "Trunk ID", 9 "Mode", 17 "Subtone"), so inserting or moving a name changes what those indexes
// mean.
QStringList column_type_names() {
  return {"Unknown", "Frequency (MHz)",   "Trunk ID",          "Tag/Name", "Trunk On/Off",  "Trunk Frequency",
          "LockOut", "Delay On/Off",      "Delay Time (Sec.)", "Mode",     "Step",          "CTCSS",
          "DCS",     "Attenuator On/Off", "Beep On/Off",       "Priority", "Record On/Off", "Subtone"};
}

QString detect_column_type(const text_grid& grid, int column) {
  const QStringList names = column_type_names();
  // True when the cell contains any of the words anywhere and in the same case, so "NFM" passes
  // through "FM" and "PL Tone" through "PL".
  const auto any_of = [](const QString& cell, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return cell.contains(QLatin1String(w)); });
  };
  // Grid rows are 1-based, so rows 1 to 20 are read, or every row when the grid has fewer.
  const int last = std::min(grid.rows(), type_guess_rows);
  for (int r = 1; r <= last; ++r) {
    const QString cell = grid.cell(r, column);
    // Each cell runs the tests in this order and the first hit decides, so a cell "FREQ ID" makes
    // the column "Frequency (MHz)", not "Trunk ID".
    if (cell.contains(u"FREQ")) return names[1];
    if (any_of(cell, {"tgid", "ID"})) return names[2];
    if (any_of(cell, {"DPL", "PL", "CSQ"})) return names[17];
    if (any_of(cell, {"AM", "FM", "NFM", "WFM"})) return names[9];
  }
  return {};
}

void detect_column_types(text_grid& grid) {
  for (int c = 1; c <= std::min(grid.columns(), typed_columns); ++c) {
    const QString type = detect_column_type(grid, c);
    // An empty guess leaves whatever header the column already had.
    if (!type.isEmpty()) grid.set_header(c, type);
  }
}

mapper_load mapper_from_table(csv_table table) {
  mapper_load load;
  // The grid is at least 10 columns wide, or as wide as the widest row: a row of 14 cells gives 14
  // columns.
  int columns = 10;
  for (const auto& row : table.rows) columns = std::max(columns, int(row.cells.size()));
  load.grid.resize(0, columns);
  // The table is taken by value, so its cells can be moved rather than copied.
  for (auto& row : table.rows) load.grid.append_row(std::move(row.cells));
  load.too_large = table.truncated;
  detect_column_types(load.grid);
  return load;
}

QStringList mapper_file_lines(const text_grid& grid) {
  QStringList lines{QString::fromUtf16(mapper_first_line)};
  lines.reserve(grid.rows() + 1);
  for (int r = 1; r <= grid.rows(); ++r) {
    // Each field is followed by a comma, so row 1 holding "a" and "b" gives "1,a,b,".
    QString line = QString::number(r) + u',';
    for (int c = 1; c <= grid.columns(); ++c) line += csv_field(grid.cell(r, c)) + u',';
    lines.append(line);
  }
  return lines;
}

QString mapper_file_name(const QString& chosen) {
  // Any dot counts, so "list.v2" stays as it is and "list" becomes "list.csv".
  return chosen.contains(u'.') ? chosen : chosen + QStringLiteral(".csv");
}

}  // namespace kav
