// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/rules/system_params_rules.h"

using namespace kav;

namespace {

// The fixture holds a conventional system (type "0", class "1") with all ten group key digits set
// and a location string. A few trunk-only cells in trs and trkfr are filled as well, so the tests
// can see what a write back clears and what it keeps.
struct slot_fixture {
  system_slot slot;
  slot_fixture() {
    auto& s = slot.sys;
    s[sysdata::name] = "Fire";
    s[sysdata::quick_key] = "4";
    s[sysdata::lockout] = "1";
    s[sysdata::hold_time] = "2";
    s[sysdata::delay] = "3";
    s[sysdata::type] = "0";
    s[sysdata::sys_class] = "1";
    s[sysdata::group_qkeys] = "1111111111";
    s[sysdata::apco_threshold] = "8";
    s[sysdata::location] = "LAT40.5LON-74.2ZLV12";
    slot.trs[2] = "1";
    slot.trs[7] = "fleet";
    slot.trs[9] = "851.0";
    // On write back this trkfr row shows the frequency padded to four integer digits and the
    // description cut to sixteen characters, while column 4 is kept.
    slot.trkfr[1][1] = "851.0125";
    slot.trkfr[1][2] = "Control channel one";
    slot.trkfr[1][4] = "carried";
  }
  // Load, let the caller edit the controls, write back.
  template <class Edit>
  system_params round_trip(Edit edit) {
    // load_params fills the controls from the record. write_params gets the copies of trs and
    // trkfr taken before the edit as the earlier trunk tables, so an edit cannot change that
    // input.
    system_params p;
    load_params(slot, p);
    const auto trs = slot.trs;
    const auto trkfr = slot.trkfr;
    edit(p);
    write_params(p, slot, trs, trkfr);
    return p;
  }
};

}  // namespace

// Fields the fixture never set (attenuator, trunk_mode and apco_mode) come back as "0", and the
// round trip leaves file_name as it was.
TEST(system_params_rules, a_loaded_system_is_written_back_with_its_values) {
  slot_fixture f;
  f.slot.file_name = "/x/fire.mem";
  f.round_trip([](system_params&) {});
  const auto& s = f.slot.sys;
  EXPECT_EQ(s[sysdata::name], "Fire");
  EXPECT_EQ(s[sysdata::quick_key], "4");
  EXPECT_EQ(s[sysdata::lockout], "1");
  EXPECT_EQ(s[sysdata::attenuator], "0");
  EXPECT_EQ(s[sysdata::delay], "3");
  EXPECT_EQ(s[sysdata::type], "0");
  EXPECT_EQ(s[sysdata::sys_class], "1");
  EXPECT_EQ(s[sysdata::group_qkeys], "1111111111");
  EXPECT_EQ(s[sysdata::trunk_mode], "0");
  EXPECT_EQ(s[sysdata::apco_mode], "0");
  EXPECT_EQ(s[sysdata::apco_threshold], "8");
  EXPECT_EQ(s[sysdata::location], "LAT40.5LON-74.2ZLV12");
  EXPECT_EQ(f.slot.file_name, "/x/fire.mem");
  // A conventional system carries no fleet map or base configuration.
  EXPECT_EQ(f.slot.trs[2], "1");
  EXPECT_EQ(f.slot.trs[7], "");
  EXPECT_EQ(f.slot.trs[9], "");
  EXPECT_EQ(f.slot.trs[18], "0");
  // "0851.0125" is the loaded frequency padded to four digits before the point, and "Control
  // channel " is the first sixteen characters of the description.
  EXPECT_EQ(f.slot.trkfr[1][1], "0851.0125");
  EXPECT_EQ(f.slot.trkfr[1][2], "Control channel ");
  EXPECT_EQ(f.slot.trkfr[1][4], "carried");
}

