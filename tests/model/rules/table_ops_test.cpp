// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/rules/table_ops.h"

using namespace kav;

namespace {

// A conventional table whose row i has Frequency "i", Name "N<i>" and Comments "c<i>".
table_rows numbered(int count, table_mode mode = table_mode::conventional) {
  table_rows rows;
  for (int i = 1; i <= count; ++i) {
    // column_count(mode) sets the row width, so row.back() puts the comment in the mode's last
    // column.
    QStringList row(column_count(mode));
    row[0] = QString::number(i);
    row[1] = QString("N%1").arg(i);
    row.back() = QString("c%1").arg(i);
    rows.push_back(row);
  }
  return rows;
}

// Rows with the given first cells (the other cells empty).
table_rows firsts(const QStringList& keys, table_mode mode = table_mode::conventional) {
  table_rows rows;
  for (const auto& k : keys) {
    QStringList row(column_count(mode));
    row[0] = k;
    rows.push_back(row);
  }
  return rows;
}

// Columns are 1-based, and value() returns an empty string when a row is too short to hold the
// column.
QStringList column(const table_rows& rows, int c) {
  QStringList out;
  for (const auto& row : rows) out.append(row.value(c - 1));
  return out;
}

// "" for an empty row, else its first cell.
QStringList keys(const table_rows& rows) { return column(rows, 1); }

QStringList numbers(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out.append(QString::number(i));
  return out;
}

QStringList blanks(int n) { return QStringList(n); }

}  // namespace

// insert_line inserts bottom - top + 1 empty rows at the top row of the selection, so {5, 2, 7, 3}
// puts three blank rows before row 5. The table never passes 200 rows. Blank rows at the end are
// used up first, and when room runs out the rest are dropped and what() names the shortfall. A
// selection dragged upwards, or one that starts past the last row, inserts nothing.
TEST(table_ops, insert_line_moves_rows_down_and_grows_up_to_200) {
  struct insert_case {
    int rows;
    int blank_tail;  // blank rows after the numbered ones
    table_range sel;
    QStringList expected;
    bool changed;
    const char* problem;
  };
  // Selected rows beyond the table are not counted, so 199..201 on 199 rows inserts one row and
  // reports no problem. With 197 numbered rows and 2 blank ones, five requested rows meet room for
  // one new row plus the two blanks, three in all.
  const insert_case cases[] = {
      {20, 0, {5, 2, 7, 3}, numbers(1, 4) + blanks(3) + numbers(5, 20), true, ""},
      {199, 0, {199, 1, 201, 1}, numbers(1, 198) + blanks(1) + numbers(199, 199), true, ""},
      {3, 0, {1, 1, 1, 1}, blanks(1) + numbers(1, 3), true, ""},
      {20, 0, {7, 1, 5, 1}, numbers(1, 20), false, ""},  // dragged upwards
      {3, 0, {4, 1, 4, 1}, numbers(1, 3), false, ""},
      // No channel goes past row 200: what fits is inserted and the problem says so.
      {199,
       0,
       {198, 1, 199, 1},
       numbers(1, 197) + blanks(1) + numbers(198, 199),
       true,
       "Only 1 of 2 empty lines inserted: the group holds 200 channels at most."},
      {197,
       2,
       {5, 1, 9, 1},
       numbers(1, 4) + blanks(3) + numbers(5, 197),
       true,
       "Only 3 of 5 empty lines inserted: the group holds 200 channels at most."},
      {200,
       0,
       {5, 1, 7, 1},
       numbers(1, 200),
       false,
       "No empty line inserted: the group holds 200 channels at most and its last row is in use."},
      // Blank rows at the end make room.
      {197, 3, {5, 1, 7, 1}, numbers(1, 4) + blanks(3) + numbers(5, 197), true, ""},
  };
  for (const auto& c : cases) {
    table_rows rows = numbered(c.rows);
    // resize appends blank_tail empty rows of the conventional width after the numbered ones.
    rows.resize(std::size_t(c.rows + c.blank_tail), QStringList(column_count(table_mode::conventional)));
    const auto e = insert_line(rows, table_mode::conventional, c.sel);
    EXPECT_EQ(keys(rows), c.expected) << c.rows << " rows, from " << c.sel.top;
    EXPECT_EQ(e.value.changed, c.changed) << c.rows;
    // The selection in the result is the one passed in, whether or not anything was inserted.
    EXPECT_EQ(e.value.selection, c.sel);
    EXPECT_EQ(e.what(), QString::fromLatin1(c.problem)) << c.rows;
  }
  // After one insertion at row 2, the old row 2 and its comment "c2" sit at row 3, and all twelve
  // cells of the new row are empty.
  table_rows rows = numbered(4);
  (void)insert_line(rows, table_mode::conventional, {2, 1, 2, 1});
  EXPECT_EQ(rows[1], QStringList(12)) << "every field of an inserted row is empty";
  EXPECT_EQ(rows[2].back(), "c2");
}

