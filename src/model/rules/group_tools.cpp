// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/group_tools.h"

#include <algorithm>
#include <cmath>

#include "model/data/reference_tables.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// Longest name kept by the justify and centring rules and by group setup, Easy Fill tags and group
// records.
constexpr int name_length = 16;
constexpr int name_column = 2;
// Caps for channel and group transfers; movable_columns lowers each cap further so a row's last
// cell is never moved.
constexpr int channel_columns = 10;  // Frequency .. Mode move with a channel
constexpr int group_columns = 11;    // Frequency .. Priority move with a group

// Text written into the on-off columns by Easy Fill.
QString on_off(bool on) { return on ? QStringLiteral("On") : QStringLiteral("Off"); }

// Reads 1-based column `column`; a column outside the row gives an empty text instead of failing.
QString cell(const QStringList& row, int column) {
  return column >= 1 && column <= row.size() ? row[column - 1] : QString();
}

// Pads a short row with empty cells first, so writing column 9 into a 7-cell row adds two cells.
void set_cell(QStringList& row, int column, const QString& text) {
  while (row.size() < column) row.append(QString());
  row[column - 1] = text;
}

// Columns 1..last of a row, never the Comments column (the last one of a layout).
int movable_columns(const QStringList& row, int wanted) { return std::min(wanted, int(row.size()) - 1); }

// Parses the trimmed text; anything not a whole number gives the fallback, so " 7 " gives 7 and
// "x" gives the fallback.
int to_int(const QString& text, int fallback) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

}  // namespace

// ---- names ----------------------------------------------------------------------------

QString justify_left(const QString& name) { return name.left(name_length).trimmed(); }

// Blanks are floor((16 - length) / 2): "ABC" gets 13 / 2 = 6 blanks. An empty name or one of 16
// characters comes back as justify_left made it.
QString center_group_name(const QString& name) {
  const QString t = justify_left(name);
  if (t.isEmpty() || t.size() >= name_length) return t;
  return QString((name_length - int(t.size())) / 2, u' ') + t;
}

// For a 5-character name, twice = 11 and blanks = 5; 5.5 is rounded to the even 6. For 3
// characters, 6.5 has the even 6 already, so the count stays 6.
QString center_channel_name(const QString& name) {
  const QString t = justify_left(name);
  if (t.isEmpty() || t.size() >= name_length) return t;
  const int twice = name_length - int(t.size());
  int blanks = twice / 2;
  if (twice % 2 == 1 && blanks % 2 == 1) ++blanks;  // x.5 goes to the even neighbour
  return QString(blanks, u' ') + t;
}

// Rows with fewer than two cells have no Name cell and are left alone.
void justify_names(std::vector<QStringList>& rows, bool center) {
  for (QStringList& row : rows) {
    if (row.size() < name_column) continue;
    row[name_column - 1] = center ? center_channel_name(row[name_column - 1]) : justify_left(row[name_column - 1]);
  }
}

// Trailing blanks are dropped first: "Ch 12  " gives stem "Ch " and start 12. At most six digits
// count, so "A1234567" gives stem "A1" and start 234567. No value when the last character is not a
// digit.
std::optional<name_series> series_of(const QString& text) {
  QString t = text;
  while (!t.isEmpty() && t.back() == u' ') t.chop(1);
  int digits = 0;
  while (digits < 6 && digits < t.size() && t[t.size() - 1 - digits].isDigit()) ++digits;
  if (digits == 0) return std::nullopt;
  return name_series{t.left(t.size() - digits), t.right(digits).toLongLong()};
}

// ---- group setup ------------------------------------------------------------------------

group_lines open_group_lines(const group_records& records, const channel_grid& grid) {
  group_lines lines;
  for (int g = 0; g < conv_groups; ++g) {
    // Records are read from index 1 up, so line g takes record g + 1.
    const group_record& r = records[g + 1];
    group_line& l = lines[g];
    // A line is active only when the grid has that group and its tab is visible.
    l.active = g < int(grid.groups.size()) && grid.groups[g].visible;
    l.name = r[groupdata::name];
    l.lockout = r[groupdata::lockout] == u"1";
    const QString& key = r[groupdata::quick_key];
    const int v = to_int(key, 0);
    // Stored "." or "10" becomes position 10 (key "0"). "1".."9" keep their number. Anything else,
    // "0" included, becomes 0 ("None").
    l.qkey = key == u"." || key == u"10" ? 10 : v >= 1 && v <= 9 ? v : 0;
  }
  return lines;
}

void center_group_lines(group_lines& lines) {
  for (auto& l : lines) l.name = center_group_name(l.name);
}

void left_group_lines(group_lines& lines) {
  for (auto& l : lines) l.name = justify_left(l.name);
}

