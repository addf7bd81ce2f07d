// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spreadsheet of the CSV mapper and the trunk catcher: a view of a text
// grid with the Edit menu's operations, the pop-up menu and the selection's
// status texts. The operations themselves belong to the grid.
#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

#include "io/text_grid.h"
#include "model/user_dialogs.h"

class QAction;
class QMenu;

namespace kav {

class csv_grid_model : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit csv_grid_model(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  text_grid& grid() { return grid_; }
  const text_grid& grid() const { return grid_; }
  // After the grid was changed as a whole.
  void reset(text_grid grid);
  void refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void cell_edited();

 private:
  text_grid grid_;
};

class csv_grid_view : public QTableView {
  Q_OBJECT
 public:
  explicit csv_grid_view(QWidget* parent = nullptr);

  csv_grid_model* grid_model() const { return model_; }
  text_grid& grid() { return model_->grid(); }
  // From the current cell to the far corner of the selected block; grid rows and columns are 1-based.
  grid_selection selection() const;
  void select(const grid_selection& s);

  // The Edit menu: "Cu&t", "&Copy", "&Paste", "Select All", "Delete", "Remove Selected Line(s)", "Fill Down".
  void add_edit_menu(QMenu* menu, bool remove_lines);
  QAction* cut_action() const { return cut_; }
  QAction* copy_action() const { return copy_; }
  QAction* paste_action() const { return paste_; }
  QAction* select_all_action() const { return select_all_; }
  QAction* delete_action() const { return delete_; }
  QAction* remove_lines_action() const { return remove_lines_; }
  QAction* fill_down_action() const { return fill_down_; }

  // "Save As CSV": asks for a file name in `folder` and writes the grid as the mapper's file;
  // a file that cannot be written is said.
  void save_as(user_dialogs& dialogs, const QString& folder);

  // Runs a grid operation on the selection and shows the result.
  void apply(const std::function<void(text_grid&, const grid_selection&)>& op);

 signals:
  // The selection moved: the five status texts.
  void selection_status_changed(const QStringList& texts);
  // Cells were changed by an operation or an edit.
  void grid_changed();

 private:
  void popup(const QPoint& at);

  csv_grid_model* model_;
  QAction* cut_;
  QAction* copy_;
  QAction* paste_;
  QAction* select_all_;
  QAction* delete_;
  QAction* remove_lines_;
  QAction* fill_down_;
  bool sort_descending_ = false;
};

}  // namespace kav
