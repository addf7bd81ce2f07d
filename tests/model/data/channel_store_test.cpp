// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>

#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {
// Reads a store back as decoded lines and ignores any problem.
QStringList lines_of(const QString& path) { return read_lines(path).value; }
// Builds a count line: count_line('C', "20", 2) gives C,"20","20".
QString count_line(QChar k, const QString& v, int n) { return QString(k) + QString(",\"%1\"").arg(v).repeated(n); }
}  // namespace

TEST(system_slots, free_slot_search_and_new_systems) {
  test_home h;
  // In an empty model, slot 1 is the first free slot.
  EXPECT_EQ(h.model.find_free_slot(), 1);
  for (int n = 1; n <= 200; ++n)
    EXPECT_TRUE(h.model.create_new_system("New System ", 10, n, sys_class::conventional).ok());
  // All 200 slots are taken, so find_free_slot answers 0.
  EXPECT_EQ(h.model.find_free_slot(), 0);
  h.model.remove_system(57);
  // Removing and then clearing slot 57 frees it and deletes its store file.
  h.model.clear_slot(57);
  EXPECT_EQ(h.model.find_free_slot(), 57);
  EXPECT_FALSE(QFile::exists(h.model.store_path(57)));

  const auto& s = h.model.slot(3);
  // The slot number is appended to the given prefix, so "New System " in slot 3 becomes "New
  // System 3".
  EXPECT_EQ(s.sys[sysdata::name], "New System 3");
  EXPECT_EQ(s.sys[sysdata::hold_time], "2");
  EXPECT_EQ(s.sys[sysdata::group_qkeys], "1111111111");
  EXPECT_EQ(s.sys[sysdata::apco_threshold], "8");
  EXPECT_EQ(s.trs[2], "1");
  EXPECT_EQ(s.trs[5], "");
  EXPECT_EQ(s.groups[3][groupdata::name], "Group3");
  // With 10 groups, groups 1 to 10 are in use and group 11 is not; groups in a slot are numbered
  // from 1.
  EXPECT_EQ(s.groups[10][groupdata::in_use], "1");
  EXPECT_EQ(s.groups[11][groupdata::in_use], "0");
}

TEST(system_slots, clearing_a_race_slot_leaves_no_car_names) {
  test_home h;
  EXPECT_TRUE(h.model.create_new_system("Race ", 5, 1, sys_class::race).ok());
  h.model.slot(1).groups[77][groupdata::name] = "Car77";
  // A race system names its groups "Car" followed by their number and has type "12".
  EXPECT_EQ(h.model.slot(1).groups[1][groupdata::name], "Car1");
  EXPECT_EQ(h.model.slot(1).sys[sysdata::type], "12");
  h.model.clear_slot(1);
  // Clearing also empties names that were set by hand, not only the ones it created.
  EXPECT_EQ(h.model.slot(1).groups[77][groupdata::name], "");
  EXPECT_EQ(h.model.slot(1).sys[sysdata::name], "");
}

TEST(system_slots, clear_everything_purges_and_resets) {
  test_home h;
  EXPECT_TRUE(h.model.create_new_system("X", 10, 4, sys_class::conventional).ok());
  // The status is 100 characters, and one is set to '0' so that the reset to all '1' can be seen.
  h.model.set_qkey_status(QString(100, u'1').replace(3, 1, u'0'));
  write_bytes(h.paths.temp_file("lotemp.dat"), "x");
  h.model.clear_everything();
  EXPECT_TRUE(h.model.systems().empty());
  EXPECT_EQ(h.model.qkey_status(), QString(100, u'1'));
  EXPECT_FALSE(QFile::exists(h.model.store_path(4)));
  // clear_everything also deletes files in the temp folder, such as lotemp.dat.
  EXPECT_FALSE(QFile::exists(h.paths.temp_file("lotemp.dat")));
}

TEST(system_slots, working_folders_of_two_instances_are_separate) {
  QTemporaryDir home;
  // Two app_paths on the same home get different temp folders, so one model's clear_everything
  // cannot delete the other's stores.
  app_paths first(home.path()), second(home.path());
  EXPECT_NE(first.temp(), second.temp());
  scanner_model a(first), b(second);
  EXPECT_TRUE(a.create_new_system("A", 10, 1, sys_class::conventional).ok());
  b.clear_everything();
  EXPECT_TRUE(QFile::exists(a.store_path(1)));
}