void default_group_names(group_lines& lines) {
  for (int g = 0; g < conv_groups; ++g) lines[g].name = QStringLiteral("Group: ") + QString::number(g + 1);
}

// Without a series every line gets the same text. With one, line g gets start + g, so "Area 5"
// gives "Area 5", "Area 6", and so on. False leaves every name untouched.
bool fill_group_names(group_lines& lines, const QString& text, bool series) {
  if (!series) {
    for (auto& l : lines) l.name = text;
    return true;
  }
  const auto s = series_of(text);
  if (!s) return false;
  for (int g = 0; g < conv_groups; ++g) lines[g].name = s->name(g);
  return true;
}

void copy_qkeys_into_names(group_lines& lines) {
  for (auto& l : lines) {
    if (l.qkey == 0) continue;
    // Position 10 stands for key "0", hence % 10. A name that already starts with the key is not
    // prefixed twice.
    const QString key = QString::number(l.qkey % 10);
    if (!l.name.startsWith(key)) l.name = key + l.name;
  }
}

bool ensure_active_group(group_lines& lines) {
  // The cut is done before the check, so it also happens when some group is already active.
  for (auto& l : lines) l.name = l.name.left(name_length);
  if (std::any_of(lines.begin(), lines.end(), [](const group_line& l) { return l.active; })) return false;
  lines[0].active = true;
  return true;
}

void store_group_lines(const group_lines& lines, channel_grid& grid, group_records& records) {
  for (int g = 0; g < conv_groups; ++g) {
    const group_line& l = lines[g];
    group_record& r = records[g + 1];
    // An empty name is stored as one blank.
    r[groupdata::name] = text_filter(l.name.isEmpty() ? QStringLiteral(" ") : l.name.left(name_length));
    r[groupdata::lockout] = l.lockout ? QStringLiteral("1") : QStringLiteral("0");
    r[groupdata::quick_key] = group_qkey_stored(l.qkey);
    r[groupdata::in_use] = l.active ? QStringLiteral("1") : QStringLiteral("0");
    // Visibility is written only for groups the grid holds; the records are written for all of
    // them.
    if (g < int(grid.groups.size())) grid.groups[g].visible = l.active;
  }
}

// ---- Easy Fill ---------------------------------------------------------------------------

QStringList easy_fill_tones() { return QStringList{tone_search} + ctcss_tones() + dcs_codes(); }

QStringList easy_fill_steps() {
  return {"Auto", "5.0", "6.25", "7.50", "8.33", "10.0", "12.5", "15.0", "20.0", "25.0", "30.0", "50.0", "100.0"};
}

// A single selected row means the whole group: first == last gives 1..channel_count.
std::pair<int, int> easy_fill_range(int first_selected, int last_selected, int channel_count) {
  if (first_selected == last_selected) return {1, channel_count};
  return {first_selected, last_selected};
}

easy_fill_shown easy_fill_inputs(const easy_fill& f) {
  easy_fill_shown s;
  s.start = normalise_frequency(f.start);
  s.stop = normalise_frequency(f.stop);
  s.tag = text_filter(f.tag);
  // A blank or non-numeric From gives 1, and To gives max_lines_per_group. A reversed pair is
  // swapped, so From 9 and To 3 give 3..9, then clamped to 1..max_lines_per_group.
  int from = f.from.trimmed().isEmpty() ? 1 : to_int(f.from, 1);
  int to = f.to.trimmed().isEmpty() ? max_lines_per_group : to_int(f.to, max_lines_per_group);
  if (to < from) std::swap(from, to);
  s.from = std::max(from, 1);
  s.to = std::min(to, max_lines_per_group);
  const double step = leading_value(f.step);
  // Steps above 10000 are shown as "10000" and below 5 as "5"; otherwise the typed text is kept.
  s.step = step > 10000 ? QStringLiteral("10000") : step < 5 ? QStringLiteral("5") : f.step;
  return s;
}