// remove_selected_lines deletes rows top..bottom in either drag direction and appends as many
// empty rows, so the row count stays the same. A selection that runs past the end removes only
// existing rows, so 2..9 on three rows removes two, and one that starts past the end does nothing.
TEST(table_ops, remove_selected_lines_closes_the_gap_and_keeps_the_count) {
  struct remove_case {
    int rows;
    table_range sel;
    QStringList expected;
  };
  const remove_case cases[] = {
      {20, {5, 1, 7, 4}, numbers(1, 4) + numbers(8, 20) + blanks(3)},
      {20, {7, 1, 5, 1}, numbers(1, 4) + numbers(8, 20) + blanks(3)},
      {3, {3, 1, 3, 1}, numbers(1, 2) + blanks(1)},
      {3, {2, 1, 9, 1}, numbers(1, 1) + blanks(2)},
      {3, {4, 1, 4, 1}, numbers(1, 3)},
  };
  for (const auto& c : cases) {
    table_rows rows = numbered(c.rows);
    remove_selected_lines(rows, table_mode::conventional, c.sel);
    EXPECT_EQ(keys(rows), c.expected) << c.sel.top << ".." << c.sel.bottom;
  }
}

// clear_cells empties only the selected rectangle, here rows 2..3 and columns 1..2 given as
// reversed corners, so the comments stay. clear_selected_lines empties whole rows whatever columns
// are selected, and reports no change when those rows are already empty.
TEST(table_ops, clearing_rows_and_cells) {
  table_rows rows = numbered(4);
  EXPECT_TRUE(clear_cells(rows, table_mode::conventional, {3, 2, 2, 1}).changed);
  EXPECT_EQ(keys(rows), (QStringList{"1", "", "", "4"}));
  EXPECT_EQ(column(rows, 2), (QStringList{"N1", "", "", "N4"}));
  EXPECT_EQ(column(rows, 12), (QStringList{"c1", "c2", "c3", "c4"}));
  EXPECT_TRUE(clear_selected_lines(rows, table_mode::conventional, {2, 5, 3, 5}).changed);
  EXPECT_EQ(column(rows, 12), (QStringList{"c1", "", "", "c4"}));
  EXPECT_FALSE(clear_selected_lines(rows, table_mode::conventional, {2, 1, 3, 1}).changed);

  // clear_lockout_channels empties every row whose lockout cell (column 3) is "On" and leaves the
  // other rows in place.
  rows = numbered(3);
  rows[0][2] = "On";
  rows[2][2] = "On";
  rows[1][2] = "Off";
  const QStringList kept = rows[1];
  EXPECT_TRUE(clear_lockout_channels(rows, table_mode::conventional));
  EXPECT_EQ(rows, (table_rows{QStringList(12), kept, QStringList(12)}));

  // clear_group empties every row without removing any and puts the selection on the first cell.
  rows = numbered(3);
  const table_edit e = clear_group(rows);
  EXPECT_TRUE(e.changed);
  EXPECT_EQ(e.selection, (table_range{1, 1, 1, 1}));
  EXPECT_EQ(rows, table_rows(3, QStringList(12)));
}

