// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "app/default_path_dialog.h"
#include "app/profile_creator_dialog.h"
#include "app/software_setup_dialog.h"
#include "model/base/text_file.h"
#include "model/workspace.h"
#include "scripted_dialogs.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

// Fixture giving each test a scratch home folder. dir is declared before ws, so its path already
// exists when ws is built.
struct dialogs_test : ::testing::Test {
  QTemporaryDir dir;
  scripted_dialogs script;
  workspace ws{script, dir.path()};
  // The data folder is named under home but not created here.
  void SetUp() override { ws.data_dir = dir.path() + "/data"; }
  QString home() const { return dir.path(); }
};

// Builds default setup values on the workspace's data folder. The UASD folder "/u" need not exist.
setup_values defaults_for(const workspace& ws) {
  setup_values v;
  v.flags = option_flags::defaults();
  v.data_dir = ws.data_dir;
  v.uasd_dir = QStringLiteral("/u");
  return v;
}

TEST_F(dialogs_test, setup_pairs_exclude_each_other) {
  software_setup_dialog dialog(defaults_for(ws), script);
  struct {
    int tick;
    int partner;
  } pairs[] = {{0, 16}, {16, 0}, {11, 15}, {15, 11}, {2, 3}, {3, 2}};
  for (const auto& p : pairs) {
    // The partner is cleared first so that each case starts from the same state.
    dialog.flag_box(p.partner)->setChecked(false);
    dialog.flag_box(p.tick)->setChecked(true);
    EXPECT_FALSE(dialog.flag_box(p.partner)->isChecked()) << p.tick;
    // Ticking one flag unticks its partner and also disables it.
    EXPECT_FALSE(dialog.flag_box(p.partner)->isEnabled()) << p.tick;
    dialog.flag_box(p.tick)->setChecked(false);
    EXPECT_TRUE(dialog.flag_box(p.partner)->isEnabled()) << p.tick;
  }
  // The firmware check flag and flag 4 are never shown.
  EXPECT_FALSE(dialog.flag_box(firmware_check_flag)->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.flag_box(4)->isVisibleTo(&dialog));
  EXPECT_EQ(software_setup_dialog::caption(16), "'Enter' moves focus to CTCSS column (Conventional systems only)");
}

TEST_F(dialogs_test, setup_starts_from_stored_flags_and_clears_firmware_check) {
  setup_values v = defaults_for(ws);
  v.flags.on[11] = v.flags.on[15] = true;  // both of a pair: the first wins
  v.flags.on[firmware_check_flag] = true;
  software_setup_dialog dialog(v, script);
  EXPECT_TRUE(dialog.flag_box(11)->isChecked());
  EXPECT_FALSE(dialog.flag_box(15)->isChecked());
  // The stored firmware check is dropped when the dialog opens.
  EXPECT_FALSE(dialog.flag_box(firmware_check_flag)->isChecked());
}

TEST_F(dialogs_test, setup_ok_stores_load_last_and_folders) {
  software_setup_dialog dialog(defaults_for(ws), script);
  // The folder choosers take these paths in click order: data first, then UASD.
  script.files = {home() + "/newdata", home() + "/uasd"};
  dialog.choose_data_button()->click();
  dialog.choose_uasd_button()->click();
  dialog.load_last_box()->setChecked(true);
  // The backup box starts ticked.
  EXPECT_TRUE(dialog.backup_box()->isChecked());
  dialog.backup_box()->setChecked(false);
  dialog.flag_box(9)->setChecked(true);
  // apply sets the workspace fields and also writes settings.ini.
  software_setup_dialog::apply(ws, dialog.values());
  EXPECT_EQ(ws.data_dir, home() + "/newdata");
  EXPECT_EQ(ws.uasd_dir, home() + "/uasd");
  EXPECT_TRUE(ws.options[9]);
  QSettings ini(home() + "/settings.ini", QSettings::IniFormat);
  // Each stored setting carries a trailing "x" after its value, as these three keys show.
  EXPECT_EQ(ini.value("Software/Tevor/DAZAVI230LT/settings/loadlast").toString(), "1x");
  EXPECT_EQ(ini.value("Software/Tevor/DAZAVI230LT/settings/com_backupsend").toString(), "0x");
  EXPECT_EQ(ini.value("Software/Tevor/DAZAVI230LT/settings/datadir").toString(), home() + "/newdatax");
}

