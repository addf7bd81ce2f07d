// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel table editor's commands on the shown group at the user's
// selection: the clipboard, lines, fills, shifts, sorts, duplicates, the band
// plan and default data. Each change is one step of the document's edit path;
// the window puts the commands in its menus, popup and toolbars.
#include <QObject>
#include <functional>
#include <optional>

#include "model/rules/channel_table_rules.h"
#include "model/rules/table_ops.h"

class QWidget;

namespace kav {

class band_plan;
class channel_table_view;
class table_document;
class workspace;
struct default_data;

class table_commands : public QObject {
  Q_OBJECT
 public:
  table_commands(workspace& ws, table_document& document, channel_table_view& view, QWidget* parent_widget);

  // The band plan and default data in force; either may be missing (the command then does nothing).
  void set_sources(const band_plan* plan, const default_data* defaults);

  void cut(bool lines);
  void copy(bool lines);
  void paste(bool lines);
  void paste_frequencies();
  void delete_cells();
  void clear_selected_lines();
  void insert_line();
  void remove_selected_lines();
  void remove_empty_lines(bool all_groups);
  void cleanup_grids();
  void clear_lockout_channels();
  // Asks first.
  void clear_current_group();
  void fill_down();
  void fill_series();
  // Only with one row selected.
  void shift(shift_direction direction);
  void sort_by(int column, int kind);
  // The toolbar's sort buttons: the ascending or descending sort setting of the system's kind.
  void sort_by_settings(bool ascending);
  // A double-click on several rows of a column: ascending and descending in turn.
  void sort_column(int column);
  // Find (reports shown one by one and written to dupl.txt) or remove duplicate channels.
  void duplicates(bool all, bool remove);
  void increase_channels();
  void decrease_channels();
  // "Check Table using Bandplan": the current group or tables 0..19; conventional only.
  void check_with_band_plan(bool all_groups);
  // Default data into the current row, when the table is of this layout.
  void fill_defaults(table_mode mode);
  // A yes/no question of the editor; true for yes.
  bool confirm(const QString& question);

 private:
  // A table operation on the shown group's rows at the selection (or `at`), as one step; the
  // selection it leaves is shown.
  void run(const QString& what, const std::function<table_edit(table_rows&, table_range)>& op,
           std::optional<table_range> at = std::nullopt);
  // A change of the shown group's rows as one step.
  bool edit_current(const QString& what, const std::function<void(table_rows&)>& change);
  table_mode mode() const;
  QString trunk_type() const;

  workspace& ws_;
  table_document& document_;
  channel_table_view& view_;
  QWidget* parent_;
  const band_plan* plan_ = nullptr;
  const default_data* defaults_ = nullptr;
  bool sort_down_next_ = false;  // successive double-click sorts alternate
};

}  // namespace kav
