// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel-table operations that work on many cells or rows at once:
// rows inserted, removed, cleared and shifted, the clipboard texts, Fill Down
// and Fill Series, sorting, and the duplicate search. They know no window:
// clipboard text goes in and out as QString, duplicate reports come back as
// texts, and questions are the caller's. None of them fails; one that cannot
// apply leaves the table alone and reports no change.
//
// Row r of a table is rows[r-1], column c is rows[r-1][c-1]; a table holds at
// most 200 channels, rows an insertion pushes beyond 200 are never stored.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "model/base/result.h"
#include "model/data/channel_store.h"
#include "model/rules/channel_table_rules.h"

namespace kav {

// A selection, 1-based and inclusive. (top, left) is the current cell; a
// selection dragged upwards or leftwards has bottom < top or right < left.
struct table_range {
  int top = 1, left = 1, bottom = 1, right = 1;
  bool operator==(const table_range&) const = default;
};

// The same cells with top <= bottom and left <= right.
table_range normalised(table_range r);

// What an operation did: whether any cell or the row count changed, and the
// selection (current cell at top/left) the editor shows afterwards.
struct table_edit {
  bool changed = false;
  table_range selection;
};

using table_rows = std::vector<QStringList>;

// ---- rows ---------------------------------------------------------------------------

// Insert Empty Line: the k selected rows move down by k and are emptied; the group
// grows by k rows up to 200. No channel is pushed past row 200: only blank rows
// at the end may fall off, and when fewer than k lines fit, only those are
// inserted and the problem says how many. Nothing happens when the selection
// runs upwards.
result<table_edit> insert_line(table_rows& rows, table_mode mode, table_range sel);
// Remove Selected Lines: the rows below close the gap, the freed rows at the
// end are emptied; the row count stays.
table_edit remove_selected_lines(table_rows& rows, table_mode mode, table_range sel);
// Clear Selected Lines: every field of the selected rows is emptied.
table_edit clear_selected_lines(table_rows& rows, table_mode mode, table_range sel);
// Delete (and the second half of Cut): the selected cells are emptied.
table_edit clear_cells(table_rows& rows, table_mode mode, table_range sel);
// Remove All Empty Lines of one group: used rows kept in order from row 1, then trimmed.
bool remove_empty_line(table_rows& rows, table_mode mode);
// The same for each of the tables 0..19.
bool remove_empty_lines_all(channel_grid& grid, table_mode mode);
// CleanUp: rows after the last one with a Frequency/ID are dropped, at least one row stays.
bool cleanup_table(table_rows& rows);
bool cleanup_grids(channel_grid& grid);  // tables 0..19
// Increase Channels: one empty row at the end of a group below 200 channels.
// (The view scrolls two rows down when the table had more than 10 rows.)
bool add_channel(table_rows& rows, table_mode mode);
// Decrease Channels: the last row goes, with its content.
bool rem_channel(table_rows& rows);
// Shift Channel Up/Down of the one selected row; the selection follows the row.
// In conventional and race tables the Comments column stays in place. Down on
// the last row first adds a row (not beyond 200).
enum class shift_direction { up, down };
table_edit shift_channel(table_rows& rows, table_mode mode, table_range sel, shift_direction direction);
// Clear All Lockout Channels: rows with L/Out "On" are emptied.
bool clear_lockout_channels(table_rows& rows, table_mode mode);
// Clear Current Group (once the user agreed): every cell emptied, the current cell is row 1, column 1.
table_edit clear_group(table_rows& rows);
// The selection widened to whole rows for Cut/Copy/Paste Line(s).
table_range whole_rows(table_range sel, table_mode mode);

// ---- clipboard ----------------------------------------------------------------------

// The selected cells as text: Tab between the cells of a row, CR between rows.
QString copy_text(const table_rows& rows, table_mode mode, table_range sel);
// Paste of a clipboard text at the selection. A block is laid from the current
// cell (the table grows to at most 200 rows) and becomes the selection; a single
// cell goes into the current cell and is filled down the selection.
table_edit paste_text(table_rows& rows, table_mode mode, table_range sel, const QString& text);
// The frequencies found in any text, in order, once each, CTCSS tones left out
// (at most 200).
QStringList frequencies_in_text(const QString& text);
// Paste Frequencies: those frequencies written unchanged into the Frequency
// column from the current row down; the selection covers the written cells.
table_edit paste_frequencies(table_rows& rows, table_mode mode, table_range sel, const QString& text);

// ---- fill ---------------------------------------------------------------------------

// Fill Down: in each selected column the first selected row's value goes into the other selected rows.
table_edit fill_down(table_rows& rows, table_mode mode, table_range sel);
// The name `offset` places after `first` in a series: the trailing digits (at
// most 6) of `first` (trailing blanks removed) count up, written without
// leading zeros ("Ch09", 1 -> "Ch10"; "Ch001", 1 -> "Ch2"). No value when the
// name does not end in a digit.
std::optional<QString> series_name(const QString& first, int offset);
// Fill Series: only on exactly the Name column.
table_edit fill_series(table_rows& rows, table_mode mode, table_range sel);

// ---- sorting ------------------------------------------------------------------------

// Sort kinds 1..8: odd ascending, even descending; 1/2 numbers as numbers and
// other text as text, 3/4 by numeric value, 5/6 text ignoring case, 7/8 text.
// The selected rows are sorted, or all rows when one row is selected.
table_edit sort_rows(table_rows& rows, table_mode mode, table_range sel, int column, int kind);

struct sort_codes {
  int ascending = 0;
  int descending = 0;
};
// The sort kinds a double-click and the sort buttons use for a system, from the
// eight stored sort settings (in the order of sort_methods()); invalid settings
// give their defaults. No value for trunk types that are not sorted.
std::optional<sort_codes> sort_codes_for(table_mode mode, const QString& trunk_type,
                                         const std::array<QString, 8>& methods);

// ---- duplicates ---------------------------------------------------------------------
// The caller runs the table check on the visible tables first. Keys are the
// Frequency/ID cells, trimmed, compared as exact text; empty keys are skipped.

// Reports of the current group, rows 1..200, in the order they are shown.
QStringList find_duplicates(const table_rows& rows);
// Reports over tables 0..19 (group g named group_names[g-1]), positions taken group by group.
QStringList find_duplicates_all(const channel_grid& grid, const QStringList& group_names);
// Remove Duplicate Channels: every later row (position) with an earlier key is emptied.
bool remove_duplicates(table_rows& rows);
bool remove_duplicates_all(channel_grid& grid);

}  // namespace kav
