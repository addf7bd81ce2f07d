// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-system channel store file: two count lines opening with the kind
// letter, then the channel lines of every group in order.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/base/result.h"

namespace kav {

// One group's table as the group editor holds it: `rows` data rows of
// values_for_kind(kind) texts each.
struct group_table {
  bool visible = true;  // tab shown, i.e. the group is in use
  std::vector<QStringList> rows;
};

// The channels of one system as the group editor holds them.
struct channel_grid {
  QChar kind = u'C';
  std::vector<group_table> groups;  // groups_for_kind(kind) entries

  static channel_grid empty(QChar kind, int rows_per_group = 20);
  // Number of lines written for a group: up to the last row with a first value, at least one,
  // at most 200; none for a hidden group.
  static int stored_lines(const group_table& g);
};

// A count line (line 1 or 2 of a store): the bare kind letter, then each value
// in double quotes. Readers also take the values bare.
QString count_line(QChar kind, const QStringList& values);
QString count_line(QChar kind, const std::vector<int>& values);

// Reads a store line by line, each line value by value. Rows are clamped to
// 1..200; a line with too few values leaves the remaining cells empty, and one
// with too many spoils no other line. A problem when the file cannot be read
// or its first line does not open with `expected_kind`.
result<channel_grid> load_store(const QString& path, QChar expected_kind);

// The channels of each group as load_store would find them (rows whose first value is
// not empty), without building the grid; -1 for a group not in use.
result<std::vector<int>> count_channels(const QString& path, QChar expected_kind);
// The same for a store's bytes held in memory; `where` names them in a problem.
result<std::vector<int>> count_channels(QByteArrayView store, const QString& where, QChar expected_kind);

// The lines of a store holding a grid (see channel_grid::stored_lines).
QStringList store_lines(const channel_grid& grid);

// Writes a store from a grid (see channel_grid::stored_lines); on failure
// the old store is kept.
result<> write_store(const QString& path, const channel_grid& grid);

// A new store: `rows` for every group, groups 1..used in use, one empty line per group.
result<> create_empty_store(const QString& path, int rows, int used, QChar kind);

// A source that cannot be read is named in the problem's text: "cannot read <from>".
result<> copy_store(const QString& from, const QString& to);

// The whole lines of group g (1-based) as the scanner writer takes them: the
// system counts as race when line 1 holds an "R". None for a group the store does not hold.
result<QStringList> read_group_lines(const QString& path, int g);

// The two count lines of a store: kind letter, rows and line counts per group.
struct store_counts {
  QChar kind;
  std::vector<int> rows;
  std::vector<int> lines;
};
result<store_counts> read_store_counts(const QString& path);

}  // namespace kav
