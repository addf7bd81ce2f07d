// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "io/catchers.h"

using namespace kav;

// A frequency needs digits on both sides of the point. Repeats are dropped by exact text, so
// "154.43" and "154.4300" both stay. Zero values are skipped, and the fraction is cut to four
// digits.
TEST(catchers, find_frequencies) {
  const std::pair<const char*, QStringList> rows[] = {
      {"<td>154.4300</td>", {"154.4300"}},
      {"a cell <td>460.025</td><td>Fire</td>", {"460.025"}},
      {"x154.43 and 155.1;156.2>157.3-158.4,159.5\t160.6",
       {"154.43", "155.1", "156.2", "157.3", "158.4", "159.5", "160.6"}},
      {"154.43 then 154.43 again", {"154.43"}},
      {"154.43 and 154.4300 differ as text", {"154.43", "154.4300"}},
      {"version v.1 and a.5 and 3. and .5", {}},
      {"zero 0.0 and 00.000", {}},
      {"abc1.5def", {"1.5"}},
      {"1234567890.1234567890", {"1234567890.1234"}},
      {"1.2.3", {"1.2."}},  // the non-digits after the point are cut from the end
      {"", {}},
  };
  // The rows are plain ASCII, so Latin-1 conversion keeps every character as written.
  for (const auto& [text, found] : rows) EXPECT_EQ(find_frequencies(QString::fromLatin1(text)), found) << text;
}

TEST(catchers, export_to_table) {
  struct row {
    int rows_before, start, items;
    int rows_after;
    int first_written, last_written;  // 1-based rows holding items
  };
  // The table is cut or grown to end at the last written row. For example, 3 rows with 2 items
  // from row 4 give 5 rows, and zero items from row 10 leave 9 rows.
  const row rows[] = {
      {20, 1, 5, 5, 1, 5},          // a group of 20 rows keeps rows 1 to 5
      {3, 4, 2, 5, 4, 5},           // the table grows
      {20, 0, 2, 2, 1, 2},          // start below 1 is 1
      {20, 198, 5, 199, 198, 199},  // at most 200 rows with the header row
      {20, 10, 0, 9, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.rows_before << " rows, start " << r.start << ", " << r.items << " items");
    group_table table;
    // Column 1 of each row holds "kept", to show that writing frequencies leaves the other columns
    // alone.
    table.rows.assign(std::size_t(r.rows_before), QStringList(12, QString()));
    for (auto& row : table.rows) row[1] = "kept";
    QStringList items;
    // Items are 150.0000, 151.0000 and so on, so each written row can be matched to its own item.
    for (int i = 0; i < r.items; ++i) items << QStringLiteral("15%1.0000").arg(i);
    write_frequencies(table, r.start, items);
    ASSERT_EQ(int(table.rows.size()), r.rows_after);
    for (int i = 1; i <= r.rows_after; ++i) {
      // A first_written of 0 means that no row should hold an item.
      const bool written = r.first_written > 0 && i >= r.first_written && i <= r.last_written;
      EXPECT_EQ(table.rows[i - 1][0], written ? items[i - r.first_written] : QString()) << i;
      EXPECT_EQ(table.rows[i - 1].size(), 12);
    }
    if (r.rows_before >= 1) {
      EXPECT_EQ(table.rows[0][1], "kept");
    }
  }
  // These three cases fix the returned channel for a value above the second argument, for zero,
  // and for a value within it.
  EXPECT_EQ(starting_channel(25, 20), 50);
  EXPECT_EQ(starting_channel(0, 20), 1);
  EXPECT_EQ(starting_channel(7, 20), 7);
}

// Splits on CR, LF or CRLF, turns tabs into blanks, and drops control characters, non-ASCII
// characters, '~' and lines that are empty or blank. Leading blanks are kept.
TEST(catchers, lines_of_a_pasted_text) {
  EXPECT_EQ(catcher_lines("one\r\n\r\n \ttwo\x01\n \nth\xE9ree~\rfour"),
            (QStringList{"one", "  two", "three", "four"}));
  // Tabs between the columns of a web table are blanks; a line of tabs alone is an empty line.
  EXPECT_EQ(catcher_lines("2048\t800\tDFD Dispatch\r\n\t\t\r\n"), QStringList{"2048 800 DFD Dispatch"});
  EXPECT_TRUE(catcher_lines("").isEmpty());
}

