// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/rules/group_tools.h"

using namespace kav;

namespace {

// Frequency, Name, L/Out, CTCSS/DCS, Tone L/Out, ATT, Alert, Alert Level, Step, Mode, Priority, Comments
QStringList channel(const QString& freq, const QString& name, const QString& comment = "note") {
  // Each cell holds a distinct value and the comment is chosen by the caller, so the tests can
  // tell which columns moved and which stayed put.
  return {freq, name, "Off", "100.0", "Off", "Off", "Off", "Auto", "12.5", "NFM", "PRI", comment};
}

channel_grid grid_with(std::initializer_list<std::vector<QStringList>> tables) {
  // Tables are filled in order from index 0. Groups past the given lists keep what
  // channel_grid::empty gives them.
  channel_grid g = channel_grid::empty(u'C', 0);
  int t = 0;
  for (const auto& rows : tables) g.groups[t++].rows = rows;
  return g;
}

// c is the 1-based column number, as in the column list above, so the cell read is r[c - 1].
QStringList column(const std::vector<QStringList>& rows, int c) {
  QStringList out;
  for (const auto& r : rows) out << r[c - 1];
  return out;
}

}  // namespace

TEST(group_tools, names_are_justified) {
  struct justify_case {
    QString name;
    QString centered_channel;  // halves to even
    QString centered_group;    // halves down
    QString left;
  };
  // Names are trimmed and cut to 16 characters before centring. With 13 characters, 3 blanks are
  // spare and 1.5 is the half: the channel rule rounds to even (2) and the group rule rounds down
  // (1). With 9 characters the half is 3.5, giving 4 and 3. With 15 characters the half is 0.5,
  // giving 0 for both.
  const justify_case cases[] = {
      {"ABCDEFGHIJKLM", "  ABCDEFGHIJKLM", " ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},  // 13
      {"ABCDEFGHIJK", "  ABCDEFGHIJK", "  ABCDEFGHIJK", "ABCDEFGHIJK"},         // 11
      {"ABCDEFGHI", "    ABCDEFGHI", "   ABCDEFGHI", "ABCDEFGHI"},              // 9
      {"   Fire  ", "      Fire", "      Fire", "Fire"},                        // trimmed first: 4
      {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},  // 15: 0.5 -> 0
      {"   ", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(center_channel_name(c.name), c.centered_channel) << c.name.toStdString();
    EXPECT_EQ(center_group_name(c.name), c.centered_group) << c.name.toStdString();
    EXPECT_EQ(justify_left(c.name), c.left) << c.name.toStdString();
  }
  std::vector<QStringList> rows{channel("1", "ABCDEFGHI"), channel("2", "  X  ")};
  // "  X  " trims to one character, so 15 blanks are spare and the half is 7.5. Rounding to even
  // gives 8 blanks. Left justification only trims, and the comments column is never touched.
  justify_names(rows, true);
  EXPECT_EQ(column(rows, 2), (QStringList{"    ABCDEFGHI", "        X"}));
  justify_names(rows, false);
  EXPECT_EQ(column(rows, 2), (QStringList{"ABCDEFGHI", "X"}));
  EXPECT_EQ(column(rows, 12), (QStringList{"note", "note"}));
}

TEST(group_tools, series_take_at_most_six_trailing_digits) {
  struct series_case {
    QString text;
    bool numbered;
    QString stem;
    qint64 start;
  };
  // Trailing blanks are ignored. At most six trailing digits are taken, so "1234567" keeps "1" as
  // the stem. A bare number has an empty stem, and text without digits gives nullopt.
  const series_case cases[] = {
      {"Site 1", true, "Site ", 1}, {"Ch09  ", true, "Ch", 9}, {"1234567", true, "1", 234567},
      {"Fire", false, "", 0},       {"", false, "", 0},        {"9", true, "", 9},
  };
  for (const auto& c : cases) {
    const auto s = series_of(c.text);
    ASSERT_EQ(s.has_value(), c.numbered) << c.text.toStdString();
    if (!s) continue;
    EXPECT_EQ(s->stem, c.stem);
    EXPECT_EQ(s->start, c.start);
  }
  // name(2) adds 2 to the start and drops leading zeros: "Ch001" starts at 1, so it becomes "Ch3".
  EXPECT_EQ(series_of("Ch001")->name(2), "Ch3");
}

TEST(group_tools, group_setup_opens_from_records_and_tabs) {
  group_records records{};
  channel_grid grid = channel_grid::empty(u'C', 1);
  const QString keys[] = {"3", "10", ".", "0", "", "x"};
  const int positions[] = {3, 10, 10, 0, 0, 0};
  // records are indexed from 1 while grid.groups and lines are indexed from 0, hence g + 1. Even
  // groups are visible, and only group 2 has lockout "1".
  for (int g = 0; g < 6; ++g) {
    records[g + 1][groupdata::name] = QString("G%1").arg(g + 1);
    records[g + 1][groupdata::quick_key] = keys[g];
    records[g + 1][groupdata::lockout] = g == 1 ? "1" : "0";
    grid.groups[g].visible = g % 2 == 0;
  }
  const group_lines lines = open_group_lines(records, grid);
  for (int g = 0; g < 6; ++g) {
    // "." reads as position 10, like "10". "0", empty and "x" all read as 0. active follows table
    // visibility, and lockout follows the "1" flag.
    EXPECT_EQ(lines[g].qkey, positions[g]) << g;
    EXPECT_EQ(lines[g].active, g % 2 == 0) << g;
    EXPECT_EQ(lines[g].lockout, g == 1) << g;
    EXPECT_EQ(lines[g].name, QString("G%1").arg(g + 1));
  }
}

TEST(group_tools, group_setup_buttons) {
  group_lines lines{};
  // With numbering on, "Site 1" counts up over all 20 lines to "Site 20". A text without a number
  // then returns false and changes nothing. With numbering off, the text is copied into every
  // line.
  EXPECT_TRUE(fill_group_names(lines, "Site 1", true));
  EXPECT_EQ(lines[0].name, "Site 1");
  EXPECT_EQ(lines[19].name, "Site 20");
  EXPECT_FALSE(fill_group_names(lines, "Fire", true));
  EXPECT_EQ(lines[19].name, "Site 20");  // not numbered: unchanged
  EXPECT_TRUE(fill_group_names(lines, "Fire", false));
  EXPECT_EQ(lines[7].name, "Fire");

  lines[2].qkey = 3;
  lines[9].qkey = 10;
  // The second call adds no second prefix, so the names stay "3Fire" rather than "33Fire".
  // Position 10 shows as key "0", and lines without a key keep their name.
  copy_qkeys_into_names(lines);
  copy_qkeys_into_names(lines);
  EXPECT_EQ(lines[2].name, "3Fire");
  EXPECT_EQ(lines[9].name, "0Fire");
  EXPECT_EQ(lines[0].name, "Fire");

  default_group_names(lines);
  EXPECT_EQ(lines[0].name, "Group: 1");
  EXPECT_EQ(lines[19].name, "Group: 20");
  center_group_lines(lines);
  // These are the group centring rules: 8 characters leave 8 spare and give 4 blanks, while 9
  // characters give 3.5, rounded down to 3.
  EXPECT_EQ(lines[0].name, "    Group: 1");   // 8 characters: 4 blanks
  EXPECT_EQ(lines[19].name, "   Group: 20");  // 9 characters: 3 blanks
  left_group_lines(lines);
  EXPECT_EQ(lines[19].name, "Group: 20");
}

TEST(group_tools, group_setup_ok_needs_an_active_group_and_stores_records) {
  group_lines lines{};
  lines[4].name = "A long name, \"quoted\" too";
  lines[4].qkey = 10;
  lines[4].lockout = true;
  EXPECT_TRUE(ensure_active_group(lines));
  EXPECT_TRUE(lines[0].active);
  EXPECT_EQ(lines[4].name, "A long name, \"qu");
  EXPECT_FALSE(ensure_active_group(lines));

  lines[4].active = true;
  channel_grid grid = channel_grid::empty(u'C', 1);
  group_records records{};
  // Visibility follows active, and records go to positions one above each line. An empty name is
  // stored as " ", and commas and quotes become underscores. Lines without a key or lockout store
  // "0".
  store_group_lines(lines, grid, records);
  for (int g = 0; g < conv_groups; ++g) EXPECT_EQ(grid.groups[g].visible, g == 0 || g == 4) << g;
  EXPECT_EQ(records[1][groupdata::name], " ");
  EXPECT_EQ(records[1][groupdata::in_use], "1");
  EXPECT_EQ(records[2][groupdata::in_use], "0");
  EXPECT_EQ(records[5][groupdata::name], "A long name_ _qu");
  EXPECT_EQ(records[5][groupdata::quick_key], "10");
  EXPECT_EQ(records[5][groupdata::lockout], "1");
  EXPECT_EQ(records[1][groupdata::quick_key], "0");
  EXPECT_EQ(records[1][groupdata::lockout], "0");
}

TEST(group_tools, easy_fill_frequencies) {
  struct fill_case {
    QString from, to, start, step;
    bool stop;
    QString stop_at;
    QStringList expected;  // Frequency column afterwards
  };
  // from and to are 1-based rows and may be given in either order. The step is in kHz, so 12.5
  // adds 0.0125 MHz per row. The start "0400.0000" is normalised. When the stop option is used,
  // rows are added past the fifth until the stop frequency 400.1 is reached, giving 9 rows.
  const fill_case cases[] = {
      {"1", "5", "400", "12.5", false, "", {"400.0000", "400.0125", "400.0250", "400.0375", "400.0500"}},
      {"5", "1", "400", "12.5", false, "", {"400.0000", "400.0125", "400.0250", "400.0375", "400.0500"}},
      {"1", "4", "118.0", "8.33", false, "", {"118.0000", "118.0083", "118.0166", "118.0250", ""}},
      {"2", "3", "0400.0000", "Auto", false, "", {"", "400.0000", "400.0050", "", ""}},  // below 5: 5 kHz
      {"1",
       "1",
       "400",
       "12.5",
       true,
       "400.1",
       {"400.0000", "400.0125", "400.0250", "400.0375", "400.0500", "400.0625", "400.0750", "400.0875", "400.1000"}},
  };
  for (const auto& c : cases) {
    // Every case starts with five empty 12-cell rows, so cells outside the fill range stay empty.
    std::vector<QStringList> rows(5, QStringList(12));
    easy_fill f;
    f.from = c.from;
    f.to = c.to;
    f.use_frequency = true;
    f.start = c.start;
    f.step = c.step;
    f.use_stop = c.stop;
    f.stop = c.stop_at;
    apply_easy_fill(rows, f, easy_fill_tones());
    EXPECT_EQ(column(rows, 1), c.expected) << c.start.toStdString() << " " << c.step.toStdString();
  }
}

TEST(group_tools, easy_fill_inputs_are_normalised) {
  struct input_case {
    QString from, to, step;
    int shown_from, shown_to;
    QString shown_step;
  };
  // Empty bounds become 1–200, reversed bounds are swapped, and 0, -4 and 300 are clamped into
  // 1–200. A step of 20000 is capped at 10000, while "Auto" and 4.9 both show 5. The start loses
  // its leading zero, and commas and quotes in the tag become underscores.
  const input_case cases[] = {
      {"", "", "12.5", 1, 200, "12.5"},
      {"9", "3", "20000", 3, 9, "10000"},
      {"0", "300", "Auto", 1, 200, "5"},
      {"-4", "2", "4.9", 1, 2, "5"},
  };
  for (const auto& c : cases) {
    easy_fill f;
    f.from = c.from;
    f.to = c.to;
    f.step = c.step;
    f.start = "0400.0000";
    f.tag = "Fire,\"Main\"";
    const easy_fill_shown s = easy_fill_inputs(f);
    EXPECT_EQ(s.from, c.shown_from) << c.from.toStdString();
    EXPECT_EQ(s.to, c.shown_to) << c.to.toStdString();
    EXPECT_EQ(s.step, c.shown_step);
    EXPECT_EQ(s.start, "400.0000");
    EXPECT_EQ(s.tag, "Fire__Main_");
  }
}

TEST(group_tools, easy_fill_other_columns) {
  std::vector<QStringList> rows(4, channel("", "old"));
  easy_fill f;
  f.from = "2";
  f.to = "4";
  f.use_tag = true;
  f.tag = "Unit 8";
  f.tag_series = true;
  f.use_tone = true;
  f.tone = "250.3";
  f.tone_increase = true;
  f.use_lockout = f.lockout = true;
  f.use_tone_lockout = f.tone_lockout = true;
  f.use_att = f.att = true;
  f.use_mode = true;
  f.mode = "AM";
  f.use_alert = f.alert = true;
  f.use_step = true;
  f.channel_step = "25.0";
  apply_easy_fill(rows, f, easy_fill_tones());
  // Only rows 2–4 change. The tag series counts up from "Unit 8", and the tone increase moves
  // through easy_fill_tones from 250.3. Each ticked on/off column becomes On. Frequency is
  // unticked and stays empty, and comments are kept.
  EXPECT_EQ(column(rows, 2), (QStringList{"old", "Unit 8", "Unit 9", "Unit 10"}));
  EXPECT_EQ(column(rows, 4), (QStringList{"100.0", "250.3", "254.1", "023"}));
  for (int c : {3, 5, 6, 7}) EXPECT_EQ(column(rows, c), (QStringList{"Off", "On", "On", "On"})) << c;
  EXPECT_EQ(column(rows, 9), (QStringList{"12.5", "25.0", "25.0", "25.0"}));
  EXPECT_EQ(column(rows, 10), (QStringList{"NFM", "AM", "AM", "AM"}));
  EXPECT_EQ(column(rows, 1), (QStringList{"", "", "", ""}));  // frequency unticked
  EXPECT_EQ(column(rows, 12), (QStringList{"note", "note", "note", "note"}));

  f.tone_increase = false;
  f.tag = "A very long tag text";
  f.tag_series = false;
  // Without the increase, every filled row gets the same tone, and an unnumbered tag is cut to 16
  // characters.
  apply_easy_fill(rows, f, easy_fill_tones());
  EXPECT_EQ(column(rows, 4), (QStringList{"100.0", "250.3", "250.3", "250.3"}));
  EXPECT_EQ(rows[3][1], "A very long tag ");
}

TEST(group_tools, find_matches_exact_case_in_all_tables_and_replaces_in_one) {
  channel_grid grid = grid_with({{channel("154.0", "Fire 1"), channel("155.0", "Police")},
                                 {channel("156.0", "Old Fire"), channel("157.0", "fire")}});
  grid.groups[1].visible = false;
  // Matching is case sensitive on part of a cell and also searches tables that are not visible.
  // Each result is a 0-based table with a 1-based row. An empty search text finds nothing.
  EXPECT_EQ(find_in_groups(grid, 2, "Fire"), (std::vector<found_cell>{{0, 1}, {1, 1}}));
  EXPECT_TRUE(find_in_groups(grid, 2, "FIRE").empty());
  EXPECT_TRUE(find_in_groups(grid, 2, "").empty());
  EXPECT_EQ(find_in_groups(grid, 1, "15"), (std::vector<found_cell>{{0, 1}, {0, 2}, {1, 1}, {1, 2}}));
  EXPECT_TRUE(row_matches(grid.groups[0], 2, 2, "lic"));
  EXPECT_FALSE(row_matches(grid.groups[0], 3, 2, "lic"));

  // Searching continues from the row after the given one, and after the last row it wraps to row
  // 1.
  EXPECT_EQ(next_search_row(1, 2), 2);
  EXPECT_EQ(next_search_row(2, 2), 1);

  // Both names contain "ire", so 2 cells change. Only the given table's rows are affected.
  EXPECT_EQ(replace_in_column(grid.groups[1].rows, 2, "ire", "IRE IRE"), 2);
  EXPECT_EQ(column(grid.groups[1].rows, 2), (QStringList{"Old FIRE IRE", "fIRE IRE"}));
  EXPECT_EQ(column(grid.groups[0].rows, 2), (QStringList{"Fire 1", "Police"}));
}

TEST(group_tools, channel_lists) {
  channel_grid grid = grid_with({{channel("154.0000", "Fire"), channel("", "")}, {channel("155.0000", "Pol")}});
  grid.groups[2].visible = false;
  // The current table lists every row by number, with an empty one shown as "Empty". Asking for
  // all tables appends the other groups' channels with a 0-based table and 1-based row reference.
  const auto current = channel_choices(grid, 0, false);
  ASSERT_EQ(current.size(), 2u);
  EXPECT_EQ(current[0].text, "1 : 154.0000 - Fire");
  EXPECT_EQ(current[1].text, "2 : Empty");
  const auto all = channel_choices(grid, 0, true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].text, "Group 2 - 1 - 155.0000 - Pol");
  EXPECT_EQ(all[2].ref, (channel_ref{1, 1}));
}

TEST(group_tools, channels_copy_move_swap_columns_one_to_ten) {
  struct transfer_case {
    transfer how;
    QStringList first, second;  // names afterwards
  };
  const transfer_case cases[] = {
      {transfer::copy, {"A", "x", "x", "x", "A"}, {"B"}},
      {transfer::move, {"", "x", "x", "x", "A"}, {"B"}},
      {transfer::swap, {"E", "x", "x", "x", "A"}, {"B"}},
  };
  for (const auto& c : cases) {
    channel_grid grid = grid_with(
        {{channel("1", "A", "c1"), channel("2", "x"), channel("3", "x"), channel("4", "x"), channel("5", "E", "c5")},
         {channel("6", "B")}});
    grid.groups[0].rows[0][10] = "PRI";
    grid.groups[0].rows[4][10] = "";
    // The positions are table 0, rows 1 and 5. Copy duplicates the name, move blanks the source,
    // and swap exchanges the two. The comments in column 12 and the priority in column 11 stay in
    // their original rows.
    ASSERT_TRUE(transfer_channel(grid, {0, 1}, {0, 5}, c.how));
    EXPECT_EQ(column(grid.groups[0].rows, 2), c.first) << int(c.how);
    EXPECT_EQ(column(grid.groups[1].rows, 2), c.second);
    EXPECT_EQ(column(grid.groups[0].rows, 12), (QStringList{"c1", "note", "note", "note", "c5"}));
    // Priority (column 11) stays with its row.
    EXPECT_EQ(grid.groups[0].rows[0][10], "PRI");
    EXPECT_EQ(grid.groups[0].rows[4][10], "");
  }
  channel_grid grid = grid_with({{channel("1", "A")}, {channel("6", "B")}});
  // A transfer onto its own source position is refused. A swap between different tables is
  // allowed.
  EXPECT_FALSE(transfer_channel(grid, {0, 1}, {0, 1}, transfer::copy));
  EXPECT_TRUE(transfer_channel(grid, {1, 1}, {0, 1}, transfer::swap));
  EXPECT_EQ(grid.groups[0].rows[0][1], "B");
  EXPECT_EQ(grid.groups[1].rows[0][1], "A");
}

TEST(group_tools, groups_copy_move_swap) {
  struct group_case {
    transfer how;
    bool tag;
    QStringList first, second;  // Name column afterwards
    QString first_name, second_name;
  };
  const group_case cases[] = {
      {transfer::copy, false, {"A1", "A2"}, {"A1", "A2"}, "Alpha", "Beta"},
      {transfer::copy, true, {"A1", "A2"}, {"A1", "A2"}, "Alpha", "Alpha"},
      {transfer::move, true, {"", ""}, {"A1", "A2"}, "Alpha", "Alpha"},
      {transfer::swap, false, {"B1"}, {"A1", "A2"}, "Alpha", "Beta"},
      {transfer::swap, true, {"B1"}, {"A1", "A2"}, "Beta", "Alpha"},
  };
  for (const auto& c : cases) {
    channel_grid grid = grid_with({{channel("1", "A1", "a"), channel("2", "A2", "")}, {channel("3", "B1", "b")}});
    group_records records{};
    records[1][groupdata::name] = "Alpha";
    records[2][groupdata::name] = "Beta";
    // Copy and move give table 1 both rows of table 0, and move blanks the source names while
    // keeping its two rows. With tag set, the group names in records are copied or swapped as
    // well. The comments of the target table stay in place.
    ASSERT_TRUE(transfer_group(grid, records, 0, 1, c.how, c.tag));
    EXPECT_EQ(column(grid.groups[0].rows, 2), c.first) << int(c.how) << c.tag;
    EXPECT_EQ(column(grid.groups[1].rows, 2), c.second) << int(c.how) << c.tag;
    EXPECT_EQ(records[1][groupdata::name], c.first_name);
    EXPECT_EQ(records[2][groupdata::name], c.second_name);
    EXPECT_EQ(grid.groups[1].rows[0][11], "b");  // Comments stay with their table
  }
  channel_grid grid = grid_with({{channel("1", "A1")}, {channel("3", "B1")}});
  group_records records{};
  // A group cannot be transferred onto itself. group_choices leaves out the hidden table, so
  // list[1] is table index 2 and only 19 entries remain.
  EXPECT_FALSE(transfer_group(grid, records, 1, 1, transfer::copy, true));
  grid.groups[1].visible = false;
  records[1][groupdata::name] = "Alpha";
  const auto list = group_choices(grid, records);
  ASSERT_EQ(list.size(), 19u);
  EXPECT_EQ(list[0].text, "1 Alpha");
  EXPECT_EQ(list[1].table, 2);
}
