// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "app/editor_host.h"
#include "app/start_page.h"
#include "app_fixture.h"
#include "model/base/text_file.h"
#include "model/formats/system_file.h"
#include "model/screen_rules/browser_rules.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

using file_commands_test = app_fixture;

// Renames the shown system the way its editor would hold it.
void rename(app_fixture& f, int n, const QString& name) {
  // The name is stored in the slot, then notify_changed makes the browser and editors read it
  // again.
  f.model().slot(n).sys[sysdata::name] = name;
  f.model().notify_changed(n);
}

TEST_F(file_commands_test, save_system_builds_the_name_once) {
  rename(*this, 1, "A:B");
  commands().save_system();
  // The ':' in the system name becomes '_' in the file name, and the file goes in the data folder.
  const QString path = home() + "/data/A_B.mem";
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_EQ(model().slot(1).file_name, path);
  EXPECT_TRUE(script.file_titles.isEmpty());
  QFile::remove(path);
  // The slot now has a file name, so saving again reuses it without asking, even though the file
  // was removed.
  commands().save_system();  // the same file again, still without a dialog
  EXPECT_TRUE(QFileInfo::exists(path));
  EXPECT_TRUE(script.file_titles.isEmpty());
}

TEST_F(file_commands_test, save_system_without_name_asks_for_a_file) {
  struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"", nullptr}, {"/mine", "/mine.mem"}, {"/b.MEM", "/b.MEM"}};
  rename(*this, 1, "");
  for (const auto& c : cases) {
    // The file name is cleared in every round, so each save has to ask again.
    model().slot(1).file_name.clear();
    model().notify_changed(1);
    // An empty string stands for pressing Cancel in the file dialog.
    script.files = {c.chosen[0] ? home() + c.chosen : QString()};
    commands().save_system();
    EXPECT_EQ(script.file_titles.last(), "Save System As");
    if (c.written) {
      EXPECT_TRUE(QFileInfo::exists(home() + c.written)) << c.chosen;
      EXPECT_EQ(model().slot(1).file_name, home() + c.written);
    } else {
      EXPECT_TRUE(model().slot(1).file_name.isEmpty());
      EXPECT_TRUE(QDir(home() + "/data").entryList(QDir::Files).isEmpty());
    }
  }
}

