// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eleven quick-key lists of the overview windows as one item model over
// the open systems: the top rows are the lists, their children the systems
// or groups on that key. A drop writes the new keys at once through the
// document's edit path, one step per system changed, so the browser, the
// editors and this model all follow the same announcement. Keys written
// since the last commit point can be put back.
#include <QAbstractItemModel>

#include "model/screen_rules/qkey_rules.h"

namespace kav {

class scanner_model;
class table_document;

// What the lists show.
struct qkey_scope {
  enum class kind { nothing, systems, groups_of_system, groups_on_key };
  kind what = kind::nothing;
  int slot = 0;  // groups_of_system
  int key = 0;   // groups_on_key: the system quick key 0..99
};

class qview_model : public QAbstractItemModel {
  Q_OBJECT
 public:
  static inline const QString mime_type = QStringLiteral("application/x-kav230-qkey-items");

  explicit qview_model(table_document& document, QObject* parent = nullptr);

  // Shows another scope, whose keys as they are now become what a revert goes back to.
  void set_scope(const qkey_scope& scope);
  const qkey_scope& scope() const { return scope_; }

  // Puts back the keys of the items shown as they were when the scope was set or last committed.
  void revert() override;
  // The keys shown now are what a revert goes back to.
  void commit();

  QModelIndex list_index(int list) const { return index(list, 0); }
  // The list an index stands in (a list row or one of its items); -1 for none.
  static int list_of(const QModelIndex& index);
  qkey_item item_at(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 private:
  qkey_lists read_lists() const;
  // Writes the keys of the lists into the records, one step named `what` per system changed.
  void write(const qkey_lists& lists, const QString& what);
  // Brings the lists to what the model holds, row by row, so views rooted at a list keep their root.
  void follow();
  void sync_list(int list, const std::vector<qkey_item>& next);

  table_document& document_;
  const scanner_model& model_;
  qkey_scope scope_;
  qkey_lists lists_;
  qkey_lists committed_;
};

}  // namespace kav
