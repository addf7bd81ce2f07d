// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the two catchers that turn text copied from web pages into
// channel data: frequencies picked out of any text, and the trunk catcher's
// lines, columns and filters.
#include <QString>
#include <QStringList>
#include <vector>

#include "io/text_grid.h"
#include "model/data/channel_store.h"

namespace kav {

// The catchers read at most this much of the clipboard's text.
constexpr int catcher_text_limit = 58000;

// Every frequency-looking number of a text, in order of first appearance,
// each once: tokens split at ";", ">", "-", ",", tab, blank and line ends;
// a token counts when the characters on both sides of its first point are
// digits; the non-digits before and after are cut away (a cell followed by a
// closing tag keeps its number), the rest cut to 15 characters, and a value
// of 0 is dropped.
QStringList find_frequencies(QStringView text);

// "Export To Table": with `start` limited to 1..200 and at most 200 items, the
// table gets start + items rows counting its header row (at most 200), so
// start + items - 1 data rows; rows below disappear. Item i goes into the
// frequency column of row start + i; the other columns keep their values.
void write_frequencies(group_table& table, int start, const QStringList& items);
// "Starting at channel:" when it loses the focus: above the group's rows gives 50, below 1 gives 1.
int starting_channel(int typed, int group_rows);

// The trunk catcher's lines of a pasted text: control characters and those
// from code 126 up are removed, the text split at CR and LF, empty lines and
// lines of one blank dropped.
QStringList catcher_lines(const QString& text);

// A line split into `split` (2..26) columns: runs of blanks become one; one
// word per column up to split - 1; the last column holds the rest, trimmed.
QStringList split_catcher_line(const QString& line, int split);
// The grid of the lines, one row per line.
text_grid catcher_grid(const QStringList& lines, int split);
// Grid rows back to lines: data cells joined by blanks, trimmed, one blank in front.
QStringList catcher_lines_from_grid(const text_grid& grid);

struct catcher_filters {
  bool remove_containing = false;
  QString remove_containing_text;
  bool must_have_number = false;
  bool remove_string = false;
  QString remove_string_text;
  bool replace = false;
  QString replace_text, replace_by;
  bool keep_containing = false;
  QString keep_containing_text;
  bool digits = false;
  int digit_count = 2;  // 2..5
  bool divisible_by_16 = false;
  bool upper_case = false;
  bool lower_case = false;
};
// The checked filters in their fixed order; all tests are case-sensitive.
QStringList apply_catcher_filters(QStringList lines, const catcher_filters& f);

// Writes "first + blank + second" into `target` in every row and empties each
// source column that is not the target.
void combine_columns(text_grid& grid, int first, int second, int target);
void clear_column(text_grid& grid, int column);

}  // namespace kav
