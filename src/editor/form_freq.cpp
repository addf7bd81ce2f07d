// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/form_freq.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QUndoGroup>
#include <QVBoxLayout>

#include "editor/car_strip.h"
#include "editor/channel_table_view.h"
#include "editor/edit_strip.h"
#include "editor/editor_status_bar.h"
#include "editor/editor_tools.h"
#include "editor/group_header_strip.h"
#include "editor/group_tab_bar.h"
#include "editor/group_table_model.h"
#include "editor/table_commands.h"
#include "editor/tone_suggestion_panel.h"
#include "model/base/text_file.h"
#include "model/rules/band_plan.h"
#include "model/rules/race_car_rules.h"
#include "model/rules/table_check.h"
#include "model/rules/table_ops.h"
#include "model/settings/default_data.h"
#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"

namespace kav {
namespace {

// Column widths are kept in twips and shown in pixels: a stored width of 1500 becomes 1500 / 15 =
// 100 pixels.
constexpr int twips_per_pixel = 15;

// The hourglass while a store is read or written.
struct wait_cursor {
  // Each instance pushes one override cursor and its destructor pops it, so the hourglass lasts
  // exactly as long as the enclosing scope.
  wait_cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~wait_cursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

form_freq::form_freq(workspace& ws, table_document& document, QWidget* parent)
    : QWidget(parent),
      ws_(ws),
      document_(document),
      model_(new group_table_model(document, this)),
      view_(new channel_table_view(model_, this)),
      header_(new group_header_strip(this)),
      cars_(new car_strip(this)),
      strip_(new edit_strip(this)),
      tabs_(new group_tab_bar(this)),
      status_(new editor_status_bar(this)),
      tones_(new tone_suggestion_panel(this)),
      edit_menu_(new QMenu(tr("&Edit"), this)),
      tools_menu_(new QMenu(tr("&Tools"), this)),
      popup_(new QMenu(this)),
      toolbar1_(new QToolBar(this)),
      toolbar2_(new QToolBar(this)) {
  // From top to bottom the layout holds the two toolbars, the group header, the car strip, the
  // edit strip and the tabs. Below them is the table row, where the table takes all the stretch
  // and the tone panel sits to its right. The status bar is last.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar1_);
  layout->addWidget(toolbar2_);
  layout->addWidget(header_);
  layout->addWidget(cars_);
  layout->addWidget(strip_);
  layout->addWidget(tabs_);
  auto* table_row = new QHBoxLayout;
  table_row->setSpacing(0);
  table_row->addWidget(view_, 1);
  table_row->addWidget(tones_);
  // The tone panel stays hidden until a typed tone asks for suggestions.
  tones_->hide();
  layout->addLayout(table_row, 1);
  layout->addWidget(status_);

  // No settings lookup is given here, so every mode starts with the widths read_widths gives for
  // an empty source; set_services reads the stored widths later.
  for (table_mode m : {table_mode::conventional, table_mode::trunk, table_mode::race})
    widths_[int(m)] = read_widths(m, {});
  view_->set_context([this] { return context(); });
  view_->set_editor([this](const QString& what, int typing, const channel_table_view::row_edit& edit) {
    const int g = document_.current_group();
    // The merge key packs the group into the high 32 bits and the typing value into the low 32
    // bits. Group 2 with typing 7 gives (3 << 32) | 7. Edits made without typing pass key 0.
    const quint64 merge = typing ? (quint64(g + 1) << 32) | quint32(typing) : 0;
    // The edit lambda gets the rows of the group that was current when the edit began.
    return document_.edit_merged(what, merge, [&](const system_tables& t) { edit(t.grid.groups[g].rows); });
  });
  view_->set_popup(popup_);
  // Loaded from the workspace's file and written back to it in close_editor.
  history_.load(ws_.paths().file(name_history::file_name));
  view_->set_history(&history_);
  connect(view_, &channel_table_view::help_changed, this, [this](const QString& t) { status_->set_panel(1, t); });
  commands_ = new table_commands(ws_, document_, *view_, this);
  connect(view_, &channel_table_view::sort_requested, commands_, &table_commands::sort_column);
  connect(view_, &channel_table_view::fcc_lookup_requested, this, [this] {
    // The lookup gets the strip's text only while the strip shows a frequency editor; otherwise it
    // gets an empty string.
    emit fcc_lookup_requested(strip_->kind() == field_kind::frequency ? strip_->text_box()->text() : QString());
  });
  // The strip and the status follow cell edits, selection changes and moves of the current cell
  // alike.
  const auto strip_and_status = [this] {
    update_strip();
    refresh_status();
  };
  connect(view_, &channel_table_view::cells_changed, this, strip_and_status);
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, strip_and_status);
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, strip_and_status);
  connect(view_, &channel_table_view::tone_typed, this, [this](const QString& t) {
    // Suggestions are shown only while option flag 15 is set.
    if (option(15)) tones_->suggest(t);
  });
  connect(view_, &channel_table_view::escape_pressed, tones_, &QWidget::hide);
  connect(view_, &channel_table_view::clear_lines_requested, this, [this] { commands_->clear_selected_lines(); });
  connect(tones_, &tone_suggestion_panel::picked, this,
          [this](const QString& v) { view_->set_selected(v, tr("Tone")); });
  connect(tabs_, &group_tab_bar::tab_clicked, this, &form_freq::show_group);
  // Header edits and car edits are stored by different routines: group_opslaan for the header,
  // race_opslaan2 for the car strip.
  connect(header_, &group_header_strip::store_due, this, &form_freq::group_opslaan);
  connect(cars_, &car_strip::store_due, this, &form_freq::race_opslaan2);
  connect(cars_, &car_strip::add_car, this, &form_freq::add_car);
  connect(cars_, &car_strip::delete_car, this, &form_freq::delete_car);
  connect(cars_, &car_strip::sort_cars, this, &form_freq::sorteercar);
  connect(cars_, &car_strip::step, this, &form_freq::step_car);
  connect(header_, &group_header_strip::name_focus_changed, this, [this](bool f) {
    // While the group name box has the focus, the Edit menu is disabled here and, through the
    // signal, in the window as well, so its table shortcuts don't act while a name is being typed.
    edit_menu_->setEnabled(!f);
    emit edit_menu_enabled(!f);
  });
  connect(strip_, &edit_strip::value_chosen, this,
          [this](const QString& v) { view_->set_selected(v, tr("Column Edit")); });

