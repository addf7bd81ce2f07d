// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/table_ops.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>
#include <algorithm>
#include <cmath>

#include "model/base/cp1252.h"
#include "model/data/records.h"
#include "model/data/reference_tables.h"
#include "model/rules/table_check.h"
#include "model/rules/value_rules.h"
#include "model/settings/settings_store.h"

namespace kav {
namespace {

constexpr int all_group_tables = conv_groups;  // the "All Groups" operations cover tables 0..19

// The row has column_count(mode) empty values.
QStringList empty_row(table_mode mode) { return QStringList(column_count(mode)); }

// Pads the row with empty values and never shortens it.
void fit(QStringList& row, table_mode mode) {
  while (row.size() < column_count(mode)) row.append(QString());
}

// Keeps the row's size and reports whether any value was non-empty.
bool clear_row(QStringList& row) {
  bool changed = false;
  for (auto& v : row) {
    changed = changed || !v.isEmpty();
    v.clear();
  }
  return changed;
}

// The selection inside the table, or no value when nothing of it is.
std::optional<table_range> inside(const table_rows& rows, table_mode mode, table_range sel) {
  // A selection entirely outside the table gives no value; otherwise it is clipped to the table.
  // For example, rows 5..300 and columns 0..3 on 200 rows of at least 3 columns give rows 5..200
  // and columns 1..3.
  const table_range n = normalised(sel);
  const int last_row = int(rows.size());
  const int last_col = column_count(mode);
  if (n.top > last_row || n.bottom < 1 || n.left > last_col || n.right < 1) return std::nullopt;
  return table_range{std::max(n.top, 1), std::max(n.left, 1), std::min(n.bottom, last_row),
                     std::min(n.right, last_col)};
}

// Row and column are 1-based, and the row must already exist. Returns whether the cell actually
// changed.
bool set_cell(table_rows& rows, table_mode mode, int row, int column, const QString& value) {
  QStringList& r = rows[row - 1];
  fit(r, mode);
  if (r[column - 1] == value) return false;
  r[column - 1] = value;
  return true;
}

int column_by_caption(table_mode mode, QStringView caption) {
  const auto& cols = table_columns(mode);
  for (int c = 0; c < int(cols.size()); ++c)
    if (cols[c].caption == caption) return c + 1;
  return 0;
}

int name_column(table_mode mode) { return column_of(mode, field_kind::name); }

// Columns that move with a shifted channel: conventional and race rows leave their Comments in place.
int shifted_columns(table_mode mode) { return mode == table_mode::trunk ? 7 : 11; }

// An empty row has an empty key and is skipped by every duplicate search.
QString key_of(const QStringList& row) { return row.isEmpty() ? QString() : row[0].trimmed(); }

// ---- sort keys ----

// A cell's sort key, worked out once per row rather than per comparison.
struct sort_key {
  // In ascending order the ranks sort empty cells first, then numbers, then other text.
  int rank = 0;  // kinds 1/2: 0 empty, 1 number, 2 other text
  double value = 0;
  QString text;
};

sort_key key_for(const QString& cell, int kind) {
  sort_key k;
  k.text = cell;
  // Kinds 1 and 2 need the whole trimmed text to be a number. Kinds 3 and 4 use its leading value.
  // Kinds 5 to 8 compare the text only.
  if (kind <= 2) {
    bool ok = false;
    k.value = cell.trimmed().toDouble(&ok);
    k.rank = cell.isEmpty() ? 0 : ok ? 1 : 2;
  } else if (kind <= 4) {
    k.value = leading_value(cell);
  }
  return k;
}

int compare_keys(const sort_key& a, const sort_key& b, int kind) {
  // Kinds come in pairs: 1-2 mixed, 3-4 numeric, 5-6 text ignoring case, 7-8 text with case.
  // Within each pair the odd kind sorts ascending.
  switch ((kind + 1) / 2) {
    case 1:
      if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
      if (a.rank == 1) return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
      return a.text.compare(b.text);
    case 2: return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
    case 3: return a.text.compare(b.text, Qt::CaseInsensitive);
    default: return a.text.compare(b.text, Qt::CaseSensitive);
  }
}

// A position (table, row), both 0-based, in the search order: table by table, row by row.
struct key_position {
  int table, row;
};

// Visits every pair of positions with the same key, earlier one first, in the
// order of a search that compares each position with all later ones; the
// later positions of a key come from one hash instead of a scan.
template <typename Visit>
void for_each_duplicate(const std::vector<std::vector<QString>>& keys, Visit visit) {
  // The first pass gives each distinct non-empty key an id and lists its positions in search
  // order. The second pass pairs each position with the later positions of the same id. For
  // example, a key at (0,1), (0,5) and (2,3) visits (0,1)-(0,5), (0,1)-(2,3) and then (0,5)-(2,3).
  QHash<QString, int> ids;
  std::vector<std::vector<key_position>> positions;  // per key id, in search order
  std::vector<std::vector<int>> id_at(keys.size());
  for (int t = 0; t < int(keys.size()); ++t) {
    id_at[t].assign(keys[t].size(), -1);
    for (int r = 0; r < int(keys[t].size()); ++r) {
      if (keys[t][r].isEmpty()) continue;
      auto it = ids.constFind(keys[t][r]);
      if (it == ids.constEnd()) {
        it = ids.insert(keys[t][r], int(positions.size()));
        positions.emplace_back();
      }
      id_at[t][r] = *it;
      positions[*it].push_back({t, r});
    }
  }
  std::vector<std::size_t> passed(positions.size(), 0);
  for (int t = 0; t < int(keys.size()); ++t)
    for (int r = 0; r < int(keys[t].size()); ++r) {
      const int id = id_at[t][r];
      if (id < 0) continue;
      const auto& same = positions[id];
      // passed[id] counts the positions of this key already met, so incrementing it first makes i
      // start just past the current one.
      for (std::size_t i = ++passed[id]; i < same.size(); ++i) visit(key_position{t, r}, same[i], keys[t][r]);
    }
}

std::vector<QString> table_keys(const table_rows& rows) {
  // Rows beyond max_lines_per_group are not searched.
  std::vector<QString> keys(std::min<std::size_t>(rows.size(), max_lines_per_group));
  for (std::size_t r = 0; r < keys.size(); ++r) keys[r] = key_of(rows[r]);
  return keys;
}

std::vector<std::vector<QString>> grid_keys(const channel_grid& grid) {
  std::vector<std::vector<QString>> keys;
  // Only the first all_group_tables tables are searched, or fewer if the grid has fewer.
  for (int t = 0; t < std::min<int>(all_group_tables, int(grid.groups.size())); ++t)
    keys.push_back(table_keys(grid.groups[t].rows));
  return keys;
}

// Later positions whose key was met before.
std::vector<key_position> later_duplicates(const std::vector<std::vector<QString>>& keys) {
  // Every occurrence of a key after its first, in table-then-row order.
  std::vector<key_position> later;
  QSet<QString> seen;
  for (int t = 0; t < int(keys.size()); ++t)
    for (int r = 0; r < int(keys[t].size()); ++r) {
      if (keys[t][r].isEmpty()) continue;
      if (seen.contains(keys[t][r])) later.push_back({t, r});
      else seen.insert(keys[t][r]);
    }
  return later;
}

}  // namespace

table_range normalised(table_range r) {
  return {std::min(r.top, r.bottom), std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right)};
}

