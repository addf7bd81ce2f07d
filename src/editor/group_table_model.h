// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item model over the document's current group as the channel table
// shows it: columns 1..N of the layout, row numbers in the vertical header,
// and cells marked light yellow (a name too long, a tone that was snapped).
// The model only reads the table; it follows the document, which tells it
// which group is shown and which rows and cells a step changed.
#include <QAbstractTableModel>
#include <QSet>

#include "model/data/channel_store.h"
#include "model/rules/channel_table_rules.h"

namespace kav {

struct group_change;
class table_document;

class group_table_model : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit group_table_model(const table_document& document, QObject* parent = nullptr);

  const group_table* table() const { return table_; }
  table_mode mode() const { return mode_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Rows 1..N and columns 1..C as in a channel line.
  QString cell(int row, int column) const;
  QStringList row_values(int row) const;
  void set_marked(int row, int column, bool marked);
  bool marked(int row, int column) const;
  // Every marked cell, keyed by row and column; undo puts a set back.
  const QSet<quint64>& marks() const { return marked_; }
  void set_marks(const QSet<quint64>& marks);
  // Cells Find matched in one column, light green until the next table is shown.
  void set_found(const QList<int>& rows, int column);

 private:
  // Shows the document's current group, or nothing while its tables are replaced.
  void show_table(const group_table* table);
  // The shown table was changed as described: rows inserted or removed at the
  // end, and the changed cells of each changed row.
  void changed(const group_change& change);

  const table_document& document_;
  const group_table* table_ = nullptr;
  table_mode mode_ = table_mode::conventional;
  int rows_ = 0;  // rows announced to the views
  QSet<quint64> marked_;
  QSet<quint64> found_;
};

}  // namespace kav
