// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/group_table_model.h"

#include <QBrush>
#include <QColor>
#include <utility>

#include "document/table_document.h"

namespace kav {
namespace {

// Puts the 1-based row in the high 32 bits and the column in the low 32 bits; row 3 with column 2
// gives 0x0000000300000002. set_marks splits keys the same way.
quint64 key(int row, int column) { return (quint64(row) << 32) | quint32(column); }

}  // namespace

// The model goes empty on resetting, before the tables are replaced, and shows the current group
// again on reset or group_shown. Diffs are applied only when they touch the group shown.
group_table_model::group_table_model(const table_document& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
  const auto current = [this] { show_table(&document_.grid().groups[document_.current_group()]); };
  connect(&document_, &table_document::resetting, this, [this] { show_table(nullptr); });
  connect(&document_, &table_document::reset, this, current);
  connect(&document_, &table_document::group_shown, this, current);
  connect(&document_, &table_document::changed, this, [this](const table_diff& diff) {
    if (const group_change* c = diff.group(document_.current_group())) changed(*c);
  });
  current();
}

void group_table_model::show_table(const group_table* table) {
  beginResetModel();
  table_ = table;
  mode_ = document_.mode();
  // rows_ is the count the views were told about; changed() compares the table's new size against
  // it.
  rows_ = table ? int(table->rows.size()) : 0;
  // Marks and Find hits belong to one shown table and are dropped on every show.
  marked_.clear();
  found_.clear();
  endResetModel();
}

int group_table_model::rowCount(const QModelIndex& parent) const { return parent.isValid() || !table_ ? 0 : rows_; }

int group_table_model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : column_count(mode_);
}

QVariant group_table_model::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Views use 0-based indexes and cell() uses 1-based ones, hence the +1 on both.
  if (role == Qt::DisplayRole || role == Qt::EditRole) return cell(index.row() + 1, index.column() + 1);
  // A Find hit is tested first, so a cell that is both found and marked shows green.
  if (role == Qt::BackgroundRole && found_.contains(key(index.row() + 1, index.column() + 1)))
    return QBrush(QColor(0xc0, 0xff, 0xc0));  // light green
  if (role == Qt::BackgroundRole && marked(index.row() + 1, index.column() + 1))
    return QBrush(QColor(0xff, 0xff, 0xc0));  // light yellow
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant group_table_model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  const auto& cols = table_columns(mode_);
  return section >= 0 && section < int(cols.size()) ? cols[section].caption : QString();
}

Qt::ItemFlags group_table_model::flags(const QModelIndex& index) const {
  // Cells are changed by the view's key handling, never by the default item editor.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString group_table_model::cell(int row, int column) const {
  // A row outside the table or a column past the end of a short row gives an empty string.
  if (!table_ || row < 1 || row > int(table_->rows.size())) return {};
  const QStringList& r = table_->rows[row - 1];
  return column >= 1 && column <= r.size() ? r[column - 1] : QString();
}

QStringList group_table_model::row_values(int row) const {
  if (!table_ || row < 1 || row > int(table_->rows.size())) return {};
  // Pads with empty strings to the layout's column count; a row holding 3 values in an 8-column
  // layout gets 5 empty ones added.
  QStringList r = table_->rows[row - 1];
  while (r.size() < column_count(mode_)) r.append(QString());
  return r;
}

void group_table_model::set_marked(int row, int column, bool on) {
  // Returning early when nothing changes avoids a needless repaint; otherwise only that one cell
  // is repainted.
  if (on == marked(row, column)) return;
  if (on) marked_.insert(key(row, column));
  else marked_.remove(key(row, column));
  const QModelIndex i = index(row - 1, column - 1);
  emit dataChanged(i, i, {Qt::BackgroundRole});
}

void group_table_model::set_found(const QList<int>& rows, int column) {
  found_.clear();
  for (int r : rows) found_.insert(key(r, column));
  // The whole table is repainted so cells that were hits before are cleared too; this is skipped
  // when there are no rows, because index(0, 0) would then be invalid.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

bool group_table_model::marked(int row, int column) const { return marked_.contains(key(row, column)); }

void group_table_model::set_marks(const QSet<quint64>& marks) {
  const QSet<quint64> before = std::exchange(marked_, marks);
  // Both the old and the new sets are repainted so that cells losing their mark lose their color;
  // keys outside the current rows give invalid indexes and are skipped.
  for (const QSet<quint64>& cells : {before, marks})
    for (quint64 k : cells) {
      const QModelIndex i = index(int(k >> 32) - 1, int(quint32(k)) - 1);
      if (i.isValid()) emit dataChanged(i, i, {Qt::BackgroundRole});
    }
}

void group_table_model::changed(const group_change& change) {
  if (!table_) return;
  // Rows grow or shrink only at the end, so one insert or remove of the difference brings the
  // views in line before any cells are repainted.
  const int now = int(table_->rows.size());
  if (now > rows_) {
    beginInsertRows({}, rows_, now - 1);
    rows_ = now;
    endInsertRows();
  } else if (now < rows_) {
    beginRemoveRows({}, now, rows_ - 1);
    // Marks on rows past the new end (1-based row > now) are dropped; with now = 5, a mark on row
    // 6 goes and one on row 5 stays.
    for (auto it = marked_.begin(); it != marked_.end();) it = int(*it >> 32) > now ? marked_.erase(it) : std::next(it);
    rows_ = now;
    endRemoveRows();
  }
  for (const row_change& r : change.rows) {
    // Rows at or past the end were already covered by the insert or remove above.
    if (r.index >= rows_) continue;
    // The changed cells of the row, from its first to its last changed column.
    const QStringList none;
    // A missing before or after counts as an empty row, and value(c) gives an empty string past
    // the end. Before {"a","b"} and after {"a","c","d"} give first 1 and last 2.
    const QStringList& b = r.before ? *r.before : none;
    const QStringList& a = r.after ? *r.after : none;
    int first = -1, last = -1;
    for (int c = 0; c < column_count(mode_); ++c) {
      if (b.value(c) == a.value(c)) continue;
      if (first < 0) first = c;
      last = c;
    }
    if (first >= 0) emit dataChanged(index(r.index, first), index(r.index, last));
  }
}

}  // namespace kav
