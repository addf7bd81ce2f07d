// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_tools.h"

#include <QItemSelectionModel>
#include <QMenu>

#include "editor/channel_table_view.h"
#include "editor/copy_move_dialog.h"
#include "editor/default_data_dialog.h"
#include "editor/easy_fill_dialog.h"
#include "editor/find_dialog.h"
#include "editor/group_setup_dialog.h"
#include "editor/group_table_model.h"
#include "document/table_document.h"
#include "model/rules/group_tools.h"
#include "model/screen_rules/frame_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

// Each time the document shows a table, show_found runs for it, so the matches of the last Find
// stay coloured and selected as the user moves between groups.
editor_tools::editor_tools(workspace& ws, table_document& document, channel_table_view& view, QWidget* parent_widget)
    : QObject(parent_widget), ws_(ws), document_(document), view_(view), parent_(parent_widget) {
  connect(&document_, &table_document::group_shown, this, &editor_tools::show_found);
}

void editor_tools::add_entries(QMenu* menu) {
  menu->addSeparator();
  menu->addAction(tr("&Groups"), this, &editor_tools::open_group_setup);
  menu->addAction(tr("Setup &Default Data"), this, &editor_tools::open_default_data);
  QMenu* justify = menu->addMenu(tr("Justify Name Tags"));
  justify->addAction(tr("Center"), this, [this] { justify_names(true); });
  justify->addAction(tr("Left"), this, [this] { justify_names(false); });
  menu->addAction(tr("&Easy Fill"), this, &editor_tools::open_easy_fill);
  menu->addAction(tr("&Find..."), this, [this] { open_find(false); });
  menu->addAction(tr("Replace"), this, [this] { open_find(true); });
  menu->addAction(tr("Copy/Move/Swap Memory &Channels"), this, &editor_tools::open_copy_channels);
  menu->addAction(tr("Copy/Move/Swap Groups"), this, &editor_tools::open_copy_groups);
}

// No record means no system is loaded; most tools below return at once in that case.
bool editor_tools::has_system() const { return document_.record() != nullptr; }

void editor_tools::open_group_setup() {
  if (!has_system()) return;
  document_.take_input();
  const group_lines lines = open_group_lines(document_.record()->groups, document_.grid());
  group_setup_dialog dialog(lines, ws_.dialogs(), parent_);
  if (dialog.exec() != QDialog::Accepted) return;
  // The lines are copied out of the dialog before the edit, and the edit's lambda reads them by
  // reference. The whole group setup becomes one step named "Setup Groups".
  const group_lines chosen = dialog.lines();
  document_.edit(QStringLiteral("Setup Groups"),
                 [&chosen](const system_tables& t) { store_group_lines(chosen, t.grid, t.groups); });
}

// Works only on the rows of the group shown now. The caption chosen by center also names the step.
void editor_tools::justify_names(bool center) {
  const int table = document_.current_group();
  document_.edit(center ? QStringLiteral("Justify Name Tags Center") : QStringLiteral("Justify Name Tags Left"),
                 [table, center](const system_tables& t) { kav::justify_names(t.grid.groups[table].rows, center); });
}

void editor_tools::open_easy_fill() {
  // Easy Fill needs a loaded system and is not offered for trunk tables.
  if (!has_system() || document_.mode() == table_mode::trunk) return;
  const int table = document_.current_group();
  const int count = int(document_.grid().groups[table].rows.size());
  const QList<int> rows = view_.selected_rows();
  // With no selection the range is the whole table, so a 50-row table gives from = 1 and to = 50.
  // Otherwise easy_fill_range builds the range from the first and last selected rows and the row
  // count.
  const auto [from, to] = rows.isEmpty() ? std::pair{1, count} : easy_fill_range(rows.first(), rows.last(), count);
  easy_fill_dialog dialog(
      product::scanner_model, from, to, count,
      [this, table](const easy_fill& f) {
        // The dialog calls this for each fill. shown starts as the display of the inputs, and
        // apply_easy_fill's result replaces it when the document runs the edit lambda. The table
        // index is captured by value, so the fill goes to the group that was current when the
        // dialog opened.
        easy_fill_shown shown = easy_fill_inputs(f);
        document_.edit(QStringLiteral("Easy Fill"), [&](const system_tables& t) {
          shown = apply_easy_fill(t.grid.groups[table].rows, f, easy_fill_tones());
        });
        return shown;
      },
      parent_);
  dialog.exec();
}

void editor_tools::open_find(bool replace) {
  // One Find window is built and then reused. WA_DeleteOnClose deletes it when it closes, and the
  // QPointer turns null then, so the next call builds a new one with the captions of the mode in
  // force at that time.
  if (!find_) {
    find_ = new find_dialog(document_.mode() == table_mode::trunk, parent_);
    find_->setAttribute(Qt::WA_DeleteOnClose);
    connect(find_, &find_dialog::find_requested, this, &editor_tools::find);
    connect(find_, &find_dialog::step_requested, this, &editor_tools::step_find);
    connect(find_, &find_dialog::replace_requested, this, &editor_tools::replace);
  }
  // Each opening restarts the Enter-stepping search from row 0, so the first step goes to the row
  // that next_search_row gives after 0.
  search_row_ = 0;
  find_->show_replace(replace);
  find_->show();
  find_->raise();
}

