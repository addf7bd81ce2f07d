// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "model/data/channel_store.h"
#include "model/systems/system_diff.h"
#include "support/test_home.h"

using namespace kav;

namespace {

// Pads a channel line with empty strings up to `count` columns, so a case only has to give its
// leading values; a list already that long comes back unchanged. With the default conv_values,
// row({"0460.0250", "Rescue"}) holds those two values and then blanks in every other column.
QStringList row(QStringList values, int count = conv_values) {
  while (values.size() < count) values.append(QString());
  return values;
}

// FIRE EMS: group 1 "Dispatch" with two channels, group 2 "Fireground" with one.
system_snapshot base() {
  // Builds the baseline every case starts from. Each test calls base() afresh, so a change one
  // case makes to its copy never reaches another case.
  system_snapshot s;
  auto& r = s.records;
  r.sys[sysdata::name] = "FIRE EMS";
  r.sys[sysdata::sys_class] = sys_class::conventional;
  r.sys[sysdata::type] = "0";
  r.sys[sysdata::hold_time] = "2";
  r.sys[sysdata::group_qkeys] = "1111111111";
  // Every conventional group gets a default name "GroupN", and only groups 1 and 2 are marked in
  // use. The "group added" case depends on group 3 reading back as "Group3".
  for (int g = 1; g <= conv_groups; ++g) {
    r.groups[g][groupdata::name] = QStringLiteral("Group%1").arg(g);
    r.groups[g][groupdata::in_use] = g <= 2 ? "1" : "0";
  }
  r.groups[1][groupdata::name] = "Dispatch";
  r.groups[2][groupdata::name] = "Fireground";
  // One trunk frequency record is filled so that the trunk cases have a value to differ from.
  // Records count groups and trunk rows from 1, while the channel grid below counts its groups
  // from 0.
  r.trkfr[3][1] = "0851.0125";
  s.channels = channel_grid::empty(u'C');
  // Only grid groups 0 and 1 stay visible, which matches records groups 1 and 2 being in use;
  // every later group is hidden.
  for (int g = 2; g < conv_groups; ++g) s.channels.groups[g].visible = false;
  auto& g1 = s.channels.groups[0].rows;
  // The twelve values follow the order in which the cases below name the columns: Frequency, Name,
  // L/Out, CTCSS/DCS, Tone L/Out, ATT, Alert, Alert Level, Step, Mode, Priority, Comments.
  g1[0] = row({"0154.4300", "Engine 1", "Off", "67.0", "Off", "Off", "Off", "", "Auto", "FM", "PRI", "main"});
  g1[1] = row({"0155.1000", "Tac", "", "", "", "", "Off", "", "", "Auto", "", ""});
  s.channels.groups[1].rows[0] = row({"0460.0250", "Rescue"});
  return s;
}

// Turns each difference into its default text, so a whole expected list can be checked at once,
// including its order.
std::vector<std::string> texts(const std::vector<difference>& diffs) {
  std::vector<std::string> out;
  for (const auto& d : diffs) out.push_back(difference_text(d).toStdString());
  return out;
}

using change = std::function<void(system_snapshot&)>;
// Takes a 1-based group, line and column, as the difference texts count them, and converts them to
// the grid's 0-based indexes. For example, channel_value(1, 1, 3, "On") sets groups[0].rows[0][2],
// the lockout of Engine 1.
auto channel_value(int group, int r, int column, const char* v) {
  return [=](system_snapshot& s) { s.channels.groups[group - 1].rows[r - 1][column - 1] = v; };
}

}  // namespace

// A system must equal itself in each of the three scopes.
TEST(system_diff, equal_systems_have_no_differences) {
  for (diff_scope scope : {diff_scope::scanner, diff_scope::file, diff_scope::slot})
    EXPECT_TRUE(compare_systems(base(), base(), scope).empty());
}

