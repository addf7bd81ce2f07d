// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/table_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>

#include "document/table_document.h"
#include "editor/channel_table_view.h"
#include "editor/group_table_model.h"
#include "model/base/text_file.h"
#include "model/rules/band_plan.h"
#include "model/rules/table_check.h"
#include "model/settings/default_data.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

// Keeps references to the workspace, document and view, so all three must outlive the commands.
// The parent widget becomes the QObject parent.
table_commands::table_commands(workspace& ws, table_document& document, channel_table_view& view,
                               QWidget* parent_widget)
    : QObject(parent_widget), ws_(ws), document_(document), view_(view), parent_(parent_widget) {}

// Either source may be null; the commands that need one return without doing anything then.
void table_commands::set_sources(const band_plan* plan, const default_data* defaults) {
  plan_ = plan;
  defaults_ = defaults;
}

table_mode table_commands::mode() const { return document_.mode(); }

// Gives an empty type when the document has no record.
QString table_commands::trunk_type() const {
  const system_slot* rec = document_.record();
  return rec ? rec->sys[sysdata::type] : QString();
}

// True only when the user answers Yes.
bool table_commands::confirm(const QString& question) {
  return ws_.dialogs().ask(question, QStringLiteral(" "), dialog_buttons::yes_no, dialog_icon::question) == answer::yes;
}

// The range is fixed before the edit, either from at or from the view's selection, and any open
// cell box is closed first. op runs inside the document's edit on the current group's rows, and
// its selection is applied only when it reports a change.
void table_commands::run(const QString& what, const std::function<table_edit(table_rows&, table_range)>& op,
                         std::optional<table_range> at) {
  const table_range sel = at ? *at : view_.selection_range();
  view_.close_box(true);
  table_edit result;
  edit_current(what, [&](table_rows& rows) { result = op(rows, sel); });
  if (result.changed) view_.select_range(result.selection);
}

bool table_commands::edit_current(const QString& what, const std::function<void(table_rows&)>& change) {
  // The group is read before the edit, so the change goes to the group current at the call. The
  // result is whatever document_.edit returns.
  const int g = document_.current_group();
  return document_.edit(what, [&](const system_tables& t) { change(t.grid.groups[g].rows); });
}

// ---- the clipboard ----------------------------------------------------------------------

void table_commands::copy(bool lines) {
  // With lines, the selection is widened to whole rows, and that widened range is then selected so
  // the user sees what was copied.
  const table_range sel = lines ? whole_rows(view_.selection_range(), mode()) : view_.selection_range();
  const QString text = copy_text(document_.grid().groups[document_.current_group()].rows, mode(), sel);
  // An empty selection text leaves the clipboard as it was.
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
  if (lines) view_.select_range(sel);
}

void table_commands::cut(bool lines) {
  // The range is copied first and then cleared, both from the view's selection as it stands after
  // the copy.
  copy(lines);
  const table_range sel = lines ? whole_rows(view_.selection_range(), mode()) : view_.selection_range();
  run(
      lines ? tr("Cut Line(s)") : tr("Cut"), [this](table_rows& r, table_range s) { return clear_cells(r, mode(), s); },
      sel);
}

void table_commands::paste(bool lines) {
  const table_range sel = lines ? whole_rows(view_.selection_range(), mode()) : view_.selection_range();
  // The clipboard is read once, before the edit, and the edit lambda uses that text by reference.
  const QString text = QGuiApplication::clipboard()->text();
  run(
      lines ? tr("Paste Line(s)") : tr("Paste"),
      [&](table_rows& r, table_range s) { return paste_text(r, mode(), s, text); }, sel);
}

void table_commands::paste_frequencies() {
  const QString text = QGuiApplication::clipboard()->text();
  run(tr("Paste Frequencies"),
      [&](table_rows& r, table_range s) { return kav::paste_frequencies(r, mode(), s, text); });
}

// ---- lines -------------------------------------------------------------------------------

void table_commands::delete_cells() {
  run(tr("Delete"), [this](table_rows& r, table_range s) { return clear_cells(r, mode(), s); });
}

void table_commands::clear_selected_lines() {
  run(tr("Clear Selected Lines"),
      [this](table_rows& r, table_range s) { return kav::clear_selected_lines(r, mode(), s); });
}

void table_commands::insert_line() {
  problem_report refused;
  run(tr("Insert Empty Line"), [&](table_rows& r, table_range s) {
    // Problems the insert reports are collected and shown only after the edit has finished.
    const auto inserted = kav::insert_line(r, mode(), s);
    refused.add(inserted);
    return inserted.value;
  });
  if (!refused.ok()) ws_.dialogs().message(refused.message());
}

void table_commands::remove_selected_lines() {
  run(tr("Remove Selected Lines"),
      [this](table_rows& r, table_range s) { return kav::remove_selected_lines(r, mode(), s); });
}

void table_commands::remove_empty_lines(bool all_groups) {
  // all_groups edits the whole grid as one step; otherwise only the current group's rows are
  // edited.
  if (all_groups)
    document_.edit(tr("Remove All Empty Lines"),
                   [this](const system_tables& t) { remove_empty_lines_all(t.grid, mode()); });
  else edit_current(tr("Remove All Empty Lines"), [this](table_rows& r) { remove_empty_line(r, mode()); });
}

void table_commands::cleanup_grids() {
  document_.edit(tr("CleanUp Grid's"), [](const system_tables& t) { kav::cleanup_grids(t.grid); });
}

void table_commands::clear_lockout_channels() {
  edit_current(tr("Clear All Lockout Channels"), [this](table_rows& r) { kav::clear_lockout_channels(r, mode()); });
}