TEST_F(dialogs_test, setup_ok_says_when_the_settings_cannot_be_written) {
  software_setup_dialog dialog(defaults_for(ws), script);
  dialog.load_last_box()->setChecked(true);
  {
    const file_size_limit disk_full(0);
    software_setup_dialog::apply(ws, dialog.values());
  }
  // The failed write produces exactly one message, naming the ini path and the reason.
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_EQ(script.messages[0], "The settings were NOT SAVED: cannot write " + home() +
                                    "/settings.ini: the new text could not be written completely");
}

// The folder boxes take typing; "Ok" closes only when both folders exist.
TEST_F(dialogs_test, setup_folder_boxes_take_typing_and_ok_checks_the_folders) {
  // The data folder is created, so only the typed UASD folder decides whether Ok succeeds.
  QDir().mkpath(ws.data_dir);
  QDir().mkpath(home() + "/typed");
  struct {
    QString typed;
    bool accepted;
  } cases[] = {
      {home() + "/typed", true},
      {home() + "/missing", false},
      {"  " + home() + "/typed  ", true},
  };
  for (const auto& c : cases) {
    script.messages.clear();
    // Each case uses a new dialog, so an accepted result cannot carry over to the next case.
    software_setup_dialog dialog(defaults_for(ws), script);
    dialog.uasd_dir_box()->clear();
    QTest::keyClicks(dialog.uasd_dir_box(), c.typed);
    // The typed text is trimmed, which is why the third case, with spaces around it, is still
    // accepted.
    EXPECT_EQ(dialog.values().uasd_dir, c.typed.trimmed());
    dialog.ok_button()->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed.toStdString();
    // A missing folder keeps the dialog open and shows one message built from the typed text.
    EXPECT_EQ(script.messages,
              c.accepted ? QStringList() : QStringList{software_setup_dialog::folder_missing_text(c.typed)});
  }
  EXPECT_TRUE(software_setup_dialog::folder_missing_text("/x").startsWith("Folder not found: /x\n"));
}

TEST_F(dialogs_test, setup_folder_chooser_cancel_keeps_folder) {
  software_setup_dialog dialog(defaults_for(ws), script);
  // With no path queued, the chooser counts as cancelled and the data folder keeps its old value.
  dialog.choose_data_button()->click();
  EXPECT_EQ(dialog.values().data_dir, ws.data_dir);
}

TEST_F(dialogs_test, default_path_takes_effect_at_once) {
  default_path_dialog dialog(ws);
  script.files = {home() + "/elsewhere"};
  dialog.choose_button()->click();
  // This dialog changes the workspace as soon as a folder is chosen, without waiting for Ok.
  EXPECT_EQ(ws.data_dir, home() + "/elsewhere");
  EXPECT_EQ(dialog.path_box()->text(), home() + "/elsewhere");
  dialog.choose_button()->click();  // cancelled
  EXPECT_EQ(ws.data_dir, home() + "/elsewhere");
}