// Each case changes side B only and states the exact lines expected. This pins both the field
// names and the path prefix "system / group N \"name\" / channel M (label)".
TEST(system_diff, each_kind_of_difference_is_listed_where_it_is) {
  const std::string ch1 = "FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): ";
  const struct {
    const char* what;
    change b;
    std::vector<std::string> expected;
  } cases[] = {
      {"frequency", channel_value(1, 1, 1, "154.4350"), {ch1 + "Frequency \"0154.4300\" != \"154.4350\""}},
      {"name", channel_value(1, 1, 2, "Engine 2"), {ch1 + "Name \"Engine 1\" != \"Engine 2\""}},
      {"lockout", channel_value(1, 1, 3, "On"), {ch1 + "L/Out \"Off\" != \"On\""}},
      {"tone", channel_value(1, 1, 4, "023"), {ch1 + "CTCSS/DCS \"67.0\" != \"023\""}},
      {"tone lockout", channel_value(1, 1, 5, "On"), {ch1 + "Tone L/Out \"Off\" != \"On\""}},
      {"attenuator", channel_value(1, 1, 6, "On"), {ch1 + "ATT \"Off\" != \"On\""}},
      {"alert", channel_value(1, 1, 7, "On"), {ch1 + "Alert \"Off\" != \"On\""}},
      {"alert level", channel_value(1, 1, 8, "3"), {ch1 + "Alert Level \"\" != \"3\""}},
      {"step", channel_value(1, 1, 9, "12.5"), {ch1 + "Step \"Auto\" != \"12.5\""}},
      {"mode", channel_value(1, 1, 10, "NFM"), {ch1 + "Mode \"FM\" != \"NFM\""}},
      {"priority", channel_value(1, 1, 11, "Off"), {ch1 + "Priority \"PRI\" != \"Off\""}},
      {"comment", channel_value(1, 1, 12, "spare"), {ch1 + "Comments \"main\" != \"spare\""}},
      {"frequency removed",
       [](system_snapshot& s) {
         // Blanking the frequency of an existing line is reported field by field rather than as a
         // missing channel. The label still shows side A's frequency, 0460.0250.
         s.channels.groups[1].rows[0] = row({"", "Rescue", "On"});
       },
       {"FIRE EMS / group 2 \"Fireground\" / channel 1 (0460.0250): Frequency \"0460.0250\" != \"\"",
        "FIRE EMS / group 2 \"Fireground\" / channel 1 (0460.0250): L/Out \"\" != \"On\""}},
      {"a channel without frequency is named by its name",
       [](system_snapshot& s) {
         s.channels.groups[1].rows[1] = row({"", "Med"});
       },
       {"FIRE EMS / group 2 \"Fireground\" / channel 2 (\"Med\"): only in B"}},
      {"system field",
       [](system_snapshot& s) { s.records.sys[sysdata::hold_time] = "5"; },
       {"FIRE EMS: Hold Time \"2\" != \"5\""}},
      {"group field",
       [](system_snapshot& s) { s.records.groups[2][groupdata::quick_key] = "3"; },
       {"FIRE EMS / group 2 \"Fireground\": Quick Key \"\" != \"3\""}},
      {"trunk parameter",
       [](system_snapshot& s) { s.records.trs[7] = "1"; },
       {"FIRE EMS: Trunk Parameter 7 (Fleet Map) \"\" != \"1\""}},
      {"trunk frequency",
       [](system_snapshot& s) { s.records.trkfr[3][1] = "0852.0000"; },
       {"FIRE EMS: Trunk Frequency 3 Frequency \"0851.0125\" != \"0852.0000\""}},
      {"channel added",
       [](system_snapshot& s) {
         // The same addition with a frequency is labelled by that frequency. It is reported as a
         // single "only in B" line, not field by field.
         s.channels.groups[1].rows[1] = row({"0460.0500", "Med"});
       },
       {"FIRE EMS / group 2 \"Fireground\" / channel 2 (0460.0500): only in B"}},
      {"channel missing",
       [](system_snapshot& s) { s.channels.groups[0].rows[1] = row({}); },
       {"FIRE EMS / group 1 \"Dispatch\" / channel 2 (0155.1000): only in A"}},
      {"group added",
       [](system_snapshot& s) {
         // The group counts as present once its record says it is in use. Its channel line is made
         // visible too, yet only the group's line is expected, not a line for Mutual Aid.
         s.records.groups[3][groupdata::in_use] = "1";
         s.channels.groups[2].visible = true;
         s.channels.groups[2].rows[0] = row({"0453.1000", "Mutual Aid"});
       },
       {"FIRE EMS / group 3 \"Group3\": only in B"}},
      {"group missing",
       [](system_snapshot& s) {
         // Removing group 2 gives one line for the group and none for its Rescue channel.
         s.records.groups[2][groupdata::in_use] = "0";
         s.channels.groups[1].visible = false;
       },
       {"FIRE EMS / group 2 \"Fireground\": only in A"}},
  };
  for (const auto& c : cases) {
    system_snapshot b = base();
    c.b(b);
    // The file scope is used for every case; c.what names the case that failed.
    EXPECT_EQ(texts(compare_systems(base(), b, diff_scope::file)), c.expected) << c.what;
  }
}

