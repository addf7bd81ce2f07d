// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "link/link_fixture.h"
#include "model/data/channel_store.h"
#include "model/formats/recovery_copy.h"
#include "model/formats/system_file.h"
#include "model/systems/recovery_keeper.h"
#include "support/test_home.h"

using namespace kav;
using namespace std::chrono_literals;
using kav::test::file_bytes;
using kav::test::run_until;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {

constexpr auto settle = 150ms;

struct keeper_home : test_home {
  recovery_keeper keeper{model, settle};
  QString folder = paths.recovery();

  keeper_home() { kav::test::app(); }

  // A new conventional system, registered, with a file of its own when `file` is given.
  int open_system(int n, const QString& name, const QString& file = {}) {
    EXPECT_TRUE(model.create_new_system(QStringLiteral("x"), 2, n, sys_class::conventional).ok());
    model.slot(n).sys[sysdata::name] = name;
    if (!file.isEmpty()) {
      EXPECT_TRUE(write_system_file(model, n, path(file), true).ok());
      model.slot(n).file_name = path(file);
      model.notify_saved(n);
    }
    return n;
  }
  void rename(int n, const QString& name) {
    model.slot(n).sys[sysdata::name] = name;
    model.notify_changed(n);
  }
  QStringList copies() const { return QDir(folder).entryList({"system*.mem"}, QDir::Files); }
  recovery_list list() const { return read_recovery_list(folder).value; }
};

// Editors holding tables and a typed name for one slot.
struct typed_input : unwritten_input {
  int slot = 0;
  channel_grid grid = channel_grid::empty(u'C', 20);
  QString name;
  const channel_grid* tables(int n) const override { return n == slot ? &grid : nullptr; }
  void records(int n, system_slot& records) const override {
    if (n == slot) records.sys[sysdata::name] = name;
  }
};

}  // namespace

TEST(recovery_keeper, copies_changed_systems_once_changes_settle) {
  keeper_home h;
  h.open_system(1, "Fire", "fire.mem");
  h.open_system(2, "Police");
  h.open_system(3, "Rail", "rail.mem");
  ASSERT_TRUE(run_until([&] { return !h.keeper.due(); }));
  // Police never had a file: it is unsaved as soon as it is there.
  EXPECT_EQ(h.copies(), QStringList{"system2.mem"});

  h.rename(3, "Rail North");
  EXPECT_TRUE(h.keeper.due());
  EXPECT_FALSE(h.keeper.unsaved(3));  // not on the change itself: once changes settle
  ASSERT_TRUE(run_until([&] { return h.keeper.unsaved(3); }));
  EXPECT_EQ(h.copies(), (QStringList{"system2.mem", "system3.mem"}));
  EXPECT_EQ(file_bytes(h.folder + "/system3.mem"), system_file_bytes(h.model, 3).value);

  // Every open system is listed in browser order; the saved one stands for its own file.
  ASSERT_TRUE(h.model.set_order({3, 1, 2}));
  ASSERT_TRUE(run_until([&] { return !h.keeper.due(); }));
  const recovery_list list = h.list();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].file_name, h.path("rail.mem"));
  EXPECT_EQ(list[0].copy, "system3.mem");
  EXPECT_EQ(list[1].file_name, h.path("fire.mem"));
  EXPECT_FALSE(list[1].unsaved());
  EXPECT_EQ(list[2].file_name, "");
  EXPECT_EQ(list[2].copy, "system2.mem");
}

TEST(recovery_keeper, a_system_its_file_holds_again_needs_no_copy) {
  keeper_home h;
  h.open_system(1, "Fire", "fire.mem");
  h.open_system(2, "Police", "police.mem");
  ASSERT_TRUE(run_until([&] { return !h.keeper.due(); }));
  EXPECT_FALSE(QFileInfo::exists(h.folder));

  h.rename(1, "Fire 2");
  h.rename(2, "Police 2");
  ASSERT_TRUE(run_until([&] { return h.keeper.unsaved_count() == 2; }));
  std::vector<std::pair<int, bool>> marks;
  QObject::connect(&h.keeper, &recovery_keeper::unsaved_changed, [&](int n, bool on) { marks.emplace_back(n, on); });

  // Typed back as it was: the file holds it again.
  h.rename(1, "Fire");
  ASSERT_TRUE(run_until([&] { return !h.keeper.due(); }));
  EXPECT_EQ(h.copies(), QStringList{"system2.mem"});
  // A save says so at once; the copy goes at the next pass, and the folder with the last one.
  ASSERT_TRUE(write_system_file(h.model, 2, h.path("police.mem"), true).ok());
  h.model.notify_saved(2);
  EXPECT_FALSE(h.keeper.unsaved(2));
  ASSERT_TRUE(run_until([&] { return !QFileInfo::exists(h.folder); }));
  EXPECT_EQ(marks, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));

  // A closed system takes its copy with it.
  h.rename(2, "Police 3");
  ASSERT_TRUE(run_until([&] { return h.keeper.unsaved(2); }));
  h.model.remove_system(2);
  EXPECT_FALSE(h.keeper.unsaved(2));
  ASSERT_TRUE(run_until([&] { return !QFileInfo::exists(h.folder); }));
}

