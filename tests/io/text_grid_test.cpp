// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "io/text_grid.h"

using namespace kav;

namespace {

// A 4 x 3 grid: cell (r, c) holds "rc".
text_grid sample() {
  // Rows and columns are counted from 1 in set_cell and cell.
  text_grid g(4, 3);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) g.set_cell(r, c, QStringLiteral("%1%2").arg(r).arg(c));
  return g;
}

QStringList rows_of(const text_grid& g) {
  QStringList out;
  for (int r = 1; r <= g.rows(); ++r) {
    QStringList row;
    for (int c = 1; c <= g.columns(); ++c) row << g.cell(r, c);
    // Cells are joined with '|', so empty cells show as bars with nothing between them.
    out << row.join(u'|');
  }
  return out;
}

}  // namespace

TEST(text_grid, selection_operations) {
  struct row {
    const char* what;
    std::function<void(text_grid&)> op;
    QStringList rows;
  };
  // A selection reads {row, column, last row, last column}. An upward selection covers nothing.
  // paste splits its text into rows at CR or CRLF and takes the column count from the number of
  // tabs divided by the number of rows, plus one, halves rounded to even. For example,
  // "a\tb\tc\rd" has 2 tabs over 2 rows, giving 2 columns, so c is dropped. "a\tb\rc" has 1 tab
  // over 2 rows, and 0.5 rounds to 0, giving 1 column, so b is dropped.
  const row rows[] = {
      {"delete",
       [](text_grid& g) {
         g.clear({2, 2, 3, 3});
       },
       {"11|12|13", "21||", "31||", "41|42|43"}},
      {"upward selection covers nothing",
       [](text_grid& g) {
         g.clear({3, 2, 1, 3});
       },
       {"11|12|13", "21|22|23", "31|32|33", "41|42|43"}},
      {"fill down",
       [](text_grid& g) {
         // The selection's top row is copied into the rows below it, within the selected columns
         // only.
         g.fill_down({2, 1, 4, 2});
       },
       {"11|12|13", "21|22|23", "21|22|33", "21|22|43"}},
      {"fill down from outside the grid changes nothing",
       [](text_grid& g) {
         g.fill_down({0, 1, 4, 2});
       },
       {"11|12|13", "21|22|23", "31|32|33", "41|42|43"}},
      {"remove lines",
       [](text_grid& g) {
         // Removed rows shift the later rows up, and the grid keeps its 4 rows by adding empty
         // ones at the bottom.
         g.remove_lines({2, 1, 3, 1});
       },
       {"11|12|13", "41|42|43", "||", "||"}},
      {"replace every occurrence",
       [](text_grid& g) {
         g.set_cell(1, 1, "a1a1");
         // Every occurrence inside a cell is replaced, so "a1a1" becomes "axax".
         g.replace({1, 1, 2, 1}, "1", "x");
       },
       {"axax|12|13", "2x|22|23", "31|32|33", "41|42|43"}},
      {"replace with nothing removes",
       [](text_grid& g) {
         g.replace({1, 1, 1, 3}, "1", "");
       },
       {"|2|3", "21|22|23", "31|32|33", "41|42|43"}},
      {"empty find text changes nothing",
       [](text_grid& g) { g.replace(g.select_all(), "", "x"); },
       {"11|12|13", "21|22|23", "31|32|33", "41|42|43"}},
      {"upper and lower case",
       [](text_grid& g) {
         g.set_cell(1, 1, "Ab");
         g.set_cell(1, 2, "Cd");
         g.to_upper({1, 1, 1, 1});
         g.to_lower({1, 2, 1, 2});
       },
       {"AB|cd|13", "21|22|23", "31|32|33", "41|42|43"}},
      {"cut empties",
       [](text_grid& g) {
         // cut returns the same text as copy, with tabs between columns, CR between rows and no
         // trailing line break, and then empties the cells.
         EXPECT_EQ(g.cut({1, 2, 2, 3}), "12\t13\r22\t23");
       },
       {"11||", "21||", "31|32|33", "41|42|43"}},
      {"paste a block",
       [](text_grid& g) {
         // A trailing line break adds no row. The returned corner is the last cell the block
         // wrote.
         const auto s = g.paste(2, 2, "a\tb\r\nc\td\r\n");
         EXPECT_EQ(s.other_row, 3);
         EXPECT_EQ(s.other_column, 3);
       },
       {"11|12|13", "21|a|b", "31|c|d", "41|42|43"}},
      {"paste is cut at the edge",
       [](text_grid& g) { g.paste(4, 3, "a\tb\rc\td"); },
       {"11|12|13", "21|22|23", "31|32|33", "41|42|a"}},
      {"empty clipboard changes nothing",
       [](text_grid& g) { g.paste(1, 1, ""); },
       {"11|12|13", "21|22|23", "31|32|33", "41|42|43"}},
      {"columns are tabs per row, halves to even",
       [](text_grid& g) { g.paste(1, 1, "a\tb\tc\rd"); },
       {"a|b|13", "d|22|23", "31|32|33", "41|42|43"}},
      {"half a column per row rounds to even",
       [](text_grid& g) { g.paste(1, 1, "a\tb\rc"); },
       {"a|12|13", "c|22|23", "31|32|33", "41|42|43"}},
      {"sort descending", [](text_grid& g) { g.sort(2, true); }, {"41|42|43", "31|32|33", "21|22|23", "11|12|13"}},
      {"add column", [](text_grid& g) { g.add_column(); }, {"11|12|13|", "21|22|23|", "31|32|33|", "41|42|43|"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row starts from a fresh sample, so the operations do not build on one another.
    text_grid g = sample();
    r.op(g);
    EXPECT_EQ(rows_of(g), r.rows);
  }
}

// A reversed selection copies nothing. Column 0 of a cell returns its row number, and header(n)
// returns the column number. Cells outside the grid read as empty, and writes to them are ignored.
TEST(text_grid, copy_format_and_outside_cells) {
  const text_grid g = sample();
  EXPECT_EQ(g.copy({1, 1, 2, 2}), "11\t12\r21\t22");
  EXPECT_EQ(g.copy({2, 2, 1, 1}), "");
  EXPECT_EQ(g.cell(3, 0), "3");
  EXPECT_EQ(g.cell(5, 1), "");
  EXPECT_EQ(g.header(2), "2");
  text_grid h = sample();
  h.set_cell(0, 1, "x");
  h.set_cell(9, 9, "x");
  EXPECT_EQ(rows_of(h), rows_of(g));
}

// In an ascending sort, numbers come first in order of value, then the empty cell, then text. A
// descending sort gives exactly the reverse.
TEST(text_grid, sort_puts_numbers_by_value_before_text) {
  text_grid g(6, 1);
  const char* values[] = {"b", "10", "A", "9.5", "", "-3"};
  for (int r = 0; r < 6; ++r) g.set_cell(r + 1, 1, values[r]);
  g.sort(1, false);
  EXPECT_EQ(rows_of(g), (QStringList{"-3", "9.5", "10", "", "A", "b"}));
  g.sort(1, true);
  EXPECT_EQ(rows_of(g), (QStringList{"b", "A", "", "10", "9.5", "-3"}));
}

// The status counts the span whatever its direction, so {4, 3, 2, 3} still gives 3 rows.
TEST(text_grid, status_panels) {
  EXPECT_EQ(selection_status({2, 1, 4, 3}),
            (QStringList{"Selection: 3 Rows x 3 Cols", "Row:2", "RowSel:4", "Col:1", "ColSel:3"}));
  EXPECT_EQ(selection_status({4, 3, 2, 3}).front(), "Selection: 3 Rows x 1 Cols");
}
