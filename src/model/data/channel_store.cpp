// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/data/channel_store.h"

#include <QFile>
#include <algorithm>

#include "model/base/cp1252.h"
#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/records.h"

namespace kav {
namespace {

// Blanks around the number are dropped. A text that is not a whole number gives lo rather than
// zero, and any other number is held to lo..hi: "250" with hi 200 gives 200, and "x" with lo 1
// gives 1.
int to_count(const QString& s, int lo, int hi) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  if (!ok) return lo;
  return std::clamp(v, lo, hi);
}

// One empty text per value of the kind, so every row can be indexed by value number without
// running short.
QStringList empty_values(QChar kind) {
  QStringList v;
  for (int i = 0; i < values_for_kind(kind); ++i) v.append(QString());
  return v;
}

// The count lines of a store's text.
store_counts store_counts_of(const QStringList& lines) {
  store_counts counts;
  if (lines.isEmpty()) return counts;
  const QString& first = lines.front();
  counts.kind = first.isEmpty() ? QChar() : first[0];
  const int groups = first.contains(u'R') ? race_groups : conv_groups;
  value_reader rows(first);
  rows.next();
  for (int g = 0; g < groups; ++g) counts.rows.push_back(to_count(rows.next(), 0, max_lines_per_group));
  // A missing second line reads as empty, so every line count becomes 0.
  value_reader used(lines.size() > 1 ? lines.at(1) : QString());
  used.next();
  for (int g = 0; g < groups; ++g) counts.lines.push_back(to_count(used.next(), 0, max_lines_per_group));
  return counts;
}

// The count lines of a store that must be of `expected_kind`: rows clamped to 1..200, lines to 0..200.
result<store_counts> header_of(const QStringList& file, const QString& path, QChar expected_kind) {
  value_reader row_counts(file.isEmpty() ? QString() : file.front());
  const QString kind = row_counts.next();
  // The kind must be a single letter. The reader drops the quotes, so a quoted or a bare letter
  // both pass.
  if (kind.size() != 1 || kind[0] != expected_kind)
    return result<store_counts>::failed(path, QStringLiteral("not a channel store of kind ") + expected_kind);
  const int groups = groups_for_kind(expected_kind);
  store_counts counts{expected_kind, std::vector<int>(groups), std::vector<int>(groups)};
  // Row counts start at 1, so "0" or an unreadable value gives one row.
  for (auto& r : counts.rows) r = to_count(row_counts.next(), 1, max_lines_per_group);
  value_reader line_counts(file.size() > 1 ? file.at(1) : QString());
  line_counts.next();  // kind letter of line 2
  for (auto& c : counts.lines) c = to_count(line_counts.next(), 0, max_lines_per_group);
  return counts;
}

}  // namespace

QString count_line(QChar kind, const QStringList& values) { return quoted_line(QString(kind), values); }

QString count_line(QChar kind, const std::vector<int>& values) {
  QStringList texts;
  texts.reserve(qsizetype(values.size()));
  for (int v : values) texts << QString::number(v);
  return count_line(kind, texts);
}

channel_grid channel_grid::empty(QChar kind, int rows_per_group) {
  channel_grid grid;
  grid.kind = kind;
  grid.groups.resize(groups_for_kind(kind));
  for (auto& g : grid.groups) g.rows.assign(rows_per_group, empty_values(kind));
  return grid;
}

int channel_grid::stored_lines(const group_table& g) {
  if (!g.visible) return 0;
  int last = 0;
  for (int r = 0; r < int(g.rows.size()); ++r)
    if (!g.rows[r].isEmpty() && !g.rows[r][0].isEmpty()) last = r + 1;
  return std::min(std::max(last, 1), max_lines_per_group);
}

result<channel_grid> load_store(const QString& path, QChar expected_kind) {
  const auto read = read_lines(path);
  if (!read.ok()) return result<channel_grid>::failed(read);
  const QStringList& file = read.value;
  const auto header = header_of(file, path, expected_kind);
  if (!header.ok()) return result<channel_grid>::failed(header);
  const std::vector<int>& rows = header.value.rows;
  const std::vector<int>& lines = header.value.lines;
  const int groups = int(lines.size());
  const int values = values_for_kind(expected_kind);

  channel_grid grid;
  grid.kind = expected_kind;
  grid.groups.resize(groups);
  for (int g = 0; g < groups; ++g) {
    grid.groups[g].visible = lines[g] > 0;
    grid.groups[g].rows.assign(std::max(rows[g], lines[g]), empty_values(expected_kind));
  }
  // Every line is read on its own: a value too many or too few spoils that line only.
  qsizetype next_line = 2;
  // Channel lines follow the two count lines, group after group. A line past the end of the file
  // reads as empty and leaves its row's cells empty.
  for (int g = 0; g < groups; ++g) {
    for (int r = 0; r < lines[g]; ++r) {
      value_reader in(next_line < file.size() ? file.at(next_line++) : QString());
      in.next();  // "CHN"
      QStringList& row = grid.groups[g].rows[r];
      // The reader gives empty values past the end of a line, so a short line leaves its last
      // cells empty. Values beyond the kind's count are never read.
      for (int v = 0; v < values; ++v) row[v] = in.next();
    }
  }
  return grid;
}