TEST_F(dialogs_test, profile_creator_builds_and_saves_a_profile) {
  const QString folder = home() + "/sys";
  for (const char* name : {"b.mem", "a.mem", "c.txt"}) write_bytes(folder + '/' + name, "x");
  QDir().mkpath(folder + "/sub");
  profile_creator_dialog dialog(ws);
  dialog.set_folder(folder);
  // Only the .mem files are listed, so c.txt is left out.
  EXPECT_EQ(dialog.file_list()->count(), 2);
  EXPECT_EQ(dialog.file_count()->text(), "2 files");
  EXPECT_EQ(dialog.folder_list()->item(1)->text(), "sub");
  dialog.import_all();
  // Import All adds the listed files in name order.
  EXPECT_EQ(dialog.entries(), (QStringList{folder + "/a.mem", folder + "/b.mem"}));
  dialog.file_list()->item(1)->setSelected(true);
  // Adding b.mem again is allowed, so the profile holds it twice.
  dialog.add_selected();
  EXPECT_EQ(dialog.entries().size(), 3);
  dialog.profile_list()->item(0)->setSelected(true);
  dialog.remove_selected();
  EXPECT_EQ(dialog.entries(), (QStringList{folder + "/b.mem", folder + "/b.mem"}));
  QFile::remove(folder + "/b.mem");
  // Clean Up drops every entry whose file is gone, including both copies of b.mem.
  dialog.clean_up();
  EXPECT_TRUE(dialog.entries().isEmpty());

  dialog.set_folder(folder);  // the list shows what is there now
  dialog.import_all();
  // The chosen name has an empty base, and the profile is written as 246profile.pfl in the same
  // folder.
  script.files = {home() + "/.pfl"};
  dialog.save_profile();
  const auto lines = read_lines(home() + "/246profile.pfl");
  ASSERT_TRUE(lines.ok());
  // 202 lines: the header, 200 entry lines padded with empty ones, and the DATADIR line.
  ASSERT_EQ(lines.value.size(), 202);
  EXPECT_EQ(lines.value.at(0), "KAV396 PRF V1.01");
  EXPECT_EQ(lines.value.at(1), folder + "/a.mem");
  EXPECT_TRUE(lines.value.at(2).isEmpty());
  EXPECT_EQ(lines.value.last(), "DATADIR#:" + folder);

  dialog.clear_all();
  script.files = {home() + "/246profile.pfl"};
  dialog.open_existing();
  // Reading the profile back skips the empty padding lines.
  EXPECT_EQ(dialog.entries(), QStringList{folder + "/a.mem"});
}

TEST_F(dialogs_test, profile_creator_says_when_the_profile_was_not_saved) {
  const QString folder = home() + "/sys";
  write_bytes(folder + "/a.mem", "x");
  write_bytes(home() + "/old.pfl", "old profile\r\n");
  profile_creator_dialog dialog(ws);
  dialog.set_folder(folder);
  dialog.import_all();
  const struct {
    QString chosen;
    long long size_limit;  // 0: none
    QString says;
  } cases[] = {
      {home() + "/gone/p.pfl", 0, home() + "/gone/p.pfl NOT SAVED! Error while saving: "},
      {home() + "/old.pfl", 1, home() + "/old.pfl NOT SAVED! Error while saving: File too large"},
  };
  for (const auto& c : cases) {
    script.messages.clear();
    script.files = {c.chosen};
    {
      // The limit is only set for cases that give one, and it is released when this scope ends.
      std::optional<file_size_limit> disk_full;
      if (c.size_limit) disk_full.emplace(c.size_limit);
      dialog.save_profile();
    }
    ASSERT_EQ(script.messages.size(), 1) << c.chosen.toStdString();
    EXPECT_TRUE(script.messages[0].startsWith(c.says)) << script.messages[0].toStdString();
  }
  // The failed save does not create the missing folder.
  EXPECT_FALSE(QFileInfo::exists(home() + "/gone"));
  // The old profile keeps its content after the limited write fails.
  EXPECT_EQ(file_bytes(home() + "/old.pfl"), "old profile\r\n");
}

TEST_F(dialogs_test, profile_creator_stops_at_200_entries) {
  const QString folder = home() + "/many";
  // Zero-padded names keep the 205 files in numeric order when sorted by name.
  for (int i = 0; i < 205; ++i) write_bytes(folder + QStringLiteral("/s%1.mem").arg(i, 3, 10, QChar('0')), "x");
  profile_creator_dialog dialog(ws);
  dialog.set_folder(folder);
  dialog.import_all();
  // Import All stops at 200 entries.
  EXPECT_EQ(dialog.entries().size(), 200);
}

}  // namespace
}  // namespace kav::test
