// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/screen_rules/qkey_rules.h"

#include <gtest/gtest.h>

#include "support/test_home.h"

namespace kav {
namespace {

// The texts of every list, "|" between lists, so a whole view reads as one line.
QString texts(const qkey_lists& lists) {
  QStringList out;
  for (const auto& list : lists) {
    QStringList t;
    for (const auto& item : list) t << item.text;
    out << t.join(u',');
  }
  return out.join(u'|');
}

// A commit of the lists into the records as a view makes it: each listed system written with the
// lists' keys; the systems whose records changed.
std::vector<int> commit(scanner_model& m, const qkey_lists& lists, bool system_view) {
  std::vector<int> changed;
  // listed_systems gives the slots in list order, and write_keys reports whether a slot's records
  // changed, so a repeated commit returns nothing.
  for (int slot : listed_systems(lists))
    if (write_keys(lists, slot, system_view, m.slot(slot).sys, m.slot(slot).groups)) changed.push_back(slot);
  return changed;
}

void add_system(scanner_model& m, int slot, const QString& name, const QString& key) {
  // The name and key are set straight in the record after the slot is filled and added, so each
  // case picks its own.
  m.fill_new_system(QStringLiteral("S"), 3, slot, QStringLiteral("1"));
  m.add_system(slot);
  m.slot(slot).sys[sysdata::name] = name;
  m.slot(slot).sys[sysdata::quick_key] = key;
}

// An empty or 0 field goes to list 10, the no-key list. Fields 1 to 9 go to lists 0 to 8, and 10
// goes to list 9. Anything else, 11 included, has no list (-1). key_field_of_list turns a list
// back into list + 1, so list 3 writes 4.
TEST(qkey_rules, stored_keys_and_their_lists) {
  struct {
    const char* field;
    int system_list, group_list;
    const char* written;
  } cases[] = {
      {"", 10, 10, nullptr},  {"0", 10, 10, nullptr},  {"1", 0, 0, "1"},        {"4", 3, 3, "4"},
      {"9", 8, 8, "9"},       {"10", 9, 9, "10"},      {"11", -1, -1, nullptr}, {"100", -1, -1, nullptr},
      {"x", -1, -1, nullptr}, {"-1", -1, -1, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(system_key_list(c.field), c.system_list) << c.field;
    EXPECT_EQ(group_key_list(c.field), c.group_list) << c.field;
    if (c.written) {
      EXPECT_EQ(key_field_of_list(c.system_list), c.written) << c.field;
    }
  }
  EXPECT_EQ(key_field_of_list(no_key_list), "0");
  // System captions show the list index, so field 4 appears under QuickKey: 3. Group captions
  // number lists 0 to 8 as 1 to 9 and list 9 as 0.
  EXPECT_EQ(system_list_caption(3), "QuickKey: 3");
  EXPECT_EQ(system_list_caption(10), "No Key Assigned:");
  EXPECT_EQ(group_list_caption(0, false), "Group QuickKey: 1");
  EXPECT_EQ(group_list_caption(9, false), "Group QuickKey: 0");
  EXPECT_EQ(group_list_caption(10, false), "No Key Assigned:");
  EXPECT_EQ(group_list_caption(10, true), "Groups no key assigned:");
}

// Moved rows are appended to the target list from the highest row down, whatever the selection
// order: rows 0 and 2 of a,b,c arrive as c,a. Rows past the list's end are skipped. An empty
// selection, the same list or a list past 10 returns false and moves nothing.
TEST(qkey_rules, drops_move_the_selected_rows_last_first) {
  struct case_ {
    const char* what;
    int from;
    std::vector<int> rows;
    int to;
    bool moved;
    const char* after;  // lists 0, 1 and 10
  };
  const case_ cases[] = {
      {"one row", 0, {1}, 1, true, "a,c|d,b|"},
      {"two rows arrive in reverse", 0, {0, 2}, 10, true, "b|d|c,a"},
      {"selection order does not matter", 0, {2, 0}, 10, true, "b|d|c,a"},
      {"on its own list nothing moves", 0, {0}, 0, false, "a,b,c|d|"},
      {"rows that do not exist are left out", 1, {5, 0}, 0, true, "a,b,c,d||"},
      {"no row", 1, {}, 0, false, "a,b,c|d|"},
      {"a list that does not exist", 0, {0}, 11, false, "a,b,c|d|"},
  };
  for (const case_& c : cases) {
    qkey_lists lists;
    lists[0] = {{1, 0, "a"}, {2, 0, "b"}, {3, 0, "c"}};
    lists[1] = {{4, 0, "d"}};
    EXPECT_EQ(drop_items(lists, c.from, c.rows, c.to), c.moved) << c.what;
    // texts gives 11 lists, 0 to 10; only 0, 1 and the no-key list 10 hold items here.
    const QStringList all = texts(lists).split(u'|');
    EXPECT_EQ(QStringList({all[0], all[1], all[10]}).join(u'|'), c.after) << c.what;
  }
}

TEST(qkey_rules, system_view_and_its_commit) {
  test::test_home h;
  auto& m = h.model;
  add_system(m, 1, " Fire ", "4");
  add_system(m, 2, "Police", "4");
  add_system(m, 3, "", "4");  // no name: in no list, keeps its key
  add_system(m, 4, "Air", "");
  add_system(m, 5, "Marine", "11");  // key 10 has no list
  add_system(m, 6, "Rail", "1");
  // Shown names are trimmed. The unnamed system and the one with key 11 are left out, and Air,
  // with no key, lands on list 10.
  EXPECT_EQ(texts(system_view(m)), "Rail|||Fire,Police|||||||Air");

  qkey_lists lists = system_view(m);
  // Both rows of list 3 go to the no-key list as Police,Fire behind Air. Rail then moves from list
  // 0 to list 9, which writes key 10.
  ASSERT_TRUE(drop_items(lists, 3, {0, 1}, no_key_list));
  ASSERT_TRUE(drop_items(lists, 0, {0}, 9));
  EXPECT_EQ(texts(lists), "|||||||||Rail|Air,Police,Fire");
  EXPECT_EQ(listed_systems(lists), (std::vector<int>{6, 4, 2, 1}));
  EXPECT_EQ(commit(m, lists, true), (std::vector<int>{6, 4, 2, 1})) << "only the systems that changed";
  EXPECT_TRUE(commit(m, lists, true).empty()) << "a second commit changes nothing";
  EXPECT_EQ(m.slot(1).sys[sysdata::quick_key], "0");
  EXPECT_EQ(m.slot(2).sys[sysdata::quick_key], "0");
  EXPECT_EQ(m.slot(3).sys[sysdata::quick_key], "4");
  EXPECT_EQ(m.slot(4).sys[sysdata::quick_key], "0") << "every system on the no-key list is written as 0";
  EXPECT_EQ(m.slot(5).sys[sysdata::quick_key], "11");
  EXPECT_EQ(m.slot(6).sys[sysdata::quick_key], "10");
  EXPECT_EQ(m.slot(1).sys[sysdata::name], " Fire ") << "the shown text is not stored back";
}

// A group is listed only with a non-blank name and in_use 1. A lockout of 1 adds /L to the shown
// text, and group 45 appears only while the system type is 12.
TEST(qkey_rules, group_view_of_one_system) {
  test::test_home h;
  auto& m = h.model;
  add_system(m, 1, "Speedway", "2");
  system_slot& s = m.slot(1);
  s.sys[sysdata::type] = "12";
  auto group = [&](int g, const QString& name, const QString& key, const QString& lockout, const QString& in_use) {
    s.groups[g] = {"", name, "0", key, lockout, in_use};
  };
  // Every group up to race_groups starts unnamed and not in use, so only the groups set below can
  // be listed.
  for (int g = 1; g <= race_groups; ++g) group(g, "", "", "", "0");
  group(1, "Pit", "1", "", "1");
  group(2, "Crew", "10", "1", "1");  // locked out
  group(3, "Idle", "3", "", "0");    // not in use
  group(4, "  ", "3", "", "1");      // no name
  group(5, "Spare", "", "", "1");
  group(45, "Car45", "1", "", "1");  // a race car past 20
  EXPECT_EQ(texts(group_view(m, 1)), "Pit,Car45|||||||||Crew/L|Spare");
  s.sys[sysdata::type] = "0";
  EXPECT_EQ(texts(group_view(m, 1)), "Pit|||||||||Crew/L|Spare") << "groups past 20 only in a race system";

  qkey_lists lists = group_view(m, 1);
  // Crew moves from list 9 to list 2, which writes key 3. Spare stays on the no-key list and is
  // written 0, and Idle, which is not listed, keeps 3.
  ASSERT_TRUE(drop_items(lists, 9, {0}, 2));
  EXPECT_EQ(commit(m, lists, false), (std::vector<int>{1}));
  EXPECT_EQ(s.groups[2][groupdata::quick_key], "3");
  EXPECT_EQ(s.groups[2][groupdata::name], "Crew") << "the lockout mark is not stored";
  EXPECT_EQ(s.groups[5][groupdata::quick_key], "0");
  EXPECT_EQ(s.groups[3][groupdata::quick_key], "3");
  EXPECT_EQ(group_view_entry("Speedway"), "Group Qkeys for System: Speedway");
}

// Keys come back as list indices: key 1 is 0 and key 4 is 3, and the unnamed system's key 7 is
// left out. Systems using a key are sorted by name. The groups under that key follow slot order,
// each shown as group / system, with /L when locked.
TEST(qkey_rules, groups_per_system_key) {
  test::test_home h;
  auto& m = h.model;
  add_system(m, 1, "Zulu", "4");
  add_system(m, 2, "Alpha", "4");
  add_system(m, 3, "Solo", "1");
  add_system(m, 4, "", "7");  // no name: its key is not offered
  for (int slot : {1, 2}) {
    for (int g = 1; g <= conv_groups; ++g) m.slot(slot).groups[g][groupdata::in_use] = "0";
    m.slot(slot).groups[1] = {"", "Disp", "0", "2", "1", "1"};
    m.slot(slot).groups[3] = {"", "Tac", "0", "", "", "1"};
  }
  EXPECT_EQ(system_keys_used(m), (std::vector<int>{0, 3}));
  EXPECT_EQ(system_key_entries(m), (QStringList{"System Qkey: 0   : 1 System", "System Qkey: 3   : 2 Systems"}));
  EXPECT_EQ(systems_using_key(m, 3), (QStringList{"Alpha", "Zulu"}));
  EXPECT_EQ(texts(groups_on_system_key(m, 3)), "|Disp / Zulu/L,Disp / Alpha/L|||||||||Tac / Zulu,Tac / Alpha");
  // A key that no named system uses gives 11 empty lists.
  EXPECT_EQ(texts(groups_on_system_key(m, 5)), "||||||||||");
}

}  // namespace
}  // namespace kav