// A line is split at runs of blanks into at most split cells. The rest goes into the last cell
// joined by single blanks, and trailing blanks give no cell.
TEST(catchers, split_lines_into_columns) {
  const std::tuple<const char*, int, QStringList> rows[] = {
      {"alpha beta", 3, {"alpha", "beta"}},
      {"a b c d e", 3, {"a", "b", "c d e"}},
      {"a   b    c", 2, {"a", "b c"}},
      {"single", 3, {"single"}},
      {"a b  ", 3, {"a", "b"}},
      {"a b", 40, {"a", "b"}},
  };
  for (const auto& [line, split, cells] : rows) EXPECT_EQ(split_catcher_line(line, split), cells) << line;
  // Empty and blank lines give no grid row. Cells are 1-based, and each cell is written back with
  // one leading blank.
  const text_grid g = catcher_grid({"a b c d", "", " ", "x"}, 3);
  EXPECT_EQ(g.rows(), 2);
  EXPECT_EQ(g.cell(1, 3), "c d");
  EXPECT_EQ(catcher_lines_from_grid(g), (QStringList{" a b c d", " x"}));
}

// Every filter keeps the empty line, including a remove-containing filter whose text is empty and
// so removes every other line.
TEST(catchers, filters) {
  const QStringList lines{"Dispatch 208 North", "Tac 207", "", "Fire 4801", "Zero 000", "no number here", "EMS 0496"};
  struct row {
    const char* what;
    catcher_filters f;
    QStringList kept;
  };
  catcher_filters by16;
  by16.digits = true;
  by16.digit_count = 3;
  by16.divisible_by_16 = true;
  catcher_filters four;
  four.digits = true;
  four.digit_count = 4;
  catcher_filters remove;
  remove.remove_containing = true;
  remove.remove_containing_text = "Tac";
  catcher_filters remove_all;
  remove_all.remove_containing = true;
  catcher_filters number;
  number.must_have_number = true;
  catcher_filters keep;
  keep.keep_containing = true;
  keep.keep_containing_text = "i";
  catcher_filters strip;
  strip.remove_string = true;
  strip.remove_string_text = "spa";
  catcher_filters swap;
  swap.replace = true;
  swap.replace_text = "Fire";
  swap.replace_by = "FD";
  catcher_filters upper;
  upper.upper_case = true;
  const row rows[] = {
      {"digits divisible by 16", by16, {"Dispatch 208 North", "", "Fire 4801", "EMS 0496"}},
      {"four digits", four, {"", "Fire 4801", "EMS 0496"}},
      {"remove containing", remove, {"Dispatch 208 North", "", "Fire 4801", "Zero 000", "no number here", "EMS 0496"}},
      {"empty text removes every line", remove_all, {""}},
      {"must contain a number", number, {"Dispatch 208 North", "Tac 207", "", "Fire 4801", "Zero 000", "EMS 0496"}},
      {"keep containing", keep, {"Dispatch 208 North", "", "Fire 4801"}},
      {"remove string leaves a blank",
       strip,
       {"Di tch 208 North", "Tac 207", "", "Fire 4801", "Zero 000", "no number here", "EMS 0496"}},
      {"replace", swap, {"Dispatch 208 North", "Tac 207", "", "FD 4801", "Zero 000", "no number here", "EMS 0496"}},
      {"upper case",
       upper,
       {"DISPATCH 208 NORTH", "TAC 207", "", "FIRE 4801", "ZERO 000", "NO NUMBER HERE", "EMS 0496"}},
      {"nothing checked", catcher_filters{}, lines},
  };
  for (const auto& r : rows) EXPECT_EQ(apply_catcher_filters(lines, r.f), r.kept) << r.what;
}

// The third argument is the target column. The source columns are joined into it with a blank and
// cleared, and empty cells add nothing to the lines written back.
TEST(catchers, edit_columns) {
  text_grid g = catcher_grid({"a b c", "d e f"}, 3);
  combine_columns(g, 1, 2, 3);
  EXPECT_EQ(catcher_lines_from_grid(g), (QStringList{" a b", " d e"}));
  text_grid h = catcher_grid({"a b c"}, 3);
  combine_columns(h, 1, 2, 1);
  EXPECT_EQ(h.cell(1, 1), "a b");
  EXPECT_EQ(h.cell(1, 2), "");
  clear_column(h, 3);
  EXPECT_EQ(catcher_lines_from_grid(h), QStringList{" a b"});
}