// ---- rows ---------------------------------------------------------------------------

result<table_edit> insert_line(table_rows& rows, table_mode mode, table_range sel) {
  // An inverted selection, or one whose top is outside the table, changes nothing.
  result<table_edit> out(table_edit{false, sel});
  const int count = int(rows.size());
  if (sel.bottom < sel.top || sel.top < 1 || sel.top > count) return out;
  const int wanted = std::min(sel.bottom, count) - sel.top + 1;
  // Blank rows at the end, below the selection's top, may be pushed out; a channel never is.
  int blank_tail = 0;
  // Trailing rows whose every value is empty are counted, but no higher than the selection's top.
  while (blank_tail < count - sel.top + 1 &&
         std::all_of(rows[count - blank_tail - 1].begin(), rows[count - blank_tail - 1].end(),
                     [](const QString& v) { return v.isEmpty(); }))
    ++blank_tail;
  // k is what fits: the room left below max_lines_per_group plus the blank tail. For example, with
  // 10 rows, room for 3 more, and a selection of rows 3..5, k is 3.
  const int k = std::min(wanted, std::max(max_lines_per_group - count, 0) + blank_tail);
  if (k < wanted)
    out.add(QString(), k == 0 ? QStringLiteral("No empty line inserted: the group holds %1 "
                                               "channels at most and its last row is in use.")
                                    .arg(max_lines_per_group)
                              : QStringLiteral("Only %1 of %2 empty lines inserted: the group holds "
                                               "%3 channels at most.")
                                    .arg(k)
                                    .arg(wanted)
                                    .arg(max_lines_per_group));
  if (k == 0) return out;
  // The table grows by what room allows. Any further insert space comes from blank tail rows
  // pushed past the end.
  const int grow = std::min(k, std::max(max_lines_per_group - count, 0));
  for (int i = 0; i < grow; ++i) rows.push_back(empty_row(mode));
  const int last = int(rows.size());
  // Rows from the top down move k places. In the example, rows 3..10 go to 6..13 and rows 3..5
  // become blank.
  for (int r = last - k; r >= sel.top; --r) rows[r + k - 1] = rows[r - 1];
  for (int r = sel.top; r < sel.top + k; ++r) rows[r - 1] = empty_row(mode);
  out.value.changed = true;
  return out;
}

