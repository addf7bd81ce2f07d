// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/data/channel_store.h"
#include "model/settings/settings_store.h"
#include "model/systems/system_tools.h"
#include "support/test_home.h"

using namespace kav;

// Each case starts from the placeholders L, H, D and S, so a field the change leaves alone still
// reads as its letter; in the second case a hold time of "300" comes back as "255" and a lockout
// of "9" as "0".
TEST(system_tools, settings_are_clamped_and_only_ticked_lines_written) {
  struct settings_case {
    system_settings_change change;
    QString lockout, hold, delay, data_skip;
  };
  // The first case, a default-built change, must leave all four fields untouched, and the last
  // case with an empty lockout and no other values still writes "0" to the delay.
  const settings_case cases[] = {
      {{}, "L", "H", "D", "S"},
      {{"9", "300", true, false}, "0", "255", "5", "1"},
      {{"3", "12", false, true}, "1", "12", "3", "0"},
      {{"", std::nullopt, std::nullopt, std::nullopt}, "L", "H", "0", "S"},
  };
  for (const auto& c : cases) {
    // A fresh record is filled for every case, so the writes of one case cannot show up in the
    // next.
    system_record sys{};
    sys[sysdata::lockout] = "L";
    sys[sysdata::hold_time] = "H";
    sys[sysdata::delay] = "D";
    sys[sysdata::data_skip] = "S";
    apply_system_settings(sys, c.change);
    EXPECT_EQ(sys[sysdata::lockout], c.lockout);
    EXPECT_EQ(sys[sysdata::hold_time], c.hold);
    EXPECT_EQ(sys[sysdata::delay], c.delay);
    EXPECT_EQ(sys[sysdata::data_skip], c.data_skip);
  }
}

// Slots 1 and 200 hold no system, yet their hold time must change too, while system_changed is
// expected only for the two systems that exist, 3 and 7, in that order.
TEST(system_tools, settings_reach_every_slot_and_are_announced) {
  test::test_home home;
  home.model.add_system(3);
  home.model.add_system(7);
  std::vector<int> announced;
  QObject::connect(&home.model, &scanner_model::system_changed, [&](int n, const QObject*) { announced.push_back(n); });
  apply_system_settings(home.model, {std::nullopt, "300", std::nullopt, std::nullopt});
  for (int n : {1, 3, 7, 200}) EXPECT_EQ(home.model.slot(n).sys[sysdata::hold_time], "255") << n;
  EXPECT_EQ(announced, (std::vector<int>{3, 7}));
}

// A name's position in creator_types() is not its code: "Edacs Wide" maps to 9 but "Edacs Narrow"
// to 8. So the table checks each name's code, its kind letter (C, T or R) and its count caption
// separately.
TEST(system_tools, creator_types_map_to_codes_kinds_and_captions) {
  struct type_case {
    QString name;
    int code;
    QChar kind;
    QString caption;
  };
  const type_case cases[] = {
      {"Conventional", 0, 'C', "Channels/Group"},
      {"Motorola Type 1 Standard", 1, 'T', "Channels/Group"},
      {"Motorola Type 1 Splinter", 2, 'T', "ID's/Group"},
      {"Motorola Type 2 UHF", 7, 'T', "ID's/Group"},
      {"Edacs Wide", 9, 'T', "ID's/Group"},
      {"Edacs Narrow", 8, 'T', "ID's/Group"},
      {"Edacs SCT", 10, 'T', "ID's/Group"},
      {"LT", 11, 'T', "ID's/Group"},
      {"RACE", 12, 'R', "ID's/Group"},
  };
  for (const auto& c : cases) {
    // indexOf gives -1 for a name that is missing, and the assertion stops there rather than
    // passing -1 on to the lookups.
    const int position = int(creator_types().indexOf(c.name));
    ASSERT_GE(position, 0) << c.name.toStdString();
    EXPECT_EQ(creator_type_code(position), c.code) << c.name.toStdString();
    EXPECT_EQ(creator_kind(position), c.kind) << c.name.toStdString();
    EXPECT_EQ(creator_count_caption(position), c.caption) << c.name.toStdString();
  }
  // The first argument is a type position: position 0 accepts 99 × 200, while position 12 accepts
  // 200 and refuses 201.
  EXPECT_FALSE(creator_total_too_large(0, 99 * 200));
  EXPECT_TRUE(creator_total_too_large(12, 201));
  EXPECT_FALSE(creator_total_too_large(12, 200));
}

TEST(system_tools, creator_choice_is_stored_as_positions) {
  test::test_home home;
  settings_store store(home.path("settings.ini"));
  // An empty settings file gives the defaults: type 0, 10 groups and 20 channels.
  const creator_choice fresh = load_creator_choice(store);
  EXPECT_EQ(fresh.type, 0);
  EXPECT_EQ(fresh.groups, 10);
  EXPECT_EQ(fresh.channels, 20);
  // The choice stores 12, "4" and "2" for 5 groups and 50 channels, which are positions in the
  // group and channel choices rather than the counts themselves; loading turns them back into 5
  // and 50.
  store_creator_choice(store, {"x", 12, 5, 50, 3});
  EXPECT_EQ(store.get("f_newsys1", "x"), "12");
  EXPECT_EQ(store.get("f_newsys2", "x"), "4");
  EXPECT_EQ(store.get("f_newsys3", "x"), "2");
  const creator_choice again = load_creator_choice(store);
  EXPECT_EQ(again.type, 12);
  EXPECT_EQ(again.groups, 5);
  EXPECT_EQ(again.channels, 50);
}

