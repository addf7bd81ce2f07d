// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "model/data/channel_store.h"
#include "model/formats/recovery_copy.h"
#include "model/formats/system_file.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {

// A conventional system in slot n named `name`, with one channel.
void make_system(scanner_model& m, int n, const QString& name, const QString& frequency) {
  // Hides groups 3 to 19, so the store written below keeps only the first three groups visible.
  ASSERT_TRUE(m.create_new_system(QStringLiteral("x"), 3, n, sys_class::conventional).ok());
  m.slot(n).sys[sysdata::name] = name;
  channel_grid grid = channel_grid::empty(u'C');
  grid.groups[0].rows[0] = QStringList{frequency, name, "", "", "", "", "", "", "", "FM", "", ""};
  for (int g = 3; g < 20; ++g) grid.groups[g].visible = false;
  ASSERT_TRUE(write_store(m.store_path(n), grid).ok());
}

}  // namespace

TEST(recovery_copy, list_round_trip_keeps_every_file_name) {
  test_home h;
  const QString folder = h.path("recovery");
  // A saved file marked quick-saved, a path with accented letters, a comma and quotes that also
  // has a copy, and an entry with a copy but no file.
  const recovery_list list{
      {"/home/ann/Scanner files/fire.mem", "", "1"},
      {"/home/ann/données/bâteau, \"quai\".mem", "system7.mem", ""},
      {"", "system2.mem", ""},
  };
  ASSERT_TRUE(write_recovery_list(folder, list).ok());
  const result<recovery_list> read = read_recovery_list(folder);
  ASSERT_TRUE(read.ok()) << read.message().toStdString();
  ASSERT_EQ(read.value.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(read.value[i].file_name, list[i].file_name);
    EXPECT_EQ(read.value[i].copy, list[i].copy);
    EXPECT_EQ(read.value[i].quick_saved, list[i].quick_saved);
  }
  // Written under another name and moved in place: nothing half-written stays behind.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"systems.json"});
  // 3 entries in all. The two with a copy are counted as having unsaved changes.
  EXPECT_EQ(recovery_question(list),
            "KAV230 LT did not close properly. Restore the 3 systems that were open (2 with unsaved changes)?");
}

TEST(recovery_copy, a_damaged_list_is_a_problem_not_a_crash) {
  const struct {
    const char* name;
    QByteArray bytes;  // empty: no list at all
    std::size_t entries;
  } cases[] = {
      {"missing", {}, 0},
      {"not json", "\x01\x02garbage{", 0},
      {"cut off", R"({"systems":[{"file":"/a.mem","copy":"sys)", 0},
      {"no list", R"({"other":1})", 0},
      {"a copy outside the folder", R"({"systems":[{"file":"/a.mem","copy":"../../a.mem"},{"file":"/b.mem"}]})", 1},
  };
  for (const auto& c : cases) {
    test_home h;
    if (!c.bytes.isEmpty()) write_bytes(h.path("recovery/systems.json"), c.bytes);
    const result<recovery_list> read = read_recovery_list(h.path("recovery"));
    EXPECT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.value.size(), c.entries) << c.name;
  }
}

TEST(recovery_copy, restore_opens_copies_and_saved_files_in_list_order) {
  test_home old_run;
  make_system(old_run.model, 4, "Harbour", "156.8000");
  make_system(old_run.model, 9, "Airport", "118.1000");
  make_system(old_run.model, 2, "Rail", "161.2500");
  const QString folder = old_run.path("recovery");
  // Harbour was saved and changed since; Airport is saved as it is; Rail never had a file.
  const QString harbour_file = old_run.path("files/harbour.mem");
  const QString airport_file = old_run.path("files/airport.mem");
  QDir().mkpath(old_run.path("files"));
  ASSERT_TRUE(write_system_file(old_run.model, 4, harbour_file, true).ok());
  ASSERT_TRUE(write_system_file(old_run.model, 9, airport_file, true).ok());
  // Changed after saving, so Harbour's copy differs from its file and the restore can show which
  // one it read.
  old_run.model.slot(4).sys[sysdata::hold_time] = "9";
  ASSERT_TRUE(write_recovery_file(folder, "system4.mem", system_file_bytes(old_run.model, 4).value).ok());
  ASSERT_TRUE(write_recovery_file(folder, "system2.mem", system_file_bytes(old_run.model, 2).value).ok());
  const recovery_list list{
      {harbour_file, "system4.mem", "1"},
      {old_run.path("files/gone.mem"), "", ""},
      {airport_file, "", ""},
      {"", "system2.mem", ""},
      {"", "system5.mem", ""},  // its copy was never written
  };

  test_home h;
  make_system(h.model, 1, "Already open", "150.0000");
  // Slot 1 is taken, so restored systems go to the next free slots in list order.
  h.model.add_system(1);
  const result<std::vector<int>> r = restore_recovery(h.model, folder, list);
  // Five entries but only three slots used. The missing file and the copy that was never written
  // are reported and skipped without using a slot, unlike a missing profile entry.
  EXPECT_EQ(r.value, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(r.texts(),
            (QStringList{"Not found: " + old_run.path("files/gone.mem"), "Not found: " + folder + "/system5.mem"}));
  EXPECT_EQ(h.model.systems(), (std::vector<int>{1, 2, 3, 4}));
  const struct {
    int restored, original;
    QString file_name, quick_saved;
  } expected[] = {{2, 4, harbour_file, "1"}, {3, 9, airport_file, ""}, {4, 2, "", ""}};
  for (const auto& e : expected) {
    const auto restored = system_file_bytes(h.model, e.restored);
    ASSERT_TRUE(restored.ok()) << restored.message().toStdString();
    EXPECT_EQ(restored.value, system_file_bytes(old_run.model, e.original).value) << e.restored;
    EXPECT_EQ(h.model.slot(e.restored).file_name, e.file_name);
    EXPECT_EQ(h.model.slot(e.restored).quick_saved, e.quick_saved);
  }
  // The copy, not the older file, is what comes back.
  EXPECT_EQ(h.model.slot(2).sys[sysdata::hold_time], "9");
}