table_edit remove_selected_lines(table_rows& rows, table_mode mode, table_range sel) {
  table_edit edit{false, sel};
  const auto in = inside(rows, mode, sel);
  if (!in) return edit;
  // The selection covers n + 1 rows.
  const int n = in->bottom - in->top;
  const int count = int(rows.size());
  // Rows below the selection move up by n + 1, and the freed rows at the end are cleared, so the
  // row count stays the same. For example, with 10 rows and a selection of 3..4, rows 5..10 move
  // to 3..8, and rows 9 and 10 are cleared.
  for (int r = in->top; r <= count - n - 1; ++r) rows[r - 1] = rows[r + n];
  for (int r = count - n; r <= count; ++r) clear_row(rows[r - 1]);
  edit.changed = true;
  return edit;
}

table_edit clear_selected_lines(table_rows& rows, table_mode mode, table_range sel) {
  table_edit edit{false, sel};
  const auto in = inside(rows, mode, sel);
  if (!in) return edit;
  // The whole row is cleared, whichever columns are selected.
  for (int r = in->top; r <= in->bottom; ++r) edit.changed = clear_row(rows[r - 1]) || edit.changed;
  return edit;
}

table_edit clear_cells(table_rows& rows, table_mode mode, table_range sel) {
  table_edit edit{false, sel};
  const auto in = inside(rows, mode, sel);
  if (!in) return edit;
  for (int r = in->top; r <= in->bottom; ++r)
    for (int c = in->left; c <= in->right; ++c) edit.changed = set_cell(rows, mode, r, c, QString()) || edit.changed;
  return edit;
}

bool cleanup_table(table_rows& rows) {
  int last = 0;
  for (int r = 0; r < int(rows.size()); ++r)
    if (!rows[r].isEmpty() && !rows[r][0].isEmpty()) last = r + 1;
  // At least one row is kept; an empty table stays empty.
  const std::size_t keep = std::max(last, 1);
  if (rows.size() <= keep) return false;
  rows.resize(keep);
  return true;
}

