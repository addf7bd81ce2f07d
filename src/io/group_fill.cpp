// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/group_fill.h"

#include <algorithm>

#include "model/data/records.h"

namespace kav {

// Grid row r becomes a row with line r holding every grid column, empty cells included.
csv_table grid_table(const text_grid& grid) {
  csv_table table;
  for (int r = 1; r <= grid.rows(); ++r) {
    csv_row row{r, {}};
    for (int c = 1; c <= grid.columns(); ++c) row.cells.append(grid.cell(r, c));
    table.rows.push_back(std::move(row));
  }
  const auto blank = [](const csv_row& row) {
    return std::all_of(row.cells.begin(), row.cells.end(), [](const QString& c) { return c.trimmed().isEmpty(); });
  };
  while (!table.rows.empty() && blank(table.rows.back())) table.rows.pop_back();
  return table;
}

group_fill_result fill_group(group_table& table, int values, const import_system& data, int start) {
  group_fill_result result;
  // A start of 0 or below begins at row 1; a start past the limit leaves every channel out.
  int row = std::clamp(start, 1, max_lines_per_group);
  for (const import_group& group : data.groups) {
    for (const import_channel& channel : group.channels) {
      // The loop continues rather than breaks, so every channel past the limit gets its own
      // problem.
      if (row > max_lines_per_group) {
        result.problems.push_back(
            {channel.where, QStringLiteral("past row %1 of the group; left out").arg(max_lines_per_group)});
        continue;
      }
      // New rows are filled with `values` empty cells; rows already past the written one keep
      // their contents.
      if (int(table.rows.size()) < row) table.rows.resize(std::size_t(row), QStringList(values, QString()));
      // Each line is cut or padded to exactly `values` cells.
      QStringList line = channel.values.mid(0, values);
      while (line.size() < values) line.append(QString());
      table.rows[std::size_t(row - 1)] = line;
      ++row;
      ++result.rows;
    }
  }
  return result;
}

}  // namespace kav
