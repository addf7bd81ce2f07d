// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/qview_model.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <set>
#include <utility>

#include "document/table_document.h"
#include "model/data/scanner_model.h"

namespace kav {
namespace {

// Index ids: 0 for a list row, list + 1 for an item of that list.
constexpr quintptr list_row_id = 0;

using identity = std::pair<int, int>;  // slot, group
// Items are matched by slot and group, never by row, both across rereads and across a drag.
identity id_of(const qkey_item& item) { return {item.slot, item.group}; }

}  // namespace

// Every system announcement of the scanner model rereads the lists. A change made elsewhere, or
// this model's own write, therefore shows here through the same path.
qview_model::qview_model(table_document& document, QObject* parent)
    : QAbstractItemModel(parent), document_(document), model_(document.model()) {
  connect(&model_, &scanner_model::system_changed, this, &qview_model::follow);
  connect(&model_, &scanner_model::system_added, this, &qview_model::follow);
  connect(&model_, &scanner_model::system_removed, this, &qview_model::follow);
  connect(&model_, &scanner_model::cleared, this, &qview_model::follow);
}

// `follow` reshapes the item rows for the new scope. The `dataChanged` over every list row
// refreshes the captions, which depend on the scope. `committed_` is taken last, so a revert
// returns to the keys as this scope shows them now.
void qview_model::set_scope(const qkey_scope& scope) {
  scope_ = scope;
  follow();
  emit dataChanged(list_index(0), list_index(qkey_list_count - 1), {Qt::DisplayRole});
  committed_ = lists_;
}

// The committed lists are written back like any move. Systems whose keys already match make no
// step, so a revert after no moves leaves the document untouched.
void qview_model::revert() { write(committed_, tr("Cancel QuickKey Moves")); }

void qview_model::commit() { committed_ = lists_; }

// With scope `nothing`, every list stays empty.
qkey_lists qview_model::read_lists() const {
  qkey_lists lists;
  switch (scope_.what) {
    case qkey_scope::kind::systems: lists = system_view(model_); break;
    case qkey_scope::kind::groups_of_system: lists = group_view(model_, scope_.slot); break;
    case qkey_scope::kind::groups_on_key: lists = groups_on_system_key(model_, scope_.key); break;
    case qkey_scope::kind::nothing: break;
  }
  // A system is announced as removed before its records are emptied.
  for (auto& list : lists) std::erase_if(list, [this](const qkey_item& item) { return !model_.in_use(item.slot); });
  return lists;
}

// `systems` picks between writing system keys and writing group keys. The first `write_keys` runs
// on copies only, to see whether this system changes at all. The same write is then repeated
// inside `document_.edit` on the live tables.
void qview_model::write(const qkey_lists& lists, const QString& what) {
  const bool systems = scope_.what == qkey_scope::kind::systems;
  for (int slot : listed_systems(lists)) {
    // Only the systems whose keys change: a step reads a system that is not shown from its store.
    system_record sys = model_.slot(slot).sys;
    group_records groups = model_.slot(slot).groups;
    if (!write_keys(lists, slot, systems, sys, groups)) continue;
    document_.edit(slot, what, [&](const system_tables& t) { write_keys(lists, slot, systems, t.sys, t.groups); });
  }
}

// Static, because the internal id alone decides the answer. Example: an item whose id is 4 stands
// in list 3.
int qview_model::list_of(const QModelIndex& index) {
  if (!index.isValid()) return -1;
  return index.internalId() == list_row_id ? index.row() : int(index.internalId()) - 1;
}

// For a list row, an invalid index or a row past the end, this returns a default item.
qkey_item qview_model::item_at(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == list_row_id) return {};
  const auto& list = lists_[list_of(index)];
  return index.row() < int(list.size()) ? list[index.row()] : qkey_item{};
}

// The tree has two levels only. Top rows 0 to `qkey_list_count - 1` are the lists. Items of list L
// carry id L + 1, and items have no children, because their id is not `list_row_id`.
QModelIndex qview_model::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) return row < qkey_list_count ? createIndex(row, 0, list_row_id) : QModelIndex();
  if (parent.internalId() != list_row_id || row >= int(lists_[parent.row()].size())) return {};
  return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex qview_model::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == list_row_id) return {};
  return createIndex(int(child.internalId()) - 1, 0, list_row_id);
}

// Items report no children, which keeps the tree at two levels.
int qview_model::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return qkey_list_count;
  return parent.internalId() == list_row_id ? int(lists_[parent.row()].size()) : 0;
}

int qview_model::columnCount(const QModelIndex&) const { return 1; }

QVariant qview_model::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  // Items show their own text. List rows show a caption chosen by the scope: system captions for
  // the systems scope, otherwise group captions, with the flag set unless the scope is
  // `groups_of_system`.
  if (index.internalId() != list_row_id) return item_at(index).text;
  return scope_.what == qkey_scope::kind::systems
             ? system_list_caption(index.row())
             : group_list_caption(index.row(), scope_.what != qkey_scope::kind::groups_of_system);
}

QVariant qview_model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return QStringLiteral("Name");
  return {};
}

Qt::ItemFlags qview_model::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // List rows accept drops but cannot be dragged or selected. Items can be dragged but are not
  // drop targets, so every drop lands on a list.
  if (index.internalId() == list_row_id) return Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList qview_model::mimeTypes() const { return {mime_type}; }