// Pairs of changes that must compare equal or unequal in the file scope. They show which spellings
// count as one value, for example an empty alert counting as "Off", while names and websites keep
// their exact case and blanks.
TEST(system_diff, values_are_compared_as_the_program_means_them) {
  const struct {
    const char* what;
    change a, b;
    bool equal;
  } cases[] = {
      {"frequency with four integer digits", channel_value(1, 1, 1, "0154.4300"), channel_value(1, 1, 1, "154.4300"),
       true},
      {"frequency without trailing zeros", channel_value(1, 1, 1, "154.43"), channel_value(1, 1, 1, "0154.4300"), true},
      {"other frequency", channel_value(1, 1, 1, "154.43"), channel_value(1, 1, 1, "154.4301"), false},
      {"frequency that is no number", channel_value(1, 1, 1, "abc"), channel_value(1, 1, 1, "ABC"), false},
      {"empty lockout is off", channel_value(1, 1, 3, ""), channel_value(1, 1, 3, "Off"), true},
      {"empty lockout is not on", channel_value(1, 1, 3, ""), channel_value(1, 1, 3, "On"), false},
      {"lockout 1 is not On", channel_value(1, 1, 3, "1"), channel_value(1, 1, 3, "On"), false},
      {"alert as read is on", channel_value(1, 1, 7, "1"), channel_value(1, 1, 7, "On"), true},
      {"alert 0 is off", channel_value(1, 1, 7, "0"), channel_value(1, 1, 7, "Off"), true},
      {"empty alert is off", channel_value(1, 1, 7, ""), channel_value(1, 1, 7, "Off"), true},
      {"alert on and off", channel_value(1, 1, 7, "On"), channel_value(1, 1, 7, "0"), false},
      {"priority as read", channel_value(1, 1, 11, "PRI"), channel_value(1, 1, 11, "On"), true},
      {"priority Pri", channel_value(1, 1, 11, "Pri"), channel_value(1, 1, 11, "PRI"), true},
      {"empty priority is off", channel_value(1, 1, 11, ""), channel_value(1, 1, 11, "Off"), true},
      {"priority on and off", channel_value(1, 1, 11, "PRI"), channel_value(1, 1, 11, ""), false},
      {"empty step is Auto", channel_value(1, 1, 9, ""), channel_value(1, 1, 9, "Auto"), true},
      {"step AUTO", channel_value(1, 1, 9, "AUTO"), channel_value(1, 1, 9, "Auto"), true},
      {"step 100", channel_value(1, 1, 9, "100"), channel_value(1, 1, 9, "100.0"), true},
      {"other step", channel_value(1, 1, 9, "12.5"), channel_value(1, 1, 9, "Auto"), false},
      {"mode AUTO", channel_value(1, 1, 10, "AUTO"), channel_value(1, 1, 10, "Auto"), true},
      {"empty mode is not Auto", channel_value(1, 1, 10, ""), channel_value(1, 1, 10, "Auto"), false},
      {"alert level AUTO", channel_value(1, 1, 8, "AUTO"), channel_value(1, 1, 8, "Auto"), true},
      {"names keep their case", channel_value(1, 1, 2, "engine 1"), channel_value(1, 1, 2, "Engine 1"), false},
      {"names keep their blanks", channel_value(1, 1, 2, "Engine 1 "), channel_value(1, 1, 2, "Engine 1"), false},
      {"no system quick key", [](system_snapshot& s) { s.records.sys[sysdata::quick_key] = ""; },
       [](system_snapshot& s) { s.records.sys[sysdata::quick_key] = "0"; }, true},
      {"numbers by value", [](system_snapshot& s) { s.records.sys[sysdata::hold_time] = "02"; },
       [](system_snapshot& s) { s.records.sys[sysdata::hold_time] = "2"; }, true},
      {"empty group lockout", [](system_snapshot& s) { s.records.groups[1][groupdata::lockout] = ""; },
       [](system_snapshot& s) { s.records.groups[1][groupdata::lockout] = "0"; }, true},
      {"enabled group keys as sent", [](system_snapshot& s) { s.records.sys[sysdata::group_qkeys] = "1111100000"; },
       [](system_snapshot& s) { s.records.sys[sysdata::group_qkeys] = "1111122222"; }, true},
      {"no enabled group keys", [](system_snapshot& s) { s.records.sys[sysdata::group_qkeys] = ""; },
       [](system_snapshot& s) { s.records.sys[sysdata::group_qkeys] = "0000000000"; }, true},
      {"one group key less", [](system_snapshot& s) { s.records.sys[sysdata::group_qkeys] = "1111111111"; },
       [](system_snapshot& s) { s.records.sys[sysdata::group_qkeys] = "1111111110"; }, false},
      {"trunk site frequency", [](system_snapshot& s) { s.records.trkfr[3][1] = "851.0125"; }, [](system_snapshot&) {},
       true},
      {"website as it stands", [](system_snapshot& s) { s.records.sys[sysdata::website] = "x.org"; },
       [](system_snapshot& s) { s.records.sys[sysdata::website] = "X.org"; }, false},
  };
  for (const auto& c : cases) {
    // Each side starts from its own copy of base, so a case only has to touch the field it is
    // about.
    system_snapshot a = base(), b = base();
    c.a(a);
    c.b(b);
    const auto diffs = compare_systems(a, b, diff_scope::file);
    EXPECT_EQ(diffs.empty(), c.equal) << c.what;
    // Swapping the sides must give the same number of differences. An equality rule such as ""
    // being the same as "Off" therefore has to hold in both directions.
    EXPECT_EQ(compare_systems(b, a, diff_scope::file).size(), diffs.size()) << c.what;
  }
}