// Each case starts from a fresh fixture, changes one control and checks one written field. Names
// turn commas and quotes into underscores and keep sixteen characters. Hold time is clamped to
// 255, and empty or non-numeric text writes 0. The APCO threshold is clamped to 20. A control with
// no selection (-1) writes a default: "2" for delay and trunk mode, "1" for APCO mode.
TEST(system_params_rules, field_rules_on_write_back) {
  struct edit_case {
    const char* what;
    std::function<void(system_params&)> edit;
    int field;
    QString expected;
  };
  // Quick key index 1 is the blank entry that quick_key_entries puts after "None", so it writes
  // "0" just as None does. The website loses spaces, brackets and "~" and turns its comma into
  // "_", while the callsign keeps only letters and digits. A ticked key box writes "1" and an
  // unticked one "2". An empty latitude and a non-numeric longitude both write 0, and the loaded
  // zoom 12 is kept.
  const edit_case cases[] = {
      {"comma and quote", [](auto& p) { p.name = "A,B\"C"; }, sysdata::name, "A_B_C"},
      {"20 characters", [](auto& p) { p.name = "ABCDEFGHIJKLMNOPQRST"; }, sysdata::name, "ABCDEFGHIJKLMNOP"},
      {"quick key 0", [](auto& p) { p.quick_key = 1; }, sysdata::quick_key, "0"},
      {"hold 300", [](auto& p) { p.hold_time = "300"; }, sysdata::hold_time, "255"},
      {"hold empty", [](auto& p) { p.hold_time = ""; }, sysdata::hold_time, "0"},
      {"hold letters", [](auto& p) { p.hold_time = "ab"; }, sysdata::hold_time, "0"},
      {"no delay", [](auto& p) { p.delay = -1; }, sysdata::delay, "2"},
      {"apco 25", [](auto& p) { p.apco_threshold = "25"; }, sysdata::apco_threshold, "20"},
      {"no trunk mode", [](auto& p) { p.trunk_mode = -1; }, sysdata::trunk_mode, "2"},
      {"no apco mode", [](auto& p) { p.apco_mode = -1; }, sysdata::apco_mode, "1"},
      {"website", [](auto& p) { p.website = "http://a.b/c d,e(x)~"; }, sysdata::website, "http://a.b/cd_ex"},
      {"callsign", [](auto& p) { p.callsign = "KA-123 !"; }, sysdata::callsign, "KA123"},
      {"boxes",
       [](auto& p) {
         p.group_qkeys.fill(false);
         p.group_qkeys[9] = true;
       },
       sysdata::group_qkeys, "2222222221"},
      {"empty location",
       [](auto& p) {
         p.latitude = "";
         p.longitude = "x";
       },
       sysdata::location, "LAT0LON0ZLV12"},
  };
  for (const auto& c : cases) {
    slot_fixture f;
    f.round_trip(c.edit);
    EXPECT_EQ(f.slot.sys[c.field], c.expected) << c.what;
  }
}

// load_params falls back when cells are empty or out of range: no quick key gives 0, no delay
// gives 2, and type 99 gives type code 0. It also rewrites the record's own group key cell,
// left-padding "1" to "0000000001", and ticks only the box whose digit is 1.
TEST(system_params_rules, load_fallbacks) {
  slot_fixture f;
  f.slot.sys[sysdata::quick_key] = "";
  f.slot.sys[sysdata::delay] = "";
  f.slot.sys[sysdata::group_qkeys] = "1";
  f.slot.sys[sysdata::type] = "99";
  system_params p;
  p.zoom = 7;
  f.slot.sys[sysdata::location] = "LAT1LON2";  // no ZLV: zoom stays
  // A location without ZLV counts as not found, so latitude stays empty. On write back the empty
  // coordinates become 0, and the zoom is the 7 the params already held.
  load_params(f.slot, p);
  EXPECT_EQ(p.quick_key, 0);
  EXPECT_EQ(p.delay, 2);
  EXPECT_EQ(p.type_code, 0);
  EXPECT_EQ(p.zoom, 7);
  EXPECT_EQ(p.latitude, "");
  EXPECT_EQ(f.slot.sys[sysdata::group_qkeys], "0000000001");
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(p.group_qkeys[i]);
  EXPECT_TRUE(p.group_qkeys[9]);
  const auto trs = f.slot.trs;
  const auto trkfr = f.slot.trkfr;
  write_params(p, f.slot, trs, trkfr);
  EXPECT_EQ(f.slot.sys[sysdata::quick_key], "0");
  // Boxes whose digit was 0 on load are unticked, so they are written back as "2".
  EXPECT_EQ(f.slot.sys[sysdata::group_qkeys], "2222222221");
  EXPECT_EQ(f.slot.sys[sysdata::location], "LAT0LON0ZLV7");
}

