// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/screen_rules/browser_rules.h"

#include <gtest/gtest.h>

#include "model/data/channel_store.h"
#include "support/test_home.h"

namespace kav {
namespace {

// Every character one unit wide, so blank counts are easy to follow.
const text_width unit_width = [](const QString& s) { return int(s.size()); };

// A group key has a blank before the group number. A system key reads back as its slot only for
// 1..200; "SYSTEM201", "SYSTEM0" and unreadable keys give 0. A group number is read after the last
// "- ", and keys that do not match give 0.
TEST(browser_keys, build_and_read) {
  EXPECT_EQ(system_key(7), "SYSTEM7");
  EXPECT_EQ(group_key(7, 3), "group-7- 3");
  EXPECT_EQ(group_key(7, 12), "group-7- 12");
  EXPECT_EQ(group_key(200, 99), "group-200- 99");
  struct {
    const char* key;
    int slot;
    int group;
  } cases[] = {
      {"SYSTEM7", 7, 0},       {"SYSTEM200", 200, 0}, {"SYSTEM0", 0, 0},    {"SYSTEM201", 0, 0},
      {"SYSTEMx", 0, 0},       {"settings1", 0, 0},   {"group-7- 3", 0, 3}, {"group-7- 12", 0, 12},
      {"group-12- 99", 0, 99}, {"group-7- x", 0, 0},  {"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(slot_of_system_key(QString::fromLatin1(c.key)), c.slot) << c.key;
    EXPECT_EQ(group_of_key(QString::fromLatin1(c.key)), c.group) << c.key;
  }
}

// The shown quick key is the stored value minus one: "4" shows Q:3 and "10" shows Q:9. A stored
// "0", empty or unreadable key gives the bare name with no padding.
TEST(browser_labels, system_label_pads_to_the_quick_key) {
  struct {
    const char* name;
    const char* key;
    int room;
    const char* label;
  } cases[] = {
      {"Fire", "4", 12, "Fire      Q:3"},                                 // 12 - 4 - 2 = 6 blanks
      {"Fire", "1", 8, "Fire  Q:0"},      {"Fire", "10", 6, "Fire Q:9"},  // no room: one blank all the same
      {"Fire", "0", 12, "Fire"},          {"Fire", "", 12, "Fire"},      {"Fire", "x", 12, "Fire"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(system_label(c.name, c.key, c.room, unit_width), QString::fromLatin1(c.label)) << c.name << c.key;
}

// Parts are joined with slashes. Q:n appears for a readable nonzero key and L when lockout is "1".
// E appears only when has_data is exactly "0", not when it is empty, and its slash stays even when
// E is the only part.
TEST(browser_labels, group_suffix) {
  struct {
    const char* key;
    const char* lockout;
    const char* has_data;
    const char* suffix;
  } cases[] = {
      {"3", "1", "1", "Q:3/L"}, {"", "1", "1", "L"}, {"0", "1", "", "L"}, {"3", "0", "1", "Q:3"},
      {"10", "", "", "Q:0"},    {"", "", "1", ""},   {"", "", "0", "/E"}, {"9", "1", "0", "Q:9/L/E"},
  };
  for (const auto& c : cases) {
    group_record g;
    g[groupdata::name] = QStringLiteral("Tac");
    g[groupdata::quick_key] = QString::fromLatin1(c.key);
    g[groupdata::lockout] = QString::fromLatin1(c.lockout);
    g[groupdata::has_data] = QString::fromLatin1(c.has_data);
    EXPECT_EQ(group_label_suffix(g), QString::fromLatin1(c.suffix)) << c.key << c.lockout << c.has_data;
  }
  group_record g;
  g[groupdata::name] = QStringLiteral("Tac");
  g[groupdata::has_data] = QStringLiteral("0");
  // Width 3 for "Tac", plus 5 blanks, plus 2 for "/E" fills the room of 10.
  EXPECT_EQ(group_label(g, 10, unit_width), "Tac     /E");
  EXPECT_EQ(group_label(g, 2, unit_width), "Tac /E");  // no room: one blank all the same
  g[groupdata::has_data] = QStringLiteral("1");
  // With nothing to show after the name, no padding is added at all.
  EXPECT_EQ(group_label(g, 10, unit_width), "Tac");
}

// The fixture works on a model in a scratch test home. add takes a free slot and creates a system
// in it with the given class, where used is how many groups start in use. It then overwrites the
// default name and quick key.
struct browser_fixture : ::testing::Test {
  test::test_home home;
  scanner_model& model = home.model;

  int add(const QString& name, const QString& qkey, const QString& cls = QStringLiteral("1"), int used = 10) {
    const int n = model.find_free_slot();
    // Creation must succeed; otherwise the slot written below would hold no system.
    EXPECT_TRUE(model.create_new_system(QStringLiteral("New System "), used, n, cls).ok());
    model.slot(n).sys[sysdata::name] = name;
    model.slot(n).sys[sysdata::quick_key] = qkey;
    return n;
  }
};

// Names are compared without regard to case. Systems whose key is missing or unreadable sort after
// all keyed systems, in the same order in both modes.
TEST_F(browser_fixture, sorts_by_name_and_by_quick_key) {
  const int a = add("delta", "1");    // key 0
  const int b = add("Alpha", "");     // no key
  const int c = add("charlie", "3");  // key 2
  const int d = add("Bravo", "2");    // key 1
  const int e = add("alpha", "x");    // no readable key
  const int f = add("echo", "12");    // key 11
  EXPECT_EQ(order_by_name(model), (std::vector<int>{b, e, d, c, a, f}));
  EXPECT_EQ(order_by_quick_key(model, false), (std::vector<int>{a, d, c, f, b, e}));
  // The scanner's order puts keys 1..9 before 0, and 11 before 10.
  EXPECT_EQ(order_by_quick_key(model, true), (std::vector<int>{d, c, a, f, b, e}));
}

// The key minus one is put in front of the name, and a name that already starts with that digit is
// left alone. If the result is longer than 16 characters, blanks go first, and only then is it
// cut.
TEST(browser_names, quick_key_in_system_name) {
  struct {
    const char* name;
    const char* key;
    const char* result;
  } cases[] = {
      {"FIRE", "5", "4FIRE"},
      {"4FIRE", "5", "4FIRE"},
      {"FIRE", "11", "10FIRE"},
      {"FIRE", "0", "FIRE"},
      {"", "5", ""},
      {"County Fire Dept", "3", "2CountyFireDept"},   // 17 with blanks: blanks go
      {"CountyFireDeptXY", "3", "2CountyFireDeptX"},  // no blanks: cut to 16
  };
  for (const auto& c : cases) EXPECT_EQ(name_with_quick_key(c.name, c.key), QString::fromLatin1(c.result)) << c.name;
}

// Only slots whose name changed are returned. A second run finds every name already prefixed and
// returns nothing. Key "0" never changes a name.
TEST_F(browser_fixture, copy_quick_keys_twice_changes_once) {
  const int a = add("FIRE", "5");
  add("POLICE", "0");
  EXPECT_EQ(copy_quick_keys_into_names(model), std::vector<int>{a});
  EXPECT_EQ(model.slot(a).sys[sysdata::name], "4FIRE");
  EXPECT_TRUE(copy_quick_keys_into_names(model).empty());
}

// Double quotes and commas are removed, and the result is cut to 16 characters.
TEST(browser_names, clean_name) {
  EXPECT_EQ(clean_name(QStringLiteral("A \"b\", c")), "A b c");
  EXPECT_EQ(clean_name(QStringLiteral("12345678901234567890")), "1234567890123456");
}

// Types fall into families that accept each other: 1–2, 3–7 and 8–10. Types 0 and 11 accept only
// themselves, while 12 and 13 accept every type. The nested loop checks all 14×14 pairs, so no
// pair outside the table may be allowed.
TEST(browser_groups, paste_type_table) {
  struct {
    int target;
    std::vector<int> allowed;
  } cases[] = {
      {0, {0}},
      {1, {1, 2}},
      {2, {1, 2}},
      {3, {3, 4, 5, 6, 7}},
      {7, {3, 4, 5, 6, 7}},
      {8, {8, 9, 10}},
      {10, {8, 9, 10}},
      {11, {11}},
      {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  for (const auto& c : cases)
    for (int s = 0; s <= 13; ++s) {
      const bool want = std::find(c.allowed.begin(), c.allowed.end(), s) != c.allowed.end();
      EXPECT_EQ(paste_group_allowed(c.target, s), want) << c.target << " from " << s;
    }
}

// Only the first value of each row decides. Blank-only values and empty rows count as no channel.
TEST(browser_groups, a_group_has_channels_when_a_row_has_a_first_value) {
  struct {
    std::vector<QStringList> rows;
    bool channels;
  } cases[] = {
      {{}, false},
      {{QStringList{"", "Name"}, QStringList{" "}}, false},
      {{QStringList{}, QStringList{"", ""}, QStringList{"151.0000", ""}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(group_has_channels({true, c.rows}), c.channels) << c.rows.size();
}

// Group number g lives at grid index g-1. Removing group 2 clears its record, marks it unused and
// hides and empties index 1. Rows keep the width of the C kind, and group 3 is untouched.
TEST(browser_groups, a_deleted_group_is_not_in_use_and_empty) {
  channel_grid grid = channel_grid::empty(u'C', 3);
  group_records groups{};
  for (int g : {2, 3}) {
    groups[g][groupdata::name] = QStringLiteral("Fire");
    groups[g][groupdata::in_use] = QStringLiteral("1");
    grid.groups[g - 1].rows[0][0] = QStringLiteral("151.0000");
  }
  remove_group(grid, groups, 2);
  EXPECT_EQ(groups[2][groupdata::in_use], "0");
  EXPECT_EQ(groups[2][groupdata::name], "");
  EXPECT_FALSE(grid.groups[1].visible);
  EXPECT_FALSE(group_has_channels(grid.groups[1]));
  EXPECT_EQ(grid.groups[1].rows[0].size(), values_for_kind(u'C'));
  EXPECT_EQ(groups[3][groupdata::name], "Fire");  // the others stay
  EXPECT_TRUE(group_has_channels(grid.groups[2]));
  // The name is trimmed, and the lines are joined with CR LF.
  EXPECT_EQ(delete_group_question(QStringLiteral(" Fire ")),
            "This will delete group Fire and its channels.\r\nAre you sure?");
}

// With groups 1..5 in use, the lowest free number is 6, named "New Group6". stored_lines counts
// the new group but not the one after it. This system allows groups up to 20, after which
// add_group returns 0.
TEST_F(browser_fixture, add_group_takes_lowest_free_number) {
  const int n = add("Five", "", sys_class::conventional, 5);
  channel_grid grid = grid_of_slot(model, n);
  group_records groups = model.slot(n).groups;
  EXPECT_EQ(add_group(grid, groups, false), 6);
  EXPECT_EQ(groups[6][groupdata::name], "New Group6");
  EXPECT_EQ(groups[6][groupdata::in_use], "1");
  // The store written from the tables lists the new group, so loading it keeps the group in use.
  EXPECT_TRUE(grid.groups[5].visible);
  EXPECT_EQ(channel_grid::stored_lines(grid.groups[5]), 1);
  EXPECT_EQ(channel_grid::stored_lines(grid.groups[6]), 0);
  // ASSERT stops at the first gap, so a wrong number is not hidden by later calls.
  for (int g = 7; g <= 20; ++g) ASSERT_EQ(add_group(grid, groups, false), g);
  EXPECT_EQ(add_group(grid, groups, false), 0);
}

// With the race flag set, numbers run only to 98. Once all are used both calls give 0, and freeing
// 98 makes it the next number.
TEST_F(browser_fixture, add_group_in_race_stops_at_98) {
  channel_grid grid = channel_grid::empty(u'R');
  group_records groups{};
  for (int g = 1; g <= 98; ++g) groups[g][groupdata::in_use] = QStringLiteral("1");
  EXPECT_EQ(free_group_number(groups, true), 0);
  EXPECT_EQ(add_group(grid, groups, true), 0);
  groups[98][groupdata::in_use] = QStringLiteral("0");
  EXPECT_EQ(add_group(grid, groups, true), 98);
}

// A system made with fill_new_system and add_system has no store file written, yet its grid still
// has 20 groups and the new group counts as stored.
TEST_F(browser_fixture, add_group_to_system_without_store) {
  const int n = model.find_free_slot();
  model.fill_new_system(QStringLiteral("New System "), 10, n, sys_class::conventional);
  model.add_system(n);
  channel_grid grid = grid_of_slot(model, n);
  group_records groups = model.slot(n).groups;
  EXPECT_EQ(add_group(grid, groups, false), 11);
  ASSERT_EQ(grid.groups.size(), 20u);
  EXPECT_EQ(channel_grid::stored_lines(grid.groups[0]), 1);
  EXPECT_EQ(channel_grid::stored_lines(grid.groups[10]), 1);
  EXPECT_EQ(channel_grid::stored_lines(grid.groups[11]), 0);
}

// The clip carries the group's full 20-row table, its name and its quick key. In a race system
// with 10 groups used, it lands as group 11 at grid index 10.
TEST_F(browser_fixture, copy_and_paste_group) {
  const int conv = add("Conv", "");
  channel_grid grid = grid_of_slot(model, conv);
  grid.groups[1].rows[0][0] = QStringLiteral("154.4300");
  grid.groups[1].rows[2][0] = QStringLiteral("155.0000");
  grid.groups[1].rows[2][1] = QStringLiteral("Dispatch");
  ASSERT_TRUE(write_store(model.store_path(conv), grid).ok());
  model.slot(conv).groups[2][groupdata::name] = QStringLiteral("Fire");
  model.slot(conv).groups[2][groupdata::quick_key] = QStringLiteral("4");
  const group_clip clip = copy_group(model, conv, 2);
  EXPECT_EQ(clip.table.rows.size(), 20u);  // the whole grid travels
  EXPECT_EQ(clip.table.rows[2][1], "Dispatch");

  const int race = add("Race", "", sys_class::race);
  model.slot(race).sys[sysdata::type] = QStringLiteral("12");
  channel_grid race_grid = grid_of_slot(model, race);
  group_records race_groups = model.slot(race).groups;
  EXPECT_EQ(place_group(race_grid, race_groups, true, clip.name, clip.quick_key, clip.table), 11);
  EXPECT_EQ(race_groups[11][groupdata::name], "Fire");
  EXPECT_EQ(race_groups[11][groupdata::quick_key], "4");
  EXPECT_EQ(race_groups[11][groupdata::in_use], "1");
  EXPECT_EQ(race_grid.groups[10].rows[2][1], "Dispatch");
  // The clip remembers its source type, and an EDACS target rejects it.
  EXPECT_FALSE(paste_group_allowed(8, clip.source_type));  // not into an EDACS system
}

// A type 3 trunk row holds 7 values. After pasting into a race system, each row is resized to the
// race width of 12.
TEST_F(browser_fixture, paste_group_fits_rows_to_the_target_kind) {
  const int trunk = add("Trunk", "", sys_class::trunk);
  model.slot(trunk).sys[sysdata::type] = QStringLiteral("3");
  const group_clip clip = copy_group(model, trunk, 1);
  ASSERT_EQ(clip.table.rows[0].size(), 7);
  const int race = add("Race", "", sys_class::race);
  channel_grid grid = grid_of_slot(model, race);
  group_records groups = model.slot(race).groups;
  const int g = place_group(grid, groups, true, clip.name, clip.quick_key, clip.table);
  ASSERT_GT(g, 0);
  EXPECT_EQ(grid.groups[g - 1].rows[0].size(), 12);
}

// Slot b is freed first so that it becomes the lowest free slot. The paste copies the system
// record, the trkfr table and the store file bytes, but not file_name. Slot 0 and a slot that is
// not open give 0.
TEST_F(browser_fixture, paste_system_copies_everything_into_lowest_free_slot) {
  const int a = add("Source", "3");
  model.slot(a).sys[sysdata::location] = QStringLiteral("LAT40.5LON-74.2ZLV10");
  model.slot(a).sys[sysdata::callsign] = QStringLiteral("KA1234");
  model.slot(a).trkfr[7][4] = QStringLiteral("carried");
  model.slot(a).file_name = QStringLiteral("/x/source.mem");
  const int b = add("Other", "");
  model.remove_system(b);
  model.clear_slot(b);
  const int c = paste_system(model, a).value;
  EXPECT_EQ(c, b);
  EXPECT_TRUE(model.in_use(c));
  EXPECT_EQ(model.slot(c).sys, model.slot(a).sys);
  EXPECT_EQ(model.slot(c).trkfr[7][4], "carried");
  EXPECT_TRUE(model.slot(c).file_name.isEmpty());
  EXPECT_EQ(test::file_bytes(model.store_path(c)), test::file_bytes(model.store_path(a)));
  EXPECT_EQ(paste_system(model, 0).value, 0);
  EXPECT_EQ(paste_system(model, 150).value, 0);  // not open
}

// With every slot in use there is nowhere to paste, so the result is 0 and no system is added.
TEST_F(browser_fixture, paste_system_with_all_slots_taken) {
  for (int n = 1; n <= max_slots; ++n) {
    model.fill_new_system(QStringLiteral("S"), 10, n, sys_class::conventional);
    model.add_system(n);
  }
  EXPECT_EQ(paste_system(model, 5).value, 0);
  EXPECT_EQ(model.systems().size(), std::size_t(max_slots));
}

}  // namespace
}  // namespace kav