// remove_empty_line deletes rows without a usable key. In conventional mode "0" and "abc" go along
// with the empty ones, while in trunk mode only empty keys go. A table left with nothing keeps one
// empty row. cleanup_table only trims empty rows from the end, again keeping at least one.
TEST(table_ops, empty_lines_are_removed_and_tables_trimmed) {
  struct trim_case {
    table_mode mode;
    QStringList keys;
    QStringList removed;  // after remove_empty_line
    QStringList cleaned;  // after cleanup_table
  };
  const trim_case cases[] = {
      {table_mode::conventional,
       {"", "154.0", "0", "abc", "460.0", "", ""},
       {"154.0", "460.0"},
       {"", "154.0", "0", "abc", "460.0"}},
      {table_mode::race, {"", ""}, {""}, {""}},
      {table_mode::trunk, {"", "0", "", "1234", ""}, {"0", "1234"}, {"", "0", "", "1234"}},
  };
  for (const auto& c : cases) {
    table_rows rows = firsts(c.keys, c.mode);
    remove_empty_line(rows, c.mode);
    EXPECT_EQ(keys(rows), c.removed) << c.keys.join(',').toStdString();
    rows = firsts(c.keys, c.mode);
    cleanup_table(rows);
    EXPECT_EQ(keys(rows), c.cleaned) << c.keys.join(',').toStdString();
  }

  // "All Groups" covers tables 0..19 only.
  channel_grid grid = channel_grid::empty(u'R', 3);
  // Every group gets the same three rows. Neither call changes groups from 20 on, and a second
  // cleanup_grids reports no change.
  for (auto& g : grid.groups) g.rows = firsts({"", "154.0", ""}, table_mode::race);
  EXPECT_TRUE(remove_empty_lines_all(grid, table_mode::race));
  EXPECT_EQ(keys(grid.groups[19].rows), QStringList{"154.0"});
  EXPECT_EQ(keys(grid.groups[20].rows), (QStringList{"", "154.0", ""}));
  for (auto& g : grid.groups) g.rows = firsts({"", "154.0", ""}, table_mode::race);
  EXPECT_TRUE(cleanup_grids(grid));
  EXPECT_EQ(keys(grid.groups[0].rows), (QStringList{"", "154.0"}));
  EXPECT_EQ(grid.groups[20].rows.size(), 3u);
  EXPECT_FALSE(cleanup_grids(grid));
}

// add_channel appends an empty row only while the table holds fewer than 200 rows. rem_channel
// drops the last row and reports false on an empty table.
TEST(table_ops, channel_count_stays_within_200) {
  table_rows rows = numbered(199);
  EXPECT_TRUE(add_channel(rows, table_mode::conventional));
  EXPECT_EQ(rows.back(), QStringList(12));
  EXPECT_FALSE(add_channel(rows, table_mode::conventional));
  EXPECT_EQ(rows.size(), 200u);
  EXPECT_TRUE(rem_channel(rows));
  EXPECT_EQ(rows.back()[0], "199");
  rows.clear();
  EXPECT_FALSE(rem_channel(rows));
}

// shift_channel swaps one selected row with the row above or below and moves the selection with
// it, keeping its columns. In conventional and race mode the last (comments) column stays where it
// was, while in trunk mode it moves with the row. Shifting the last row down appends an empty row
// to swap with. Shifting the first row up, or a selection of more than one row, changes nothing.
TEST(table_ops, shift_channel_swaps_with_the_neighbour_except_the_comments) {
  struct shift_case {
    table_mode mode;
    int rows;
    table_range sel;
    shift_direction dir;
    QStringList keys, comments;
    int new_row;  // 0: nothing happens
  };
  using enum shift_direction;
  const shift_case cases[] = {
      {table_mode::conventional, 3, {2, 4, 2, 4}, up, {"2", "1", "3"}, {"c1", "c2", "c3"}, 1},
      {table_mode::race, 3, {2, 1, 2, 1}, down, {"1", "3", "2"}, {"c1", "c2", "c3"}, 3},
      {table_mode::trunk, 3, {2, 1, 2, 1}, up, {"2", "1", "3"}, {"c2", "c1", "c3"}, 1},
      {table_mode::conventional, 3, {3, 1, 3, 1}, down, {"1", "2", "", "3"}, {"c1", "c2", "c3", ""}, 4},
      {table_mode::conventional, 3, {1, 1, 1, 1}, up, {"1", "2", "3"}, {"c1", "c2", "c3"}, 0},
      {table_mode::conventional, 3, {1, 1, 2, 1}, down, {"1", "2", "3"}, {"c1", "c2", "c3"}, 0},
  };
  for (const auto& c : cases) {
    table_rows rows = numbered(c.rows, c.mode);
    const table_edit e = shift_channel(rows, c.mode, c.sel, c.dir);
    EXPECT_EQ(keys(rows), c.keys) << c.sel.top;
    EXPECT_EQ(column(rows, column_count(c.mode)), c.comments) << c.sel.top;
    EXPECT_EQ(e.changed, c.new_row != 0);
    if (c.new_row != 0) {
      EXPECT_EQ(e.selection, (table_range{c.new_row, c.sel.left, c.new_row, c.sel.right}));
    }
  }
  // A full table of 200 rows cannot grow, so shifting row 200 down does nothing.
  table_rows full = numbered(200);
  EXPECT_FALSE(shift_channel(full, table_mode::conventional, {200, 1, 200, 1}, shift_direction::down).changed);
  EXPECT_EQ(full.size(), 200u);
}