  // The window follows the document: whatever changed the tables, from here or from another window.
  connect(&document_, &table_document::input_due, this, &form_freq::group_opslaan);
  // A reset means a new system or mode. The strips come first, then the tabs, so show_current can
  // select a tab that already exists.
  connect(&document_, &table_document::reset, this, [this] {
    show_mode_strips();
    rebuild_tabs();
    show_current();
  });
  connect(&document_, &table_document::group_shown, this, &form_freq::show_current);
  connect(&document_, &table_document::changed, this, &form_freq::show_change);
  connect(&document_, &table_document::place_restored, this, &form_freq::restore_place);
  // The document asks this form for the current place when it needs one. The destructor removes
  // this source again so the document never calls into a destroyed form.
  document_.set_place_source([this] { return place(); });

  // The order matters here: build_menu uses tools_ and commands_, and build_toolbars reads the
  // actions that build_menu puts into actions_.
  tools_ = new editor_tools(ws_, document_, *view_, this);
  build_menu();
  build_toolbars();
  show_mode_strips();
  rebuild_tabs();
  show_current();
}

form_freq::~form_freq() {
  // The children outlive this object's members while they are destroyed:
  // their signals (a focus change, a selection change) must not reach it.
  for (QObject* child :
       std::initializer_list<QObject*>{header_, cars_, view_, view_->selectionModel(), tabs_, strip_, tones_})
    disconnect(child, nullptr, this, nullptr);
  // The document outlives the form, so its signals are cut and its place source is cleared.
  disconnect(&document_, nullptr, this, nullptr);
  document_.set_place_source({});
}

void form_freq::set_services(const editor_services& services) {
  // Once the settings are known, the stored widths of all three modes replace the defaults. The
  // band plan and defaults go to the commands, and the widths of the shown mode are applied at
  // once.
  services_ = services;
  if (services_.settings) {
    const settings_store& s = *services_.settings;
    for (table_mode m : {table_mode::conventional, table_mode::trunk, table_mode::race}) {
      // A missing width reads empty, so the layout's default applies.
      widths_[int(m)] = read_widths(m, [&s](const QString& key) { return s.get(key, QStringLiteral("x")); });
    }
  }
  commands_->set_sources(services_.plan, services_.defaults);
  apply_widths();
}

// Without an options service, one static set of defaults, built on the first call, answers for
// every flag.
bool form_freq::option(int flag) const {
  if (services_.options) return (*services_.options)[flag];
  static const option_flags defaults = option_flags::defaults();
  return defaults[flag];
}

// Built afresh for each use. The option lambda asks this form each time, so it sees the options in
// force when it is called. The trunk type stays empty when no system is loaded.
entry_context form_freq::context() const {
  entry_context ctx;
  ctx.mode = mode();
  ctx.option = [this](int f) { return option(f); };
  ctx.plan = services_.plan;
  ctx.defaults = services_.defaults;
  if (const system_slot* rec = document_.record()) ctx.trunk_type = rec->sys[sysdata::type];
  return ctx;
}

// ---- following the document ------------------------------------------------------------

void form_freq::show_current() {
  // Widths come first because the mode may have changed. The view then returns to cell (1, 1) of
  // the shown table.
  const int table = document_.current_group();
  apply_widths();
  tabs_->set_current(table);
  showgroup();
  view_->go_to({1, 1});
  update_strip();
  refresh_status();
}

// Tabs are rebuilt only when a group's visibility, in-use flag or name changed. The header is read
// again only when the changed record is the shown group's. Records are 1-based, so table g has
// record g + 1, and the shown table 0 matches record group 1.
void form_freq::show_change(const table_diff& diff) {
  bool tabs = false;
  for (const group_change& c : diff.groups)
    if (c.visible_before != c.visible_after) tabs = true;
  bool header = false;
  const system_slot* rec = document_.record();
  for (const record_change& r : diff.records) {
    if (r.before[groupdata::in_use] != r.after[groupdata::in_use]) tabs = true;
    if (r.before[groupdata::name] != r.after[groupdata::name]) {
      tabs = true;
      if (rec) emit group_renamed(document_.slot(), r.group, rec->groups[r.group][groupdata::name]);
    }
    if (r.group == document_.current_group() + 1) header = true;
  }
  if (tabs) rebuild_tabs();
  if (header) showgroup();
  update_strip();
  refresh_status();
}

table_place form_freq::place() const {
  // The place holds the shown group, the current cell, the selection range and the model's marks.
  const cell_pos at = view_->current_cell();
  return {document_.current_group(), at.row, at.column, view_->selection_range(), model_->marks()};
}

void form_freq::restore_place(const table_place& place) {
  // Row 0 means there was no current cell, so nothing is restored.
  if (place.row == 0) return;
  view_->select_range(place.selection);
  model_->set_marks(place.marks);
}

// Slot 0 means no system, so nothing is remembered then. Otherwise the group, cell and both scroll
// positions are kept in left_ so that load_system can return the user to them.
void form_freq::clear_system() {
  view_->close_box(false);
  if (document_.slot() != 0) {
    const cell_pos at = view_->current_cell();
    left_ = {document_.slot(),
             document_.current_group(),
             at.row,
             at.column,
             view_->horizontalScrollBar()->value(),
             view_->verticalScrollBar()->value()};
  }
  document_.clear();
}

// ---- modes -------------------------------------------------------------------------

void form_freq::switch_conv() { switch_mode(table_mode::conventional); }
void form_freq::switch_trunk() { switch_mode(table_mode::trunk); }
void form_freq::switch_race() { switch_mode(table_mode::race); }

void form_freq::switch_mode(table_mode mode) {
  // Switching to the mode already shown does nothing.
  if (mode == this->mode()) return;
  view_->close_box(false);
  // The shown system changes its type: its channels are stored in the old
  // layout and read back in the new one, so nothing typed is lost.
  const result<> stored = document_.set_mode(mode);
  // When the store fails, only its first problem is reported.
  if (!stored.ok())
    ws_.dialogs().message(not_saved_message(stored.problems.front().where, stored.problems.front().what));
}

void form_freq::show_mode_strips() {
  // A race system steps through its cars with the car strip instead of tabs.
  const bool race = mode() == table_mode::race;
  cars_->setVisible(race);
  header_->setVisible(!race);
  tabs_->setVisible(!race);
}

void form_freq::apply_widths() {
  const auto& cols = table_columns(mode());
  const auto& w = widths_[int(mode())];
  for (int i = 0; i < int(cols.size()); ++i) {
    // A column is hidden when it is always hidden, when no width is stored for it, or when its
    // width is 0. Shown columns are at least 8 pixels wide: a width of 60 twips gives 4 pixels and
    // is raised to 8.
    const bool hidden = cols[i].always_hidden || i >= int(w.size()) || w[i] == 0;
    view_->setColumnHidden(i, hidden);
    if (!hidden) view_->setColumnWidth(i, std::max(w[i] / twips_per_pixel, 8));
  }
}

void form_freq::store_widths() {
  std::vector<int> shown;
  for (int i = 0; i < column_count(mode()); ++i)
    shown.push_back(view_->isColumnHidden(i) ? 0 : view_->columnWidth(i) * twips_per_pixel);
  widths_[int(mode())] = stored_widths(mode(), shown);
  if (!services_.settings) return;
  // Only the shown mode's widths are read from the view, but all three modes are written to the
  // settings.
  for (table_mode m : {table_mode::conventional, table_mode::trunk, table_mode::race}) {
    const auto& cols = table_columns(m);
    for (int i = 0; i < int(cols.size()); ++i)
      services_.settings->put(cols[i].width_key, QString::number(widths_[int(m)][i]));
  }
}

void form_freq::reset_table_width() {
  // The reset widths reach the settings only at the next store_widths.
  widths_[int(mode())] = reset_widths(mode());
  apply_widths();
}

// ---- store ---------------------------------------------------------------------------

void form_freq::load_system(int slot) {
  view_->close_box(false);
  // Slot numbers run from 1 to max_slots; any other number loads nothing.
  if (slot < 1 || slot > max_slots) return;
  // The same system read again (after a save, say) keeps the user's place.
  if (document_.slot() == slot) clear_system();
  // std::exchange empties left_, so a remembered place is used at most once.
  const scroll_place keep = std::exchange(left_, {});
  {
    wait_cursor busy;
    document_.load(slot);
  }
  const auto& groups = document_.grid().groups;
  // The old place is restored only when the same slot was loaded again and the old group still
  // exists and is visible. If group 3 was left and is hidden now, the view stays where the load
  // put it.
  if (keep.slot != slot || keep.group >= int(groups.size()) || !groups[keep.group].visible) return;
  document_.show_group(keep.group);
  view_->go_to({keep.row, keep.column});
  view_->horizontalScrollBar()->setValue(keep.hscroll);
  view_->verticalScrollBar()->setValue(keep.vscroll);
}

bool form_freq::write_back() {
  // With no system loaded there is nothing to write, which counts as success.
  if (!document_.record()) return true;
  view_->close_box(true);
  result<> stored;
  {
    wait_cursor busy;
    stored = document_.write_back();
  }
  if (!stored.ok())
    ws_.dialogs().message(not_saved_message(stored.problems.front().where, stored.problems.front().what));
  // Returns whether the store succeeded; a failure has already been reported to the user.
  return stored.ok();
}

// ---- groups --------------------------------------------------------------------------

void form_freq::rebuild_tabs() {
  std::vector<group_tab_bar::tab> tabs;
  const system_slot* rec = document_.record();
  const auto& groups = document_.grid().groups;
  int in_use = 0;
  // Only visible groups get a tab. in_use counts just the visible groups below conv_groups, and
  // that count together with option flag 17 sets the tabs per row. Tab names come from record g +
  // 1, because records are 1-based.
  for (int g = 0; g < int(groups.size()); ++g) {
    if (!groups[g].visible) continue;
    if (g < conv_groups) ++in_use;
    tabs.push_back({g, rec ? rec->groups[g + 1][groupdata::name] : QString()});
  }
  tabs_->set_tabs(tabs, tabs_per_row(in_use, option(17)));
  tabs_->set_current(document_.current_group());
}

void form_freq::show_group(int table) {
  const auto& groups = document_.grid().groups;
  // A table that is out of range or hidden is not shown.
  if (table < 0 || table >= int(groups.size()) || !groups[table].visible) return;
  view_->close_box(false);
  tones_->hide();
  // Before leaving the table, pending header edits are stored, the table is checked and the widths
  // are kept. Only then does the document show the new table.
  group_opslaan();
  check_memtab(document_.current_group());
  store_widths();
  document_.show_group(table);
  // Emitted after the document has switched, for listeners outside the form.
  emit group_shown(table);
}

void form_freq::check_memtab(int group) {
  // The table is not repainted cell by cell while it is checked.
  const bool shown = group == document_.current_group();
  // Updates are suspended only when the checked group is the one on screen.
  if (shown) view_->setUpdatesEnabled(false);
  document_.check_group(group);
  if (shown) view_->setUpdatesEnabled(true);
}

void form_freq::showgroup() {
  const system_slot* rec = document_.record();
  // Without a system, both the header and the car strip are emptied.
  if (!rec) {
    header_->load({});
    cars_->load({});
    return;
  }
  // Each showing of a group starts a new header session, so the header merge keys of two visits to
  // the same group differ.
  ++header_session_;
  const group_record& g = rec->groups[document_.current_group() + 1];
  const QString& name = g[groupdata::name];
  const int key = group_qkey_position(g[groupdata::quick_key]);
  // The lockout flag is stored as the text "1".
  const bool lockout = g[groupdata::lockout] == u"1";
  if (mode() == table_mode::race) cars_->load({name, key, lockout});
  else header_->load({name, key, lockout});
}

void form_freq::group_opslaan() {
  // Race systems keep their header in the car strip, so storing goes there instead.
  if (mode() == table_mode::race) {
    race_opslaan2();
    return;
  }
  if (!document_.record()) return;
  const auto v = header_->current();
  header_->clear_changed();
  // Edits of the header while one group is shown are one step.
  const int group = document_.current_group() + 1;
  // Bit 63 is set and the session sits above the low 8 bits, which hold the group. Session 5 with
  // group 3 gives 0x8000000000000503. Table typing keys put group + 1 into bits 32 to 62, so their
  // bit 63 stays clear.
  const quint64 merge = (quint64(1) << 63) | (quint64(quint32(header_session_)) << 8) | quint64(group);
  document_.store_header(group - 1, {v.name, v.quick_key, v.lockout}, merge);
  const QString name = group_name_stored(v.name);
  // The box is set only when it differs from the name as group_name_stored makes it, so an
  // unchanged name is not written back into the box.
  if (header_->name_box()->text() != name) header_->name_box()->setText(name);
}

// ---- race cars -------------------------------------------------------------------------

void form_freq::race_opslaan2() {
  // Nothing is stored unless a race system is loaded and the car strip has changes. The car is
  // stored with merge key 0, the same key that edits made without typing pass.
  if (!document_.record() || mode() != table_mode::race || !cars_->changed()) return;
  const auto v = cars_->current();
  cars_->clear_changed();
  document_.store_header(document_.current_group(), {v.name, v.quick_key, v.lockout}, 0);
  cars_->show_name(v.name);
}

std::vector<bool> form_freq::cars_in_use() const {
  std::vector<bool> used;
  // One flag per group, telling whether it is visible.
  for (const auto& g : document_.grid().groups) used.push_back(g.visible);
  return used;
}

void form_freq::step_car(int direction) {
  // Pending car edits are stored before moving. When next_car finds no car in the chosen
  // direction, it returns a negative value and the shown car stays.
  race_opslaan2();
  const int next = next_car(cars_in_use(), document_.current_group(), direction < 0 ? -1 : 1);
  if (next >= 0) show_group(next);
}

void form_freq::add_car() {
  race_opslaan2();
  document_.add_car();
}

void form_freq::delete_car() {
  if (!document_.record() || mode() != table_mode::race) return;
  // Nothing is deleted unless the user confirms.
  if (!commands_->confirm(QStringLiteral("This will delete the current car.\r\nAre you sure?"))) return;
  view_->close_box(false);
  // Pending car edits are dropped rather than stored over the car that is about to be deleted.
  cars_->clear_changed();
  document_.delete_car(document_.current_group());
}

void form_freq::sorteercar() {
  if (!document_.record() || mode() != table_mode::race) return;
  race_opslaan2();
  view_->close_box(false);
  // After sorting, the view moves to the first car, index 0.
  document_.sort_cars(false);
  document_.show_group(0);
  emit group_shown(0);  // the browser highlights the car shown
}

// ---- defaults and band plan -------------------------------------------------------------

void form_freq::fil_defdata() {
  // In trunk mode this does nothing; trunk defaults are filled only through fil_defdatat.
  if (mode() != table_mode::trunk) commands_->fill_defaults(mode());
}

void form_freq::fil_defdatat() { commands_->fill_defaults(table_mode::trunk); }

// ---- strip and status ------------------------------------------------------------------

void form_freq::update_strip() {
  const QList<int> cols = view_->selected_columns();
  const cell_pos at = view_->current_cell();
  // The strip shows no editor when more than one column is selected or when there is no current
  // cell (row 0).
  if (cols.size() > 1 || at.row == 0) {
    strip_->show_none();
    return;
  }
  // With no column selection, the current cell's column is used. The column is 1-based, so its
  // caption is at index column - 1.
  const int column = cols.isEmpty() ? at.column : cols.first();
  if (column < 1 || column > column_count(mode())) {
    strip_->show_none();
    return;
  }
  // A value typed into the strip goes to every selected cell; one_row tells the strip whether it
  // edits a single row.
  const bool one_row = view_->selected_rows().size() <= 1;
  strip_->show_for(column_kind(mode(), column), mode(), model_->cell(at.row, column), one_row, context().trunk_type,
                   table_columns(mode())[column - 1].caption);
}

void form_freq::refresh_status() {
  // Panel 3 shows the total of filled rows over all visible trunk groups; other modes leave it
  // empty.
  if (mode() == table_mode::trunk) {
    int ids = 0;
    for (const auto& g : document_.grid().groups)
      if (g.visible) ids += filled_rows(g.rows);
    status_->set_panel(3, total_ids_text(ids));
  } else {
    status_->set_panel(3, QString());
  }
  // Panel 4 holds the row count, panel 5 the current row (empty for row 0), and panel 6 the last
  // selected row.
  status_->set_panel(4, QString::number(model_->rowCount()));
  const cell_pos at = view_->current_cell();
  status_->set_panel(5, at.row ? QString::number(at.row) : QString());
  const QList<int> rows = view_->selected_rows();
  status_->set_panel(6, rows.isEmpty() ? QString() : QString::number(rows.last()));
}

// ---- menu ------------------------------------------------------------------------------

namespace {

// A menu entry; one without an action is shown disabled (its command comes with another window).
QAction* entry(QMenu* menu, const QString& caption, QObject* receiver, std::function<void()> act = {},
               const QList<QKeySequence>& keys = {}) {
  // An entry without an action is disabled, but it still carries its shortcuts.
  QAction* a = menu->addAction(caption);
  a->setShortcuts(keys);
  if (act) QObject::connect(a, &QAction::triggered, receiver, act);
  else a->setEnabled(false);
  return a;
}

}  // namespace

void form_freq::build_menu() {
  // The shortcuts act wherever the editor is: its actions are also the window's.
  // A header edit still waiting for its store becomes a step first, so Undo takes it back.
  QUndoGroup* steps = document_.undo_group();
  // Undo starts disabled. After each undo it is enabled again only if the undo group can still
  // undo.
  undo_ = new QAction(tr("Undo"), this);
  undo_->setEnabled(false);
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(undo_, &QAction::triggered, this, [this] {
    view_->close_box(false);
    tones_->hide();
    document_.undo();
    undo_->setEnabled(document_.undo_group()->canUndo());
  });
  // A header typed but not stored yet is a step to take back.
  const auto pending = [this] { undo_->setEnabled(true); };
  // Typing in the header or the car strip enables Undo before anything has been stored.
  connect(header_, &group_header_strip::edited, undo_, pending);
  connect(cars_, &car_strip::edited, undo_, pending);
  // The undo group keeps the action's state and caption: undoTextChanged("Replace") gives "Undo
  // Replace", and an empty text gives plain "Undo".
  connect(steps, &QUndoGroup::canUndoChanged, undo_, &QAction::setEnabled);
  connect(steps, &QUndoGroup::undoTextChanged, undo_,
          [this](const QString& what) { undo_->setText(what.isEmpty() ? tr("Undo") : tr("Undo %1").arg(what)); });
  redo_ = new QAction(tr("Redo"), this);
  redo_->setEnabled(false);
  // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(redo_, &QAction::triggered, this, [this] {
    view_->close_box(false);
    tones_->hide();
    document_.redo();
  });
  connect(steps, &QUndoGroup::canRedoChanged, redo_, &QAction::setEnabled);
  connect(steps, &QUndoGroup::redoTextChanged, redo_,
          [this](const QString& what) { redo_->setText(what.isEmpty() ? tr("Redo") : tr("Redo %1").arg(what)); });
  QMenu* e = edit_menu_;
  e->addAction(undo_);
  e->addAction(redo_);
  e->addSeparator();
  // The actions_ keys are looked up again by build_toolbars and by the popup, so a key must match
  // its use there.
  actions_["cut"] = entry(e, tr("Cu&t"), this, [this] { commands_->cut(false); }, {QKeySequence(Qt::CTRL | Qt::Key_X)});
  actions_["copy"] =
      entry(e, tr("&Copy"), this, [this] { commands_->copy(false); }, {QKeySequence(Qt::CTRL | Qt::Key_C)});
  actions_["paste"] =
      entry(e, tr("&Paste"), this, [this] { commands_->paste(false); }, {QKeySequence(Qt::CTRL | Qt::Key_V)});
  entry(e, tr("Paste &Frequencies"), this, [this] { commands_->paste_frequencies(); }, {QKeySequence(Qt::Key_F7)});
  // The Del key itself is the table's: the caption only names it.
  actions_["delete"] =
      entry(e, QStringLiteral("&Delete                              Del"), this, [this] { commands_->delete_cells(); });
  e->addSeparator();
  actions_["cut_lines"] = entry(e, tr("Cut Line(s)"), this, [this] { commands_->cut(true); });
  actions_["copy_lines"] = entry(e, tr("Copy Line(s)"), this, [this] { commands_->copy(true); });
  actions_["paste_lines"] = entry(e, tr("Paste Line(s)"), this, [this] { commands_->paste(true); });
  e->addSeparator();
  // These Edit entries call the same tool slots as the Tools menu's own entries.
  entry(e, tr("Copy/Move/Swap Memory &Channels"), this, [this] { tools_->open_copy_channels(); });
  entry(e, tr("Copy/Move/Swap Groups"), this, [this] { tools_->open_copy_groups(); });
  // Only Shift Up gets a shortcut (Ctrl+U); Shift Down has none.
  actions_["shift_up"] = entry(e, tr("Shift Channel Up"), this, [this] { commands_->shift(shift_direction::up); },
                               {QKeySequence(Qt::CTRL | Qt::Key_U)});
  actions_["shift_down"] =
      entry(e, tr("Shift Channel Down"), this, [this] { commands_->shift(shift_direction::down); });
  e->addSeparator();
  entry(e, tr("Select &All"), this, [this] { view_->selectAll(); }, {QKeySequence(Qt::CTRL | Qt::Key_A)});
  entry(e, tr("&Find..."), this, [this] { tools_->open_find(false); }, {QKeySequence(Qt::CTRL | Qt::Key_F)});
  entry(e, tr("Replace"), this, [this] { tools_->open_find(true); }, {QKeySequence(Qt::CTRL | Qt::Key_R)});
  e->addSeparator();
  entry(e, tr("C&lear Current Group"), this, [this] { commands_->clear_current_group(); });
  actions_["clear_lines"] = entry(e, QStringLiteral("&Clear Selected Lines          Shift Del"), this,
                                  [this] { commands_->clear_selected_lines(); });
  actions_["insert_line"] = entry(e, tr("&Insert Empty Line"), this, [this] { commands_->insert_line(); });
  QMenu* empty = e->addMenu(tr("Remove &All Empty Lines"));
  actions_["empty_current"] = entry(empty, tr("Current Group"), this, [this] { commands_->remove_empty_lines(false); });
  entry(empty, tr("All Groups"), this, [this] { commands_->remove_empty_lines(true); });
  actions_["remove_lines"] =
      entry(e, QStringLiteral("&Remove Selected Lines  "), this, [this] { commands_->remove_selected_lines(); });
  entry(e, tr("CleanUp Grid's"), this, [this] { commands_->cleanup_grids(); });
  entry(e, tr("Clear All &Lockout Channels"), this, [this] { commands_->clear_lockout_channels(); });
  e->addSeparator();
  actions_["fill_down"] =
      entry(e, tr("&Fill Down"), this, [this] { commands_->fill_down(); }, {QKeySequence(Qt::CTRL | Qt::Key_D)});
  actions_["fill_series"] =
      entry(e, tr("Fill Series"), this, [this] { commands_->fill_series(); }, {QKeySequence(Qt::CTRL | Qt::Key_T)});
  e->addSeparator();
  QMenu* find = e->addMenu(tr("Find &Duplicate Channels"));
  entry(find, tr("in Current Group"), this, [this] { commands_->duplicates(false, false); });
  actions_["find_all"] = entry(find, tr("in All Groups"), this, [this] { commands_->duplicates(true, false); });
  QMenu* remove = e->addMenu(tr("Remove D&uplicate Channels"));
  entry(remove, tr("in Current Group"), this, [this] { commands_->duplicates(false, true); });
  actions_["remove_all"] = entry(remove, tr("in All Groups"), this, [this] { commands_->duplicates(true, true); });
  QMenu* sort = e->addMenu(tr("&Sort"));
  QMenu* by_frequency = sort->addMenu(tr("Frequency"));
  entry(by_frequency, tr("Ascending"), this, [this] { commands_->sort_by(1, 3); });
  entry(by_frequency, tr("Descending"), this, [this] { commands_->sort_by(1, 4); });
  QMenu* by_name = sort->addMenu(tr("Name"));
  entry(by_name, tr("&Ascending"), this, [this] { commands_->sort_by(2, 5); });
  entry(by_name, tr("&Descending"), this, [this] { commands_->sort_by(2, 6); });

  QMenu* t = tools_menu_;
  actions_["easy_fill"] = entry(t, tr("&Easy Fill"), this, [this] { tools_->open_easy_fill(); });
  actions_["check"] = entry(t, tr("Check &Data In Table"), this, [this] { check_memtab(document_.current_group()); });
  QMenu* band = t->addMenu(tr("Check Table using &Bandplan"));
  entry(band, tr("Current Group"), this, [this] { commands_->check_with_band_plan(false); });
  entry(band, tr("All Groups"), this, [this] { commands_->check_with_band_plan(true); });
  QMenu* justify = t->addMenu(tr("Justify Name Tags"));
  actions_["center"] = entry(justify, tr("Center"), this, [this] { tools_->justify_names(true); });
  entry(justify, tr("Left"), this, [this] { tools_->justify_names(false); });
  t->addSeparator();
  entry(t, tr("BandPlan"), this, [this] { emit band_plan_requested(); });
  entry(t, tr("&Groups"), this, [this] { tools_->open_group_setup(); });
  actions_["increase"] = entry(t, tr("Increase Channels"), this, [this] { commands_->increase_channels(); });
  actions_["decrease"] = entry(t, tr("Decrease Channels"), this, [this] { commands_->decrease_channels(); });
  t->addSeparator();
  entry(t, tr("Setup &Default Data"), this, [this] { tools_->open_default_data(); });
  entry(t, tr("&Software Options"), this, [this] { emit software_options_requested(); });
  entry(t, tr("Select Default Path"), this, [this] { emit default_path_requested(); });

  // Reset Table Width and Keyboard Shortcuts are created here but put into no menu by this method.
  reset_width_ = new QAction(tr("Reset Table Width"), this);
  connect(reset_width_, &QAction::triggered, this, &form_freq::reset_table_width);
  shortcuts_ = new QAction(tr("&Keyboard Shortcuts"), this);
  connect(shortcuts_, &QAction::triggered, this, &form_freq::show_keyboard_shortcuts);

  // Some popup entries trigger the named Edit action, so the popup and the menu run the same
  // QAction.
  entry(popup_, tr("Cut "), this, [this] { commands_->cut(false); });
  entry(popup_, tr("Copy"), this, [this] { commands_->copy(false); });
  entry(popup_, tr("Paste"), this, [this] { commands_->paste(false); });
  entry(popup_, tr("Paste Frequencies"), this, [this] { commands_->paste_frequencies(); });
  entry(popup_, tr("Delete"), this, [this] { actions_["delete"]->trigger(); });
  popup_->addSeparator();
  entry(popup_, tr("Cut Line"), this, [this] { commands_->cut(true); });
  entry(popup_, tr("Copy Line"), this, [this] { commands_->copy(true); });
  entry(popup_, tr("Paste Line"), this, [this] { commands_->paste(true); });
  popup_->addSeparator();
  entry(popup_, tr("Clear Selected Lines"), this, [this] { actions_["clear_lines"]->trigger(); });
  entry(popup_, tr("Insert Line"), this, [this] { actions_["insert_line"]->trigger(); });
  entry(popup_, tr("Remove Selected Lines"), this, [this] { actions_["remove_lines"]->trigger(); });
  popup_->addSeparator();
  entry(popup_, tr("Fill Down"), this, [this] { actions_["fill_down"]->trigger(); });
  entry(popup_, tr("Easy Fill"), this, [this] { actions_["easy_fill"]->trigger(); });

  // Shortcuts work wherever the editor has the focus, its menus shown in the menu bar or not.
  for (QMenu* m : {edit_menu_, tools_menu_})
    for (QAction* a : m->actions())
      if (!a->shortcuts().isEmpty()) addAction(a);
}