QMimeData* qview_model::mimeData(const QModelIndexList& indexes) const {
  // A drag leaves from one list: the list of the first item chosen. The items
  // travel by what they stand for, so a drop finds them even if rows moved.
  int from = -1;
  std::vector<identity> items;
  for (const QModelIndex& index : indexes) {
    if (!index.isValid() || index.internalId() == list_row_id) continue;
    if (from < 0) from = list_of(index);
    if (list_of(index) == from) items.push_back(id_of(item_at(index)));
  }
  if (items.empty()) return nullptr;
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // The payload is this model's address as a number, the source list, the item count, and then
  // slot and group pairs. Example: two items dragged from list 3 give the address, 3, 2, s1, g1,
  // s2, g2.
  out << quint64(quintptr(this)) << qint32(from) << qint32(items.size());
  for (const auto& [slot, group] : items) out << qint32(slot) << qint32(group);
  auto* data = new QMimeData;
  data->setData(mime_type, bytes);
  return data;
}

Qt::DropActions qview_model::supportedDropActions() const { return Qt::MoveAction; }

Qt::DropActions qview_model::supportedDragActions() const { return Qt::MoveAction; }

bool qview_model::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                  const QModelIndex& parent) const {
  // Only the header (source address and list) is read here; the items are left for the drop.
  if (action != Qt::MoveAction || !data || !data->hasFormat(mime_type)) return false;
  const int to = list_of(parent);
  if (to < 0) return false;
  QDataStream in(data->data(mime_type));
  quint64 source = 0;
  qint32 from = -1;
  in >> source >> from;
  // Only drags of this model's own lists, and never back onto the list they left.
  return in.status() == QDataStream::Ok && source == quint64(quintptr(this)) && from >= 0 && from < qkey_list_count &&
         from != to;
}

// A stream that fails stops the item loop early, so a short payload yields fewer identities. Rows
// are gathered in the source list's order. `drop_items` works on a copy, and if it refuses the
// move, nothing is written.
bool qview_model::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                               const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  QDataStream in(data->data(mime_type));
  quint64 source = 0;
  qint32 from = -1, count = 0;
  in >> source >> from >> count;
  std::set<identity> dragged;
  for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    qint32 slot = 0, group = 0;
    in >> slot >> group;
    dragged.insert({slot, group});
  }
  // Only what the source list still shows moves.
  std::vector<int> rows;
  for (int r = 0; r < int(lists_[from].size()); ++r)
    if (dragged.count(id_of(lists_[from][r]))) rows.push_back(r);
  qkey_lists moved = lists_;
  const int to = list_of(parent);
  if (!drop_items(moved, from, rows, to)) return false;
  QString target = scope_.what == qkey_scope::kind::systems
                       ? system_list_caption(to)
                       : group_list_caption(to, scope_.what == qkey_scope::kind::groups_on_key);
  // The step is named after the target caption without colons or edge spaces. `lists_` is not
  // changed here: the edits announce `system_changed`, and `follow` then brings the lists up to
  // date.
  write(moved, tr("Move to %1").arg(target.remove(u':').trimmed()));
  return true;
}

// `read_lists` returns `qkey_list_count` lists, and each is brought up to date in place.
void qview_model::follow() {
  const qkey_lists next = read_lists();
  for (int list = 0; list < qkey_list_count; ++list) sync_list(list, next[list]);
}

// Removal walks backwards and drops each run of unwanted rows with one remove. Example: shown A B
// C D, next A D; at r = 2, C is unwanted, `first` extends to B, rows 1..2 go. After this, `shown`
// is a subsequence of `next`. Insertion then walks forward and inserts each missing run at its
// place. Example: shown A D, next A B C D; rows 1..2 (B, C) are inserted.
void qview_model::sync_list(int list, const std::vector<qkey_item>& next) {
  std::vector<qkey_item>& shown = lists_[list];
  const QModelIndex parent = list_index(list);
  // Both come in the same order (slot, then group): drop what went, then insert what came where it belongs.
  std::set<identity> wanted;
  for (const qkey_item& item : next) wanted.insert(id_of(item));
  for (int r = int(shown.size()) - 1; r >= 0; --r) {
    if (wanted.count(id_of(shown[r]))) continue;
    int first = r;
    while (first > 0 && !wanted.count(id_of(shown[first - 1]))) --first;
    beginRemoveRows(parent, first, r);
    shown.erase(shown.begin() + first, shown.begin() + r + 1);
    endRemoveRows();
    // The loop's decrement then continues just before the removed run.
    r = first;
  }
  std::set<identity> present;
  for (const qkey_item& item : shown) present.insert(id_of(item));
  for (int r = 0; r < int(next.size()); ++r) {
    if (present.count(id_of(next[r]))) continue;
    int last = r;
    while (last + 1 < int(next.size()) && !present.count(id_of(next[last + 1]))) ++last;
    beginInsertRows(parent, r, last);
    shown.insert(shown.begin() + r, next.begin() + r, next.begin() + last + 1);
    endInsertRows();
    r = last;
  }
  // Names and lockout marks may have changed too.
  if (shown != next) {
    shown = next;
    emit dataChanged(index(0, 0, parent), index(int(shown.size()) - 1, 0, parent), {Qt::DisplayRole});
  }
}

}  // namespace kav