easy_fill_shown apply_easy_fill(std::vector<QStringList>& rows, const easy_fill& f, const QStringList& tones) {
  easy_fill_shown s = easy_fill_inputs(f);
  // Width of any row added below; conv_values when the group has no rows yet.
  const int values = rows.empty() ? conv_values : int(rows.front().size());
  if (f.use_frequency) {
    // Frequencies in units of 10 Hz; an 8.33 kHz step is a third of 25 kHz.
    double at = std::round(leading_value(s.start) * 100000);
    // 400.0 MHz becomes 40,000,000 units. A 10 kHz step is 1000 units. 8.33 is taken as 2500/3
    // units, so three steps are exactly 25 kHz.
    const double step = std::abs(leading_value(s.step) - 8.33) < 1e-9 ? 2500.0 / 3 : leading_value(s.step) * 100;
    if (f.use_stop) {
      const double end = std::round(leading_value(s.stop) * 100000);
      // With a stop frequency the row count follows from it: 400.0 to 400.1 MHz at 10 kHz gives
      // 10000 / 1000 = 10 steps, so To becomes 11.
      const int n = std::min(int(std::floor((end - at) / step)), max_lines_per_group);
      s.to = std::clamp(n + 1, 1, max_lines_per_group);
    }
    // Only the frequency fill adds rows, as empty rows of `values` cells.
    if (int(rows.size()) < s.to) rows.resize(s.to, QStringList(values));
    for (int c = s.from; c <= s.to; ++c) {
      set_cell(rows[c - 1], 1, normalise_frequency(four_four(QString::number(at / 100000, 'f', 6))));
      at += step;
    }
  }
  // Without a frequency fill, no rows are added, so the range stops at the last existing row.
  const int last = std::min<int>(s.to, int(rows.size()));
  const auto series = f.tag_series ? series_of(s.tag) : std::nullopt;
  // A tone not in the list starts the increasing sequence at index 0.
  const int first_tone = std::max<int>(0, tones.indexOf(f.tone));
  for (int c = s.from; c <= last; ++c) {
    QStringList& row = rows[c - 1];
    // Series tags are numbered from the From row: row From gets the start number.
    if (f.use_tag) set_cell(row, 2, series ? series->name(c - s.from) : s.tag.left(name_length));
    if (f.use_lockout) set_cell(row, 3, on_off(f.lockout));
    if (f.use_tone && !tones.isEmpty())
      set_cell(row, 4, f.tone_increase ? tones[(first_tone + c - s.from) % tones.size()] : f.tone);
    if (f.use_tone_lockout) set_cell(row, 5, on_off(f.tone_lockout));
    if (f.use_att) set_cell(row, 6, on_off(f.att));
    if (f.use_alert) set_cell(row, 7, on_off(f.alert));
    // Step and Mode are columns 9 and 10; column 8 is never written.
    if (f.use_step) set_cell(row, 9, f.channel_step);
    if (f.use_mode) set_cell(row, 10, f.mode);
  }
  return s;
}

// ---- Find / Replace ----------------------------------------------------------------------

bool row_matches(const group_table& table, int row, int column, const QString& text) {
  // False for an empty search text or a row outside the table; a missing column reads as empty and
  // never matches.
  if (text.isEmpty() || row < 1 || row > int(table.rows.size())) return false;
  return cell(table.rows[row - 1], column).contains(text, Qt::CaseSensitive);
}

std::vector<found_cell> find_in_groups(const channel_grid& grid, int column, const QString& text) {
  std::vector<found_cell> hits;
  for (int t = 0; t < conv_groups && t < int(grid.groups.size()); ++t)
    for (int r = 1; r <= int(grid.groups[t].rows.size()); ++r)
      if (row_matches(grid.groups[t], r, column, text)) hits.push_back({t, r});
  return hits;
}

// Wraps around: from the last row, or any later position, the search goes back to row 1.
int next_search_row(int position, int rows) { return position >= rows ? 1 : position + 1; }

// Counts rows, not occurrences. Rows too short for the column are skipped, and an empty search
// text changes nothing.
int replace_in_column(std::vector<QStringList>& rows, int column, const QString& find, const QString& replace) {
  if (find.isEmpty()) return 0;
  int changed = 0;
  for (QStringList& row : rows) {
    if (column > row.size() || !row[column - 1].contains(find, Qt::CaseSensitive)) continue;
    row[column - 1].replace(find, replace, Qt::CaseSensitive);
    ++changed;
  }
  return changed;
}

// ---- copy / move / swap ---------------------------------------------------------------------

std::vector<channel_choice> channel_choices(const channel_grid& grid, int current, bool all_groups) {
  std::vector<channel_choice> out;
  if (!all_groups) {
    // An out-of-range current table gives an empty list.
    if (current < 0 || current >= int(grid.groups.size())) return out;
    const auto& rows = grid.groups[current].rows;
    for (int r = 1; r <= int(rows.size()); ++r) {
      const QString freq = cell(rows[r - 1], 1);
      // A row whose frequency reads as zero is listed as "3 : Empty"; others as "3 : <frequency> -
      // <name>".
      const QString text = leading_value(freq) == 0 ? QString::number(r) + QStringLiteral(" : Empty")
                                                    : QString::number(r) + QStringLiteral(" : ") + freq +
                                                          QStringLiteral(" - ") + cell(rows[r - 1], 2);
      out.push_back({text, {current, r}});
    }
    return out;
  }
  for (int t = 0; t < conv_groups && t < int(grid.groups.size()); ++t) {
    // The all-groups list skips hidden tables but keeps every row of the visible ones, empty or
    // not.
    if (!grid.groups[t].visible) continue;
    const auto& rows = grid.groups[t].rows;
    for (int r = 1; r <= int(rows.size()); ++r)
      out.push_back(
          {QStringLiteral("Group %1 - %2 - %3 - %4").arg(t + 1).arg(r).arg(cell(rows[r - 1], 1), cell(rows[r - 1], 2)),
           {t, r}});
  }
  return out;
}

