// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel table of the current group: typing per field kind, Enter
// moves, toggles by key and double-click, the edit boxes over a cell.
#include <QTableView>

class QListWidget;
class QMenu;
#include <functional>
#include <vector>

#include "model/rules/channel_entry_rules.h"
#include "model/rules/table_ops.h"

namespace kav {

class cell_edit_box;
class group_table_model;
class name_history;

class channel_table_view : public QTableView {
  Q_OBJECT
 public:
  explicit channel_table_view(group_table_model* model, QWidget* parent = nullptr);
  group_table_model* table_model() const { return model_; }

  // The rules' context (mode, options, band plan, defaults, trunk type) as it stands.
  void set_context(std::function<entry_context()> context) { context_ = std::move(context); }
  // Every change of the shown group's rows goes to the editor as one step
  // named `what`; typed keystrokes carry the typing session of their cell so
  // that the editor merges them into one step (0: a step of its own).
  using row_edit = std::function<void(std::vector<QStringList>& rows)>;
  void set_editor(std::function<bool(const QString& what, int typing, const row_edit& edit)> editor) {
    editor_ = std::move(editor);
  }
  // Names the name box suggests from (with option 6).
  void set_history(const name_history* history) { history_ = history; }
  void set_popup(QMenu* popup) { popup_ = popup; }
  QListWidget* suggestion_list() const { return suggestions_; }

  // Current cell, 1-based; row 0 when there is none.
  cell_pos current_cell() const;
  void go_to(cell_pos pos);
  // Selected rows and columns (1-based, sorted, unique).
  QList<int> selected_rows() const;
  QList<int> selected_columns() const;
  // The selection as the table operations take it: from the corner it started at (the current cell) to
  // the opposite one; the current cell alone without a selection.
  table_range selection_range() const;
  // Selects a range, its first corner the current cell.
  void select_range(const table_range& range);
  // Writes a text into every selected cell, as one step.
  void set_selected(const QString& text, const QString& what);

  bool box_open() const;
  // Hides the edit box; with store the box's text goes into its cell first.
  void close_box(bool store);

 signals:
  void help_changed(const QString& text);
  void cells_changed();
  void sort_requested(int column);  // double-click on several rows of the Frequency/ID or Name column
  void fcc_lookup_requested();
  void escape_pressed();
  void clear_lines_requested();  // Shift+Del
  // A text was typed straight into a CTCSS/DCS cell.
  void tone_typed(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  entry_context context() const;
  field_kind kind_at(int column) const;
  QStringList list_for(field_kind kind) const;
  void complete_cell(cell_pos at);
  void move_after_enter(field_kind kind, cell_pos from);
  bool edit(const QString& what, int typing, const row_edit& change);
  // Completing a cell in the last row adds a row (inside the same step).
  bool add_row_if_last(std::vector<QStringList>& rows, int row) const;
  void scroll_after_add(int row);
  // Tab / Shift+Tab: one visible cell right / left in the row.
  void tab_move(bool forward);
  void open_box(cell_pos at, const QString& text);
  void commit_box();
  void store_box();
  void step_list(cell_pos at, int delta);
  void type_key(cell_pos at, QChar key);
  void suggest(const QString& typed);

  group_table_model* model_;
  cell_edit_box* box_;
  cell_pos box_cell_;
  std::function<entry_context()> context_;
  std::function<bool(const QString&, int, const row_edit&)> editor_;
  int typing_ = 1;  // typing session of the current cell; a new one per cell and after Enter
  bool first_after_enter_ = false;
  const name_history* history_ = nullptr;
  QListWidget* suggestions_;
  QMenu* popup_ = nullptr;
};

}  // namespace kav
