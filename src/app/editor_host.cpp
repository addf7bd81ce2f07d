// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editor_host.h"

#include <QMenu>
#include <QWidget>

#include "document/table_document.h"
#include "editor/bplan.h"
#include "editor/form_freq.h"
#include "model/workspace.h"
#include "sysedit/form_general.h"
#include "views/print_commands.h"

namespace kav {

// Owns the table document and two system editors, the channel table (form_freq) and the parameters
// editor (form_general), and keeps both on the system in loaded_. load records the slot, sets the
// table's mode from the system class and fills both editors. reset clears them and sets loaded_ to
// 0, which write_back, check_group, apply_general, show_group and redraw test before acting. Model
// signals reload the editors, clear them or recount quick keys, and the editors' signals are
// passed on as editor_host signals. write_back puts the editors' contents into the model, and the
// print entry calls it before building its position.
editor_host::editor_host(workspace& ws, QWidget* parent_widget) : QObject(parent_widget), ws_(ws) {
  document_ = new table_document(ws_.model(), this);
  table_ = new form_freq(ws_, *document_, parent_widget);
  table_->set_services({&ws_.settings(), &ws_.options, &ws_.bands, &ws_.defaults});
  connect(table_, &form_freq::group_renamed, this, &editor_host::labels_changed);
  connect(table_, &form_freq::group_shown, this, &editor_host::group_shown);
  connect(table_, &form_freq::default_path_requested, this, &editor_host::default_path_requested);
  connect(table_, &form_freq::band_plan_requested, this, [this, parent_widget] {
    bplan window(ws_.bands, ws_.paths().file(band_plan_file_name), ws_.dialogs(), parent_widget);
    window.exec();
  });
  // The group editor's print entries; the editors are written back before anything is printed.
  print_menu_ = new QMenu(tr("&Print"), table_);
  print_group_ = (new print_commands(ws_, parent_widget))->add_group_editor_entries(print_menu_, [this] {
    write_back(loaded_);
    const auto& groups = document_->grid().groups;
    const int g = document_->current_group();
    // The row count of the current group goes into the position. With no valid current group, for
    // example -1, the count is 20.
    return editor_position{loaded_, g, g >= 0 && g < int(groups.size()) ? int(groups[g].rows.size()) : 20};
  });
  general_ = new form_general(ws_, *document_, parent_widget);
  connect(general_, &form_general::system_renamed, this, &editor_host::system_renamed);
  connect(general_, &form_general::refresh_icons, this, &editor_host::labels_changed);
  connect(general_, &form_general::quick_keys_changed, this, &editor_host::labels_changed);
  connect(general_, &form_general::default_path_requested, this, &editor_host::default_path_requested);
  // A class change rebuilds the table in its new mode. The old contents are written back first,
  // then reloaded, and only for the loaded system.
  connect(general_, &form_general::type_changed, this, [this](int slot) {
    if (slot != loaded_) return;
    write_back(slot);
    switch_mode(slot);
    load(slot);
    emit labels_changed();
  });

  scanner_model& model = ws_.model();
  // The quick-key entries of the parameters editor count the keys of every system.
  const auto recount = [this] { general_->refresh_quick_keys(); };
  connect(&model, &scanner_model::system_changed, this, [this, recount](int slot, const QObject* origin) {
    // The editors' own write-backs and the document's steps are what they show already.
    if (origin == general_ || origin == document_) return;
    // Another system changed, so only the quick-key counts can differ.
    if (slot != loaded_) {
      recount();
      return;
    }
    // The shown system changed elsewhere: clearing and reloading replaces what the editors held
    // with the model's copy.
    reset();
    load(slot);
  });
  connect(&model, &scanner_model::system_added, this, recount);
  connect(&model, &scanner_model::system_removed, this, [this, recount](int slot) {
    if (slot == loaded_) reset();
    recount();
  });
  connect(&model, &scanner_model::cleared, this, [this, recount] {
    reset();
    recount();
  });
}

editor_host::~editor_host() {
  // The editors go before the document they show.
  delete table_;
  delete general_;
}

QWidget* editor_host::general_window() const { return general_; }

QWidget* editor_host::table_window() const { return table_; }

QMenu* editor_host::general_menu() const { return general_->sysedit_menu(); }

// The print menu is appended after the table editor's own menus.
QList<QMenu*> editor_host::table_menus() const { return table_->editor_menus() << print_menu_; }
editor_tools* editor_host::tools() const { return table_->tools(); }

void editor_host::write_back(int slot) {
  // Only the system the editors hold is written: a slot closed meanwhile must
  // not receive the old system's channels.
  if (slot < 1 || slot != loaded_ || !ws_.model().in_use(slot)) return;
  // The table may show another slot or none, so it is written only when it holds this one. The
  // parameters are stored whenever the guard passes.
  if (table_->current_slot() == slot) table_->write_back();
  general_->bewaar_global(slot);
}

void editor_host::check_group(int group) {
  // group is 1-based here and 0-based in the table. Zero or less, or no system loaded, does
  // nothing.
  if (group < 1 || loaded_ == 0) return;
  table_->check_memtab(group - 1);
}

void editor_host::apply_general(int slot) {
  if (slot < 1 || slot != loaded_ || !ws_.model().in_use(slot)) return;
  general_->apply();
}

void editor_host::switch_mode(int slot) {
  // Any class other than race or trunk, an empty one included, gets the conventional layout.
  const QString& cls = ws_.model().slot(slot).sys[sysdata::sys_class];
  if (cls == sys_class::race) table_->switch_race();
  else if (cls == sys_class::trunk) table_->switch_trunk();
  else table_->switch_conv();
}

void editor_host::load(int slot) {
  // A slot outside 1 to max_slots leaves loaded_ and the editors unchanged.
  if (slot < 1 || slot > max_slots) return;
  loaded_ = slot;
  switch_mode(slot);
  general_->vulmetdata(slot);
  table_->load_system(slot);
}

void editor_host::reset() {
  // A loaded_ of 0 makes the guarded methods do nothing until the next load.
  loaded_ = 0;
  general_->clear_boxes();
  table_->clear_system();
}

void editor_host::show_group(int group) {
  if (group < 1 || loaded_ == 0) return;
  table_->show_group(group - 1);
}

void editor_host::redraw() {
  if (loaded_ != 0) table_->refresh_status();
}

void editor_host::set_default_path(const QString& folder) { general_->set_default_path(folder); }

}  // namespace kav