TEST(channel_store, new_conventional_and_race_stores) {
  test_home h;
  EXPECT_TRUE(h.model.create_new_system("C", 10, 1, sys_class::conventional).ok());
  QStringList lines = lines_of(h.model.store_path(1));
  ASSERT_EQ(lines.size(), 22);
  // The first line gives rows per group, 20 for each of 20 groups; the second gives written lines
  // per group, 1 for each of the 10 groups in use and 0 for the rest.
  EXPECT_EQ(lines[0], count_line(u'C', "20", 20));
  EXPECT_EQ(lines[1], count_line(u'C', "1", 10) + QString(",\"0\"").repeated(10));
  EXPECT_EQ(lines[2], "CHN" + QString(",\"\"").repeated(12));
  const auto loaded = load_store(h.model.store_path(1), u'C');
  ASSERT_TRUE(loaded.ok());
  // In the loaded grid groups are numbered from 0, so groups 0 to 9 are visible and group 10 is
  // not.
  EXPECT_TRUE(loaded.value.groups[9].visible);
  EXPECT_FALSE(loaded.value.groups[10].visible);
  EXPECT_EQ(loaded.value.groups[0].rows.size(), 20u);

  EXPECT_TRUE(h.model.create_new_system("R", 5, 2, sys_class::race).ok());
  lines = lines_of(h.model.store_path(2));
  // A race store holds 99 groups of 20 rows and, going by its line count, one line per group after
  // the two count lines.
  EXPECT_EQ(lines[0], count_line(u'R', "20", 99));
  EXPECT_EQ(lines.size(), 2 + 99);
  EXPECT_EQ(read_store_counts(h.model.store_path(2)).value.lines.size(), 99u);
  // A store of another kind is refused with a single problem naming its path.
  const auto wrong_kind = load_store(h.model.store_path(2), u'C');
  ASSERT_EQ(wrong_kind.problems.size(), 1u);
  EXPECT_EQ(wrong_kind.message(), h.model.store_path(2) + ": not a channel store of kind C");
  const auto missing = load_store(h.path("none.txt"), u'C');
  ASSERT_EQ(missing.problems.size(), 1u);
  EXPECT_EQ(missing.problems[0].where, h.path("none.txt"));
}

TEST(channel_store, written_line_counts_follow_the_last_filled_row) {
  test_home h;
  // channel_grid::empty(u'C', 50) gives each group 50 rows, which the first count line records.
  channel_grid grid = channel_grid::empty(u'C', 50);
  grid.groups[0].rows[34][0] = "154.0000";  // row 35
  grid.groups[0].rows[2][0] = "155.0000";
  grid.groups[1].rows.assign(250, QStringList(12, QString("1")));  // more than 200 filled rows
  grid.groups[3].visible = false;
  ASSERT_TRUE(write_store(h.path("s.txt"), grid).ok());
  const store_counts c = read_store_counts(h.path("s.txt")).value;
  EXPECT_EQ(c.rows[0], 50);
  // Group 0 is written up to its last filled row, index 34, so it has 35 lines, the empty rows
  // before that row included.
  EXPECT_EQ(c.lines[0], 35);
  // Group 1's 250 filled rows are cut to 200 lines.
  EXPECT_EQ(c.lines[1], 200);
  // An empty visible group still writes 1 line; a hidden group writes none.
  EXPECT_EQ(c.lines[2], 1);
  EXPECT_EQ(c.lines[3], 0);

  // read_group_lines counts groups from 1, so its group 2 is grid group 1.
  const QStringList g2 = read_group_lines(h.path("s.txt"), 2).value;
  ASSERT_EQ(g2.size(), 200);
  EXPECT_TRUE(g2[0].startsWith("CHN,\"1\""));
  const QStringList g1 = read_group_lines(h.path("s.txt"), 1).value;
  ASSERT_EQ(g1.size(), 35);
  // Empty rows before the last filled one are written as CHN lines with 12 empty quoted values.
  EXPECT_EQ(g1[1], "CHN" + QString(",\"\"").repeated(12)) << "gaps stay gaps";

  const auto back = load_store(h.path("s.txt"), u'C');
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value.groups[0].rows[34][0], "154.0000");
  EXPECT_FALSE(back.value.groups[3].visible);
}

