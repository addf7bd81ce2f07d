// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools that set up groups and fill, find, copy, move and swap channels of
// the shown system: pure rules on the editor's grid and the group records, so
// the dialogs only collect choices and the editor applies the result as one step.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/rules/channel_table_rules.h"

namespace kav {

// ---- names --------------------------------------------------------------------------

// Cut to 16 characters and trimmed.
QString justify_left(const QString& name);
// The group setup's centring: floor((16 - length) / 2) blanks in front of a name of 1..15 characters.
QString center_group_name(const QString& name);
// The Name column's centring: (16 - length) / 2 blanks, halves rounded to the even number.
QString center_channel_name(const QString& name);
// Justifies the Name column (column 2) of every row.
void justify_names(std::vector<QStringList>& rows, bool center);

// A numbered name: the text (trailing blanks removed) must end in a digit; its
// trailing digits (at most 6) are the start number, the text before them the stem.
struct name_series {
  QString stem;
  qint64 start = 0;
  QString name(qint64 offset) const { return stem + QString::number(start + offset); }
};
std::optional<name_series> series_of(const QString& text);

// ---- group setup ----------------------------------------------------------------------

struct group_line {
  bool active = false;
  QString name;
  int qkey = 0;  // drop-down position: 0 "None", 1..9, 10 for key "0"
  bool lockout = false;
  bool operator==(const group_line&) const = default;
};
using group_lines = std::array<group_line, conv_groups>;

// The dialog's lines from the group records and the groups' tab visibility.
group_lines open_group_lines(const group_records& records, const channel_grid& grid);
// "Center" / "Justify Left" on every name.
void center_group_lines(group_lines& lines);
void left_group_lines(group_lines& lines);
// "Default": "Group: 1" .. "Group: 20".
void default_group_names(group_lines& lines);
// "Go": every name becomes the text, or with a series the numbered names; false when the series text has no number.
bool fill_group_names(group_lines& lines, const QString& text, bool series);
// "Copy In Name": the quick key's text in front of names that do not begin with it.
void copy_qkeys_into_names(group_lines& lines);
// "Ok" first cuts names to 16; with no group active group 1 becomes active (true: tell the user).
bool ensure_active_group(group_lines& lines);
// "Ok": the lines into the group records and the tab visibility of groups 1..20.
void store_group_lines(const group_lines& lines, channel_grid& grid, group_records& records);

// ---- Easy Fill -------------------------------------------------------------------------

struct easy_fill {
  QString from, to;  // channel numbers as typed
  bool use_frequency = false;
  QString start = QStringLiteral("0400.0000");  // MHz
  QString step = QStringLiteral("10.0");        // kHz
  bool use_stop = false;
  QString stop;  // MHz
  bool use_tag = false;
  QString tag;
  bool tag_series = false;
  bool use_lockout = false, lockout = false;
  bool use_tone = false;
  QString tone = QStringLiteral("Search");
  bool tone_increase = false;
  bool use_tone_lockout = false, tone_lockout = false;
  bool use_att = false, att = false;
  bool use_mode = false;
  QString mode = QStringLiteral("Auto");
  bool use_step = false;
  QString channel_step = QStringLiteral("Auto");
  bool use_alert = false, alert = false;
};

// What Apply shows back in the dialog's boxes.
struct easy_fill_shown {
  int from = 1, to = 1;
  QString start, stop, tag, step;
};

// The range and texts after the rules of Apply, without touching a table.
easy_fill_shown easy_fill_inputs(const easy_fill& f);
// Apply on one group's rows (conventional or race layout); `tones` is the PL/DPL list.
easy_fill_shown apply_easy_fill(std::vector<QStringList>& rows, const easy_fill& f, const QStringList& tones);
// The PL/DPL list: "Search", the CTCSS tones, the DCS codes.
QStringList easy_fill_tones();
QStringList easy_fill_steps();
// From/To when the dialog opens: the selected rows, or 1 and the channel count for one row.
std::pair<int, int> easy_fill_range(int first_selected, int last_selected, int channel_count);

// ---- Find / Replace --------------------------------------------------------------------

struct found_cell {
  int table = 0;  // 0-based
  int row = 0;    // 1-based
  bool operator==(const found_cell&) const = default;
};
// Every cell of `column` in tables 0..19 that contains the text (exact case); none for an empty text.
std::vector<found_cell> find_in_groups(const channel_grid& grid, int column, const QString& text);
// Whether row `row` (1-based) of a table has the text in the column.
bool row_matches(const group_table& table, int row, int column, const QString& text);
// Enter in the Find box: the next row, after the last row row 1 again.
int next_search_row(int position, int rows);
// Replaces every occurrence in the column of every row; returns the number of rows changed.
int replace_in_column(std::vector<QStringList>& rows, int column, const QString& find, const QString& replace);

// ---- copy / move / swap ------------------------------------------------------------------

enum class transfer { copy, move, swap };

struct channel_ref {
  int table = 0;  // 0-based
  int row = 1;    // 1-based
  bool operator==(const channel_ref&) const = default;
};
struct channel_choice {
  QString text;
  channel_ref ref;
};
// The entries of both lists: the channels of the current table, or of every visible table 0..19.
std::vector<channel_choice> channel_choices(const channel_grid& grid, int current, bool all_groups);
// Columns 1..10 (Frequency .. Mode); nothing when both are the same channel.
bool transfer_channel(channel_grid& grid, channel_ref from, channel_ref to, transfer how);

struct group_choice {
  QString text;
  int table = 0;
};
// The visible groups 1..20 by number and name.
std::vector<group_choice> group_choices(const channel_grid& grid, const group_records& records);
// Rows 1..200, columns 1..11 (the Comments stay); with the tag the group names go along.
bool transfer_group(channel_grid& grid, group_records& records, int from, int to, transfer how, bool with_tag);

}  // namespace kav