// change_type writes the type and its class into the record and returns what the editor must show.
// Type 12 gives class "3", clears the quick key in both the record and the params, hides it and
// picks the 'R' table editor. Type 0 gives class "1" and shows the quick key. Type 3 gives class
// "2", the trunk pages and the 'T' editor.
TEST(system_params_rules, type_changes) {
  system_slot slot;
  system_params p;
  p.quick_key = 4;
  slot.sys[sysdata::quick_key] = "4";
  auto fx = change_type(slot.sys, p, 12);
  EXPECT_EQ(slot.sys[sysdata::type], "12");
  EXPECT_EQ(slot.sys[sysdata::sys_class], "3");
  EXPECT_EQ(slot.sys[sysdata::quick_key], "0");
  EXPECT_EQ(p.quick_key, 0);
  EXPECT_FALSE(fx.show_quick_key);
  EXPECT_EQ(fx.editor_kind, u'R');
  fx = change_type(slot.sys, p, 0);
  EXPECT_TRUE(fx.show_quick_key);
  EXPECT_EQ(p.quick_key, 0);
  EXPECT_EQ(slot.sys[sysdata::sys_class], "1");
  fx = change_type(slot.sys, p, 3);
  EXPECT_TRUE(fx.show_trunk_pages);
  EXPECT_EQ(fx.editor_kind, u'T');
  EXPECT_EQ(slot.sys[sysdata::sys_class], "2");
}

// For a trunk type the round trip leaves trs and trkfr exactly as loaded, even the empty trs[18]
// that a conventional write back sets to "0".
TEST(system_params_rules, trunk_systems_keep_their_hidden_fields) {
  slot_fixture f;
  f.slot.sys[sysdata::type] = "3";
  f.slot.sys[sysdata::sys_class] = "2";
  f.slot.trs[18] = "";
  const auto before_trs = f.slot.trs;
  const auto before_trkfr = f.slot.trkfr;
  f.round_trip([](system_params&) {});
  EXPECT_EQ(f.slot.trs, before_trs);
  EXPECT_EQ(f.slot.trkfr, before_trkfr);
  EXPECT_EQ(f.slot.sys[sysdata::type], "3");
  EXPECT_EQ(f.slot.sys[sysdata::sys_class], "2");
}

// justify_name toggles. "Fire" gains six leading spaces, ten characters in all, a name with
// leading spaces loses them, and a sixteen-character name is left alone. delay_unit gives no word
// for 0, the singular for 1 and the plural otherwise. hold_time_valid accepts empty text and
// rejects 300.
TEST(system_params_rules, small_field_rules) {
  EXPECT_EQ(justify_name("Fire"), "      Fire");
  EXPECT_EQ(justify_name("      Fire"), "Fire");
  EXPECT_EQ(justify_name(QString(16, u'x')), QString(16, u'x'));
  EXPECT_EQ(justify_name(""), "");
  EXPECT_EQ(delay_unit(0), "");
  EXPECT_EQ(delay_unit(1), "Second");
  EXPECT_EQ(delay_unit(5), "Seconds");
  EXPECT_TRUE(hold_time_valid("255"));
  EXPECT_FALSE(hold_time_valid("300"));
  EXPECT_TRUE(hold_time_valid(""));
  // ten_digits left-pads to ten digits and treats non-numeric text like empty text.
  // prefix_quick_key puts the key digit before the name only for a nonzero quick key index, and
  // leaves a fifteen-character name unchanged.
  EXPECT_EQ(ten_digits("1"), "0000000001");
  EXPECT_EQ(ten_digits(""), "0000000000");
  EXPECT_EQ(ten_digits("abc"), "0000000000");
  EXPECT_EQ(ten_digits("2121212121"), "2121212121");
  EXPECT_EQ(prefix_quick_key("Fire", "3", 4), "3Fire");
  EXPECT_EQ(prefix_quick_key("Fire", "3", 0), "Fire");
  EXPECT_EQ(prefix_quick_key(QString(15, u'x'), "3", 4), QString(15, u'x'));
  // parse_location needs LAT, LON and ZLV in that order. Text after the zoom digits is ignored,
  // and LON before LAT is not found.
  const auto loc = parse_location("LAT-1.5LON2ZLV3junk");
  EXPECT_TRUE(loc.found);
  EXPECT_EQ(loc.latitude, "-1.5");
  EXPECT_EQ(loc.longitude, "2");
  EXPECT_EQ(loc.zoom, 3);
  EXPECT_FALSE(parse_location("LON1LAT2ZLV3").found);
}

