// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the channel tables that need no window: columns per layout,
// field kinds, toggle lists, keys typed into cells and edit boxes, where Enter
// moves the focus, column widths, status texts and the group header values.
// Columns are numbered 1..12 (1..7 for trunk) as in a channel line; rows 1..N.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kav {

enum class table_mode { conventional, trunk, race };

enum class field_kind { frequency, trunk_id, name, on_off, tone, alert_level, step, mode, priority, comment, none };

// A software option flag ("softoption" n) of the editor.
using option_test = std::function<bool(int flag)>;

struct column_spec {
  QString caption;
  field_kind kind;
  QString width_key;   // settings name of the width, "wf1" ...
  int default_width;   // twips
  int reset_width;     // twips after "Reset Table Width"
  bool always_hidden;  // shown with width 0 whatever is stored
};

// Columns 1..N of a layout (index 0 is column 1).
const std::vector<column_spec>& table_columns(table_mode mode);
int column_count(table_mode mode);
QChar kind_letter(table_mode mode);  // "C", "T", "R"
table_mode mode_for_kind(QChar kind);

// The field kind of a column, found by its caption so one rule set serves all layouts.
field_kind kind_for_caption(const QString& caption, table_mode mode);
field_kind column_kind(table_mode mode, int column);
// Column of the first field of a kind in a layout, 0 when the layout has none.
int column_of(table_mode mode, field_kind kind);

// Toggle list / drop-down list of a kind. The tone list needs the reference tables.
QStringList toggle_list(field_kind kind, table_mode mode);
QStringList tone_list(const QStringList& ctcss, const QStringList& dcs);
QStringList step_list();
QStringList alert_level_list();

// The value after `current` in a toggle list; after the last (or an unknown value) comes the first.
QString next_toggle(const QStringList& list, const QString& current);
// Moves a drop-down position by delta; a move past either end selects the first entry.
int list_step(int position, int delta, int count);
// Letter keys of on-off and mode columns ("O","N","1" set "On" ...). No value: key not handled.
std::optional<QString> toggle_key_value(field_kind kind, QChar key);
// Double-click on a priority cell.
QString priority_toggle(const QString& current);

// --- typing -------------------------------------------------------------------------
// One key typed straight into a cell (no edit box). The result is the new cell
// text, or no value when the key is refused. Backspace is u'\b'.
struct typed_cell {
  QString text;
  bool over_limit = false;  // name/comment longer than its limit: shown light yellow
};
std::optional<typed_cell> type_into_cell(field_kind kind, const QString& cell, QChar key, bool first_after_enter);
// Keys of the edit boxes; returns the character to insert (a comma may become
// a point) or no value when refused. Control keys (codes 0..25) pass.
enum class edit_box { frequency, trunk_id, name, tone };
std::optional<QChar> accept_box_key(edit_box box, QChar key, table_mode mode);
// Longest text a name box holds (name 17, comments 33).
int box_limit(field_kind kind);
// Stored length of a name or comment.
int text_limit(field_kind kind);

// --- Enter ---------------------------------------------------------------------------
struct cell_pos {
  int row = 1;
  int column = 1;
  bool operator==(const cell_pos&) const = default;
};
// Where Enter moves the focus after completing a cell of `kind` at `from`;
// a target outside 1..rows (or outside the columns) leaves the focus where it is.
cell_pos enter_move(field_kind kind, table_mode mode, cell_pos from, int rows, const option_test& option);
// Whether completing a cell in `row` adds a row at the end.
bool adds_row(int row, int rows);

// --- widths ---------------------------------------------------------------------------
// Widths in twips of columns 1..N from stored texts (missing: default; 100 or less: 100; hidden: 0).
std::vector<int> read_widths(table_mode mode, const std::function<QString(const QString& key)>& stored);
std::vector<int> reset_widths(table_mode mode);
// Widths read back from the shown table (hidden columns stored as 0).
std::vector<int> stored_widths(table_mode mode, const std::vector<int>& shown);

// --- status and help -----------------------------------------------------------------
QString help_text(field_kind kind, const QString& caption);
QString total_ids_text(int count);
// Number of non-empty first cells.
int filled_rows(const std::vector<QStringList>& rows);
QString keyboard_shortcuts_text();
// Group tabs per row with the option "Auto Adjust tabs per row".
int tabs_per_row(int groups_in_use, bool auto_adjust);

// --- group header ---------------------------------------------------------------------
QStringList group_qkey_items();                   // "None", "1".."9", "0"
int group_qkey_position(const QString& stored);   // stored "0".."10" -> position
QString group_qkey_stored(int position);          // position -> stored text
QString group_name_stored(const QString& typed);  // quotes and commas removed, 16 characters
// Enables, in the system's group quick-key string, the position equal to the group number.
QString enable_group_qkey(const QString& enabled, int group);
// Keys the group name box accepts.
bool accept_group_name_key(QChar key);

}  // namespace kav