TEST(system_diff, groups_and_channels_pair_by_position) {
  const struct {
    const char* what;
    change b;
  } equal_cases[] = {
      {"groups renumbered",
       [](system_snapshot& s) {
         // Group 2's channels move to grid index 4 (group 5), its record is copied to group 5, and
         // group 2 is marked unused. An empty result means the groups in use are paired by their
         // order, not by their numbers.
         std::swap(s.channels.groups[1], s.channels.groups[4]);
         s.records.groups[5] = s.records.groups[2];
         s.records.groups[2][groupdata::in_use] = "0";
         s.records.groups[2][groupdata::name] = "Spare";
       }},
      {"unused groups differ", [](system_snapshot& s) { s.records.groups[7][groupdata::name] = "Old"; }},
      {"trailing empty lines", [](system_snapshot& s) { s.channels.groups[0].rows.resize(150, row({})); }},
      {"in use by its group record alone", [](system_snapshot& s) { s.channels.groups[1].visible = false; }},
  };
  // Comparing the text list rather than just checking emptiness shows any unexpected line in the
  // failure message.
  for (const auto& c : equal_cases) {
    system_snapshot b = base();
    c.b(b);
    EXPECT_EQ(texts(compare_systems(base(), b, diff_scope::file)), std::vector<std::string>{}) << c.what;
  }

  // A gap between channels is a channel of its own in a file, but is never sent.
  system_snapshot gap = base();
  auto& rows = gap.channels.groups[0].rows;
  rows.insert(rows.begin() + 1, row({}));
  EXPECT_EQ(texts(compare_systems(base(), gap, diff_scope::file)),
            (std::vector<std::string>{
                "FIRE EMS / group 1 \"Dispatch\" / channel 2 (0155.1000): Frequency \"0155.1000\" != \"\"",
                "FIRE EMS / group 1 \"Dispatch\" / channel 2 (0155.1000): Name \"Tac\" != \"\"",
                "FIRE EMS / group 1 \"Dispatch\" / channel 2 (0155.1000): Mode \"Auto\" != \"\"",
                "FIRE EMS / group 1 \"Dispatch\" / channel 3 (0155.1000): only in B"}));
  // The scanner scope sees no gap, because empty lines are never sent; the channels sent are the
  // same on both sides.
  EXPECT_TRUE(compare_systems(base(), gap, diff_scope::scanner).empty());
}