bool transfer_channel(channel_grid& grid, channel_ref from, channel_ref to, transfer how) {
  if (from == to) return false;
  const auto valid = [&grid](channel_ref c) {
    return c.table >= 0 && c.table < int(grid.groups.size()) && c.row >= 1 &&
           c.row <= int(grid.groups[c.table].rows.size());
  };
  // Either reference outside the grid refuses the transfer, like the same channel twice.
  if (!valid(from) || !valid(to)) return false;
  QStringList& a = grid.groups[from.table].rows[from.row - 1];
  QStringList& b = grid.groups[to.table].rows[to.row - 1];
  // Uses the smaller count of the two rows: two 12-cell rows move 10 columns, while an 8-cell row
  // limits both to 7.
  const int columns = std::min(movable_columns(a, channel_columns), movable_columns(b, channel_columns));
  for (int c = 0; c < columns; ++c) {
    if (how == transfer::swap) {
      std::swap(a[c], b[c]);
      continue;
    }
    b[c] = a[c];
    // A move is a copy followed by clearing the same source cells.
    if (how == transfer::move) a[c].clear();
  }
  return true;
}

std::vector<group_choice> group_choices(const channel_grid& grid, const group_records& records) {
  std::vector<group_choice> out;
  for (int t = 0; t < conv_groups && t < int(grid.groups.size()); ++t)
    if (grid.groups[t].visible)
      out.push_back({QString::number(t + 1) + QStringLiteral(" ") + records[t + 1][groupdata::name], t});
  return out;
}

bool transfer_group(channel_grid& grid, group_records& records, int from, int to, transfer how, bool with_tag) {
  if (from == to || from < 0 || to < 0 || from >= int(grid.groups.size()) || to >= int(grid.groups.size()))
    return false;
  auto& a = grid.groups[from].rows;
  auto& b = grid.groups[to].rows;
  // Row width is taken from the source's first row, else the target's, else conv_values.
  const int values = a.empty() ? (b.empty() ? conv_values : int(b.front().size())) : int(a.front().size());
  QString& name_a = records[from + 1][groupdata::name];
  QString& name_b = records[to + 1][groupdata::name];
  if (how == transfer::swap) {
    // The channels and row counts change places; each table keeps its Comments (and the rows that hold them).
    const auto rebuilt = [values](const std::vector<QStringList>& own, const std::vector<QStringList>& other) {
      // Starts from the other table's row count and extends it to keep own rows whose Comments
      // cell is filled. With 2 incoming rows and an own comment on row 4, the result has 4 rows,
      // and rows 3..4 carry empty channel cells.
      std::size_t rows = other.size();
      for (std::size_t r = rows; r < own.size(); ++r)
        if (!own[r].value(values - 1).isEmpty()) rows = r + 1;
      std::vector<QStringList> out(rows, QStringList(values));
      for (std::size_t r = 0; r < rows; ++r) {
        for (int c = 0; c < std::min(group_columns, values - 1); ++c)
          out[r][c] = r < other.size() ? other[r].value(c) : QString();
        if (r < own.size()) out[r][values - 1] = own[r].value(values - 1);
      }
      return out;
    };
    // The new source is built into a temporary so that b's rebuild still reads the old a;
    // assigning a first would swap in already-swapped rows.
    std::vector<QStringList> new_a = rebuilt(a, b);
    b = rebuilt(b, a);
    a = std::move(new_a);
    if (with_tag) std::swap(name_a, name_b);
    return true;
  }
  // Copy and move give the target the source's row count; extra target rows are dropped and new
  // ones are empty.
  b.resize(a.size(), QStringList(values));
  for (std::size_t r = 0; r < a.size(); ++r)
    for (int c = 0; c < movable_columns(b[r], group_columns); ++c) b[r][c] = a[r].value(c);
  if (with_tag) name_b = name_a;
  // A move clears at most 10 columns of each source row, never its last cell.
  if (how == transfer::move)
    for (QStringList& row : a)
      for (int c = 0; c < movable_columns(row, channel_columns); ++c) row[c].clear();
  return true;
}

}  // namespace kav