TEST(channel_store, quoted_comma_survives_value_loading) {
  test_home h;
  // The count lines here are unquoted; group 1 has one line, whose bare empty values load as empty
  // strings and whose quoted "a,b" stays a single value.
  write_bytes(h.path("s.txt"), "T" + QByteArray(",10").repeated(20) + "\r\nT,1" + QByteArray(",0").repeated(19) +
                                   "\r\nCHN,\"123\",\"a,b\",\"Off\",,,,\"c\"\r\n");
  const auto r = load_store(h.path("s.txt"), u'T');
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value.groups[0].rows[0], (QStringList{"123", "a,b", "Off", "", "", "", "c"}));
}

TEST(channel_store, a_damaged_line_spoils_no_other_line) {
  test_home h;
  // Group 1 has two lines and group 2 has one, so each damaged line is the first row of group 1.
  const QByteArray counts =
      "T" + QByteArray(",\"10\"").repeated(20) + "\r\nT,\"2\",\"1\"" + QByteArray(",0").repeated(18);
  const QByteArray damaged[] = {
      "CHN,\"1\",\"extra\",\"a\",\"Off\",\"Off\",\"Auto\",\"\",\"\"",  // a value too many
      "CHN,\"1\",\"short\"",                                           // too few
      "CHN,\"1\",\"open,\"Off",                                        // closing quote missing
  };
  // An unclosed quote ends at its line end, so it cannot swallow the line after it.
  for (const QByteArray& line : damaged) {
    write_bytes(h.path("s.txt"), counts + "\r\n" + line + "\r\nCHN,\"2\",\"b\",\"Off\",\"Off\",\"Auto\",\"\",\"\"\r\n" +
                                     "CHN,\"3\",\"c\",\"On\",\"On\",\"5\",\"\",\"\"\r\n");
    const auto r = load_store(h.path("s.txt"), u'T');
    ASSERT_TRUE(r.ok());
    // Each damaged line still yields its first value, and the lines after it load unchanged.
    EXPECT_EQ(r.value.groups[0].rows[0][0], "1") << line.toStdString();
    EXPECT_EQ(r.value.groups[0].rows[1], (QStringList{"2", "b", "Off", "Off", "Auto", "", ""})) << line.toStdString();
    EXPECT_EQ(r.value.groups[1].rows[0], (QStringList{"3", "c", "On", "On", "5", "", ""})) << line.toStdString();
  }
}

TEST(channel_store, channels_are_counted_as_the_loaded_grid_holds_them) {
  test_home h;
  // Group 1: a filled, an empty and a filled row; group 2 in use with one empty row; the rest not in use.
  const QByteArray store = "C" + QByteArray(",\"20\"").repeated(20) + "\r\nC,\"3\",\"1\"" +
                           QByteArray(",\"0\"").repeated(18) +
                           "\r\nCHN,\"A\",\"0151.0000\"\r\nCHN,\"\",\"0152.0000\"\r\nCHN,\"B\"\r\nCHN,\"\"\r\n";
  write_bytes(h.path("s.txt"), store);
  const auto counted = count_channels(h.path("s.txt"), u'C');
  ASSERT_TRUE(counted.ok());
  // Groups not in use count as -1; group 1 holds A, a row with an empty first value and B, so it
  // has 2 channels, the middle row not counting even though it has a frequency; group 2's single
  // empty row gives 0.
  std::vector<int> expected(20, -1);
  expected[0] = 2;
  expected[1] = 0;
  EXPECT_EQ(counted.value, expected);
  // The same bytes held in memory count alike, and a problem names what they came from.
  EXPECT_EQ(count_channels(store, "s.mem", u'C').value, expected);
  const auto wrong_kind = count_channels(store, "s.mem", u'R');
  EXPECT_FALSE(wrong_kind.ok());
  EXPECT_TRUE(wrong_kind.message().contains("s.mem")) << wrong_kind.message().toStdString();
  // A kind mismatch and a missing file both fail.
  EXPECT_FALSE(count_channels(h.path("s.txt"), u'R').ok());
  EXPECT_FALSE(count_channels(h.path("missing.txt"), u'C').ok());
}