// The system is number 2 of the batch. The name gains that number ("Base2"), the stale website is
// cleared, and only the first four groups, the count chosen, are marked in use.
TEST(system_tools, created_system_records) {
  system_slot slot;
  slot.sys[sysdata::website] = "old";
  fill_created_system(slot, {"Base", 3, 4, 20, 3}, 2);
  EXPECT_EQ(slot.sys[sysdata::name], "Base2");
  EXPECT_EQ(slot.sys[sysdata::quick_key], "2");
  EXPECT_EQ(slot.sys[sysdata::hold_time], "2");
  EXPECT_EQ(slot.sys[sysdata::delay], "2");
  EXPECT_EQ(slot.sys[sysdata::type], "3");
  EXPECT_EQ(slot.sys[sysdata::sys_class], "2");
  EXPECT_EQ(slot.sys[sysdata::group_qkeys], "1111111111");
  EXPECT_EQ(slot.sys[sysdata::apco_mode], "0");
  EXPECT_EQ(slot.sys[sysdata::apco_threshold], "8");
  EXPECT_EQ(slot.sys[sysdata::website], "");
  EXPECT_EQ(slot.groups[1][groupdata::name], "Group 2 1");
  EXPECT_EQ(slot.groups[4][groupdata::quick_key], "4");
  EXPECT_EQ(slot.groups[4][groupdata::in_use], "1");
  EXPECT_EQ(slot.groups[5][groupdata::in_use], "0");
  // With system number 100 the system quick key is "0". With 12 groups, keys wrap after group 10,
  // so group 11 takes key "1".
  fill_created_system(slot, {"Base", 0, 12, 20, 1}, 100);
  EXPECT_EQ(slot.sys[sysdata::quick_key], "0");
  EXPECT_EQ(slot.sys[sysdata::sys_class], "1");
  // Group 10 takes key 0, stored as "10": "0" would be no key at all.
  EXPECT_EQ(slot.groups[10][groupdata::quick_key], "10");
  EXPECT_EQ(slot.groups[11][groupdata::quick_key], "1");
}

TEST(system_tools, creating_replaces_the_open_systems) {
  test::test_home home;
  home.model.fill_new_system("Old ", 2, 9, sys_class::conventional);
  home.model.add_system(9);
  std::vector<int> removed, added;
  QObject::connect(&home.model, &scanner_model::system_removed, [&](int n) { removed.push_back(n); });
  QObject::connect(&home.model, &scanner_model::system_added, [&](int n) { added.push_back(n); });
  // The type at position 12 gives a store of kind R with 99 rows of 50 channels, of which only the
  // 5 chosen groups are visible; three systems replace the open one in slot 9.
  ASSERT_TRUE(create_systems(home.model, {"Base", 12, 5, 50, 3}).ok());
  EXPECT_EQ(removed, std::vector<int>{9});
  EXPECT_EQ(added, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(home.model.systems(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(home.model.slot(9).sys[sysdata::name], "");
  EXPECT_EQ(home.model.slot(3).sys[sysdata::name], "Base3");
  const store_counts counts = read_store_counts(home.model.store_path(1)).value;
  EXPECT_EQ(counts.kind, u'R');
  ASSERT_EQ(counts.rows.size(), 99u);
  EXPECT_EQ(counts.rows[0], 50);
  EXPECT_EQ(counts.rows[98], 50);
  const auto loaded = load_store(home.model.store_path(1), u'R');
  ASSERT_TRUE(loaded.ok());
  int visible = 0;
  for (const auto& g : loaded.value.groups) visible += g.visible ? 1 : 0;
  EXPECT_EQ(visible, 5);
  EXPECT_EQ(loaded.value.groups[0].rows.size(), 50u);

  // A conventional store has 20 groups, so no more than 20 are in use.
  ASSERT_TRUE(create_systems(home.model, {"C", 0, 30, 10, 1}).ok());
  EXPECT_EQ(home.model.systems(), std::vector<int>{1});
  EXPECT_EQ(home.model.slot(1).sys[sysdata::name], "C");  // one system: no number after the name
  EXPECT_EQ(home.model.slot(1).groups[20][groupdata::in_use], "1");
  EXPECT_EQ(home.model.slot(1).groups[21][groupdata::in_use], "0");
  EXPECT_EQ(read_store_counts(home.model.store_path(1)).value.kind, u'C');

  // Stores that cannot be written are each a problem; the systems are made all the same.
  result<> full;
  {
    // A file-size limit of 0 makes every store write fail. Each of the two stores is then reported
    // by its path, but both systems are still created.
    const test::file_size_limit disk_full(0);
    full = create_systems(home.model, {"D", 0, 2, 10, 2});
  }
  ASSERT_EQ(full.problems.size(), 2u);
  EXPECT_EQ(full.problems[0].where, home.model.store_path(1));
  EXPECT_EQ(full.problems[1].where, home.model.store_path(2));
  EXPECT_EQ(home.model.systems(), (std::vector<int>{1, 2}));
}