void editor_tools::find(int column, const QString& text) {
  // Earlier matches and their colouring are dropped, and the view goes back to cell (1, 1). An
  // empty search text ends here with the table cleared of highlights. The slot is recorded so
  // show_found can tell matches of another system apart.
  found_.clear();
  found_column_ = column;
  found_slot_ = document_.slot();
  view_.table_model()->set_found({}, column);
  view_.go_to({1, 1});
  if (text.isEmpty()) return;
  // find_in_groups is given the whole grid. show_found then marks only the hits that lie in the
  // table shown now, and the hits in other groups are marked when their table is shown.
  found_ = find_in_groups(document_.grid(), column, text);
  if (found_.empty()) {
    ws_.dialogs().message(QStringLiteral("Nothing Found"));
    return;
  }
  show_found(document_.current_group());
}

void editor_tools::show_found(int table) {
  // The matches belong to the system they were found in.
  if (document_.slot() != found_slot_) found_.clear();
  QList<int> rows;
  QItemSelection selection;
  // Hits carry 1-based rows and columns, while model indexes are 0-based: a hit at row 5 in column
  // 2 selects index(4, 1).
  for (const found_cell& hit : found_) {
    if (hit.table != table) continue;
    rows << hit.row;
    const QModelIndex i = view_.table_model()->index(hit.row - 1, found_column_ - 1);
    selection.select(i, i);
  }
  // A table with no hits keeps whatever colouring and selection it already has.
  if (rows.isEmpty()) return;
  view_.table_model()->set_found(rows, found_column_);
  // ClearAndSelect replaces the user's selection with exactly the matched cells.
  view_.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void editor_tools::step_find(int column, const QString& text) {
  const group_table& table = document_.grid().groups[document_.current_group()];
  // Each Enter moves one row on from the last row stepped to, using the current table's row count.
  // A row that doesn't match leaves the view where it is, and the next Enter tries the row after
  // it.
  search_row_ = next_search_row(search_row_, int(table.rows.size()));
  if (!row_matches(table, search_row_, column, text)) return;
  view_.go_to({search_row_, column});
  view_.table_model()->set_found({search_row_}, column);
}

void editor_tools::replace(int column, const QString& find, const QString& replace) {
  const int table = document_.current_group();
  // Replacing covers only the current group's rows in the chosen column, as one step named
  // "Replace".
  document_.edit(QStringLiteral("Replace"),
                 [&](const system_tables& t) { replace_in_column(t.grid.groups[table].rows, column, find, replace); });
}

void editor_tools::open_copy_channels() {
  if (!has_system()) return;
  const int current = document_.current_group();
  // The list is computed again from the grid on each call. This keeps the texts the dialog shows
  // and the references the transfer uses coming from the same function.
  const auto choices = [this, current](bool all) { return channel_choices(document_.grid(), current, all); };
  copy_move_dialog dialog(
      copy_move_dialog::kind::channels,
      [&choices](bool all) {
        QStringList texts;
        for (const channel_choice& c : choices(all)) texts << c.text;
        return texts;
      },
      [this, &choices](int from, int to, transfer how, bool all) {
        // from and to are positions in a list built again now with the same all flag, so they
        // match the texts the dialog listed for that flag as long as the grid has not changed in
        // between.
        const auto list = choices(all);
        document_.edit(QStringLiteral("Copy/Move/Swap Channels"),
                       [&](const system_tables& t) { transfer_channel(t.grid, list[from].ref, list[to].ref, how); });
      },
      parent_);
  dialog.exec();
}

void editor_tools::open_copy_groups() {
  if (!has_system()) return;
  // Group choices don't depend on the dialog's flag. The fourth callback argument is passed on to
  // transfer_group as with_tag.
  const auto choices = [this] { return group_choices(document_.grid(), document_.record()->groups); };
  copy_move_dialog dialog(
      copy_move_dialog::kind::groups,
      [&choices](bool) {
        QStringList texts;
        for (const group_choice& c : choices()) texts << c.text;
        return texts;
      },
      [this, &choices](int from, int to, transfer how, bool with_tag) {
        const auto list = choices();
        document_.edit(QStringLiteral("Copy/Move/Swap Groups"), [&](const system_tables& t) {
          transfer_group(t.grid, t.groups, list[from].table, list[to].table, how, with_tag);
        });
      },
      parent_);
  dialog.exec();
}

void editor_tools::open_default_data() {
  // Default data is a workspace setting, not a document edit: it is replaced only when the dialog
  // is accepted and does not become an undo step.
  default_data_dialog dialog(ws_.defaults, document_.mode() == table_mode::trunk, parent_);
  if (dialog.exec() == QDialog::Accepted) ws_.defaults = dialog.result();
}

}  // namespace kav