// Stored system quick keys are the key plus one, with "0" meaning none, so "2" counts for key 1
// and "4" for key 3. Records 12 and 13 ("0" and empty) count for no key.
TEST(system_params_rules, quick_key_labels_colours_and_lists) {
  std::vector<system_record> recs(14);
  recs[0][sysdata::quick_key] = "2";                                // key 1, one system
  for (int i = 1; i <= 11; ++i) recs[i][sysdata::quick_key] = "4";  // key 3, eleven systems
  recs[12][sysdata::quick_key] = "0";
  recs[1][sysdata::name] = "Zulu";
  recs[2][sysdata::name] = "Alpha";
  std::vector<const system_record*> ptrs;
  for (const auto& r : recs) ptrs.push_back(&r);
  const auto users = quick_key_users(ptrs);
  EXPECT_EQ(users[1], 1);
  EXPECT_EQ(users[3], 11);
  EXPECT_EQ(users[0], 0);
  // The list has "None" and then one entry per key from 0 to 9, eleven in all. Key 2, which no
  // system uses, carries the "/Free" mark, and keys in use show their digit alone.
  const QStringList entries = quick_key_entries(users);
  ASSERT_EQ(entries.size(), 11);
  EXPECT_EQ(entries[0], "None");
  EXPECT_EQ(entries[1], " ");
  EXPECT_EQ(entries[2], "1");
  EXPECT_EQ(entries[3], "2    /Free");
  EXPECT_EQ(entries[4], "3");
  // The colour depends only on how many systems share a key: no system gives green, and counts of
  // 1, 10 and 11 give the shades shown.
  EXPECT_EQ(quick_key_colour(users[1]), (rgb{255, 224, 192}));
  EXPECT_EQ(quick_key_colour(users[3]), (rgb{255, 128, 128}));
  EXPECT_EQ(quick_key_colour(0), (rgb{192, 255, 192}));
  EXPECT_EQ(quick_key_colour(10), (rgb{255, 192, 192}));
  // systems_on_key lists "key:name" for every system on that key, sorted by name, so the nine
  // unnamed systems on key 3 come before "3:Alpha" and "3:Zulu".
  const QStringList on3 = systems_on_key(ptrs, 3);
  ASSERT_EQ(on3.size(), 11);
  EXPECT_EQ(on3[0], "3:");  // unnamed systems sort first
  EXPECT_TRUE(on3.contains("3:Alpha"));
  EXPECT_LT(on3.indexOf("3:Alpha"), on3.indexOf("3:Zulu"));
}

// A group quick key v needs box v - 1, so "3" needs box 2 and "10" (key 0) needs box 9, while "0"
// means no key. Only box 2 is warned, because box 9 is ticked and group 6 has no key.
TEST(system_params_rules, group_keys_not_enabled_are_warned) {
  system_slot slot;
  slot.groups[2][groupdata::quick_key] = "3";
  slot.groups[5][groupdata::quick_key] = "10";  // key 0: box 10
  slot.groups[6][groupdata::quick_key] = "0";
  std::array<bool, 10> boxes{};
  boxes[9] = true;
  const auto warn = unenabled_group_keys(slot, boxes);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(warn[i], i == 2) << i;
}

// Each damaged value goes through load and write back on an otherwise empty record. Whatever the
// cell held, the written record has ten group key digits, a hold time in 0..255, a location
// starting with LAT and type "0". Overflowing numbers such as "1e400" and trailing text such as
// "13abc" are included.
TEST(system_params_rules, damaged_record_fields_load_and_write_back) {
  struct damaged_case {
    int field;
    QString value;
  };
  const damaged_case cases[] = {{sysdata::location, "LATLONZLV"},
                                {sysdata::location, "LAT1e999LON-1e999ZLV99999999999999"},
                                {sysdata::location, QString(5000, u'L')},
                                {sysdata::group_qkeys, QString(500, u'9')},
                                {sysdata::hold_time, "1e400"},
                                {sysdata::quick_key, "-3"},
                                {sysdata::delay, "\x01\x02"},
                                {sysdata::type, "13abc"},
                                {sysdata::apco_threshold, "-1e308"}};
  for (const auto& c : cases) {
    system_slot slot;
    slot.sys[c.field] = c.value;
    system_params p;
    load_params(slot, p);
    const auto trs = slot.trs;
    const auto trkfr = slot.trkfr;
    write_params(p, slot, trs, trkfr);
    EXPECT_EQ(slot.sys[sysdata::group_qkeys].size(), 10) << c.field;
    const QString hold = slot.sys[sysdata::hold_time];
    EXPECT_TRUE(hold.toInt() >= 0 && hold.toInt() <= 255) << hold.toStdString();
    EXPECT_TRUE(slot.sys[sysdata::location].startsWith("LAT")) << c.field;
    EXPECT_EQ(slot.sys[sysdata::type], "0") << c.field;
  }
}