TEST(recovery_keeper, a_new_system_open_before_it_started_is_unsaved_only_once_it_changes) {
  kav::test::app();
  test_home h;
  ASSERT_TRUE(h.model.create_new_system(QStringLiteral("New System "), 10, 1, sys_class::conventional).ok());
  recovery_keeper keeper(h.model, settle);
  // A write-back that changes nothing is still announced.
  h.model.notify_changed(1);
  ASSERT_TRUE(keeper.write_now().ok());
  EXPECT_FALSE(keeper.unsaved(1));
  EXPECT_FALSE(QFileInfo::exists(h.paths.recovery()));

  h.model.slot(1).sys[sysdata::name] = "Harbour";
  h.model.notify_changed(1);
  ASSERT_TRUE(keeper.write_now().ok());
  EXPECT_TRUE(keeper.unsaved(1));
}

TEST(recovery_keeper, takes_what_the_editors_hold_and_have_not_written_back) {
  keeper_home h;
  typed_input input;
  h.keeper.set_input(&input);
  h.open_system(1, "Fire", "fire.mem");
  const QByteArray store = file_bytes(h.model.store_path(1));
  input.slot = 1;
  input.name = "Fire Dispatch";
  input.grid.groups[0].rows[0] = QStringList{"154.4300", "Main", "", "", "", "", "", "", "", "FM", "", ""};
  h.keeper.input_changed(1);
  ASSERT_TRUE(run_until([&] { return h.keeper.unsaved(1); }));

  test_home restored;
  ASSERT_EQ(restore_recovery(restored.model, h.folder, h.list()).value, std::vector<int>{1});
  EXPECT_EQ(restored.model.slot(1).sys[sysdata::name], "Fire Dispatch");
  EXPECT_EQ(load_store(restored.model.store_path(1), u'C').value.groups[0].rows[0][1], "Main");
  // The model and the store are left alone.
  EXPECT_EQ(h.model.slot(1).sys[sysdata::name], "Fire");
  EXPECT_EQ(file_bytes(h.model.store_path(1)), store);
}

TEST(recovery_keeper, a_busy_user_still_gets_a_copy) {
  keeper_home h;
  h.open_system(1, "Fire");
  // A change every third of the settle time would put the copy off for ever.
  QElapsedTimer clock;
  clock.start();
  int typed = 0;
  while (!h.keeper.unsaved(1) && clock.elapsed() < 20 * settle.count()) {
    h.rename(1, "Fire " + QString::number(++typed));
    kav::test::run_for(int(settle.count() / 3));
  }
  EXPECT_TRUE(h.keeper.unsaved(1));
  EXPECT_LT(clock.elapsed(), 8 * settle.count());
}

TEST(recovery_keeper, a_copy_that_cannot_be_written_is_said) {
  keeper_home h;
  write_bytes(h.folder, "a file where the folder belongs");
  QStringList said;
  QObject::connect(&h.keeper, &recovery_keeper::copy_failed, [&](const QString& problem) { said << problem; });
  h.open_system(1, "Fire");
  ASSERT_TRUE(run_until([&] { return !said.isEmpty(); }));
  EXPECT_TRUE(said.front().contains(h.folder)) << said.front().toStdString();

  // Tried again with the next change, once the way is clear.
  QFile::remove(h.folder);
  h.rename(1, "Fire 2");
  ASSERT_TRUE(run_until([&] { return !h.keeper.due(); }));
  EXPECT_EQ(h.copies(), QStringList{"system1.mem"});
  EXPECT_EQ(said.size(), 1);
}

TEST(recovery_keeper, a_proper_close_discards_the_copy) {
  keeper_home h;
  h.open_system(1, "Fire");
  ASSERT_TRUE(h.keeper.write_now().ok());
  ASSERT_TRUE(QFileInfo::exists(h.folder));
  h.rename(1, "Fire 2");
  h.keeper.discard();
  EXPECT_FALSE(QFileInfo::exists(h.folder));
  h.rename(1, "Fire 3");
  kav::test::run_for(int(3 * settle.count()));
  EXPECT_FALSE(QFileInfo::exists(h.folder));
}