// Each change must give exactly one difference in the scopes marked true and none in the others.
// In this table, whatever counts for the scanner also counts for the file, and whatever counts for
// the file also counts for the slot. Only the slot scope counts file_name and quick_saved.
TEST(system_diff, the_scope_decides_which_fields_count) {
  const struct {
    const char* what;
    change b;
    bool scanner, file, slot;
  } cases[] = {
      {"channel name", channel_value(1, 1, 2, "X"), true, true, true},
      {"comment", channel_value(1, 1, 12, "X"), false, true, true},
      {"alert level", channel_value(1, 1, 8, "5"), false, true, true},
      {"system quick key", [](system_snapshot& s) { s.records.sys[sysdata::quick_key] = "3"; }, true, true, true},
      {"system type", [](system_snapshot& s) { s.records.sys[sysdata::type] = "12"; }, true, true, true},
      {"website", [](system_snapshot& s) { s.records.sys[sysdata::website] = "x.org"; }, false, true, true},
      {"APCO threshold", [](system_snapshot& s) { s.records.sys[sysdata::apco_threshold] = "8"; }, false, true, true},
      {"group channel count", [](system_snapshot& s) { s.records.groups[1][groupdata::channel_count] = "2"; }, false,
       true, true},
      {"group lockout", [](system_snapshot& s) { s.records.groups[1][groupdata::lockout] = "1"; }, true, true, true},
      {"trunk parameter", [](system_snapshot& s) { s.records.trs[1] = "1"; }, false, true, true},
      {"trunk frequency", [](system_snapshot& s) { s.records.trkfr[9][3] = "4"; }, false, true, true},
      {"file name", [](system_snapshot& s) { s.records.file_name = "/x/fire.mem"; }, false, false, true},
      {"quick saved", [](system_snapshot& s) { s.records.quick_saved = "1"; }, false, false, true},
  };
  for (const auto& c : cases) {
    system_snapshot b = base();
    c.b(b);
    // The same changed snapshot is checked against all three scopes, so a field that leaks into
    // the wrong scope shows up as a count of 1 where 0 is expected.
    EXPECT_EQ(compare_systems(base(), b, diff_scope::scanner).size(), c.scanner ? 1u : 0u) << c.what;
    EXPECT_EQ(compare_systems(base(), b, diff_scope::file).size(), c.file ? 1u : 0u) << c.what;
    EXPECT_EQ(compare_systems(base(), b, diff_scope::slot).size(), c.slot ? 1u : 0u) << c.what;
  }
}

