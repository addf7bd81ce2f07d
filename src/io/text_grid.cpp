// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/text_grid.h"

#include <algorithm>
#include <cmath>

namespace kav {

text_grid::text_grid(int rows, int columns) { resize(rows, columns); }

// The row is checked before the column, so column 0 gives the row number only for an existing row:
// cell(3, 0) is "3" in a grid of five rows but empty in a grid of two. value() reads empty past
// the stored end of a short row.
QString text_grid::cell(int row, int column) const {
  if (row < 1 || row > rows()) return {};
  if (column == 0) return QString::number(row);
  if (column < 1 || column > columns_) return {};
  return cells_[row - 1].value(column - 1);
}

// The 0-based row is not checked, so callers pass only rows inside the grid. A static empty string
// lets a cell beyond the stored row be returned by reference, the same way as a stored one.
const QString& text_grid::at(std::size_t row, int column) const {
  static const QString empty;
  const QStringList& cells = cells_[row];
  return column <= cells.size() ? cells[column - 1] : empty;
}

// The row only grows; a row that is already longer keeps its length.
QStringList& text_grid::wide_row(int row, int columns) {
  QStringList& cells = cells_[std::size_t(row - 1)];
  if (cells.size() < columns) cells.resize(columns);
  return cells;
}

void text_grid::set_cell(int row, int column, const QString& text) {
  // The bounds are checked here so that wide_row never grows a row past columns_.
  if (row < 1 || row > rows() || column < 1 || column > columns_) return;
  wide_row(row, column)[column - 1] = text;
}

QString text_grid::header(int column) const {
  if (column < 1 || column > columns_) return {};
  return headers_[column - 1];
}

void text_grid::set_header(int column, const QString& text) {
  if (column >= 1 && column <= columns_) headers_[column - 1] = text;
}

// Negative sizes become zero.
void text_grid::resize(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  while (headers_.size() < columns) headers_.append(QString::number(headers_.size() + 1));
  headers_.resize(columns);
  cells_.resize(rows);
  // Shrinking trims the stored rows that reach past the new width. Growing leaves rows short, and
  // their new cells read empty.
  if (columns < columns_)
    for (auto& r : cells_)
      if (r.size() > columns) r.resize(columns);
  columns_ = columns;
}

void text_grid::add_column() { resize(rows(), columns_ + 1); }

// Rows already stored keep their length; only the column count and the headers grow.
void text_grid::append_row(QStringList cells) {
  if (cells.size() > columns_) resize(rows(), int(cells.size()));
  cells_.push_back(std::move(cells));
}

// The far corner is clamped to the grid and the near corner to 1, so a selection reaching outside
// touches only existing cells, and a far corner above or left of the near one runs no loop. Each
// row is widened to the last column first, so f gets a writable reference for every visited cell.
template <typename F>
void text_grid::for_each_cell(const grid_selection& s, F&& f) {
  const int last_row = std::min(s.other_row, rows());
  const int last_column = std::min(s.other_column, columns_);
  for (int r = std::max(s.row, 1); r <= last_row; ++r) {
    QStringList& cells = wide_row(r, last_column);
    for (int c = std::max(s.column, 1); c <= last_column; ++c) f(cells[c - 1], r, c);
  }
}

// Nothing is clamped here: rows or columns outside the grid come out as empty fields and column 0
// as row numbers, so the text keeps the selection's shape.
QString text_grid::copy(const grid_selection& s) const {
  QStringList lines;
  for (int r = s.row; r <= s.other_row; ++r) {
    QStringList row;
    for (int c = s.column; c <= s.other_column; ++c) row.append(cell(r, c));
    lines.append(row.join(u'\t'));
  }
  return lines.join(u'\r');
}

// The text is copied before clearing; in the other order the returned text would be empty.
QString text_grid::cut(const grid_selection& s) {
  QString text = copy(s);
  clear(s);
  return text;
}

void text_grid::clear(const grid_selection& s) {
  for_each_cell(s, [](QString& v, int, int) { v.clear(); });
}

grid_selection text_grid::paste(int row, int column, const QString& text) {
  if (text.isEmpty()) return {row, column, row, column};
  // A CR LF at the very end closes the last row instead of starting a new one: "a\tb\r\nc\td\r\n"
  // has two CRs, so crs is 1 and there are two block rows.
  const int crs = int(text.count(u'\r')) - (text.endsWith(QStringLiteral("\r\n")) ? 1 : 0);
  const int block_rows = std::max(crs, 0) + 1;
  // Tabs are averaged over the rows, so ragged lines give one width for the whole block. With the
  // text above, 2 tabs over 2 rows gives 1.0, so two block columns; "a\tb\rc" gives 0.5, which
  // rounds to 0, so one column.
  const double per_row = double(text.count(u'\t')) / block_rows;
  const int block_columns = int(std::nearbyint(per_row)) + 1;  // halves to even
  // LFs are dropped before splitting, so CR LF and bare CR line ends both split on the CR.
  QString poured = text;
  poured.remove(u'\n');
  const QStringList lines = poured.split(u'\r');
  for (int i = 0; i < block_rows && i < lines.size(); ++i) {
    const QStringList values = lines[i].split(u'\t');
    // set_cell drops values that fall outside the grid, so a paste never makes the grid bigger.
    for (int j = 0; j < block_columns && j < values.size(); ++j) set_cell(row + i, column + j, values[j]);
  }
  // The far corner is clamped to the grid; when the start cell lies outside, the returned
  // selection covers nothing.
  return {row, column, std::min(row + block_rows - 1, rows()), std::min(column + block_columns - 1, columns_)};
}

// Rows below the selection's first row take that row's value in each selected column; the first
// row itself stays as it is.
void text_grid::fill_down(const grid_selection& s) {
  if (s.row < 1 || s.row > rows()) return;
  for_each_cell(s, [&](QString& v, int r, int c) {
    if (r > s.row) v = at(std::size_t(s.row - 1), c);
  });
}

// Each row from the selection's first row on takes the row n further down. Removing rows 2..3 of 6
// moves rows 4, 5 and 6 into 2, 3 and 4 and empties 5 and 6. Walking downwards reads each source
// row before it is overwritten.
void text_grid::remove_lines(const grid_selection& s) {
  const int n = s.row_count();
  if (n == 0 || s.row < 1 || s.row > rows()) return;
  for (int r = s.row; r <= rows(); ++r) {
    const int from = r + n;
    if (from <= rows()) cells_[r - 1] = cells_[from - 1];
    else cells_[r - 1].clear();
  }
}

void text_grid::replace(const grid_selection& s, const QString& find, const QString& by) {
  if (find.isEmpty()) return;
  for_each_cell(s, [&](QString& v, int, int) { v.replace(find, by); });
}

void text_grid::to_lower(const grid_selection& s) {
  for_each_cell(s, [](QString& v, int, int) { v = v.toLower(); });
}

void text_grid::to_upper(const grid_selection& s) {
  for_each_cell(s, [](QString& v, int, int) { v = v.toUpper(); });
}

// In each key, text is true for anything that is not a finite number, and row is the stored index
// before sorting.
void text_grid::sort(int column, bool descending) {
  if (column < 1 || column > columns_) return;
  struct key {
    bool text;
    double number;
    std::size_t row;
  };
  // Keys once per row: reading a number on every comparison is too slow for big files.
  std::vector<key> keys(cells_.size());
  for (std::size_t r = 0; r < cells_.size(); ++r) {
    bool ok = false;
    // Trimming lets " 12 " sort as the number 12; infinities and NaN count as text.
    const double d = at(r, column).trimmed().toDouble(&ok);
    const bool number = ok && std::isfinite(d);
    keys[r] = {!number, number ? d : 0.0, r};
  }
  // Numbers come before text in ascending order; the order is total, so any data sorts safely.
  const auto less = [&](const key& a, const key& b) {
    if (a.text != b.text) return !a.text;
    if (!a.text) return a.number < b.number;
    const QString& x = at(a.row, column);
    const QString& y = at(b.row, column);
    const int c = x.compare(y, Qt::CaseInsensitive);
    // Values equal when case is ignored are ordered case-sensitively, so only identical strings
    // compare equal.
    return c != 0 ? c < 0 : x < y;
  };
  // Swapping the arguments for descending also puts text before numbers. stable_sort keeps equal
  // keys in their stored order in both directions.
  if (descending) std::stable_sort(keys.begin(), keys.end(), [&](const key& a, const key& b) { return less(b, a); });
  else std::stable_sort(keys.begin(), keys.end(), less);
  std::vector<QStringList> sorted;
  sorted.reserve(cells_.size());
  // Each stored row index appears once in keys, so each row is moved out exactly once.
  for (const key& k : keys) sorted.push_back(std::move(cells_[k.row]));
  cells_ = std::move(sorted);
}

// abs keeps the counts right for a reversed selection too, unlike row_count and column_count,
// which give 0 there.
QStringList selection_status(const grid_selection& s) {
  const int rows = std::abs(s.other_row - s.row) + 1;
  const int columns = std::abs(s.other_column - s.column) + 1;
  return {QStringLiteral("Selection: %1 Rows x %2 Cols").arg(rows).arg(columns), QStringLiteral("Row:%1").arg(s.row),
          QStringLiteral("RowSel:%1").arg(s.other_row), QStringLiteral("Col:%1").arg(s.column),
          QStringLiteral("ColSel:%1").arg(s.other_column)};
}

}  // namespace kav
