#include "model/data/channel_store.h"

#include <QFile>
#include <algorithm>

#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/records.h"

namespace kav {
namespace {

int to_count(const QString& s, int lo, int hi) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  if (!ok) return lo;
  return std::clamp(v, lo, hi);
}

// Says the reason of a failed write in *error, the way the store functions report.
bool kept_error(const result<>& written, QString* error) {
  if (!written.ok() && error) *error = written.problems.front().what;
  return written.ok();
}

bool write_store_lines(const QString& path, const QStringList& lines, QString* error = nullptr) {
  return kept_error(write_scratch_file(path, crlf_bytes(lines)), error);
}

QStringList empty_values(QChar kind) {
  QStringList v;
  for (int i = 0; i < values_for_kind(kind); ++i) v.append(QString());
  return v;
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

store_load_result load_store(const QString& path, QChar expected_kind) {
  store_load_result result;
  auto file = read_lines(path);
  if (!file) return result;
  // Every line is read on its own: a value too many or too few spoils that line only.
  qsizetype next_line = 0;
  const auto line_reader = [&] { return value_reader(next_line < file->size() ? file->at(next_line++) : QString()); };
  value_reader row_counts = line_reader();
  const QString kind = row_counts.next();
  if (kind.size() != 1 || kind[0] != expected_kind) {
    result.status = store_load::wrong_kind;
    return result;
  }
  const int groups = groups_for_kind(expected_kind);
  const int values = values_for_kind(expected_kind);
  std::vector<int> rows(groups), lines(groups);
  for (auto& r : rows) r = to_count(row_counts.next(), 1, max_lines_per_group);
  value_reader line_counts = line_reader();
  line_counts.next();  // kind letter of line 2
  for (auto& c : lines) c = to_count(line_counts.next(), 0, max_lines_per_group);

  channel_grid& grid = result.grid;
  grid.kind = expected_kind;
  grid.groups.resize(groups);
  for (int g = 0; g < groups; ++g) {
    grid.groups[g].visible = lines[g] > 0;
    grid.groups[g].rows.assign(std::max(rows[g], lines[g]), empty_values(expected_kind));
  }
  for (int g = 0; g < groups; ++g) {
    for (int r = 0; r < lines[g]; ++r) {
      value_reader in = line_reader();
      in.next();  // "CHN"
      QStringList& row = grid.groups[g].rows[r];
      for (int v = 0; v < values; ++v) row[v] = in.next();
    }
  }
  result.status = store_load::loaded;
  return result;
}

bool write_store(const QString& path, const channel_grid& grid, QString* error) {
  std::vector<int> rows, lines;
  for (const auto& g : grid.groups) {
    rows.push_back(int(g.rows.size()));
    lines.push_back(channel_grid::stored_lines(g));
  }
  QStringList out;
  out.append(count_line(grid.kind, rows));
  out.append(count_line(grid.kind, lines));
  const int values = values_for_kind(grid.kind);
  for (std::size_t g = 0; g < grid.groups.size(); ++g) {
    const auto& table = grid.groups[g].rows;
    for (int r = 0; r < lines[g]; ++r) {
      QStringList v = r < int(table.size()) ? table[r] : QStringList();
      while (v.size() < values) v.append(QString());
      out.append(quoted_line(QStringLiteral("CHN"), v.mid(0, values)));
    }
  }
  return write_store_lines(path, out, error);
}

bool create_empty_store(const QString& path, int rows, int used, QChar kind) {
  const int groups = groups_for_kind(kind);
  std::vector<int> row_values(groups, rows), in_use(groups);
  for (int g = 0; g < groups; ++g) in_use[g] = g < used ? 1 : 0;
  QStringList out{count_line(kind, row_values), count_line(kind, in_use)};
  const QString empty_line = quoted_line(QStringLiteral("CHN"), empty_values(kind));
  for (int g = 0; g < groups; ++g) out.append(empty_line);
  return write_store_lines(path, out);
}

bool copy_store(const QString& from, const QString& to, QString* error) {
  auto bytes = read_bytes(from);
  if (!bytes) {
    if (error) *error = QStringLiteral("cannot read ") + from;
    return false;
  }
  QByteArray copy;
  append_crlf_lines(copy, *bytes);
  return kept_error(write_scratch_file(to, copy), error);
}

store_counts read_store_counts(const QString& path) {
  store_counts counts;
  auto lines = read_lines(path);
  if (!lines || lines->isEmpty()) return counts;
  const QString& first = lines->front();
  counts.kind = first.isEmpty() ? QChar() : first[0];
  const int groups = first.contains(u'R') ? race_groups : conv_groups;
  value_reader rows(first);
  rows.next();
  for (int g = 0; g < groups; ++g) counts.rows.push_back(to_count(rows.next(), 0, max_lines_per_group));
  value_reader used(lines->size() > 1 ? lines->at(1) : QString());
  used.next();
  for (int g = 0; g < groups; ++g) counts.lines.push_back(to_count(used.next(), 0, max_lines_per_group));
  return counts;
}

QStringList read_group_lines(const QString& path, int g) {
  auto lines = read_lines(path);
  if (!lines || g < 1) return {};
  const store_counts counts = read_store_counts(path);
  if (g > int(counts.lines.size())) return {};
  qsizetype first = 2;
  for (int i = 0; i < g - 1; ++i) first += counts.lines[i];
  return lines->mid(first, counts.lines[g - 1]);
}

}  // namespace kav
