// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/formats/import_step.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::test_home;

namespace {

// A conventional channel row of 12 values. That is the count the import expects on a channel line,
// so any other count is reported as wrong.
QStringList conv(const QString& frequency, const QString& name) {
  return {frequency, name, "Off", "", "", "Off", "Off", "Auto", "", "FM", "", ""};
}

// A row of 7 values. The import takes it as a talk-group line: it is kept in a trunk system and
// dropped from a conventional one.
QStringList trunk(const QString& id, const QString& name) { return {id, name, "Off", "Off", "Auto", "", ""}; }

// Builds a found conventional system with groups G1, G2, … Each channel is labelled "gN cM", and
// that label is what a problem names as its place.
import_system conventional(int groups, int channels_per_group) {
  import_system d;
  d.found = true;
  d.name = QStringLiteral("Test");
  d.type_code = QStringLiteral("0");
  d.sys_class = sys_class::conventional;
  for (int g = 1; g <= groups; ++g) {
    import_group group{QStringLiteral("G%1").arg(g), QStringLiteral("group %1").arg(g), {}};
    for (int c = 1; c <= channels_per_group; ++c)
      group.channels.push_back(
          {conv("0154.4300", QStringLiteral("C%1").arg(c)), QStringLiteral("g%1 c%2").arg(g).arg(c)});
    d.groups.push_back(group);
  }
  return d;
}

// Keeps the problems' places in their order, so a test can compare both which records were left
// out and the order they were reported in.
QStringList wheres(const import_result& r) {
  QStringList w;
  for (const auto& p : r.problems) w << p.where;
  return w;
}

}  // namespace

// The name loses its quotes and is cut to 16 characters: "A quoted name longer…" keeps "A quoted
// name lo". Record groups count from 1, so groups[2] is G2 and groups[3] stays unused. The store's
// groups count from 0, so groups[1].rows[2] is G2's third channel. A trunk-frequency row keeps the
// frequency at index 1 and the second value at index 3. Hold time takes "2" without being set
// here.
TEST(import_step, fills_records_store_and_register) {
  test_home home;
  import_system d = conventional(2, 3);
  d.name = QStringLiteral("A \"quoted\" name longer than sixteen");
  d.quick_key = QStringLiteral("4");
  d.trunk_frequencies.push_back({QStringLiteral("0851.0125"), QStringLiteral("7"), QStringLiteral("lcn")});
  const auto r = import_into_slot(home.model, 5, d);
  EXPECT_TRUE(r.added);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(r.name, "A quoted name lo");
  EXPECT_EQ(home.model.systems(), std::vector<int>{5});
  const auto& s = home.model.slot(5);
  EXPECT_EQ(s.sys[sysdata::quick_key], "4");
  EXPECT_EQ(s.sys[sysdata::hold_time], "2");
  EXPECT_EQ(s.groups[2][groupdata::name], "G2");
  EXPECT_EQ(s.groups[2][groupdata::in_use], "1");
  EXPECT_EQ(s.groups[3][groupdata::in_use], "");
  EXPECT_EQ(s.trkfr[1][1], "0851.0125");
  EXPECT_EQ(s.trkfr[1][3], "7");
  const auto load = load_store(home.model.store_path(5), u'C');
  ASSERT_TRUE(load.ok());
  EXPECT_EQ(load.value.groups[1].rows[2], conv("0154.4300", "C3"));
  EXPECT_EQ(channel_grid::stored_lines(load.value.groups[0]), 3);
  EXPECT_FALSE(load.value.groups[2].visible);
}