bool cleanup_grids(channel_grid& grid) {
  bool changed = false;
  for (int t = 0; t < std::min<int>(all_group_tables, int(grid.groups.size())); ++t)
    changed = cleanup_table(grid.groups[t].rows) || changed;
  return changed;
}

bool remove_empty_line(table_rows& rows, table_mode mode) {
  const table_rows before = rows;
  table_rows used;
  for (const auto& row : rows)
    if (!row_is_empty(row, mode)) used.push_back(row);
  if (!used.empty()) {
    const QStringList blank = empty_row(mode);
    // Every row is replaced by a blank one of the mode's width before the used rows are copied to
    // the top. With no used rows the table is left as it was.
    for (auto& row : rows) row = blank;
    std::copy(used.begin(), used.end(), rows.begin());
  }
  cleanup_table(rows);
  return rows != before;
}

bool remove_empty_lines_all(channel_grid& grid, table_mode mode) {
  bool changed = false;
  for (int t = 0; t < std::min<int>(all_group_tables, int(grid.groups.size())); ++t)
    changed = remove_empty_line(grid.groups[t].rows, mode) || changed;
  return changed;
}

bool add_channel(table_rows& rows, table_mode mode) {
  // No row is added once the table holds max_lines_per_group rows.
  if (int(rows.size()) >= max_lines_per_group) return false;
  rows.push_back(empty_row(mode));
  return true;
}

bool rem_channel(table_rows& rows) {
  // The last row is removed even when it holds a channel.
  if (rows.empty()) return false;
  rows.pop_back();
  return true;
}

table_edit shift_channel(table_rows& rows, table_mode mode, table_range sel, shift_direction direction) {
  table_edit edit{false, sel};
  const int row = sel.top;
  // Only a single-row selection inside the table can shift.
  if (sel.bottom != sel.top || row < 1 || row > int(rows.size())) return edit;
  const int other = direction == shift_direction::up ? row - 1 : row + 1;
  if (other < 1 || other > max_lines_per_group) return edit;
  // Shifting the last row down adds a blank row, up to max_lines_per_group.
  if (other > int(rows.size())) rows.push_back(empty_row(mode));
  QStringList& a = rows[row - 1];
  QStringList& b = rows[other - 1];
  fit(a, mode);
  fit(b, mode);
  for (int c = 0; c < shifted_columns(mode); ++c) std::swap(a[c], b[c]);
  edit.changed = true;
  // The selection follows the moved channel.
  edit.selection.top = edit.selection.bottom = other;
  return edit;
}

bool clear_lockout_channels(table_rows& rows, table_mode mode) {
  const int lockout = column_by_caption(mode, u"L/Out");
  bool changed = false;
  for (auto& row : rows)
    if (lockout > 0 && row.size() >= lockout && row[lockout - 1] == u"On") changed = clear_row(row) || changed;
  return changed;
}

table_edit clear_group(table_rows& rows) {
  // The selection is reset to a default range.
  table_edit edit{false, table_range{}};
  for (auto& row : rows) edit.changed = clear_row(row) || edit.changed;
  return edit;
}

table_range whole_rows(table_range sel, table_mode mode) {
  const table_range n = normalised(sel);
  // Spans columns 1..5 in trunk mode and 1..12 otherwise.
  return {n.top, 1, n.bottom, mode == table_mode::trunk ? 5 : 12};
}

// ---- clipboard ----------------------------------------------------------------------

QString copy_text(const table_rows& rows, table_mode mode, table_range sel) {
  const auto in = inside(rows, mode, sel);
  if (!in) return {};
  QStringList lines;
  for (int r = in->top; r <= in->bottom; ++r) {
    QStringList cells;
    // value() gives an empty cell for a row shorter than the selection.
    for (int c = in->left; c <= in->right; ++c) cells.append(rows[r - 1].value(c - 1));
    lines.append(cells.join(u'\t'));
  }
  // Cells are separated by tabs and rows by '\r' alone.
  return lines.join(u'\r');
}