// whole_rows puts the corners in order and spans every line column: 12 in conventional and race
// mode, 5 in trunk mode. {5, 4, 3, 2} becomes rows 3..5.
TEST(table_ops, whole_rows_cover_the_line_columns) {
  EXPECT_EQ(whole_rows({5, 4, 3, 2}, table_mode::conventional), (table_range{3, 1, 5, 12}));
  EXPECT_EQ(whole_rows({3, 4, 3, 4}, table_mode::race), (table_range{3, 1, 3, 12}));
  EXPECT_EQ(whole_rows({3, 4, 3, 4}, table_mode::trunk), (table_range{3, 1, 3, 5}));
}

// copy_text joins cells with tabs and rows with a single CR, with nothing after the last row. A
// reversed selection copies the same block, and one outside the table gives an empty string.
TEST(table_ops, copy_gives_tabs_between_cells_and_cr_between_rows) {
  const table_rows rows = numbered(3);
  EXPECT_EQ(copy_text(rows, table_mode::conventional, {2, 1, 3, 2}), "2\tN2\r3\tN3");
  EXPECT_EQ(copy_text(rows, table_mode::conventional, {3, 2, 2, 1}), "2\tN2\r3\tN3");
  EXPECT_EQ(copy_text(rows, table_mode::conventional, {1, 12, 1, 12}), "c1");
  EXPECT_EQ(copy_text(rows, table_mode::conventional, {4, 1, 4, 1}), "");
}