// Counting reads the bytes without decoding them: line by line it must agree with loading.
TEST(channel_store, counting_agrees_with_loading_line_by_line) {
  test_home h;
  const QByteArray head =
      "C" + QByteArray(",\"20\"").repeated(20) + "\r\nC,\"1\"" + QByteArray(",\"0\"").repeated(19) + "\r\n";
  const QByteArray lines[] = {
      "CHN,\"A\"",
      "CHN,\"\"",
      "CHN,",
      "CHN",
      "CHN, \t,x",
      "CHN,\xA0\t",
      "CHN,\x0B",
      "CHN, \"\"",
      "CHN,\"",
      "CHN,\"x",
      "\"CHN,q\",\"\"",
      "\"CHN,q\",\"z\"",
      "\"CHN",
      "CHN,  b  ",
      "  CHN , c",
      "CHN\"x\",d",
      "",
      "CHN,\x85",
      "CHN,\xA0y",
      "CHN,\x81",
      "CHN,\"\"x\"",
      "CHN,\x1F",
      "\t\"C\"x,\t\"\"",
  };
  for (const QByteArray& line : lines) {
    SCOPED_TRACE(line.toStdString());
    // The head gives group 1 exactly one line, so the test line is the only row read.
    write_bytes(h.path("s.txt"), head + line + "\r\n");
    const auto loaded = load_store(h.path("s.txt"), u'C');
    ASSERT_TRUE(loaded.ok());
    const auto counted = count_channels(h.path("s.txt"), u'C');
    ASSERT_TRUE(counted.ok());
    // A row counts as a channel exactly when loading gives it a non-empty first value.
    EXPECT_EQ(counted.value[0], loaded.value.groups[0].rows[0][0].isEmpty() ? 0 : 1);
  }
}

TEST(channel_store, damaged_stores_load_without_crash) {
  test_home h;
  // The cases include huge and negative counts, a count past 200, an unclosed quote at the end,
  // over a million commas, nothing but line ends, and stray high bytes.
  const QByteArray cases[] = {
      "",
      "C",
      "C,999999999,-5,abc\r\nC,300,2",
      "C" + QByteArray(",20").repeated(20) + "\r\nC,200\r\nCHN,\"",
      "C" + QByteArray(1 << 20, ','),
      QByteArray(5000, '\n'),
      "R,1\r\nR,1\r\n\xff\xfe",
  };
  for (const auto& bytes : cases) {
    write_bytes(h.path("d.txt"), bytes);
    for (QChar k : {u'C', u'R', u'T'}) {
      const auto r = load_store(h.path("d.txt"), k);
      // Whatever the counts claim, no group gets more than 200 rows or channels.
      for (const auto& g : r.value.groups) EXPECT_LE(g.rows.size(), 200u);
      for (const int channels : count_channels(h.path("d.txt"), k).value) EXPECT_LE(channels, 200);
    }
    // Reading group lines and counts from damaged bytes still succeeds.
    EXPECT_TRUE(read_group_lines(h.path("d.txt"), 5).ok());
    EXPECT_TRUE(read_store_counts(h.path("d.txt")).ok());
  }
}

TEST(channel_store, copy_replaces_the_target) {
  test_home h;
  EXPECT_TRUE(h.model.create_new_system("A", 3, 1, sys_class::conventional).ok());
  EXPECT_TRUE(h.model.create_new_system("B", 7, 2, sys_class::trunk).ok());
  // Copying a conventional store over a trunk store makes the target byte-identical to the source,
  // whatever kind it was before.
  ASSERT_TRUE(copy_store(h.model.store_path(1), h.model.store_path(2)).ok());
  EXPECT_EQ(test::file_bytes(h.model.store_path(1)), test::file_bytes(h.model.store_path(2)));
}