table_edit paste_text(table_rows& rows, table_mode mode, table_range sel, const QString& text) {
  table_edit edit{false, sel};
  QString t;
  for (QChar ch : text)
    if (ch != u'\n' && ch.unicode() <= 122) t.append(ch);
  if (t.isEmpty()) return edit;
  // A final CRLF does not count as an extra row.
  const int extra_rows = std::max<int>(0, t.count(u'\r') - (text.endsWith(QStringLiteral("\r\n")) ? 1 : 0));
  // Columns are the tab count averaged over the lines and rounded. For example, "a\tb\r\nc\td\r\n"
  // gives 1 extra row and 1 extra column, a 2 by 2 block.
  const int extra_cols = int(std::nearbyint(double(t.count(u'\t')) / double(extra_rows + 1)));
  const QStringList lines = t.split(u'\r');
  // A single value goes into the top-left cell and is then filled down over the selection's
  // columns.
  if (extra_rows == 0 && extra_cols == 0) {
    const auto in = inside(rows, mode, sel);
    if (!in) return edit;
    edit.changed = set_cell(rows, mode, in->top, in->left, lines[0].section(u'\t', 0, 0));
    edit.changed = fill_down(rows, mode, *in).changed || edit.changed;
    return edit;
  }
  // The block starts at the selection's first corner as given, without normalising.
  const table_range n{sel.top, sel.left, sel.top, sel.left};  // the block starts at the current cell
  if (n.top < 1 || n.left < 1 || n.top > max_lines_per_group) return edit;
  if (int(rows.size()) < n.top + extra_rows) {
    // The table grows to one row past the block's last row, capped at max_lines_per_group.
    const int grown = std::min(n.top + extra_rows + 1, max_lines_per_group);
    while (int(rows.size()) < grown) {
      rows.push_back(empty_row(mode));
      edit.changed = true;
    }
  }
  const auto block = inside(rows, mode, {n.top, n.left, n.top + extra_rows, n.left + extra_cols});
  if (!block) return edit;
  edit.selection = *block;
  // Lines and cells beyond the clipped block are ignored, and so is the empty line after a final
  // '\r'.
  for (int r = block->top; r <= block->bottom && r - n.top < lines.size(); ++r) {
    const QStringList cells = lines[r - n.top].split(u'\t');
    for (int c = block->left; c <= block->right && c - n.left < cells.size(); ++c)
      edit.changed = set_cell(rows, mode, r, c, cells[c - n.left]) || edit.changed;
  }
  return edit;
}

QStringList frequencies_in_text(const QString& text) {
  QString t;
  for (QChar ch : text) {
    const int code = cp1252_code(ch);
    // Control codes, codes 33..45 and '/' become separators. Codes 58..128, letters included, are
    // dropped, so "146.52MHz" leaves "146.52". Digits, '.', blanks and codes above 128 are kept.
    if ((code >= 1 && code <= 31) || (code >= 33 && code <= 45) || code == '/') t.append(u' ');
    else if (code < 58 || code > 128) t.append(ch);
  }
  QStringList found;
  QSet<QString> seen;
  for (const QString& piece : t.split(u' ', Qt::SkipEmptyParts)) {
    const QString p = piece.trimmed();
    // A piece counts only if it has a '.' and a leading value above 25. Repeats of the same text
    // are kept once.
    if (p.contains(u'.') && leading_value(p) > 25 && !seen.contains(p)) {
      seen.insert(p);
      found.append(p);
    }
  }
  QSet<double> tones;
  for (const QString& tone : ctcss_tones()) tones.insert(leading_value(tone));
  // Pieces whose value matches an entry of ctcss_tones() are removed.
  found.removeIf([&](const QString& p) { return tones.contains(leading_value(p)); });
  if (found.size() > max_lines_per_group) found.resize(max_lines_per_group);
  return found;
}