// paste_text lays the block down from the selection's first corner. Text of one cell fills every
// selected row, a block is cut off at row 200, and a table too short for the block grows.
TEST(table_ops, paste_lays_a_block_or_fills_one_cell_down) {
  struct paste_case {
    int rows;
    table_range sel;
    QString text;
    int size_after;
    table_range selection;
    int from;  // first row compared
    QStringList col1, col2;
  };
  // Each case gives the table size, selection and text, then the size afterwards, the resulting
  // selection, the first row compared and the expected columns 1 and 2 from that row on.
  const paste_case cases[] = {
      // One cell into five rows of one column.
      {5, {1, 1, 5, 1}, "99\r\n", 5, {1, 1, 5, 1}, 1, {"99", "99", "99", "99", "99"}, {"N1", "N2", "N3", "N4", "N5"}},
      // A 3 x 2 block at row 199 of 200 fills rows 199 and 200 only.
      {200, {199, 1, 199, 1}, "a\tb\r\nc\td\r\ne\tf\r\n", 200, {199, 1, 200, 2}, 199, {"a", "c"}, {"b", "d"}},
      // A short table grows to current row + extra rows + 1.
      {3, {2, 1, 2, 1}, "a\rb\rc", 5, {2, 1, 4, 1}, 1, {"1", "a", "b", "c", ""}, {"N1", "N2", "N3", "", ""}},
      // Tabs per row rounded; characters above "z" and LF dropped.
      {2, {1, 2, 1, 2}, "F{i}re\tx\tq\r\nP~d\r\n", 2, {1, 2, 2, 3}, 1, {"1", "2"}, {"Fire", "Pd"}},
      {2, {1, 1, 1, 1}, "\n", 2, {1, 1, 1, 1}, 1, {"1", "2"}, {"N1", "N2"}},
      // A selection dragged up and left: the block starts at the current cell, its first corner.
      {3, {3, 2, 1, 1}, "a\tb\rc\td", 5, {3, 2, 4, 3}, 1, {"1", "2", "3", "", ""}, {"N1", "N2", "a", "c", ""}},
  };
  for (const auto& c : cases) {
    table_rows rows = numbered(c.rows);
    const table_edit e = paste_text(rows, table_mode::conventional, c.sel, c.text);
    EXPECT_EQ(int(rows.size()), c.size_after) << c.text.toStdString();
    EXPECT_EQ(e.selection, c.selection) << c.text.toStdString();
    EXPECT_EQ(keys(rows).mid(c.from - 1), c.col1) << c.text.toStdString();
    EXPECT_EQ(column(rows, 2).mid(c.from - 1), c.col2) << c.text.toStdString();
  }
  // With "Fire\tx\tq" over "Pd", the tab counts 2 and 0 round to one, so "x" lands in column 3 and
  // "q" has no column.
  table_rows rows = numbered(2);
  paste_text(rows, table_mode::conventional, {1, 2, 1, 2}, "Fire\tx\tq\r\nPd\r\n");
  EXPECT_EQ(column(rows, 3), (QStringList{"x", ""}));
  EXPECT_EQ(column(rows, 4), (QStringList{"", ""})) << "the block is two columns wide";
  // A copy pasted elsewhere gives the same cells.
  table_rows source = numbered(3), target = numbered(3);
  // Rows 2..3, columns 1..2 are copied and pasted at row 1, column 2, which shifts the block one
  // column right, and row 3, outside the block, keeps "N3".
  paste_text(target, table_mode::conventional, {1, 2, 1, 2}, copy_text(source, table_mode::conventional, {2, 1, 3, 2}));
  EXPECT_EQ(column(target, 2), (QStringList{"2", "3", "N3"}));
  EXPECT_EQ(column(target, 3), (QStringList{"N2", "N3", ""}));
}

