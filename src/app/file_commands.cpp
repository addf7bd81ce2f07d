// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on single system files and imports; profiles are in profile_commands.cpp.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "app/editor_host.h"
#include "app/file_commands.h"
#include "app/system_browser.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "model/formats/uasd_reader.h"
#include "model/screen_rules/browser_rules.h"
#include "model/screen_rules/frame_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

// open_filter serves Open System and uasd_filter the single UASD import, so both offer an
// all-files entry; save_filter serves Save System As and offers only the system file pattern.
const QString open_filter = QStringLiteral("KAV396/330/246 Data Files|*.mem|UASD Data Files|*.usd|All Files|*.*");
const QString save_filter = QStringLiteral("KAV330/396 data files|*.mem");
const QString uasd_filter = QStringLiteral("UASD Data Files|*.usd|All Files|*.*");
const QString warning_title = QStringLiteral("Warning");

// A file dialog given a folder that does not exist takes its last part for a
// file name: it starts in the nearest folder that exists instead.
QString existing_folder(const QString& folder) {
  // Climbs one level at a time until a folder exists: for "/home/u/data/old" where only "/home/u"
  // exists, it tries "/home/u/data/old", then "/home/u/data", and returns "/home/u". An empty
  // folder stays empty, and a climb that no longer changes the path returns empty.
  QString f = QDir::cleanPath(folder);
  while (!f.isEmpty() && !QFileInfo(f).isDir()) {
    const QString up = QFileInfo(f).path();
    if (up == f) return {};
    f = up;
  }
  return f;
}

// Sets the wait cursor for the lifetime of the object, so every way out of the enclosing block,
// early returns included, restores the cursor. Qt stacks override cursors, so each instance undoes
// only its own.
struct wait_cursor {
  wait_cursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~wait_cursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

file_commands::file_commands(workspace& ws, system_browser& browser, editor_host& editors, QObject* parent)
    : QObject(parent), ws_(ws), browser_(browser), editors_(editors) {}

// 0 means "no system" to every command below, which then does nothing; a shown number outside
// 1..max_slots or on an unused slot also gives 0.
int file_commands::current() const {
  // The system the editors show, whatever else set the model's current system.
  const int n = browser_.shown_system();
  return n >= 1 && n <= max_slots && ws_.model().in_use(n) ? n : 0;
}

// Copies the editors' unsaved edits into the model before a command may load or replace systems,
// since a reload of the editors keeps nothing they held.
void file_commands::write_back_current() {
  const int n = browser_.shown_system();
  if (n >= 1 && n <= max_slots && ws_.model().in_use(n)) editors_.write_back(n);
}

// One message per entry, in order; an empty list shows nothing.
void file_commands::report(const QStringList& messages) {
  for (const QString& m : messages) ws_.dialogs().message(m);
}

// For open systems {3, 1, 5} it shows 1; for {4, 7} it shows 4. With no system open the editors
// are left as they are.
void file_commands::show_first_system() {
  const auto& systems = ws_.model().systems();
  if (systems.empty()) return;
  // Slot 1 when it is open, else the first system of the browser.
  const bool has_one = std::find(systems.begin(), systems.end(), 1) != systems.end();
  browser_.show_system(has_one ? 1 : systems.front());
}

// A cancelled dialog gives an empty path, which open_system_file ignores, so only the write-back
// has happened.
void file_commands::open_system() {
  write_back_current();
  open_system_file(ws_.dialogs().open_file(QStringLiteral("Open System"), existing_folder(ws_.data_dir), open_filter));
}

void file_commands::open_system_file(const QString& path) {
  if (path.isEmpty()) return;
  scanner_model& model = ws_.model();
  // A path containing ".mem" or ".MEM" takes the system file way; any other path is opened only if
  // is_uasd_name accepts it, else nothing is opened and only the refresh mark follows.
  if (path.contains(u".mem") || path.contains(u".MEM")) {
    add_system_file(path);
  } else if (is_uasd_name(path)) {
    // The UASD import needs a free slot chosen here; with none (0) the command ends without a
    // message and without the refresh mark. The slot becomes the model's current system before the
    // import fills it.
    const int n = model.find_free_slot();
    if (n == 0) return;
    model.current_system = n;
    const uasd_result r = import_uasd(model, n, path);
    // A failed store is reported even when the system was added; the browser shows the slot only
    // when it was.
    if (r.store_failed) report({store_failed_text(model, path)});
    if (r.added) browser_.show_system(n);
  }
  browser_.mark_refresh();
}

// Problems are reported even when the file was added; a value of 0 means no system was added and
// the shown system stays.
void file_commands::add_system_file(const QString& path) {
  scanner_model& model = ws_.model();
  // With every slot in use the file is not opened and nothing is said.
  if (model.find_free_slot() == 0) return;
  const auto added = add_system_from_file(model, path);
  for (const auto& p : added.problems) report({p.what});
  if (added.value == 0) return;
  model.current_system = added.value;
  browser_.show_system(added.value);
}

// The write-back comes first so the shown system's edits are in the model before a profile may
// replace the open systems.
void file_commands::open_files(const QStringList& paths) {
  write_back_current();
  const auto is_profile = [](const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("pfl"), Qt::CaseInsensitive) == 0;
  };
  // Opening a profile replaces the open systems, so the profiles come first.
  for (const QString& path : paths)
    if (is_profile(path)) read_profile(path);
  // No name is passed over in silence: a missing UASD file is said to be
  // missing, and a name of another kind, read as a system file, is either
  // opened or said to be incompatible.
  for (const QString& path : paths) {
    if (is_profile(path)) continue;
    if (!is_uasd_name(path)) add_system_file(path);
    else if (QFileInfo::exists(path)) open_system_file(path);
    else report({not_found_text(path)});
  }
  browser_.mark_refresh();
}