table_edit paste_frequencies(table_rows& rows, table_mode mode, table_range sel, const QString& text) {
  table_edit edit{false, sel};
  const QStringList found = frequencies_in_text(text);
  const int first = sel.top;
  if (found.isEmpty() || first < 1 || first > max_lines_per_group) return edit;
  // Grown so that every piece from the current row on has a row (within 200).
  const int last = std::min<int>(first + int(found.size()) - 1, max_lines_per_group);
  while (int(rows.size()) < last) {
    rows.push_back(empty_row(mode));
    edit.changed = true;
  }
  // Frequencies go into column 1 only, one per row from the selection's top.
  for (int r = first; r <= last; ++r) edit.changed = set_cell(rows, mode, r, 1, found[r - first]) || edit.changed;
  edit.selection = {first, 1, last, 1};
  return edit;
}

// ---- fill ---------------------------------------------------------------------------

table_edit fill_down(table_rows& rows, table_mode mode, table_range sel) {
  table_edit edit{false, sel};
  const auto in = inside(rows, mode, sel);
  if (!in) return edit;
  for (int c = in->left; c <= in->right; ++c) {
    // Each column takes the value in the selection's top row.
    const QString value = rows[in->top - 1].value(c - 1);
    for (int r = in->top + 1; r <= in->bottom; ++r) edit.changed = set_cell(rows, mode, r, c, value) || edit.changed;
  }
  return edit;
}

std::optional<QString> series_name(const QString& first, int offset) {
  QString name = first;
  while (name.endsWith(u' ')) name.chop(1);
  int digits = 0;
  while (digits < 6 && digits < name.size() && name[name.size() - 1 - digits].isDigit()) ++digits;
  if (digits == 0) return std::nullopt;
  const qint64 start = name.right(digits).toLongLong();
  return name.left(name.size() - digits) + QString::number(start + offset);
}

table_edit fill_series(table_rows& rows, table_mode mode, table_range sel) {
  table_edit edit{false, sel};
  const int column = name_column(mode);
  const table_range n = normalised(sel);
  // Only a selection that lies in the name column alone is filled.
  if (n.left != column || n.right != column) return edit;
  const auto in = inside(rows, mode, n);
  if (!in) return edit;
  const QString first = rows[in->top - 1].value(column - 1);
  // A first name without trailing digits fills nothing.
  if (!series_name(first, 0)) return edit;
  for (int r = in->top + 1; r <= in->bottom; ++r)
    edit.changed = set_cell(rows, mode, r, column, *series_name(first, r - in->top)) || edit.changed;
  return edit;
}

// ---- sorting ------------------------------------------------------------------------

table_edit sort_rows(table_rows& rows, table_mode mode, table_range sel, int column, int kind) {
  table_edit edit{false, sel};
  if (kind < 1 || kind > 8 || column < 1 || column > column_count(mode) || rows.empty()) return edit;
  const table_rows before = rows;
  const table_range n = normalised(sel);
  int top = 1, bottom = int(rows.size());
  // A single-row selection sorts the whole table.
  if (n.top != n.bottom) {
    const auto in = inside(rows, mode, n);
    if (!in) return edit;
    top = in->top;
    bottom = in->bottom;
  }
  for (auto& row : rows) fit(row, mode);
  // Names are cut to 16 characters and trimmed in every row, not only inside the range.
  if (column == name_column(mode))
    for (auto& row : rows) row[column - 1] = row[column - 1].left(16).trimmed();
  const bool ascending = kind % 2 == 1;
  std::vector<sort_key> sort_keys;
  std::vector<int> order;
  for (int r = top; r <= bottom; ++r) {
    sort_keys.push_back(key_for(rows[r - 1][column - 1], kind));
    order.push_back(r - 1);
  }
  // Stable: rows with equal keys keep their order, in both directions.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // sort_keys is indexed by the row position minus (top - 1).
    const int c = compare_keys(sort_keys[a - top + 1], sort_keys[b - top + 1], kind);
    return ascending ? c < 0 : c > 0;
  });
  table_rows sorted;
  for (int i : order) sorted.push_back(std::move(rows[i]));
  std::move(sorted.begin(), sorted.end(), rows.begin() + top - 1);
  // For kinds 1, 3 and 5 the empty rows that sorted to the top are rotated to the end of the range
  // and cleared.
  if (kind == 1 || kind == 3 || kind == 5) {
    int empties = 0;
    while (top + empties <= bottom && row_is_empty(rows[top + empties - 1], mode)) ++empties;
    if (empties > 0 && top + empties <= bottom) {
      std::rotate(rows.begin() + top - 1, rows.begin() + top - 1 + empties, rows.begin() + bottom);
      for (int r = bottom - empties + 1; r <= bottom; ++r) clear_row(rows[r - 1]);
    }
  }
  // Reports a change only if some row differs from the copy taken before sorting.
  edit.changed = rows != before;
  return edit;
}

