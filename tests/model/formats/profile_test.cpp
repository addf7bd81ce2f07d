// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include "model/base/text_file.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {

// Ignores whether the read worked and returns only the lines.
QStringList lines_of(const QString& path) { return read_lines(path).value; }

// Creates a conventional system in the slot find_free_slot gives, then replaces the name that
// creation gave it.
void add_named(scanner_model& m, const QString& name) {
  const int n = m.find_free_slot();
  EXPECT_TRUE(m.create_new_system(QStringLiteral("S"), 10, n, sys_class::conventional).ok());
  m.slot(n).sys[sysdata::name] = name;
}

}  // namespace

// Each character in "/:,-;\?*><\"" turns into an underscore and spaces stay. An empty name becomes
// "unknown".
TEST(quick_save, file_names_from_system_names) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"FIRE/EMS", "FIRE_EMS.mem"},
      {"A:B", "A_B.mem"},
      {"", "unknown.mem"},
      {"a,b-c;d\\e?f*g>h<i\"j", "a_b_c_d_e_f_g_h_i_j.mem"},
      {"Plain Name", "Plain Name.mem"},
  };
  for (const auto& c : cases) EXPECT_EQ(file_name_from_system_name(c.name), c.file) << c.name;
}

TEST(quick_save, duplicates_are_numbered_and_paths_remembered) {
  test_home h;
  // Five systems in slots 1 to 5. The second FIRE/EMS takes FIRE_EMS_1. The fourth finds that name
  // taken too and becomes FIRE_EMS_1_2. The empty name gives unknown.mem. Each slot keeps its path
  // and is marked quick-saved "1".
  for (const char* name : {"FIRE/EMS", "FIRE/EMS", "Police", "FIRE/EMS", ""}) add_named(h.model, name);
  const QString data = h.path("data");
  const auto r = quick_save_all(h.model, data, false);
  const QStringList expected{data + "/FIRE_EMS.mem", data + "/FIRE_EMS_1.mem", data + "/Police.mem",
                             data + "/FIRE_EMS_1_2.mem", data + "/unknown.mem"};
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.value.paths, expected);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(QFile::exists(expected[i]));
    EXPECT_EQ(h.model.slot(i + 1).file_name, expected[i]);
    EXPECT_EQ(h.model.slot(i + 1).quick_saved, "1");
  }
  // A second run writes to the remembered paths.
  h.model.slot(3).sys[sysdata::name] = "Renamed";
  EXPECT_EQ(quick_save_all(h.model, data, false).value.paths[2], data + "/Police.mem");
}

TEST(quick_save, silent_mode_writes_a_dated_backup_and_keeps_file_names) {
  test_home h;
  add_named(h.model, "Police");
  h.model.slot(1).file_name = h.path("mine.mem");
  // Silent mode writes under a folder named from the day of the month and the time alone. It
  // leaves the slot's own file name as it was and never writes to it.
  const QDateTime when(QDate(2026, 12, 15), QTime(14, 30, 5));
  EXPECT_EQ(backup_folder_name(when), "D15_T14_30_05");
  const auto r = quick_save_all(h.model, h.path("data"), true, when);
  EXPECT_EQ(r.value.paths, QStringList{h.paths.backup() + "/D15_T14_30_05/Police.mem"});
  EXPECT_EQ(r.value.backup_folder, h.paths.backup() + "/D15_T14_30_05");
  EXPECT_TRUE(QFile::exists(r.value.paths[0]));
  EXPECT_EQ(h.model.slot(1).file_name, h.path("mine.mem"));
  EXPECT_FALSE(QFile::exists(h.path("mine.mem")));
}

// Every system not saved is a problem: the user's message, or for the silent backup the file and the reason.
TEST(quick_save, systems_not_saved_are_problems) {
  test_home h;
  add_named(h.model, "Police");
  add_named(h.model, "Fire");
  for (const bool silent : {false, true}) {
    result<quick_saved> r;
    {
      // While this guard lives, writes fail as on a full disk, so both systems fail. Silent mode
      // reports the path and the system's reason. Otherwise the user's "NOT SAVED!" message is
      // reported.
      const test::file_size_limit disk_full(0);
      r = quick_save_all(h.model, h.path("data"), silent);
    }
    ASSERT_EQ(r.problems.size(), 2u) << silent;
    if (silent) {
      EXPECT_EQ(r.problems[1].where, r.value.paths[1]);
      EXPECT_EQ(r.problems[1].what, "File too large");
    } else {
      EXPECT_TRUE(r.problems[1].what.startsWith(h.path("data/Fire.mem") + " NOT SAVED! Error while saving:"))
          << r.problems[1].what.toStdString();
    }
  }
}