void table_commands::clear_current_group() {
  // Nothing is edited unless the user answers Yes.
  if (confirm(QStringLiteral("This will clear the current group.\r\nAre you sure?")))
    run(tr("Clear Current Group"), [](table_rows& r, table_range) { return clear_group(r); });
}

void table_commands::fill_down() {
  run(tr("Fill Down"), [this](table_rows& r, table_range s) { return kav::fill_down(r, mode(), s); });
}

void table_commands::fill_series() {
  run(tr("Fill Series"), [this](table_rows& r, table_range s) { return kav::fill_series(r, mode(), s); });
}

void table_commands::shift(shift_direction direction) {
  // A shift works only with at most one selected row.
  if (view_.selected_rows().size() > 1) return;
  run(direction == shift_direction::up ? tr("Shift Channel Up") : tr("Shift Channel Down"),
      [&](table_rows& r, table_range s) { return shift_channel(r, mode(), s, direction); });
}

void table_commands::increase_channels() {
  const group_table_model* model = view_.table_model();
  const int before = model->rowCount();
  // Scrolls only when the edit succeeded and the table had more than 10 rows. The target is two
  // rows past the last visible row, capped at the last row.
  if (edit_current(tr("Increase Channels"), [this](table_rows& r) { add_channel(r, mode()); }) && before > 10)
    view_.scrollTo(model->index(std::min(model->rowCount() - 1, view_.rowAt(view_.viewport()->height()) + 2), 0));
}

void table_commands::decrease_channels() {
  edit_current(tr("Decrease Channels"), [](table_rows& r) { rem_channel(r); });
}

// ---- sorts and duplicates ----------------------------------------------------------------

void table_commands::sort_by(int column, int kind) {
  run(tr("Sort"), [&](table_rows& r, table_range s) { return sort_rows(r, mode(), s, column, kind); });
}

void table_commands::sort_by_settings(bool ascending) {
  const auto codes = sort_codes_for(mode(), trunk_type(), ws_.sort_methods);
  if (codes) sort_by(1, ascending ? codes->ascending : codes->descending);
}

void table_commands::sort_column(int column) {
  // exchange returns the flag and flips it, so the direction alternates with each call. Column 2
  // uses sort kinds 5 and 6; any other column sorts column 1 with the codes from the sort
  // settings.
  const bool down = std::exchange(sort_down_next_, !sort_down_next_);
  if (column == 2) sort_by(2, down ? 6 : 5);
  else if (const auto codes = sort_codes_for(mode(), trunk_type(), ws_.sort_methods))
    sort_by(1, down ? codes->descending : codes->ascending);
}

void table_commands::duplicates(bool all, bool remove) {
  // The keys are compared as the table check leaves them.
  const channel_grid& grid = document_.grid();
  // Every visible group is checked first so duplicates are compared on keys as the check leaves
  // them.
  for (int g = 0; g < int(grid.groups.size()) && g < conv_groups; ++g)
    if (grid.groups[g].visible) document_.check_group(g);
  const int current = document_.current_group();
  if (remove) {
    document_.edit(tr("Remove Duplicate Channels"), [&](const system_tables& t) {
      if (all) remove_duplicates_all(t.grid);
      else remove_duplicates(t.grid.groups[current].rows);
    });
    return;
  }
  QStringList names;
  if (const system_slot* rec = document_.record())
    for (int g = 1; g <= conv_groups; ++g) names.append(rec->groups[g][groupdata::name]);
  const QStringList reports = all ? find_duplicates_all(grid, names) : find_duplicates(grid.groups[current].rows);
  // The file holds this search's reports up to the one the user cancelled at, none when nothing was found.
  QStringList shown;
  // The report the user cancelled at is still written, because it is appended before the question.
  for (const QString& report : reports) {
    shown << report;
    if (ws_.dialogs().ask(report, QString(), dialog_buttons::ok_cancel, dialog_icon::information) == answer::cancel)
      break;
  }
  const QString file = ws_.paths().file(QStringLiteral("dupl.txt"));
  // The file is written even when no report was shown, and a failed save is reported to the user.
  if (const auto saved = save_lines(file, shown); !saved.ok())
    ws_.dialogs().message(not_saved_message(file, saved.what()));
  if (reports.isEmpty()) ws_.dialogs().message(QStringLiteral("No duplicates found."));
}

// ---- band plan and default data ------------------------------------------------------------

void table_commands::check_with_band_plan(bool all_groups) {
  // Runs only on conventional tables and only when a band plan has been set.
  if (mode() != table_mode::conventional || !plan_) return;
  const int current = document_.current_group();
  document_.edit(tr("Check Table using Bandplan"), [&](const system_tables& t) {
    for (int g = 0; g < conv_groups && g < int(t.grid.groups.size()); ++g)
      if (all_groups || g == current) apply_band_plan(t.grid.groups[g].rows, *plan_);
  });
}

void table_commands::fill_defaults(table_mode layout) {
  const cell_pos at = view_.current_cell();
  // Row 0 means there is no current cell; the default data must also be for the layout that is
  // shown.
  if (at.row == 0 || !defaults_ || mode() != layout) return;
  QStringList row = view_.table_model()->row_values(at.row);
  fill_default_data(row, layout, *defaults_, trunk_type());
  // at.row is 1-based, so the row goes back at index at.row - 1 within a single edit step.
  edit_current(tr("Default Data"), [&](table_rows& r) { r[at.row - 1] = row; });
}

}  // namespace kav