// On failure the slot's file name and partial flag stay as they were. On success the slot keeps
// the name write_system_file returned.
bool file_commands::write_current(const QString& path) {
  const int n = current();
  const auto w = write_system_file(ws_.model(), n, path, false);
  if (!w.ok()) {
    report({w.what()});
    return false;
  }
  ws_.model().edit(n)->file_name = w.value;
  ws_.model().set_partial(n, false);  // saved as it is: the user has taken it on
  return true;
}

// The order matters: the selected group's table check, then the channel store and system record,
// then the parameters editor's contents, so the file holds what the user sees. Without a file name
// or a system name it becomes Save System As.
void file_commands::save_system() {
  const int n = current();
  if (n == 0) return;
  if (browser_.selected_kind() == node_kind::group) editors_.check_group(browser_.selected_group());
  editors_.write_back(n);
  editors_.apply_general(n);
  system_slot& s = ws_.model().slot(n);
  QString path = s.file_name;
  if (path.isEmpty()) {
    if (s.sys[sysdata::name].isEmpty()) {
      save_system_as();
      return;
    }
    QDir().mkpath(ws_.data_dir);
    // A system without a file name goes into the data folder, which is created first, under a name
    // made from the system name.
    path = ws_.data_dir + u'/' + file_name_from_system_name(s.sys[sysdata::name]);
  }
  write_current(path);
}

void file_commands::save_system_as() {
  const int n = current();
  if (n == 0) return;
  if (browser_.selected_kind() == node_kind::group) editors_.check_group(browser_.selected_group());
  editors_.write_back(n);
  editors_.apply_general(n);
  // A cancelled dialog leaves the edits written back to the model but writes nothing to disk.
  const QString chosen =
      ws_.dialogs().save_file(QStringLiteral("Save System As"), ws_.data_dir, QStringLiteral("Untitled"), save_filter);
  if (chosen.isEmpty()) return;
  write_current(with_mem_extension(chosen));
}

void file_commands::close_system() {
  const int n = current();
  if (n == 0) return;
  // The silent backup is made before the question, so even an answer of No leaves a copy of every
  // open system. Cancel keeps the system open.
  quick_save(true);
  const answer a =
      ws_.dialogs().ask(QStringLiteral("Save data?"), warning_title, dialog_buttons::yes_no_cancel, dialog_icon::error);
  if (a == answer::cancel) return;
  if (a == answer::yes) save_system();
  scanner_model& model = ws_.model();
  model.remove_system(n);
  model.clear_slot(n);
  model.current_system = 0;
  // The table editor hides now; the parameters editor hides only when no system remains, else the
  // browser shows the first one left.
  emit table_hidden();
  if (model.systems().empty()) {
    emit editors_hidden();
    return;
  }
  browser_.show_system(model.systems().front());
}

void file_commands::close_all_systems() {
  // When the user cancels the quick-save question, nothing is cleared.
  if (!offer_quick_save()) return;
  wait_cursor busy;
  ws_.model().clear_everything();
  emit editors_hidden();
  const bool had_profile = !ws_.profile_path.isEmpty();
  ws_.profile_path.clear();
  // The caption changes only when a profile was open; the data folder goes back to the stored
  // setting, and the editors get it too.
  if (had_profile) emit caption_changed(profile_caption(QString()));
  ws_.data_dir = ws_.settings().get(QStringLiteral("datadir"), default_data_dir(ws_.paths().home()) + u'x');
  editors_.set_default_path(ws_.data_dir);
}

void file_commands::mem_batch_import() {
  // The folder is chosen before the write-back, so a cancel changes nothing. The files are read in
  // name order, ignoring case, until no slot is free; the remaining files are not read.
  const QString folder = ws_.dialogs().choose_folder(ws_.data_dir);
  if (folder.isEmpty()) return;
  write_back_current();
  {
    wait_cursor busy;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.mem")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
      const QString path = QDir(folder).filePath(name);
      if (ws_.model().find_free_slot() == 0) break;
      const auto added = add_system_from_file(ws_.model(), path);
      for (const auto& p : added.problems) report({listed_text(p)});
    }
  }
  show_first_system();
  browser_.mark_refresh();
}

void file_commands::uasd_file() {
  // The browser pane and the table editor come up before the dialog, whether or not a file is then
  // chosen.
  emit system_editor_view();
  write_back_current();
  const QString path =
      ws_.dialogs().open_file(QStringLiteral("UASD Files"), existing_folder(ws_.uasd_dir), uasd_filter);
  if (path.isEmpty() || !is_uasd_name(path)) return;
  open_system_file(path);
}

void file_commands::uasd_batch() {
  emit system_editor_view();
  const QString question =
      QStringLiteral("This will import all UASD files stored in folder: ") + ws_.uasd_dir +
      QStringLiteral(".\nTo change UASD folder select SETUP _ SOFTWARE OPTIONS _ FOLDERS tab.\n\nContinue?");
  // Any answer but Yes leaves everything as it was.
  if (ws_.dialogs().ask(question, QStringLiteral("Import UASD?"), dialog_buttons::yes_no, dialog_icon::error) !=
      answer::yes)
    return;
  write_back_current();
  // Called once per imported file: each added system is shown and drawn as it arrives.
  import_uasd_folder(ws_.model(), ws_.uasd_dir, [this](const uasd_result& r) {
    if (!r.added) return;
    browser_.show_system(r.slot);
    // Let the window draw each imported system; user input waits until the end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  browser_.mark_refresh();
}

}  // namespace kav
