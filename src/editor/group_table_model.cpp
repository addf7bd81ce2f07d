#include "editor/group_table_model.h"

#include <QBrush>
#include <QColor>

namespace kav {
namespace {

quint64 key(int row, int column) { return (quint64(row) << 32) | quint32(column); }

}  // namespace

group_table_model::group_table_model(QObject* parent) : QAbstractTableModel(parent) {}

void group_table_model::show_table(group_table* table, table_mode mode) {
  beginResetModel();
  table_ = table;
  mode_ = mode;
  marked_.clear();
  found_.clear();
  endResetModel();
}

int group_table_model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : int(table_->rows.size());
}

int group_table_model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : column_count(mode_);
}

QVariant group_table_model::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return cell(index.row() + 1, index.column() + 1);
  if (role == Qt::BackgroundRole && found_.contains(key(index.row() + 1, index.column() + 1)))
    return QBrush(QColor(0xc0, 0xff, 0xc0));  // light green
  if (role == Qt::BackgroundRole && marked(index.row() + 1, index.column() + 1))
    return QBrush(QColor(0xff, 0xff, 0xc0));  // light yellow
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

bool group_table_model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  set_cell(index.row() + 1, index.column() + 1, value.toString());
  return true;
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
  if (!table_ || row < 1 || row > int(table_->rows.size())) return {};
  const QStringList& r = table_->rows[row - 1];
  return column >= 1 && column <= r.size() ? r[column - 1] : QString();
}

void group_table_model::set_cell(int row, int column, const QString& text) {
  if (!table_ || row < 1 || row > int(table_->rows.size()) || column < 1 || column > column_count(mode_))
    return;
  QStringList& r = table_->rows[row - 1];
  while (r.size() < column_count(mode_)) r.append(QString());
  if (r[column - 1] == text) return;
  r[column - 1] = text;
  const QModelIndex i = index(row - 1, column - 1);
  emit dataChanged(i, i);
}

QStringList group_table_model::row_values(int row) const {
  if (!table_ || row < 1 || row > int(table_->rows.size())) return {};
  QStringList r = table_->rows[row - 1];
  while (r.size() < column_count(mode_)) r.append(QString());
  return r;
}

void group_table_model::set_row(int row, const QStringList& values) {
  if (!table_ || row < 1 || row > int(table_->rows.size())) return;
  table_->rows[row - 1] = values;
  emit dataChanged(index(row - 1, 0), index(row - 1, column_count(mode_) - 1));
}

void group_table_model::append_row() {
  if (!table_) return;
  const int n = int(table_->rows.size());
  beginInsertRows({}, n, n);
  table_->rows.push_back(QStringList(column_count(mode_)));
  endInsertRows();
}

void group_table_model::remove_last_row() {
  if (!table_ || table_->rows.empty()) return;
  const int n = int(table_->rows.size());
  beginRemoveRows({}, n - 1, n - 1);
  table_->rows.pop_back();
  endRemoveRows();
}

void group_table_model::set_marked(int row, int column, bool on) {
  if (on == marked(row, column)) return;
  if (on) marked_.insert(key(row, column));
  else marked_.remove(key(row, column));
  const QModelIndex i = index(row - 1, column - 1);
  emit dataChanged(i, i, {Qt::BackgroundRole});
}

void group_table_model::set_found(const QList<int>& rows, int column) {
  found_.clear();
  for (int r : rows) found_.insert(key(r, column));
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

bool group_table_model::marked(int row, int column) const { return marked_.contains(key(row, column)); }

void group_table_model::refresh() {
  beginResetModel();
  endResetModel();
}

}  // namespace kav