std::optional<sort_codes> sort_codes_for(table_mode mode, const QString& trunk_type,
                                         const std::array<QString, 8>& methods) {
  int first = 0;  // index of the "_asc" setting in sort_methods()
  // Conventional and race tables use settings 0 and 1. Trunk Motorola types use 2 and 3, types 8
  // and 9 use 4 and 5, and type 11 uses 6 and 7. Any other trunk type, or one that is not a
  // number, has no codes.
  if (mode != table_mode::trunk) {
    first = 0;
  } else {
    bool ok = false;
    const int t = trunk_type.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    if ((t >= 1 && t <= 7) || t == 13) first = 2;
    else if (t == 8 || t == 9) first = 4;
    else if (t == 11) first = 6;
    else return std::nullopt;
  }
  const auto& table = sort_methods();
  const auto code = [&](int i) {
    // Each code is the integer of valid_sort_value applied to the method's name, the stored
    // setting and its default.
    return valid_sort_value(QStringView(table[i].name), methods[i], QString::fromUtf16(table[i].default_value)).toInt();
  };
  return sort_codes{code(first), code(first + 1)};
}

// ---- duplicates ---------------------------------------------------------------------

// The reports are built with QStringBuilder: one allocation each, as a search can report thousands.
QStringList find_duplicates(const table_rows& rows) {
  QStringList reports;
  for_each_duplicate({table_keys(rows)}, [&](key_position a, key_position b, const QString& key) {
    // Row numbers in the report are 1-based.
    reports.append(u"Duplicate Channel Found: " % QString::number(a.row + 1) % u" and " % QString::number(b.row + 1) %
                   u" / Data: " % key);
  });
  return reports;
}

QStringList find_duplicates_all(const channel_grid& grid, const QStringList& group_names) {
  QStringList reports;
  for_each_duplicate(grid_keys(grid), [&](key_position a, key_position b, const QString& key) {
    // A table without a name in group_names shows an empty name.
    reports.append(u"Duplicate Channel Found Line: " % QString::number(a.row + 1) % u" / " %
                   group_names.value(a.table) % u" and " % QString::number(b.row + 1) % u" / " %
                   group_names.value(b.table) % u" / Frequency: " % key);
  });
  return reports;
}

bool remove_duplicates(table_rows& rows) {
  bool changed = false;
  // Every later occurrence is cleared in place and the first one stays, so row numbers do not
  // move.
  for (const key_position& p : later_duplicates({table_keys(rows)})) changed = clear_row(rows[p.row]) || changed;
  return changed;
}

bool remove_duplicates_all(channel_grid& grid) {
  bool changed = false;
  for (const key_position& p : later_duplicates(grid_keys(grid)))
    changed = clear_row(grid.groups[p.table].rows[p.row]) || changed;
  return changed;
}

}  // namespace kav