TEST(system_diff, trunk_lines_use_their_own_columns) {
  // Builds a trunk system with a trunk-layout grid of trunk_values columns. By the expected texts,
  // column 1 is the Trunk ID, column 2 the Name, column 4 the Alert and column 6 the Priority.
  auto trunk = [](const char* id, const char* priority) {
    system_snapshot s = base();
    s.records.sys[sysdata::sys_class] = sys_class::trunk;
    s.channels = channel_grid::empty(u'T');
    for (int g = 2; g < conv_groups; ++g) s.channels.groups[g].visible = false;
    s.channels.groups[0].rows[0] = row({id, "Dispatch", "Off", "On", "Auto", priority, ""}, trunk_values);
    return s;
  };
  // Both differing columns are listed for the one channel, in column order, labelled by A's ID.
  EXPECT_EQ(
      texts(compare_systems(trunk("1234", "Off"), trunk("1235", "On"), diff_scope::file)),
      (std::vector<std::string>{"FIRE EMS / group 1 \"Dispatch\" / channel 1 (1234): Trunk ID \"1234\" != \"1235\"",
                                "FIRE EMS / group 1 \"Dispatch\" / channel 1 (1234): Priority \"Off\" != \"On\""}));
  // A trunk line's priority is never sent.
  EXPECT_EQ(compare_systems(trunk("1234", "Off"), trunk("1234", "On"), diff_scope::scanner).size(), 0u);
  // A channel without ID is not sent: only the group itself is compared then.
  EXPECT_EQ(compare_systems(trunk("", "Off"), trunk("", "On"), diff_scope::scanner).size(), 0u);
  // Conventional against trunk: the class, and the columns both layouts have.
  EXPECT_EQ(texts(compare_systems(base(), trunk("0154.4300", ""), diff_scope::scanner)),
            (std::vector<std::string>{
                "FIRE EMS: System Class \"1\" != \"2\"",
                "FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Name \"Engine 1\" != \"Dispatch\"",
                "FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Alert \"Off\" != \"On\"",
                "FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Priority \"PRI\" != \"\"",
                "FIRE EMS / group 1 \"Dispatch\" / channel 2 (0155.1000): only in A",
                "FIRE EMS / group 2 \"Fireground\" / channel 1 (0460.0250): only in A"}));
}

TEST(system_diff, sets_pair_systems_by_name) {
  // Each system gets a name and a hold time so that pairing by name can be told apart from pairing
  // by position.
  auto named = [](const char* name, const char* hold = "2") {
    system_snapshot s = base();
    s.records.sys[sysdata::name] = name;
    s.records.sys[sysdata::hold_time] = hold;
    return s;
  };
  // A holds two systems named TWIN and B holds two as well. Only the 2 against 3 hold time is
  // reported, so TWIN 1 pairs with TWIN 1 and TWIN 2 with TWIN 3.
  const std::vector<system_snapshot> a{named("FIRE"), named("POLICE"), named("OLD"), named("TWIN", "1"),
                                       named("TWIN", "2")};
  const std::vector<system_snapshot> b{named("TWIN", "1"), named("NEW"), named(" POLICE ", "7"), named("TWIN", "3"),
                                       named("FIRE")};
  // " POLICE " still pairs with "POLICE" but is reported as a name difference. The lines follow
  // A's order, with systems found only in B at the end; FIRE matches and adds nothing.
  EXPECT_EQ(
      texts(compare_system_sets(a, b, diff_scope::file)),
      (std::vector<std::string>{"POLICE: System Name \"POLICE\" != \" POLICE \"", "POLICE: Hold Time \"2\" != \"7\"",
                                "OLD: only in A", "TWIN: Hold Time \"2\" != \"3\"", "NEW: only in B"}));
  EXPECT_TRUE(compare_system_sets(a, a, diff_scope::file).empty());
  // An empty set A makes every system in B an "only in B" line, in the scanner scope as well.
  EXPECT_EQ(texts(compare_system_sets({}, {named("NEW")}, diff_scope::scanner)),
            std::vector<std::string>{"NEW: only in B"});
}