// One folder that starts with "before-send" and 20 dated folders: housekeeping leaves all 21
// alone. A 21st dated folder makes it remove every dated one, while the kept folder, its contents
// and the backup folder stay.
TEST(backups, housekeeping_empties_a_folder_of_21_backups_and_keeps_what_sends_erased) {
  test_home h;
  const QString kept = "before-send D14_T09_00_00";
  QDir().mkpath(h.paths.backup() + "/" + kept + "/Fire");
  for (int i = 0; i < 20; ++i) QDir().mkpath(h.paths.backup() + "/D" + QString::number(i));
  tidy_backups(h.paths);
  EXPECT_EQ(QDir(h.paths.backup()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 21);
  QDir().mkpath(h.paths.backup() + "/D20");
  tidy_backups(h.paths);
  EXPECT_TRUE(QDir(h.paths.backup()).exists());
  EXPECT_EQ(QDir(h.paths.backup()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{kept});
  EXPECT_TRUE(QDir(h.paths.backup() + "/" + kept + "/Fire").exists());
}

TEST(profile, browser_order_method_and_temp_profile) {
  test_home h;
  add_named(h.model, "A");
  add_named(h.model, "B");
  h.model.slot(2).file_name = "/x/b.mem";
  h.model.set_order({2, 1});
  // Sets the first quick-key status character to '2' and keeps the other 99.
  h.model.set_qkey_status(u'2' + h.model.qkey_status().mid(1));
  // Method "0" lists systems in browser order: slot 2's file first, then slot 1's empty name.
  // After them come the data folder and the 100-character quick-key line.
  const QStringList lines = profile_lines(h.model, "/p/my.pfl", "0", "/data");
  EXPECT_EQ(lines,
            (QStringList{"KAV396 PRF V1.01", "/x/b.mem", "", "DATADIR#:/data", "SYSQKEYS#:2" + QString(99, u'1')}));
  // A profile named tempprof.pfl comes out with 3 lines, not 5.
  EXPECT_EQ(profile_lines(h.model, "/p/tempprof.pfl", "0", "/data").size(), 3);
  // Method "1" writes one line per slot, 200 in all, between the header and the two closing lines.
  // Slot 2's file therefore sits at index 2.
  const QStringList by_slot = profile_lines(h.model, "/p/my.pfl", "1", "/data");
  EXPECT_EQ(by_slot.size(), 1 + 200 + 2);
  EXPECT_EQ(by_slot[2], "/x/b.mem");
}

TEST(profile, save_and_reopen_restores_systems_folder_and_quick_keys) {
  test_home h;
  for (const char* name : {"One", "Two", "Three"}) add_named(h.model, name);
  ASSERT_TRUE(quick_save_all(h.model, h.path("data"), false).ok());
  h.model.set_order({3, 1, 2});
  h.model.set_qkey_status(QString(50, u'0') + QString(50, u'2'));
  const QString pfl = h.path("data/my.pfl");
  ASSERT_TRUE(write_profile(h.model, pfl, "0", h.path("data")).ok());

  // A missing file is reported and uses up its slot; a line without .mem is skipped.
  QStringList lines = lines_of(pfl);
  // The profile now reads: header, Three, gone.mem, notes.txt, One, Two. Three fills slot 1.
  // gone.mem is reported and uses slot 2. notes.txt is skipped without using a slot. One and Two
  // take slots 3 and 4, giving {1, 3, 4}.
  lines.insert(2, h.path("gone.mem"));
  lines.insert(3, "notes.txt");
  ASSERT_TRUE(save_lines(pfl, lines).ok());

  const auto r = read_profile(h.model, pfl);
  EXPECT_TRUE(r.value.found);
  EXPECT_EQ(r.value.data_dir, h.path("data"));
  EXPECT_EQ(r.texts(), QStringList{"Not found: " + h.path("gone.mem")});
  EXPECT_EQ(r.value.filled, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(h.model.systems(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(h.model.slot(1).sys[sysdata::name], "Three");
  EXPECT_EQ(h.model.slot(3).sys[sysdata::name], "One");
  EXPECT_EQ(h.model.qkey_status(), QString(50, u'0') + QString(50, u'2'));
}

TEST(profile, damaged_profiles_do_not_crash) {
  test_home h;
  // Empty, header only, a short quick-key line, a bare folder tag, one very long entry, and 300
  // entries. After each, the quick-key status must still hold 100 characters and there must be no
  // more than one problem per slot.
  const QByteArray cases[] = {"",
                              "KAV396 PRF V1.01",
                              "SYSQKEYS#:12",
                              "DATADIR#",
                              QByteArray(1 << 20, 'm') + ".mem",
                              QByteArray(300, '\n').replace('\n', "x.mem\n")};
  for (const auto& bytes : cases) {
    write_bytes(h.path("d.pfl"), bytes);
    const auto r = read_profile(h.model, h.path("d.pfl"));
    EXPECT_EQ(h.model.qkey_status().size(), 100);
    EXPECT_LE(r.problems.size(), 200u);
  }
  const auto none = read_profile(h.model, h.path("none.pfl"));
  EXPECT_FALSE(none.value.found);
  EXPECT_EQ(none.texts(), QStringList{"Not found: " + h.path("none.pfl")});
}

TEST(profile, a_path_the_code_page_cannot_hold_is_refused_when_saving) {
  test_home h;
  add_named(h.model, "One");
  const QString pfl = h.path("p.pfl");
  // "café" fits the code page the paths are written in; the Cyrillic name does not. The path that
  // cannot be written is named before ": " and no profile file is made, whether it is a system
  // file or the data folder.
  const QString cyrillic = h.path("\u0416\u0443\u043a");
  const struct {
    QString file, data_dir;
    QString refused;  // the path the failure names; empty: written
  } cases[] = {
      {h.path("caf\u00e9/a.mem"), h.path("caf\u00e9"), ""},
      {cyrillic + "/a.mem", h.path("data"), cyrillic + "/a.mem"},
      {h.path("data/a.mem"), cyrillic, cyrillic},
  };
  for (const auto& c : cases) {
    QFile::remove(pfl);
    h.model.slot(1).file_name = c.file;
    const bool ok = c.refused.isEmpty();
    const auto written = write_profile(h.model, pfl, "0", c.data_dir);
    EXPECT_EQ(written.ok(), ok) << c.file.toStdString();
    EXPECT_EQ(QFile::exists(pfl), ok);
    if (ok) EXPECT_EQ(profile_system_lines(pfl), QStringList{c.file});
    else EXPECT_TRUE(written.message().startsWith(c.refused + ": ")) << written.message().toStdString();
  }
}

TEST(profile, entries_that_are_no_files_and_profiles_that_are_no_text_are_reported) {
  test_home h;
  QDir().mkpath(h.path("folder.mem"));
  // mkfifo makes a named pipe. Like the folder, it ends in .mem but cannot be read as a system
  // file.
  ASSERT_EQ(::mkfifo(h.path("pipe.mem").toLocal8Bit().constData(), 0600), 0);
  write_bytes(h.path("p.pfl"),
              ("KAV396 PRF V1.01\r\n" + h.path("folder.mem") + "\r\n" + h.path("pipe.mem") + "\r\n").toUtf8());
  auto r = read_profile(h.model, h.path("p.pfl"));
  ASSERT_EQ(r.texts().size(), 2);
  EXPECT_EQ(r.texts()[0], h.path("folder.mem") + ": is a folder, not a system file");
  EXPECT_TRUE(r.texts()[1].startsWith(h.path("pipe.mem") + ": is not a plain file")) << r.message().toStdString();

  const QString text = "KAV396 PRF V1.01\r\n/a/x.mem\r\n";
  // Text stored as UTF-16 behind a byte-order mark, and binary bytes that still contain ".mem".
  // Neither counts as a profile, and neither yields system lines.
  const QByteArray not_profiles[] = {
      QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2),
      QByteArray("\x7f"
                 "ELF\x02\x01\x01\x00\x00 junk .mem\r\n",
                 21),
  };
  for (const QByteArray& bytes : not_profiles) {
    write_bytes(h.path("bad.pfl"), bytes);
    r = read_profile(h.model, h.path("bad.pfl"));
    EXPECT_FALSE(r.value.found);
    ASSERT_EQ(r.texts().size(), 1);
    EXPECT_TRUE(r.texts()[0].contains("not a profile")) << r.message().toStdString();
    EXPECT_TRUE(profile_system_lines(h.path("bad.pfl")).isEmpty());
  }
}

TEST(profile, creator_writes_200_entries_and_the_folder) {
  // The header, one line per slot (the two files, then blanks up to 200), and the data folder
  // last: 1 + 200 + 1 = 202 lines.
  const QStringList lines = profile_creator_lines({"/a/x.mem", "/a/y.mem"}, "/a");
  ASSERT_EQ(lines.size(), 202);
  EXPECT_EQ(lines[0], "KAV396 PRF V1.01");
  EXPECT_EQ(lines[2], "/a/y.mem");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines.last(), "DATADIR#:/a");
}
