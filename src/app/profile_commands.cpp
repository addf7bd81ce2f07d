// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on profiles, quick save and backups.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "app/editor_host.h"
#include "app/file_commands.h"
#include "app/system_browser.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "model/screen_rules/frame_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

const QString profile_filter = QStringLiteral("KAV Profile files|*.pfl");

}  // namespace

// Writes the shown editor back first so unsaved edits reach the model, then saves every system;
// `silent` only stops the result from being reported.
void file_commands::quick_save(bool silent) {
  write_back_current();
  const int n = current();
  if (n != 0) editors_.apply_general(n);
  scanner_model& model = ws_.model();
  // File names are recorded before the save so that afterwards each system can be compared by
  // position with its old name; this relies on `systems()` giving the same systems in the same
  // order after `quick_save_all`.
  std::vector<QString> files;
  for (int s : model.systems()) files.push_back(model.slot(s).file_name);
  // The wait cursor is restored before `report` so that any message box does not appear under it.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const auto r = quick_save_all(model, ws_.data_dir, silent);
  QGuiApplication::restoreOverrideCursor();
  // A system saved for the first time now has a file name.
  const std::vector<int> saved = model.systems();
  for (std::size_t i = 0; i < saved.size(); ++i)
    if (model.slot(saved[i]).file_name != files[i]) model.notify_changed(saved[i]);
  // The automatic backup is silent: its own failure is not put to the user every minute.
  if (!silent) report(r.texts());
}

void file_commands::quick_save_all_systems() { quick_save(false); }

// Saves silently first, then asks: Yes saves again and reports the result, No goes on without
// reporting, and Cancel returns false so that the caller stops what it was doing.
bool file_commands::offer_quick_save() {
  quick_save(true);
  const answer a = ws_.dialogs().ask(QStringLiteral("Quick Save System Files First?"), QStringLiteral("Warning"),
                                     dialog_buttons::yes_no_cancel, dialog_icon::error);
  if (a == answer::cancel) return false;
  if (a == answer::yes) quick_save(false);
  return true;
}

void file_commands::open_profile() {
  read_profile(ws_.dialogs().open_file(QStringLiteral("Open Profile"), ws_.data_dir, profile_filter));
}

void file_commands::read_profile(const QString& path) {
  // An empty path means the file dialog was cancelled, so nothing changes.
  if (path.isEmpty()) return;
  // A profile that is gone would only empty the browser; say so and keep what is open.
  if (!QFileInfo::exists(path)) {
    report({not_found_text(path)});
    return;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const auto r = kav::read_profile(ws_.model(), path);
  // A path containing "tempprof.pfl" is loaded but does not become the profile path or the
  // caption, so a later Save Profile does not write to it.
  if (!path.contains(u"tempprof.pfl")) {
    ws_.profile_path = path;
    emit caption_changed(profile_caption(path));
  }
  // The profile's own data folder replaces the current one only when the profile names one;
  // otherwise the previous folder stays.
  if (!r.value.data_dir.isEmpty()) ws_.data_dir = r.value.data_dir;
  editors_.set_default_path(ws_.data_dir);
  if (browser_.autosort()) browser_.sort_by_name();
  QGuiApplication::restoreOverrideCursor();
  report(r.texts());
  // Editors are hidden before the first system is shown, so no editor still shows a system from
  // the profile that was replaced.
  emit editors_hidden();
  show_first_system();
  browser_.mark_refresh();
}

void file_commands::save_profile() {
  // With no profile open yet, saving becomes Save As, which asks for a path.
  if (ws_.profile_path.isEmpty()) {
    save_profile_as();
    return;
  }
  // The system files are saved before the profile is written, so that systems saved for the first
  // time already have file names.
  quick_save(false);
  if (const auto written = write_profile(ws_.model(), ws_.profile_path, save_profile_method, ws_.data_dir);
      !written.ok())
    report(written.texts());
}

void file_commands::save_profile_as() {
  const QString chosen = ws_.dialogs().save_file(QStringLiteral("Save Profile As"), ws_.data_dir,
                                                 QStringLiteral("Untitled"), profile_filter);
  if (chosen.isEmpty()) return;
  const QString path = with_pfl_extension(chosen);
  quick_save(false);
  if (const auto written = write_profile(ws_.model(), path, save_profile_method, ws_.data_dir); !written.ok()) {
    report(written.texts());
    return;
  }
  // The profile path and the caption change only after the write succeeds; a failed Save As leaves
  // the old profile current.
  ws_.profile_path = path;
  emit caption_changed(profile_caption(path));
}

void file_commands::close_profile() {
  // Does nothing when no profile is open; Cancel keeps everything as it was.
  if (ws_.profile_path.isEmpty()) return;
  const answer a = ws_.dialogs().ask(QStringLiteral("Quick Save System Files First?"), QStringLiteral("Warning"),
                                     dialog_buttons::yes_no_cancel, dialog_icon::error);
  if (a == answer::cancel) return;
  if (a == answer::yes) quick_save(false);
  ws_.model().clear_everything();
  ws_.profile_path.clear();
  emit caption_changed(profile_caption(QString()));
  emit editors_hidden();
  // The data folder falls back to the "datadir" setting, and the editors are pointed at it again.
  ws_.data_dir = ws_.settings().get(QStringLiteral("datadir"), default_data_dir(ws_.paths().home()) + u'x');
  editors_.set_default_path(ws_.data_dir);
}

void file_commands::clear_all_backups() {
  const QString text = QStringLiteral("All automatic backup files in: ") +
                       QDir::toNativeSeparators(ws_.paths().home()) + QDir::separator() +
                       QStringLiteral("backup will be deleted and lost. Are you sure?");
  // Backups are deleted only on an explicit Yes; closing the dialog counts as No.
  if (ws_.dialogs().ask(text, QStringLiteral("Delete Group?"), dialog_buttons::yes_no, dialog_icon::error) ==
      answer::yes)
    clear_backups(ws_.paths());
}

}  // namespace kav