TEST(system_diff, text_names_the_sides) {
  // Builds a difference by hand to test its text alone, apart from any comparison.
  difference d;
  d.kind = diff_kind::only_in_b;
  d.system = "FIRE EMS";
  d.group = 2;
  d.group_name = "Dispatch";
  d.channel = 5;
  // The optional side names replace "A" and "B". Without a channel_label, the parenthesised label
  // is left out.
  EXPECT_EQ(difference_text(d, "the file", "the scanner"),
            "FIRE EMS / group 2 \"Dispatch\" / channel 5: only in the scanner");
  d.kind = diff_kind::value;
  d.channel_label = "154.4300";
  d.field = "Name";
  // A "%1" inside a value must come out literally, so the text must not treat values as
  // placeholders to be filled.
  d.a = "Engine %1";
  d.b = "Engine 2";
  EXPECT_EQ(difference_text(d),
            "FIRE EMS / group 2 \"Dispatch\" / channel 5 (154.4300): Name \"Engine %1\" != \"Engine 2\"");
}

TEST(system_diff, snapshots_of_model_slots) {
  test::test_home h;
  // Both slots are created the same way. The rename makes slot 2 carry the name that slot 1 is
  // expected to have, so the file scope finds the two snapshots equal.
  EXPECT_TRUE(h.model.create_new_system("Sys ", 2, 1, sys_class::conventional).ok());
  EXPECT_TRUE(h.model.create_new_system("Sys ", 2, 2, sys_class::conventional).ok());
  h.model.slot(2).sys[sysdata::name] = "Sys 1";
  EXPECT_TRUE(compare_systems(take_snapshot(h.model, 1), take_snapshot(h.model, 2), diff_scope::file).empty());

  // A frequency is written into the first line of group 2 in slot 2's channel store. The scanner
  // scope then reports that channel as present only in B.
  channel_grid grid = load_store(h.model.store_path(2), u'C').value;
  grid.groups[1].rows[0][0] = "0154.4300";
  ASSERT_TRUE(write_store(h.model.store_path(2), grid).ok());
  EXPECT_EQ(texts(compare_systems(take_snapshot(h.model, 1), take_snapshot(h.model, 2), diff_scope::scanner)),
            std::vector<std::string>{"Sys 1 / group 2 \"Group2\" / channel 1 (0154.4300): only in B"});

  // A slot without a channel store has groups but no channels.
  h.model.fill_new_system("Sys ", 2, 3, sys_class::conventional);
  h.model.slot(3).sys[sysdata::name] = "Sys 1";
  const system_snapshot bare = take_snapshot(h.model, 3);
  EXPECT_TRUE(compare_systems(take_snapshot(h.model, 1), bare, diff_scope::file).empty());
}

TEST(system_diff, on_the_scanner_channel_lines_compare_as_they_read_back) {
  // A stand-in for the link: WFM reads back as Auto, and the step follows the frequency.
  const read_back_form read_back = [](QStringList v, QChar) {
    if (v[9] == "WFM") v[9] = "Auto";
    v[8] = v[0].endsWith("4300") ? "7.5" : "5.0";
    return v;
  };
  // For each case, `scanner` is the result without the read-back form and `scanner_read_back` is
  // the result with it.
  const struct {
    const char* what;
    change a, b;
    std::vector<std::string> scanner, scanner_read_back;
  } cases[] = {
      {"a mode the scanner has not",
       channel_value(1, 1, 10, "WFM"),
       channel_value(1, 1, 10, "Auto"),
       {"FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Mode \"WFM\" != \"Auto\""},
       {}},
      {"a step the send chooses",
       channel_value(1, 1, 9, ""),
       channel_value(1, 1, 9, "7.5"),
       {"FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Step \"\" != \"7.5\""},
       {}},
      {"only the frequency that changed the step",
       [](system_snapshot&) {},
       channel_value(1, 1, 1, "154.4350"),
       {"FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Frequency \"0154.4300\" != \"154.4350\""},
       {"FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Frequency \"0154.4300\" != \"154.4350\""}},
      {"a mode that differs on the scanner too",
       channel_value(1, 1, 10, "WFM"),
       channel_value(1, 1, 10, "FM"),
       {"FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Mode \"WFM\" != \"FM\""},
       {"FIRE EMS / group 1 \"Dispatch\" / channel 1 (0154.4300): Mode \"WFM\" != \"FM\""}},
  };
  for (const auto& c : cases) {
    system_snapshot a = base(), b = base();
    c.a(a);
    c.b(b);
    EXPECT_EQ(texts(compare_systems(a, b, diff_scope::scanner)), c.scanner) << c.what;
    EXPECT_EQ(texts(compare_systems(a, b, diff_scope::scanner, read_back)), c.scanner_read_back) << c.what;
    // The set comparison takes the read-back form too and must give the same lines.
    EXPECT_EQ(texts(compare_system_sets({a}, {b}, diff_scope::scanner, read_back)), c.scanner_read_back) << c.what;
    // The read-back form is for the scanner only.
    EXPECT_EQ(compare_systems(a, b, diff_scope::file, read_back).size(), compare_systems(a, b, diff_scope::file).size())
        << c.what;
  }
}

