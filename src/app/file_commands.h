// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands on system files, profiles, quick save, backups and imports.
// Every question goes through the workspace's user_dialogs.
#include <QObject>
#include <QString>

namespace kav {

class editor_host;
class system_browser;
class workspace;

class file_commands : public QObject {
  Q_OBJECT
 public:
  file_commands(workspace& ws, system_browser& browser, editor_host& editors, QObject* parent = nullptr);

  // How profiles list their systems ("saveprofmethod").
  QString save_profile_method = QStringLiteral("0");

  // ---- systems (system_commands.cpp)
  void open_system();
  // Opens one file as Open System does after its dialog (".mem" or ".usd").
  void open_system_file(const QString& path);
  // Opens files named outside the program (its command line, a file manager):
  // profiles as Open Profile does, then UASD files, and every other file as a system file.
  void open_files(const QStringList& paths);
  void save_system();
  void save_system_as();
  void close_system();
  void close_all_systems();
  void mem_batch_import();
  void uasd_file();
  void uasd_batch();

  // ---- profiles and quick save (profile_commands.cpp)
  void open_profile();
  void read_profile(const QString& path);
  void save_profile();
  void save_profile_as();
  void close_profile();
  void quick_save_all_systems();
  // Writes every open system: silent into a new backup folder, else to its own file.
  void quick_save(bool silent);
  // Before the open systems are removed: a silent backup, then "Quick Save System Files First?".
  // False when the user cancels, and nothing may be removed.
  bool offer_quick_save();
  void clear_all_backups();

 signals:
  // The profile was opened, saved under a name or closed (the workspace's profile path is set already).
  void caption_changed(const QString& caption);
  void editors_hidden();      // both editors
  void table_hidden();        // the channel table editor only
  void system_editor_view();  // the browser pane and the channel table editor come up

 private:
  int current() const;
  void write_back_current();
  bool write_current(const QString& path);
  void show_first_system();
  void add_system_file(const QString& path);
  void report(const QStringList& messages);

  workspace& ws_;
  system_browser& browser_;
  editor_host& editors_;
};

}  // namespace kav