TEST_F(file_commands_test, open_system_files) {
  rename(*this, 1, "Saved");
  commands().save_system();
  const QString saved = home() + "/data/Saved.mem";
  // A file with this header is refused as incompatible or saved in a newer format.
  write_bytes(home() + "/newer.mem", "KAV246 MEM V1.04\r\nSYSDATA#,\"x\"\r\n");
  struct {
    QString path;
    QString message;
    bool added;
  } cases[] = {
      {saved, QString(), true},
      {home() + "/gone.mem", "Not found: " + home() + "/gone.mem", false},
      {home() + "/newer.mem", "File not compatible, or saved in newer format", false},
      {fixture("uasd/police.usd"), QString(), true},
      {home() + "/notes.txt", QString(), false},
  };
  for (const auto& c : cases) {
    const auto before = browser().system_keys().size();
    script.messages.clear();
    script.files = {c.path};
    commands().open_system();
    EXPECT_EQ(browser().system_keys().size(), before + (c.added ? 1 : 0)) << c.path.toStdString();
    EXPECT_EQ(script.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    if (c.added) {
      EXPECT_EQ(browser().system_keys().last(), system_key(model().current_system));
    }
  }
  // The first opened file lands in slot 2, keeping its path and name.
  EXPECT_EQ(model().slot(2).file_name, saved);
  EXPECT_EQ(model().slot(2).sys[sysdata::name], "Saved");
  EXPECT_TRUE(model().slot(3).file_name.isEmpty());  // an import has no file yet
}

TEST_F(file_commands_test, close_system_answers) {
  struct {
    answer reply;
    bool removed;
    bool saved;
  } cases[] = {{answer::cancel, false, false}, {answer::no, true, false}, {answer::yes, true, true}};
  for (const auto& c : cases) {
    browser().new_system(sys_class::conventional);
    const int n = model().current_system;
    rename(*this, n, "Closing");
    // The file is removed first, so the saved check shows only what this round wrote.
    QFile::remove(home() + "/data/Closing.mem");
    script.asked.clear();
    script.answers = {c.reply};
    commands().close_system();
    EXPECT_EQ(script.asked, QStringList{"Save data?"});
    // Cancel keeps the system. No and yes both remove it, and only yes writes Closing.mem.
    EXPECT_EQ(model().in_use(n), !c.removed);
    EXPECT_EQ(browser().system_keys().contains(system_key(n)), !c.removed);
    EXPECT_EQ(QFileInfo::exists(home() + "/data/Closing.mem"), c.saved);
    if (c.removed) {
      // A closed slot has its fields cleared.
      EXPECT_TRUE(model().slot(n).sys[sysdata::name].isEmpty());
    }
  }
  // Closing systems leaves at least one folder under backup.
  EXPECT_GE(QDir(home() + "/backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(file_commands_test, closing_the_last_system_empties_everything) {
  script.answers = {answer::no};
  commands().close_system();
  EXPECT_TRUE(browser().system_keys().isEmpty());
  // With no system left, the start page is shown and current_system is 0.
  EXPECT_EQ(window->current_page(), static_cast<QWidget*>(window->start()));
  EXPECT_EQ(model().current_system, 0);
  script.asked.clear();
  commands().close_system();  // nothing current: nothing asked
  EXPECT_TRUE(script.asked.isEmpty());
}

TEST_F(file_commands_test, close_all_systems) {
  browser().new_system(sys_class::conventional);
  script.answers = {answer::cancel};
  commands().close_all_systems();
  // Cancel keeps both systems.
  EXPECT_EQ(browser().system_keys().size(), 2);
  script.answers = {answer::yes};
  commands().close_all_systems();
  EXPECT_TRUE(browser().system_keys().isEmpty());
  EXPECT_TRUE(model().systems().empty());
  // Answering yes saves each system under its own name before closing them all.
  EXPECT_TRUE(QFileInfo::exists(home() + "/data/New System 1.mem"));
  EXPECT_TRUE(QFileInfo::exists(home() + "/data/New System 2.mem"));
  EXPECT_EQ(window->current_page(), static_cast<QWidget*>(window->start()));
}

TEST_F(file_commands_test, mem_batch_import_stops_when_full) {
  const QString folder = home() + "/batch";
  QDir().mkpath(folder);
  for (const char* name : {"a", "b", "c"}) {
    rename(*this, 1, QString::fromLatin1(name));
    // Slot 1 is renamed before each write, so the folder gets a.mem, b.mem and c.mem.
    ASSERT_TRUE(write_system_file(model(), 1, folder + '/' + name + ".mem", true).ok());
  }
  // By name, "aa_bad" is read between "a" and "b".
  write_bytes(folder + "/aa_bad.mem", "not a system file\r\n");
  // Filling slots 2 to max_slots - 2 leaves exactly two slots free, 199 and 200.
  for (int i = 2; i <= max_slots - 2; ++i) {
    model().fill_new_system("Filler ", 10, i, sys_class::conventional);
    model().add_system(i);
  }
  script.files = {folder};
  commands().mem_batch_import();
  EXPECT_EQ(int(model().systems().size()), max_slots);
  EXPECT_EQ(model().slot(199).sys[sysdata::name], "a");
  // "c" finds no free slot but gives no message, so only the bad file's message appears.
  EXPECT_EQ(model().slot(200).sys[sysdata::name], "b");  // "aa_bad" is refused, "c" finds no slot
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(script.messages[0].endsWith("File not compatible, or saved in newer format"));
  // Batch import leaves the current system as it was.
  EXPECT_EQ(model().current_system, 1);
}

// After "Sort Systems By Name" or with AutoSort, what a file brings takes its place by name.
TEST_F(file_commands_test, opened_and_imported_systems_take_their_place_in_a_sorted_browser) {
  const QString folder = home() + "/batch";
  QDir().mkpath(folder);
  for (const char* name : {"Kilo", "Bravo"}) {
    rename(*this, 1, QString::fromLatin1(name));
    ASSERT_TRUE(write_system_file(model(), 1, folder + '/' + name + ".mem", true).ok());
  }
  rename(*this, 1, "Zulu");
  // Both rounds sort by name: the first by an explicit sort before importing, the second by
  // autosort.
  for (const bool autosort : {false, true}) {
    browser().set_autosort(autosort);
    if (!autosort) browser().sort_by_name();
    script.files = {folder + "/Kilo.mem"};
    commands().open_system();
    script.files = {folder};
    commands().mem_batch_import();
    script.files = {fixture("uasd/police.usd")};
    commands().uasd_file();
    std::vector<int> sorted = order_by_name(model());
    EXPECT_EQ(model().systems(), sorted) << autosort;
    QStringList keys;
    for (int n : sorted) keys << system_key(n);
    EXPECT_EQ(browser().system_keys(), keys) << autosort;
    // Each round adds four systems: one opened, two from the batch, one UASD. After slot 1, that
    // makes 5 and then 9.
    EXPECT_EQ(keys.size(), autosort ? 9 : 5);
  }
}

TEST_F(file_commands_test, mem_batch_import_cancelled) {
  commands().mem_batch_import();
  // Nothing is queued, so the folder chooser is cancelled and nothing is imported.
  EXPECT_EQ(script.file_titles, QStringList{"folder"});
  EXPECT_EQ(browser().system_keys().size(), 1);
}

TEST_F(file_commands_test, profile_save_open_and_close) {
  browser().new_system(sys_class::conventional);
  rename(*this, 2, "Second");
  script.files = {home() + "/p/mine"};
  QDir().mkpath(home() + "/p");
  // Saving the profile as "/p/mine" adds ".pfl" and saves the systems into the data folder under
  // their names.
  commands().save_profile_as();
  const QString profile = home() + "/p/mine.pfl";
  ASSERT_TRUE(QFileInfo::exists(profile));
  EXPECT_EQ(window->windowTitle(), "KAV230 LT for Uniden USC230 - Profile: " + profile);
  EXPECT_EQ(ws->profile_path, profile);
  QAction* close_entry = window->menus().close_profile;
  EXPECT_TRUE(close_entry->isEnabled());
  auto lines = read_lines(profile);
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(lines.value.mid(0, 3),
            (QStringList{"KAV396 PRF V1.01", home() + "/data/New System 1.mem", home() + "/data/Second.mem"}));

  script.answers = {answer::no};
  commands().close_profile();
  // Closing the profile with "no" removes every system and clears the title, the path and the
  // Close Profile entry.
  EXPECT_TRUE(browser().system_keys().isEmpty());
  EXPECT_EQ(window->windowTitle(), "KAV230 LT for Uniden USC230");
  EXPECT_TRUE(ws->profile_path.isEmpty());
  EXPECT_FALSE(close_entry->isEnabled());

  script.files = {profile};
  commands().open_profile();
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2"}));
  EXPECT_EQ(model().slot(2).sys[sysdata::name], "Second");
  EXPECT_EQ(ws->profile_path, profile);
  // Reopening the profile loads its systems into slots 1 and 2 and makes the first one current.
  EXPECT_EQ(model().current_system, 1);
  EXPECT_TRUE(close_entry->isEnabled());
  script.answers = {answer::no};
  commands().close_all_systems();
  // Closing all systems also disables Close Profile.
  EXPECT_FALSE(close_entry->isEnabled());
}

TEST_F(file_commands_test, profile_with_missing_system_and_missing_profile) {
  const QString profile = home() + "/p.pfl";
  commands().save_system();  // New System 1.mem
  ASSERT_TRUE(save_lines(profile, {"KAV396 PRF V1.01", home() + "/gone.mem", "notes.txt",
                                   home() + "/data/New System 1.mem", "DATADIR#:" + home() + "/elsewhere"})
                  .ok());
  commands().read_profile(profile);
  EXPECT_EQ(script.messages, QStringList{"Not found: " + home() + "/gone.mem"});
  // The missing file still takes slot 1, so the existing file lands in slot 2. notes.txt is
  // skipped without a message.
  EXPECT_EQ(browser().system_keys(), QStringList{"SYSTEM2"});  // the missing file used up slot 1
  // The DATADIR line sets the workspace's data folder.
  EXPECT_EQ(ws->data_dir, home() + "/elsewhere");
  EXPECT_EQ(model().current_system, 2);

  script.messages.clear();
  commands().read_profile(home() + "/nothing.pfl");
  // A missing profile gives only "Not found" and leaves the loaded systems and the profile path as
  // they were.
  EXPECT_EQ(script.messages, QStringList{"Not found: " + home() + "/nothing.pfl"});
  EXPECT_EQ(browser().system_keys(), QStringList{"SYSTEM2"});
  EXPECT_EQ(ws->profile_path, profile);
}

TEST_F(file_commands_test, save_profile_without_profile_asks_and_cancel_writes_nothing) {
  commands().save_profile();
  EXPECT_EQ(script.file_titles, QStringList{"Save Profile As"});
  EXPECT_TRUE(ws->profile_path.isEmpty());
  // Cancelling the file dialog writes no system file either.
  EXPECT_FALSE(QFileInfo::exists(home() + "/data/New System 1.mem"));
}

TEST_F(file_commands_test, quick_save_all_systems_names_duplicates) {
  rename(*this, 1, "FIRE/EMS");
  browser().new_system(sys_class::conventional);
  rename(*this, 2, "FIRE/EMS");
  window->menus().quick_save->trigger();
  // The '/' in the name becomes '_', and a second system with the same name gets "_1".
  EXPECT_EQ(model().slot(1).file_name, home() + "/data/FIRE_EMS.mem");
  EXPECT_EQ(model().slot(2).file_name, home() + "/data/FIRE_EMS_1.mem");
  EXPECT_EQ(model().slot(2).quick_saved, "1");
  EXPECT_TRUE(QFileInfo::exists(home() + "/data/FIRE_EMS_1.mem"));
}

TEST_F(file_commands_test, clear_all_backup_files) {
  struct {
    answer reply;
    bool cleared;
  } cases[] = {{answer::no, false}, {answer::yes, true}};
  for (const auto& c : cases) {
    // The folder is created again in each round, so the no case and the yes case start alike.
    QDir().mkpath(home() + "/backup/D1_T1");
    script.asked.clear();
    script.answers = {c.reply};
    commands().clear_all_backups();
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].startsWith("All automatic backup files in: "));
    EXPECT_TRUE(script.asked[0].endsWith("backup will be deleted and lost. Are you sure?"));
    EXPECT_EQ(script.titles.last(), "Delete Group?");
    EXPECT_EQ(QFileInfo::exists(home() + "/backup/D1_T1"), !c.cleared);
    // A yes empties the backup folder but keeps the folder itself.
    EXPECT_TRUE(QFileInfo(home() + "/backup").isDir());
  }
}

// The file dialogs start in a folder that exists, so no file name is filled in from a missing one.
TEST_F(file_commands_test, file_dialogs_start_in_an_existing_folder) {
  struct {
    QString folder;
    QString started;
  } cases[] = {
      {home() + "/UASD_DataBase/UASD_Systems", home()},
      {home() + "/data", home() + "/data"},
  };
  for (const auto& c : cases) {
    script.file_folders.clear();
    ws->uasd_dir = c.folder;
    ws->data_dir = c.folder;
    // No paths are queued, so both dialogs are cancelled after their start folders are recorded.
    commands().uasd_file();
    commands().open_system();
    EXPECT_EQ(script.file_folders, QStringList(2, c.started)) << c.folder.toStdString();
  }
}

TEST_F(file_commands_test, uasd_commands) {
  ws->uasd_dir = fixture("uasd/batch");
  const int files = int(QDir(ws->uasd_dir).entryList({"*.usd"}, QDir::Files).size());
  ASSERT_GT(files, 0);
  script.answers = {answer::no};
  commands().uasd_batch();
  ASSERT_EQ(script.asked.size(), 1);
  EXPECT_TRUE(script.asked[0].startsWith("This will import all UASD files stored in folder: " + ws->uasd_dir + ".\n"));
  EXPECT_EQ(script.titles.last(), "Import UASD?");
  // Answering no imports nothing.
  EXPECT_EQ(browser().system_keys().size(), 1);
  script.answers = {answer::yes};
  commands().uasd_batch();
  EXPECT_GT(browser().system_keys().size(), 1);
  // A yes adds at least one system and no more than the number of .usd files.
  EXPECT_LE(browser().system_keys().size(), 1 + files);

  const auto before = browser().system_keys().size();
  script.files = {fixture("uasd/police.usd"), fixture("mem/v101_conv.mem")};
  commands().uasd_file();
  EXPECT_EQ(browser().system_keys().size(), before + 1);
  // The second queued path is a .mem file, which UASD import does not accept.
  commands().uasd_file();  // not a UASD name: nothing
  EXPECT_EQ(browser().system_keys().size(), before + 1);
}

}  // namespace
}  // namespace kav::test