// frequencies_in_text picks numbers with a decimal point out of free text, each once and in order
// of first appearance, and leaves out tone values such as 100.0 and 67.0. Integers such as 12 and
// 023 are not taken.
TEST(table_ops, paste_frequencies_keeps_new_frequencies_without_tones) {
  struct text_case {
    QString text;
    QStringList found;
  };
  const text_case cases[] = {
      {"Fire 154.430 PL 100.0 and 154.430 460.025", {"154.430", "460.025"}},
      {"Fire:154.430/460.025,25.0 12 (ch.3)\t851.0125\r\n", {"154.430", "460.025", "851.0125"}},
      {"PL 67.0 DPL 023 27.5 067.0", {"27.5"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(frequencies_in_text(c.text), c.found) << c.text.toStdString();

  // The 250 values from 300.5 to 549.5 yield only the first 200, so the last one is 499.5.
  QString many;
  for (int i = 0; i < 250; ++i) many += QString("%1.5 ").arg(300 + i);
  const QStringList found = frequencies_in_text(many);
  ASSERT_EQ(found.size(), 200);
  EXPECT_EQ(found.back(), "499.5");

  // paste_frequencies writes one frequency per row into column 1 from the selection's top row,
  // whatever column is selected, and the selection covers the written cells. Only column 1
  // changes, so "N2" survives in row 2, and text without numbers changes nothing.
  table_rows rows = numbered(1);
  table_edit e =
      paste_frequencies(rows, table_mode::conventional, {1, 2, 1, 2}, "Fire 154.430 PL 100.0 and 154.430 460.025");
  EXPECT_EQ(keys(rows), (QStringList{"154.430", "460.025"}));
  EXPECT_EQ(e.selection, (table_range{1, 1, 2, 1}));
  // From a later row the table grows so that every frequency has its row.
  rows = numbered(2);
  e = paste_frequencies(rows, table_mode::conventional, {2, 1, 2, 1}, "154.43 460.025 851.0");
  EXPECT_EQ(keys(rows), (QStringList{"1", "154.43", "460.025", "851.0"}));
  EXPECT_EQ(column(rows, 2), (QStringList{"N1", "N2", "", ""}));
  EXPECT_FALSE(paste_frequencies(rows, table_mode::conventional, {1, 1, 1, 1}, "no numbers").changed);
}

// fill_down copies the first row of the selection into the rows below it, in the selected columns
// only, so the comments stay as they were.
TEST(table_ops, fill_down_and_fill_series) {
  table_rows rows = numbered(4);
  EXPECT_TRUE(fill_down(rows, table_mode::conventional, {2, 1, 4, 2}).changed);
  EXPECT_EQ(keys(rows), (QStringList{"1", "2", "2", "2"}));
  EXPECT_EQ(column(rows, 2), (QStringList{"N1", "N2", "N2", "N2"}));
  EXPECT_EQ(column(rows, 12), (QStringList{"c1", "c2", "c3", "c4"}));

  struct series_case {
    QString first;
    table_range sel;
    QStringList names;
  };
  // fill_series works only when exactly the Name column is selected and the first name ends in
  // digits. The number rises by one per row and is written without leading zeros, so "Ch001" goes
  // on as "Ch2". The following names lose the first name's trailing spaces, and a reversed
  // selection fills the same rows 1..3.
  const series_case cases[] = {
      {"Ch09", {1, 2, 4, 2}, {"Ch09", "Ch10", "Ch11", "Ch12"}},
      {"Ch001", {3, 2, 1, 2}, {"Ch001", "Ch2", "Ch3", "N4"}},
      {"Unit 9  ", {1, 2, 3, 2}, {"Unit 9  ", "Unit 10", "Unit 11", "N4"}},
      {"A12345678", {1, 2, 2, 2}, {"A12345678", "A12345679", "N3", "N4"}},  // six digits counted
      {"Fire", {1, 2, 4, 2}, {"Fire", "N2", "N3", "N4"}},
      {"Ch09", {1, 1, 4, 2}, {"Ch09", "N2", "N3", "N4"}},  // not exactly the Name column
  };
  for (const auto& c : cases) {
    table_rows r = numbered(4);
    r[0][1] = c.first;
    fill_series(r, table_mode::conventional, c.sel);
    EXPECT_EQ(column(r, 2), c.names) << c.first.toStdString();
  }
  // series_name returns the name with its number raised by the offset and its leading zeros gone,
  // or nullopt when the name does not end in a digit.
  EXPECT_EQ(series_name("Group01", 0), "Group1");
  EXPECT_EQ(series_name("Group", 1), std::nullopt);
}

// sort_rows sorts the selected rows on the given column by a sort kind code, and within equal keys
// rows keep their order.
TEST(table_ops, sorting_by_kind_is_stable_and_moves_empty_rows_down) {
  struct sort_case {
    QStringList keys;  // column 1
    int column;
    int kind;
    table_range sel;
    QStringList expected;  // column 1 afterwards
  };
  const QStringList gaps{"460.0", "", "154.0", "0", "851.0", ""};
  // Kind 1 puts numbers by value, then text by character code, then empty rows, and kind 2
  // reverses the non-empty part; in the gaps case the "0" row comes out empty under kind 1. Kind 3
  // sorts by numeric value, where text and 0 count as empty and those rows are emptied and moved
  // down, while "9x" counts as 9. Kind 4 sorts by value descending and keeps rows worth 0 at the
  // end in their order.
  const sort_case cases[] = {
      {gaps, 1, 3, {1, 1, 1, 1}, {"154.0", "460.0", "851.0", "", "", ""}},
      {gaps, 1, 1, {1, 1, 1, 1}, {"154.0", "460.0", "851.0", "", "", ""}},
      // Equal keys ("", "0" both count 0) keep their order.
      {gaps, 1, 4, {1, 1, 1, 1}, {"851.0", "460.0", "154.0", "", "0", ""}},
      {gaps, 1, 7, {1, 1, 1, 1}, {"", "", "0", "154.0", "460.0", "851.0"}},  // code 7 keeps the gaps on top
      {gaps, 1, 3, {4, 1, 2, 1}, {"460.0", "154.0", "", "", "851.0", ""}},   // rows 2..4 only
      {{"10", "9", "abc", "B", ""}, 1, 1, {1, 1, 1, 1}, {"9", "10", "B", "abc", ""}},
      {{"10", "9", "abc", "B", ""}, 1, 2, {1, 1, 1, 1}, {"abc", "B", "10", "9", ""}},
      // Text is worth 0, so its rows count as empty and go down emptied.
      {{"10", "9", "abc", "B", "9x"}, 1, 3, {1, 1, 1, 1}, {"9", "9x", "10", "", ""}},
  };
  // Each sort starts from fresh rows built by firsts, so only column 1 holds values.
  for (const auto& c : cases) {
    table_rows rows = firsts(c.keys);
    sort_rows(rows, table_mode::conventional, c.sel, c.column, c.kind);
    EXPECT_EQ(keys(rows), c.expected) << "kind " << c.kind << " on " << c.keys.join(',').toStdString();
  }

  struct name_case {
    int kind;
    QStringList order;  // the frequencies after a sort by name
  };
  // Names b, A, a, B on frequencies 1..4; a name sort left-justifies names first.
  const name_case names[] = {
      {5, {"2", "3", "1", "4"}}, {6, {"1", "4", "2", "3"}}, {7, {"2", "4", "3", "1"}}, {8, {"1", "3", "4", "2"}}};
  // Kinds 5 to 8 sort names after removing leading spaces: 5 ascending ignoring case, 6 descending
  // ignoring case, 7 ascending by character code and 8 descending by it. Names that differ only in
  // case keep their order, so under kind 5 "A" comes before " a".
  for (const auto& c : names) {
    table_rows rows = numbered(4);
    rows[0][1] = "  b";
    rows[1][1] = "A";
    rows[2][1] = " a";
    rows[3][1] = "B";
    sort_rows(rows, table_mode::conventional, {1, 2, 1, 2}, 2, c.kind);
    EXPECT_EQ(keys(rows), c.order) << "kind " << c.kind;
    // filter(" ") checks that no sorted name keeps a space, so the left-justified names are
    // written back.
    EXPECT_TRUE(column(rows, 2).filter(" ").isEmpty());
  }

  // Long enough for an unstable sort to mix equal keys: rows keep their order within a key.
  for (int kind = 1; kind <= 8; ++kind) {
    // The 90 rows have comments cycling through 0, 1 and 2. After a sort on the comments column,
    // rows that share a comment must still have rising frequencies.
    table_rows many = numbered(90);
    for (int i = 0; i < 90; ++i) many[i][11] = QString::number(i % 3);
    sort_rows(many, table_mode::conventional, {1, 12, 1, 12}, 12, kind);
    for (int i = 1; i < 90; ++i)
      if (many[i][11] == many[i - 1][11]) {
        EXPECT_LT(many[i - 1][0].toInt(), many[i][0].toInt()) << "kind " << kind << " row " << i;
      }
  }

  // A sort that leaves the rows as they were reports no change, and an unknown kind such as 9 does
  // nothing.
  table_rows rows = firsts({"3", "1", "2"}, table_mode::trunk);
  EXPECT_TRUE(sort_rows(rows, table_mode::trunk, {1, 1, 1, 1}, 1, 3).changed);
  EXPECT_EQ(keys(rows), (QStringList{"1", "2", "3"}));
  EXPECT_FALSE(sort_rows(rows, table_mode::trunk, {1, 1, 1, 1}, 1, 3).changed);
  EXPECT_FALSE(sort_rows(rows, table_mode::trunk, {1, 1, 1, 1}, 1, 9).changed);
}

// sort_codes_for takes the ascending and descending kinds from the eight stored method strings:
// entries 1 and 2 for conventional and race, 3 and 4 for trunk types 1 and 13, 5 and 6 for type 9,
// and 7 and 8 for type 11, with no codes for types 10 and 12. With the invalid strings,
// conventional and trunk type 5 give 3 and 4, and types 8 and 11 give 5 and 6.
TEST(table_ops, sort_codes_by_system_type) {
  const std::array<QString, 8> stored{"1", "2", "7", "8", "3", "4", "5", "6"};
  const std::array<QString, 8> invalid{"4", "x", "2", "3", "", "5", "9", "1"};
  struct codes_case {
    table_mode mode;
    QString type;
    std::array<QString, 8> methods;
    std::optional<std::pair<int, int>> codes;
  };
  const codes_case cases[] = {
      {table_mode::conventional, "0", stored, std::pair{1, 2}},  {table_mode::race, "12", stored, std::pair{1, 2}},
      {table_mode::trunk, "1", stored, std::pair{7, 8}},         {table_mode::trunk, "13", stored, std::pair{7, 8}},
      {table_mode::trunk, "9", stored, std::pair{3, 4}},         {table_mode::trunk, "11", stored, std::pair{5, 6}},
      {table_mode::trunk, "10", stored, std::nullopt},           {table_mode::trunk, "12", stored, std::nullopt},
      {table_mode::conventional, "0", invalid, std::pair{3, 4}}, {table_mode::trunk, "5", invalid, std::pair{3, 4}},
      {table_mode::trunk, "8", invalid, std::pair{5, 6}},        {table_mode::trunk, "11", invalid, std::pair{5, 6}},
  };
  for (const auto& c : cases) {
    const auto codes = sort_codes_for(c.mode, c.type, c.methods);
    ASSERT_EQ(codes.has_value(), c.codes.has_value()) << c.type.toStdString();
    if (codes) {
      EXPECT_EQ(std::pair(codes->ascending, codes->descending), *c.codes) << c.type.toStdString();
    }
  }
}

// find_duplicates compares first cells as text after trimming spaces, so " 154.4300" matches
// "154.4300" while "154.43" does not, and empty rows are skipped. Every matching pair is reported
// with 1-based rows, ordered by its first row. remove_duplicates keeps the first copy, empties
// every later copy in all its cells (even the name in row 3) and keeps the row count.
TEST(table_ops, duplicates_are_reported_in_order_and_later_ones_removed) {
  table_rows rows = firsts({"154.4300", "460.0250", " 154.4300", "", "154.4300", "154.43", "460.0250"});
  EXPECT_EQ(find_duplicates(rows), (QStringList{
                                       "Duplicate Channel Found: 1 and 3 / Data: 154.4300",
                                       "Duplicate Channel Found: 1 and 5 / Data: 154.4300",
                                       "Duplicate Channel Found: 2 and 7 / Data: 460.0250",
                                       "Duplicate Channel Found: 3 and 5 / Data: 154.4300",
                                   }));
  rows[2][1] = "name";
  EXPECT_TRUE(remove_duplicates(rows));
  EXPECT_EQ(rows.size(), 7u);
  EXPECT_EQ(keys(rows), (QStringList{"154.4300", "460.0250", "", "", "", "154.43", ""}));
  EXPECT_EQ(rows[2], QStringList(12));
  EXPECT_TRUE(find_duplicates(rows).isEmpty());
  EXPECT_FALSE(remove_duplicates(rows));

  // find_duplicates_all searches groups 0..19 and names each line by its group. A group with no
  // entry in names shows an empty name, as group 19 does. remove_duplicates_all keeps the first
  // copy in group order and leaves later copies with an empty frequency, and group 20 is outside
  // both calls.
  channel_grid grid = channel_grid::empty(u'R', 3);
  grid.groups[0].rows[2][0] = "154.4300";
  grid.groups[1].rows[0][0] = "154.4300";
  grid.groups[1].rows[1][0] = "460.0250";
  grid.groups[19].rows[2][0] = "460.0250";
  grid.groups[20].rows[0][0] = "154.4300";  // car 21 lies outside the search
  const QStringList names{"Fire", "Police"};
  EXPECT_EQ(find_duplicates_all(grid, names),
            (QStringList{"Duplicate Channel Found Line: 3 / Fire and 1 / Police / Frequency: 154.4300",
                         "Duplicate Channel Found Line: 2 / Police and 3 /  / Frequency: 460.0250"}));
  EXPECT_TRUE(remove_duplicates_all(grid));
  EXPECT_EQ(grid.groups[0].rows[2][0], "154.4300");
  EXPECT_EQ(grid.groups[1].rows[0][0], "");
  EXPECT_EQ(grid.groups[19].rows[2][0], "");
  EXPECT_EQ(grid.groups[20].rows[0][0], "154.4300");
  EXPECT_TRUE(find_duplicates_all(grid, names).isEmpty());
}