// Every record left out is named, with where it came from; the rest is kept.
TEST(import_step, lists_what_it_leaves_out) {
  // One import case: how it damages the base system of two groups with two channels each, and what
  // it must report and store.
  struct row {
    const char* what;
    std::function<void(import_system&)> change;
    QStringList where;
    const char* message;    // part of the first problem's text
    std::vector<int> kept;  // channels stored per group
    int left_out;           // channels not stored
  };
  const row rows[] = {
      {"nothing wrong", [](import_system&) {}, {}, "", {2, 2}, 0},
      {"channel before any group",
       [](import_system& d) {
         d.loose_channels.push_back({conv("0154.0000", "Early"), "line 3"});
       },
       {"line 3"},
       "channel \"Early\" not imported: it comes before any group",
       {2, 2},
       1},
      {"talk group in a conventional system",
       [](import_system& d) {
         d.groups[1].channels.push_back({trunk("100", "Tg"), "line 9"});
       },
       {"line 9"},
       "talk-group ID \"Tg\" not imported: the system is conventional",
       {2, 2},
       1},
      {"channel in a trunk system",
       [](import_system& d) {
         d.type_code = "3";
         d.groups[0].channels = {{trunk("100", "T"), "a"}, {conv("0154.0000", "Conv"), "b"}};
         d.groups[1].channels = {{trunk("200", "U"), "c"}};
       },
       {"b"},
       "channel \"Conv\" not imported: the system is a trunk system",
       {1, 1},
       1},
      {"wrong number of values",
       [](import_system& d) {
         d.groups[0].channels.push_back({{"1", "2", "3"}, "line 4"});
       },
       {"line 4"},
       "3 values where a channel line holds 12",
       {2, 2},
       1},
      {"group past the twentieth",
       [](import_system& d) {
         // Adds G3 to G21, so d.groups[20] is the 21st group. Only its channel is counted and
         // reported; the group itself has no place.
         for (int g = 3; g <= 21; ++g) d.groups.push_back({QStringLiteral("G%1").arg(g), {}, {}});
         d.groups[20].channels.push_back({conv("0155.0000", "Far"), "line 99"});
       },
       {"line 99"},
       "group 21 \"G21\" is past the 20th",
       {2, 2},
       1},
      {"group past the 99th",
       [](import_system& d) {
         // Adds G3 to G100 with no channels. Only G100, the 100th, is refused, under its own
         // label, and no channel is lost.
         for (int g = 3; g <= 100; ++g)
           d.groups.push_back({QStringLiteral("G%1").arg(g), QStringLiteral("line %1").arg(g), {}});
       },
       {"line 100"},
       "group \"G100\" not imported: a system holds at most 99 groups (0 channels)",
       {2, 2},
       0},
      {"more than 200 channels in a group",
       [](import_system& d) {
         // G1 ends up with 2 + 201 = 203 channels. The first 200 are kept, up to m197. m198, m199
         // and m200 are dropped, and one problem names m198 and counts the 2 after it.
         for (int c = 0; c < 201; ++c)
           d.groups[0].channels.push_back({conv("0154.0000", "More"), QStringLiteral("m%1").arg(c)});
       },
       {"m198"},
       "channel \"More\" and 2 after it (to m200) not imported: group \"G1\" already holds 200 channels",
       {200, 2},
       3},
      {"more than 200 trunk frequencies",
       [](import_system& d) {
         // 201 frequencies: f0 to f199 fill the 200 rows and only f200 is dropped. left_out stays
         // 0 because it counts channels only.
         for (int f = 0; f < 201; ++f) d.trunk_frequencies.push_back({"0851.0000", "1", QStringLiteral("f%1").arg(f)});
       },
       {"f200"},
       "trunk frequency 0851.0000 not imported: a system holds at most 200",
       {2, 2},
       0},
      {"parser problems come first",
       [](import_system& d) {
         // Problems the parser already found keep their place ahead of those the import adds.
         d.problems.push_back({"line 1", "unknown system type \"X\""});
         d.loose_channels.push_back({conv("0154.0000", "Early"), "line 2"});
       },
       {"line 1", "line 2"},
       "unknown system type",
       {2, 2},
       1},
  };
  // Each case starts from a fresh home and fills slot 1. Every problem must be marked dropped and
  // begin with its place and ": ".
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    test_home home;
    import_system d = conventional(2, 2);
    r.change(d);
    const auto result = import_into_slot(home.model, 1, d);
    EXPECT_EQ(wheres(result), r.where);
    for (const auto& p : result.problems) EXPECT_TRUE(p.dropped) << p.text().toStdString();
    if (!result.problems.empty()) {
      EXPECT_TRUE(result.problems.front().text().contains(QString::fromLatin1(r.message)))
          << result.problems.front().text().toStdString();
      EXPECT_TRUE(result.problems.front().text().startsWith(result.problems.front().where + ": "));
    }
    // A conventional store always counts 20 groups, even when only two hold channels.
    const auto counts = read_store_counts(home.model.store_path(1)).value;
    ASSERT_EQ(counts.lines.size(), 20u);
    for (std::size_t g = 0; g < r.kept.size(); ++g) EXPECT_EQ(counts.lines[g], r.kept[g]) << g;
    EXPECT_EQ(result.channels, r.kept[0] + r.kept[1]);
    EXPECT_EQ(result.left_out, r.left_out);
    EXPECT_TRUE(result.added);
  }
}

// With no system record the slot is not registered, but the one channel is still stored in the
// store's first group.
TEST(import_step, without_a_system_record_nothing_is_registered) {
  test_home home;
  import_system d = conventional(1, 1);
  d.found = false;
  const auto r = import_into_slot(home.model, 1, d);
  EXPECT_FALSE(r.added);
  EXPECT_TRUE(home.model.systems().empty());
  EXPECT_EQ(read_store_counts(home.model.store_path(1)).value.lines.at(0), 1);
}

TEST(import_step, a_store_that_cannot_be_written_is_a_problem) {
  test_home home;
  // A folder where the store file should be: the save cannot replace it.
  ASSERT_TRUE(QDir().mkpath(home.model.store_path(1) + "/x"));
  const auto r = import_into_slot(home.model, 1, conventional(1, 1));
  // The store failure is flagged and reported as the last problem, after any left-out records.
  EXPECT_TRUE(r.store_failed);
  ASSERT_FALSE(r.problems.empty());
  EXPECT_TRUE(r.problems.back().what.startsWith("the channels could not be stored: "))
      << r.problems.back().what.toStdString();
}

TEST(import_step, slot_out_of_range_changes_nothing) {
  test_home home;
  // Slots 0 and 201 lie outside the slot range. Each gives exactly one problem and registers
  // nothing.
  for (int slot : {0, 201}) {
    const auto r = import_into_slot(home.model, slot, conventional(1, 1));
    EXPECT_FALSE(r.added);
    ASSERT_EQ(r.problems.size(), 1u);
  }
  EXPECT_TRUE(home.model.systems().empty());
}