namespace {

// The bytes a trimmed value drops: what QChar::isSpace finds among the characters of Windows-1252.
bool is_space_byte(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0'; }

// Whether the value after a store line's tag is not empty, as value_reader
// reads it (see fields.h), found without decoding the line.
bool first_value_filled(QByteArrayView line) {
  const qsizetype n = line.size();
  const auto blank = [&line](qsizetype i) { return line[i] == ' ' || line[i] == '\t'; };
  qsizetype i = 0;
  while (i < n && blank(i)) ++i;
  // A quoted tag is skipped whole, so a comma inside it does not end it.
  if (i < n && line[i] == '"') {
    ++i;
    while (i < n && line[i] != '"') ++i;
  }
  while (i < n && line[i] != ',') ++i;
  if (i >= n) return false;
  ++i;
  while (i < n && blank(i)) ++i;
  if (i >= n) return false;
  // A quoted value counts as filled when anything but the closing quote follows the opening one.
  // `""` is empty, while `" "` is filled because the reader keeps the inner text. A quote at the
  // very end of the line is empty.
  if (line[i] == '"') return i + 1 < n && line[i + 1] != '"';
  // An unquoted value is filled when any byte before the next comma is not one a trim would drop.
  for (; i < n && line[i] != ','; ++i)
    if (!is_space_byte(line[i])) return true;
  return false;
}

}  // namespace

result<std::vector<int>> count_channels(const QString& path, QChar expected_kind) {
  const auto read = read_bytes(path);
  if (!read.ok()) return result<std::vector<int>>::failed(read);
  return count_channels(read.value, path, expected_kind);
}

result<std::vector<int>> count_channels(QByteArrayView store, const QString& where, QChar expected_kind) {
  byte_lines in(store);
  QStringList count_lines;
  // Only the two count lines are decoded; the channel lines are checked as raw bytes.
  for (int i = 0; i < 2 && !in.at_end(); ++i) count_lines << from_cp1252(in.next());
  const auto header = header_of(count_lines, where, expected_kind);
  if (!header.ok()) return result<std::vector<int>>::failed(header);
  std::vector<int> channels;
  for (const int lines : header.value.lines) {
    // A group not in use gets -1. The reader moves through the lines in group order, so each group
    // takes the next lines[g] lines, and counting stops at the end of the bytes.
    channels.push_back(lines > 0 ? 0 : -1);
    for (int r = 0; r < lines && !in.at_end(); ++r)
      if (first_value_filled(in.next())) ++channels.back();
  }
  return channels;
}

QStringList store_lines(const channel_grid& grid) {
  std::vector<int> rows, lines;
  for (const auto& g : grid.groups) {
    rows.push_back(int(g.rows.size()));
    // A hidden group writes no lines, while its row count is still written.
    lines.push_back(channel_grid::stored_lines(g));
  }
  QStringList out;
  out.append(count_line(grid.kind, rows));
  out.append(count_line(grid.kind, lines));
  const int values = values_for_kind(grid.kind);
  for (std::size_t g = 0; g < grid.groups.size(); ++g) {
    const auto& table = grid.groups[g].rows;
    for (int r = 0; r < lines[g]; ++r) {
      // A visible group with no rows still gets one line, padded here with empty values. mid then
      // drops any extra values.
      QStringList v = r < int(table.size()) ? table[r] : QStringList();
      while (v.size() < values) v.append(QString());
      out.append(quoted_line(QStringLiteral("CHN"), v.mid(0, values)));
    }
  }
  return out;
}

result<> write_store(const QString& path, const channel_grid& grid) {
  return write_scratch_file(path, crlf_bytes(store_lines(grid)));
}

result<> create_empty_store(const QString& path, int rows, int used, QChar kind) {
  const int groups = groups_for_kind(kind);
  std::vector<int> row_values(groups, rows), in_use(groups);
  // Groups 1..used get a line count of 1 and the rest 0: with used 2, groups 1 and 2 are in use.
  for (int g = 0; g < groups; ++g) in_use[g] = g < used ? 1 : 0;
  QStringList out{count_line(kind, row_values), count_line(kind, in_use)};
  const QString empty_line = quoted_line(QStringLiteral("CHN"), empty_values(kind));
  for (int g = 0; g < groups; ++g) out.append(empty_line);
  return write_scratch_file(path, crlf_bytes(out));
}

result<> copy_store(const QString& from, const QString& to) {
  const auto bytes = read_bytes(from);
  // The problem's text names the source instead of giving the system's reason.
  if (!bytes.ok()) return result<>::failed(from, QStringLiteral("cannot read ") + from);
  // The lines are copied as bytes: the store already holds the file's text.
  QByteArray copy;
  // Every line end becomes CR LF, and a missing last line end is added.
  append_crlf_lines(copy, bytes.value);
  return write_scratch_file(to, copy);
}

result<store_counts> read_store_counts(const QString& path) {
  const auto lines = read_lines(path);
  if (!lines.ok()) return result<store_counts>::failed(lines);
  return store_counts_of(lines.value);
}

result<QStringList> read_group_lines(const QString& path, int g) {
  const auto lines = read_lines(path);
  if (!lines.ok()) return result<QStringList>::failed(lines);
  const store_counts counts = store_counts_of(lines.value);
  // A group outside 1..groups gives an empty list, not a problem.
  if (g < 1 || g > int(counts.lines.size())) return QStringList();
  qsizetype first = 2;
  // The group starts after the count lines and the lines of all earlier groups: with line counts 3
  // and 2, group 3 starts at index 2+3+2=7.
  for (int i = 0; i < g - 1; ++i) first += counts.lines[i];
  // mid stops at the end of the file, so a short file gives fewer lines.
  return lines.value.mid(first, counts.lines[g - 1]);
}

}  // namespace kav