void form_freq::build_toolbars() {
  // A short name on the button, the command's whole name as its tooltip.
  const auto tool = [](QToolBar* bar, QAction* a, const QString& name,
                       QStyle::StandardPixmap icon = QStyle::SP_CustomBase, const QString& label = {}) {
    // SP_CustomBase stands for "no icon": such a button keeps only its text.
    if (icon != QStyle::SP_CustomBase) a->setIcon(bar->style()->standardIcon(icon));
    a->setIconText(label.isEmpty() ? name : label);
    a->setToolTip(name);
    bar->addAction(a);
  };
  // The frame's commands stand here until the frame gives its own actions.
  const auto slot = [this](const QString& caption) {
    // The placeholders are disabled and appended in toolbar order: open, save, read, send, manual,
    // print, browser and QuickKeys. set_frame_actions matches the frame's actions to them by this
    // order.
    auto* a = new QAction(caption, this);
    a->setEnabled(false);
    frame_slots_.append(a);
    return a;
  };
  QToolBar* r1 = toolbar1_;
  tool(r1, slot(tr("Open System")), tr("Open System"), QStyle::SP_DialogOpenButton);
  tool(r1, slot(tr("Save System")), tr("Save System"), QStyle::SP_DialogSaveButton);
  r1->addSeparator();
  tool(r1, actions_["cut"], tr("Cut"));
  tool(r1, actions_["copy"], tr("Copy"));
  tool(r1, actions_["paste"], tr("Paste"));
  r1->addSeparator();
  tool(r1, actions_["clear_lines"], tr("Clear Selected Lines"));
  tool(r1, actions_["insert_line"], tr("Insert Empty Line"));
  r1->addSeparator();
  tool(r1, actions_["empty_current"], tr("Remove All Empty Lines"));
  tool(r1, actions_["remove_lines"], tr("Remove Selected Lines"));
  r1->addSeparator();
  tool(r1, actions_["fill_down"], tr("Fill Down"));
  tool(r1, actions_["fill_series"], tr("Fill Series"));
  tool(r1, actions_["check"], tr("Check Data In Table"));
  r1->addSeparator();
  tool(r1, slot(tr("Read Data")), tr("Read Data"), QStyle::SP_BrowserReload);
  tool(r1, slot(tr("Send Data")), tr("Send Data"), QStyle::SP_DialogApplyButton);
  r1->addSeparator();
  tool(r1, slot(tr("Open Software Manual")), tr("Open Software Manual"), QStyle::SP_MessageBoxQuestion);

  QToolBar* r2 = toolbar2_;
  tool(r2, slot(tr("Print Current Group")), tr("Print Current Group"), QStyle::SP_CustomBase, tr("Print"));
  tool(r2, slot(tr("System Browser")), tr("System Browser"), QStyle::SP_CustomBase, tr("Browser"));
  tool(r2, slot(tr("QuickKey Overview")), tr("QuickKey Overview"), QStyle::SP_CustomBase, tr("QuickKeys"));
  r2->addSeparator();
  tool(r2, actions_["cut_lines"], tr("Cut Line(s)"));
  tool(r2, actions_["copy_lines"], tr("Copy Line(s)"));
  tool(r2, actions_["paste_lines"], tr("Paste Line(s)"));
  r2->addSeparator();
  tool(r2, actions_["decrease"], tr("Decrease Channels"), QStyle::SP_CustomBase, tr("Channels -"));
  tool(r2, actions_["increase"], tr("Increase Channels"), QStyle::SP_CustomBase, tr("Channels +"));
  r2->addSeparator();
  tool(r2, actions_["shift_down"], tr("Shift Channel Down"), QStyle::SP_ArrowDown);
  tool(r2, actions_["shift_up"], tr("Shift Channel Up"), QStyle::SP_ArrowUp);
  r2->addSeparator();
  tool(r2, actions_["delete"], tr("Delete"), QStyle::SP_TrashIcon);
  r2->addSeparator();
  tool(r2, actions_["center"], tr("Justify Name Tags Center"), QStyle::SP_CustomBase, tr("Center Names"));
  // The two sort actions exist only on the toolbar; they sort by the stored settings.
  actions_["sort_ascending"] = new QAction(tr("Sort Ascending"), this);
  connect(actions_["sort_ascending"], &QAction::triggered, this, [this] { commands_->sort_by_settings(true); });
  actions_["sort_descending"] = new QAction(tr("Sort Descending"), this);
  connect(actions_["sort_descending"], &QAction::triggered, this, [this] { commands_->sort_by_settings(false); });
  tool(r2, actions_["sort_ascending"], tr("Sort Ascending"), QStyle::SP_CustomBase, tr("Sort Asc"));
  tool(r2, actions_["sort_descending"], tr("Sort Descending"), QStyle::SP_CustomBase, tr("Sort Desc"));
  tool(r2, actions_["find_all"], tr("Find Duplicate Channels in All Groups"), QStyle::SP_CustomBase,
       tr("Find Duplicates"));
  tool(r2, actions_["remove_all"], tr("Remove Duplicate Channels in All Groups"), QStyle::SP_CustomBase,
       tr("Remove Duplicates"));
  for (QToolBar* bar : {r1, r2}) {
    bar->setMovable(false);
    // Both toolbars are fixed in place and use 16-pixel icons.
    bar->setIconSize(QSize(16, 16));
    // A button with a picture shows only it (its name is the tooltip), the others their short name.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

void form_freq::set_frame_actions(const frame_actions& actions) {
  // In the order the placeholders stand on the toolbars.
  const QList<QAction*> given{actions.open_system, actions.save_system, actions.read_data, actions.send_data,
                              actions.manual,      actions.print_group, actions.browser,   actions.qkey_overview};
  // Each given action is paired with the placeholder at the same position. A null action leaves
  // its placeholder in place.
  for (int i = 0; i < int(given.size()) && i < int(frame_slots_.size()); ++i) {
    QAction* placeholder = frame_slots_[i];
    if (!given[i]) continue;
    for (QToolBar* bar : {toolbar1_, toolbar2_}) {
      if (!bar->actions().contains(placeholder)) continue;
      // The button keeps its short label and the command's full name as tool tip.
      given[i]->setIcon(placeholder->icon());
      given[i]->setIconText(placeholder->iconText());
      given[i]->setToolTip(placeholder->toolTip());
      bar->insertAction(placeholder, given[i]);
      bar->removeAction(placeholder);
    }
  }
}

void form_freq::close_editor() {
  view_->close_box(false);
  // The column widths of all modes go to the settings before the name history is written.
  store_widths();
  // The names met so far are the user's own collection: losing them is said.
  const QString history = ws_.paths().file(name_history::file_name);
  if (const auto saved = history_.save(history); !saved.ok())
    ws_.dialogs().message(not_saved_message(history, saved.what()));
}

void form_freq::show_keyboard_shortcuts() { ws_.dialogs().message(keyboard_shortcuts_text()); }

}  // namespace kav