TEST(system_diff, on_the_scanner_trunk_frequencies_compare_as_a_read_fills_them) {
  // Sent: rows 1 and 4 hold a frequency (a read of the scanner would give them as rows 1 and 2).
  const auto trunk = [](std::vector<std::array<const char*, 3>> rows) {
    system_snapshot s = base();
    s.records.sys[sysdata::sys_class] = sys_class::trunk;
    // The table is cleared so that base's row 3 value does not remain alongside the listed rows.
    s.records.trkfr = {};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int f = 0; f < 3; ++f) s.records.trkfr[r + 1][f + 1] = rows[r][f];
    return s;
  };
  // Row 3 has no frequency, so it is left out of the scanner comparison.
  const system_snapshot sent =
      trunk({{"0851.0125", "Site A", "1"}, {"", "", ""}, {"", "no frequency", "3"}, {"0852.5000", "", ""}});
  const struct {
    const char* what;
    system_snapshot held;
    std::vector<std::string> lines;
  } cases[] = {
      {"the same rows as a read gives them", trunk({{"851.0125", "", "1"}, {"852.5", "", "0"}}), {}},
      {"none in the scanner",
       trunk({}),
       {"FIRE EMS: Trunk Frequency 1 Frequency \"0851.0125\" != \"\"",
        "FIRE EMS: Trunk Frequency 4 Frequency \"0852.5000\" != \"\""}},
      {"another frequency and LCN",
       trunk({{"851.0125", "", "2"}, {"852.5125", "", "0"}}),
       {"FIRE EMS: Trunk Frequency 1 LCN \"1\" != \"2\"",
        "FIRE EMS: Trunk Frequency 4 Frequency \"0852.5000\" != \"852.5125\""}},
      {"one more in the scanner",
       trunk({{"851.0125", "", "1"}, {"852.5", "", ""}, {"853.0", "", "5"}}),
       {"FIRE EMS: Trunk Frequency 3 Frequency \"\" != \"853.0\""}},
  };
  for (const auto& c : cases) {
    // Differences are numbered by the sent row where one exists (row 4 here), while a row found
    // only in the scanner keeps its own number (3).
    EXPECT_EQ(texts(compare_systems(sent, c.held, diff_scope::scanner)), c.lines) << c.what;
    const std::vector<difference> d = compare_systems(sent, c.held, diff_scope::scanner);
    // Every difference must carry its trunk row number.
    EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](const difference& x) { return x.trunk_row > 0; })) << c.what;
  }
  // Only between trunk systems: a conventional system's table is not the scanner's.
  system_snapshot conventional = sent;
  conventional.records.sys[sysdata::sys_class] = sys_class::conventional;
  // Base holds a different trunk table, yet nothing is reported, because between conventional
  // systems the scanner scope does not compare that table.
  EXPECT_TRUE(compare_systems(conventional, base(), diff_scope::scanner).empty());
}
