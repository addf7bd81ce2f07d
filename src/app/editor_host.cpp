#include "app/editor_host.h"

#include <QWidget>

#include "model/workspace.h"

#ifdef KAV_HAVE_EDITOR
#include "editor/form_freq.h"
#endif
#ifdef KAV_HAVE_SYSEDIT
#include "sysedit/form_general.h"
#endif

namespace kav {

editor_host::editor_host(workspace& ws, QWidget* parent_widget) : QObject(parent_widget), ws_(ws) {
#ifdef KAV_HAVE_EDITOR
  table_ = new form_freq(ws_, parent_widget);
  table_->set_services({&ws_.settings(), &ws_.options, &ws_.bands, &ws_.defaults});
  connect(table_, &form_freq::group_renamed, this, &editor_host::labels_changed);
  connect(table_, &form_freq::default_path_requested, this, &editor_host::default_path_requested);
#endif
#ifdef KAV_HAVE_SYSEDIT
  general_ = new form_general(ws_, parent_widget);
  connect(general_, &form_general::system_renamed, this, [this](int slot) { emit system_renamed(slot); });
  connect(general_, &form_general::refresh_icons, this, &editor_host::labels_changed);
  connect(general_, &form_general::quick_keys_changed, this, &editor_host::labels_changed);
  connect(general_, &form_general::default_path_requested, this, &editor_host::default_path_requested);
  connect(general_, &form_general::type_changed, this, [this](int slot) {
    if (slot != loaded_) return;
    write_back(slot);
    switch_mode(slot);
    load(slot);
    emit labels_changed();
  });
#endif
#if defined(KAV_HAVE_EDITOR) && defined(KAV_HAVE_SYSEDIT)
  connect(table_, &form_freq::group_qkeys_changed, general_, &form_general::refresh_group_qkeys);
#endif
}

QWidget* editor_host::general_window() const {
#ifdef KAV_HAVE_SYSEDIT
  return general_;
#else
  return nullptr;
#endif
}

QWidget* editor_host::table_window() const {
#ifdef KAV_HAVE_EDITOR
  return table_;
#else
  return nullptr;
#endif
}

QMenu* editor_host::general_menu() const {
#ifdef KAV_HAVE_SYSEDIT
  return general_->sysedit_menu();
#else
  return nullptr;
#endif
}

QMenu* editor_host::table_menu() const {
#ifdef KAV_HAVE_EDITOR
  return table_->editor_menu();
#else
  return nullptr;
#endif
}

void editor_host::write_back(int slot) {
  // Only the system the editors hold is written: a slot closed meanwhile must
  // not receive the old system's channels.
  if (slot < 1 || slot != loaded_ || !ws_.model().in_use(slot)) return;
#ifdef KAV_HAVE_EDITOR
  if (table_->current_slot() == slot) table_->write_back();
#endif
#ifdef KAV_HAVE_SYSEDIT
  general_->bewaar_global(slot);
#endif
}

void editor_host::check_group(int group) {
  if (group < 1 || loaded_ == 0) return;
#ifdef KAV_HAVE_EDITOR
  table_->check_memtab(group - 1);
#endif
}

void editor_host::apply_general(int slot) {
  if (slot < 1 || slot != loaded_ || !ws_.model().in_use(slot)) return;
#ifdef KAV_HAVE_SYSEDIT
  general_->apply();
#endif
}

void editor_host::switch_mode(int slot) {
#ifdef KAV_HAVE_EDITOR
  const QString& cls = ws_.model().slot(slot).sys[sysdata::sys_class];
  if (cls == sys_class::race)
    table_->switch_race();
  else if (cls == sys_class::trunk)
    table_->switch_trunk();
  else
    table_->switch_conv();
#else
  (void)slot;
#endif
}

void editor_host::load(int slot) {
  if (slot < 1 || slot > max_slots) return;
  loaded_ = slot;
  switch_mode(slot);
#ifdef KAV_HAVE_SYSEDIT
  general_->vulmetdata(slot);
#endif
#ifdef KAV_HAVE_EDITOR
  table_->load_system(slot);
#endif
}

void editor_host::reset() {
  loaded_ = 0;
#ifdef KAV_HAVE_SYSEDIT
  general_->clear_boxes();
#endif
}

void editor_host::show_group(int group) {
  if (group < 1 || loaded_ == 0) return;
#ifdef KAV_HAVE_EDITOR
  table_->show_group(group - 1);
#endif
}

void editor_host::redraw() {
#ifdef KAV_HAVE_EDITOR
  if (loaded_ != 0) table_->refresh_status();
#endif
}

void editor_host::set_default_path(const QString& folder) {
#ifdef KAV_HAVE_SYSEDIT
  general_->set_default_path(folder);
#else
  (void)folder;
#endif
}

}  // namespace kav
