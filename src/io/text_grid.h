// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spreadsheet data of the CSV mapper and the trunk catcher: data rows
// 1..rows() and data columns 1..columns(), all text, with a header text per
// column (row 0) and row numbers in column 0. Operations work on a selection
// from the current cell to the cell it was extended to, walking rows and
// columns upwards from the current cell only: a selection extended up or
// left of the current cell covers nothing.
#include <QString>
#include <QStringList>
#include <vector>

namespace kav {

struct grid_selection {
  int row = 1;  // the current cell
  int column = 1;
  int other_row = 1;  // the cell the selection was extended to
  int other_column = 1;

  int row_count() const { return other_row >= row ? other_row - row + 1 : 0; }
  int column_count() const { return other_column >= column ? other_column - column + 1 : 0; }
};

class text_grid {
 public:
  text_grid(int rows = 0, int columns = 0);

  int rows() const { return int(cells_.size()); }
  int columns() const { return columns_; }
  // Cells outside the grid read empty and ignore writes; column 0 reads as the row number.
  QString cell(int row, int column) const;
  void set_cell(int row, int column, const QString& text);
  QString header(int column) const;
  void set_header(int column, const QString& text);

  void resize(int rows, int columns);
  void add_column();
  void append_row(QStringList cells);  // grows the columns as needed

  grid_selection select_all() const { return {1, 1, rows(), columns()}; }

  // Tab between cells, CR between rows.
  QString copy(const grid_selection& s) const;
  QString cut(const grid_selection& s);
  void clear(const grid_selection& s);
  // Pours clipboard text in from the current cell; the block is measured from
  // its CRs and tabs, LFs are dropped, and what falls outside the grid is cut.
  // Returns the selection the text filled.
  grid_selection paste(int row, int column, const QString& text);
  // Copies the current row's value down the selection, per column.
  void fill_down(const grid_selection& s);
  // Moves the cells below the selection up by its row count; the last rows
  // become empty and the number of rows stays.
  void remove_lines(const grid_selection& s);
  // Every occurrence, case-sensitive; an empty find text changes nothing.
  void replace(const grid_selection& s, const QString& find, const QString& by);
  void to_lower(const grid_selection& s);
  void to_upper(const grid_selection& s);
  // All rows by one column: numbers by value before other text, text alphabetically.
  void sort(int column, bool descending);

 private:
  template <typename F>
  void for_each_cell(const grid_selection& s, F&& f);
  // A cell of a stored row (0-based) and a data column (1-based); empty past the row's end.
  const QString& at(std::size_t row, int column) const;
  // A row (1-based) made at least `columns` cells long, to be written.
  QStringList& wide_row(int row, int columns);

  int columns_ = 0;
  // [row - 1][column - 1]. A row holds the cells up to its last written one;
  // the missing ones are empty. Loading a file then costs no cell per empty column.
  std::vector<QStringList> cells_;
  QStringList headers_;  // [column - 1]
};

// The five status panels of a selection: "Selection: 2 Rows x 3 Cols", "Row:1",
// "RowSel:2", "Col:1", "ColSel:3".
QStringList selection_status(const grid_selection& s);

}  // namespace kav
