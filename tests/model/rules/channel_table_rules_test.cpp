// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "model/rules/channel_table_rules.h"

using namespace kav;

namespace {

// The set is captured by value, so the returned callback stays valid after the temporary set
// passed in by each case is gone. It answers true only for numbers in that set.
option_test flags(std::set<int> on) {
  return [on](int f) { return on.count(f) > 0; };
}

}  // namespace

TEST(channel_table_rules, layouts_have_their_captions_kinds_and_hidden_columns) {
  struct layout_case {
    table_mode mode;
    int columns;
    int hidden_a, hidden_b;  // 1-based, 0 for none
    QString caption1;
  };
  const layout_case cases[] = {{table_mode::conventional, 12, 8, 0, "Frequency"},
                               {table_mode::race, 12, 2, 8, "Frequency"},
                               {table_mode::trunk, 7, 5, 6, "Trunk ID"}};
  // For each layout the test checks the column count, the first caption and exactly which columns
  // are always hidden. column_kind must agree with kind_for_caption on every column.
  for (const auto& c : cases) {
    const auto& cols = table_columns(c.mode);
    ASSERT_EQ(int(cols.size()), c.columns);
    EXPECT_EQ(cols[0].caption, c.caption1);
    for (int i = 1; i <= c.columns; ++i) {
      const bool hidden = i == c.hidden_a || i == c.hidden_b;
      // i is the 1-based column number used by column_kind and the hidden list, so the vector is
      // indexed with i - 1.
      EXPECT_EQ(cols[i - 1].always_hidden, hidden) << int(c.mode) << " column " << i;
      EXPECT_EQ(column_kind(c.mode, i), kind_for_caption(cols[i - 1].caption, c.mode));
    }
  }
  EXPECT_EQ(column_kind(table_mode::trunk, 4), field_kind::on_off);  // trunk "Alert"
  EXPECT_EQ(column_kind(table_mode::trunk, 6), field_kind::priority);
  EXPECT_EQ(column_kind(table_mode::conventional, 4), field_kind::tone);
  // Column 13 lies past the 12 conventional columns, so it has kind none. The trunk layout has no
  // tone column, so column_of returns 0.
  EXPECT_EQ(column_kind(table_mode::conventional, 13), field_kind::none);
  EXPECT_EQ(column_of(table_mode::trunk, field_kind::tone), 0);
  // Width keys pair a per-layout prefix with the 1-based column number: "wr1" is race column 1 and
  // "wt7" is trunk column 7.
  EXPECT_EQ(table_columns(table_mode::race)[0].width_key, "wr1");
  EXPECT_EQ(table_columns(table_mode::trunk)[6].width_key, "wt7");
}

TEST(channel_table_rules, widths_are_read_raised_and_hidden) {
  const auto stored = [](const QString& key) -> QString {
    if (key == "wf1") return "50";    // raised to 100
    if (key == "wf2") return "2000";  // kept
    if (key == "wf8") return "3000";  // always hidden
    if (key == "wf3") return "abc";   // not a number: default
    // Any key not listed yields an empty string, so those columns fall back to their default
    // widths.
    return {};
  };
  const auto w = read_widths(table_mode::conventional, stored);
  ASSERT_EQ(w.size(), 12u);
  // 50 is raised to the minimum of 100, and 2000 is kept. "abc" gives column 3's default of 600.
  // Column 8 is always hidden and reads as 0 despite its stored 3000. Column 9 reads its default
  // of 900.
  EXPECT_EQ(w[0], 100);
  EXPECT_EQ(w[1], 2000);
  EXPECT_EQ(w[2], 600);
  EXPECT_EQ(w[7], 0);
  EXPECT_EQ(w[8], 900);
  // reset_widths gives column 9 a width of 585, not the 900 that read_widths falls back to. Race
  // column 2 is always hidden and resets to 0.
  EXPECT_EQ(reset_widths(table_mode::conventional)[8], 585);
  EXPECT_EQ(reset_widths(table_mode::race)[1], 0);
  EXPECT_EQ(reset_widths(table_mode::trunk), (std::vector<int>{1080, 2160, 600, 495, 0, 0, 2895}));
  // Trunk columns 5 and 6 are always hidden and are stored as 0; all other widths pass through as
  // given.
  EXPECT_EQ(stored_widths(table_mode::trunk, {1, 2, 3, 4, 5, 6, 7}), (std::vector<int>{1, 2, 3, 4, 0, 0, 7}));
}

TEST(channel_table_rules, toggles_wrap_and_keys_set_values) {
  const auto mode_conv = toggle_list(field_kind::mode, table_mode::conventional);
  const auto mode_race = toggle_list(field_kind::mode, table_mode::race);
  struct toggle_case {
    QStringList list;
    QString current, next;
  };
  // next_toggle moves to the following entry and wraps at the end, and a value not in the list,
  // such as "", gives the first entry. In the race mode list AM is followed by Auto rather than
  // WFM.
  const toggle_case cases[] = {{toggle_list(field_kind::on_off, table_mode::conventional), "Off", "On"},
                               {toggle_list(field_kind::on_off, table_mode::conventional), "On", "Off"},
                               {toggle_list(field_kind::on_off, table_mode::conventional), "", "Off"},
                               {mode_conv, "AM", "WFM"},
                               {mode_conv, "WFM", "Auto"},
                               {mode_race, "AM", "Auto"},
                               {step_list(), "Auto", "5.0"},
                               {alert_level_list(), "15", "Auto"}};
  for (const auto& c : cases) EXPECT_EQ(next_toggle(c.list, c.current), c.next) << c.current.toStdString();

  struct key_case {
    field_kind kind;
    QChar key;
    std::optional<QString> value;
  };
  // Both lower and upper case letters map: o, N and 1 give On, f and 0 give Off. For mode, u and T
  // give Auto, w and M give FM, a gives AM and n gives NFM. Other keys, and kinds without a toggle
  // such as name, give nullopt.
  const key_case keys[] = {{field_kind::on_off, u'o', "On"},       {field_kind::on_off, u'N', "On"},
                           {field_kind::on_off, u'1', "On"},       {field_kind::on_off, u'f', "Off"},
                           {field_kind::on_off, u'0', "Off"},      {field_kind::on_off, u'x', std::nullopt},
                           {field_kind::mode, u'u', "Auto"},       {field_kind::mode, u'T', "Auto"},
                           {field_kind::mode, u'w', "FM"},         {field_kind::mode, u'M', "FM"},
                           {field_kind::mode, u'a', "AM"},         {field_kind::mode, u'n', "NFM"},
                           {field_kind::mode, u'1', std::nullopt}, {field_kind::name, u'o', std::nullopt}};
  for (const auto& k : keys) EXPECT_EQ(toggle_key_value(k.kind, k.key), k.value) << char(k.key.unicode());

  // priority_toggle clears "PRI" and turns anything else, including "On", into "PRI".
  EXPECT_EQ(priority_toggle("PRI"), "");
  EXPECT_EQ(priority_toggle(""), "PRI");
  EXPECT_EQ(priority_toggle("On"), "PRI");
  // Drop-down moves: past either end selects the first entry.
  EXPECT_EQ(list_step(3, 1, 11), 4);
  EXPECT_EQ(list_step(10, 1, 11), 0);
  EXPECT_EQ(list_step(0, -1, 11), 0);
  // 150 + 10 = 160 runs past 156 entries, so the result is 0. 20 - 10 = 10 stays in range and is
  // kept. 0 - 1 falls below the start and gives 0.
  EXPECT_EQ(list_step(150, 10, 156), 0);
  EXPECT_EQ(list_step(20, -10, 156), 10);
}

TEST(channel_table_rules, typing_into_cells_by_kind) {
  struct type_case {
    field_kind kind;
    QString cell;
    QChar key;
    bool first;
    std::optional<QString> result;
  };
  // Frequency cells take digits and a single point, with a comma turned into a point. A second
  // point is refused, and a ten-character cell takes no further digit. Backspace removes the last
  // character. For a trunk ID with first set, the key replaces the cell. Names refuse quotes,
  // commas and a character outside ASCII. On/off cells take no typed characters.
  const type_case cases[] = {
      {field_kind::frequency, "154", u'4', false, "1544"},
      {field_kind::frequency, "154", u'.', false, "154."},
      {field_kind::frequency, "154", u',', false, "154."},
      {field_kind::frequency, "154.4", u'.', false, std::nullopt},
      {field_kind::frequency, "154", u'a', false, std::nullopt},
      {field_kind::frequency, "1234567890", u'1', false, std::nullopt},
      {field_kind::frequency, "154", u'\b', false, "15"},
      {field_kind::trunk_id, "123", u'4', true, "4"},
      {field_kind::trunk_id, "123", u'i', false, "123i"},
      {field_kind::trunk_id, "123", u'x', false, std::nullopt},
      {field_kind::name, "Fire", u' ', false, "Fire "},
      {field_kind::name, "Fire", u'"', false, std::nullopt},
      {field_kind::name, "Fire", u',', false, std::nullopt},
      {field_kind::name, "Fire", QChar(0xe9), false, std::nullopt},
      {field_kind::tone, "10", u'0', false, "100"},
      {field_kind::tone, "10", u'x', false, std::nullopt},
      {field_kind::on_off, "On", u'1', false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto r = type_into_cell(c.kind, c.cell, c.key, c.first);
    ASSERT_EQ(r.has_value(), c.result.has_value()) << c.cell.toStdString() << " + " << char(c.key.unicode());
    if (r) {
      EXPECT_EQ(r->text, *c.result);
    }
  }
  // A name takes one character past its limit (shown yellow), then no more.
  const QString sixteen(16, u'a');
  // Sixteen characters plus 'b' gives 17, which is accepted with over_limit set. Typing into that
  // 17-character text is refused.
  auto r = type_into_cell(field_kind::name, sixteen, u'b', false);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->over_limit);
  EXPECT_FALSE(type_into_cell(field_kind::name, r->text, u'c', false));
  // A comment at 17 characters is still within its limit, so over_limit stays false.
  r = type_into_cell(field_kind::comment, sixteen, u'b', false);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->over_limit);
}

TEST(channel_table_rules, edit_box_keys) {
  struct box_case {
    edit_box box;
    table_mode mode;
    QChar key;
    std::optional<QChar> result;
  };
  // accept_box_key returns the character to insert or nullopt. The frequency box turns a comma
  // into a point, and backspace passes through. The trunk box accepts '/' and 'I'. The name box
  // accepts '~' but refuses '"' and the DEL control character 0x7f.
  const box_case cases[] = {{edit_box::frequency, table_mode::conventional, u',', QChar(u'.')},
                            {edit_box::frequency, table_mode::conventional, u'5', QChar(u'5')},
                            {edit_box::frequency, table_mode::conventional, u'\b', QChar(u'\b')},
                            {edit_box::frequency, table_mode::conventional, u'a', std::nullopt},
                            {edit_box::trunk_id, table_mode::trunk, u'/', QChar(u'/')},
                            {edit_box::trunk_id, table_mode::trunk, u'I', QChar(u'I')},
                            {edit_box::trunk_id, table_mode::trunk, u'x', std::nullopt},
                            {edit_box::name, table_mode::conventional, u'~', QChar(u'~')},
                            {edit_box::name, table_mode::conventional, u'"', std::nullopt},
                            {edit_box::name, table_mode::conventional, QChar(0x7f), std::nullopt},
                            {edit_box::tone, table_mode::conventional, u'.', QChar(u'.')},
                            {edit_box::tone, table_mode::conventional, u'S', std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(accept_box_key(c.box, c.key, c.mode), c.result);
  // The name box allows 17 characters, one past the 16 the help text says are stored, matching the
  // single over-limit character type_into_cell accepts.
  EXPECT_EQ(box_limit(field_kind::name), 17);
  EXPECT_EQ(box_limit(field_kind::comment), 33);
}

TEST(channel_table_rules, enter_moves_by_option_flags) {
  struct move_case {
    field_kind kind;
    table_mode mode;
    std::set<int> on;
    cell_pos from;
    cell_pos to;
  };
  const auto conv = table_mode::conventional;
  const auto race = table_mode::race;
  // Positions are 1-based (row, column) and the table has 20 rows. With no flags set, Enter moves
  // down one row in the same column. Flag 0 sends frequency entry to column 2 except in race mode.
  // Flag 16 sends it to column 4, except in trunk mode, where it moves down. Flag 2 sends a
  // conventional name to column 4, and flag 3 goes to column 1 of the next row. For tones, flag 12
  // returns to column 2 and flag 13 wins over it.
  const move_case cases[] = {
      {field_kind::frequency, conv, {}, {3, 1}, {4, 1}},
      {field_kind::frequency, conv, {0}, {3, 1}, {3, 2}},
      {field_kind::frequency, conv, {16}, {3, 1}, {3, 4}},
      {field_kind::frequency, race, {0}, {3, 1}, {4, 1}},  // race ignores the Name move
      {field_kind::frequency, race, {16}, {3, 1}, {3, 4}},
      {field_kind::frequency, conv, {}, {20, 1}, {20, 1}},  // past the last row: stays
      {field_kind::trunk_id, table_mode::trunk, {0}, {2, 1}, {2, 2}},
      {field_kind::trunk_id, table_mode::trunk, {16}, {2, 1}, {3, 1}},
      {field_kind::name, conv, {}, {5, 2}, {6, 2}},
      {field_kind::name, conv, {2}, {5, 2}, {5, 4}},
      {field_kind::name, conv, {3}, {5, 2}, {6, 1}},
      {field_kind::name, table_mode::trunk, {2}, {5, 2}, {6, 2}},
      {field_kind::comment, conv, {2}, {5, 12}, {6, 12}},
      {field_kind::tone, conv, {}, {5, 4}, {6, 4}},
      {field_kind::tone, conv, {12}, {5, 4}, {5, 2}},
      {field_kind::tone, conv, {13}, {5, 4}, {6, 1}},
      {field_kind::tone, conv, {12, 13}, {5, 4}, {6, 1}},
  };
  for (const auto& c : cases) {
    const cell_pos got = enter_move(c.kind, c.mode, c.from, 20, flags(c.on));
    EXPECT_EQ(got, c.to) << int(c.kind) << " from " << c.from.row << "," << c.from.column << " got " << got.row << ","
                         << got.column;
  }
  // Only Enter on the last row of a table adds a row, and a table already at 200 rows gets none.
  EXPECT_TRUE(adds_row(20, 20));
  EXPECT_FALSE(adds_row(19, 20));
  EXPECT_FALSE(adds_row(200, 200));
}

TEST(channel_table_rules, help_status_and_tabs) {
  EXPECT_EQ(help_text(field_kind::name, "Name"),
            "Enter tag. Maximum 16 characters are stored. A-Z a-z 0-9 !#$%&'()*+-./_:;<=>?@{|}~");
  EXPECT_TRUE(help_text(field_kind::on_off, "Alert").endsWith("stops at this channel"));
  EXPECT_EQ(help_text(field_kind::on_off, "ATT"), "Use double click or spacebar to toggle between Off/On");
  EXPECT_EQ(total_ids_text(17), "Total ID's:17 / 200");
  // filled_rows counts rows whose first cell is non-empty. An empty cell and a row with no cells
  // both count as unfilled.
  EXPECT_EQ(filled_rows({{"1"}, {""}, {"3"}, {}}), 2);
  // The shortcut text is split on CRLF into 24 lines, with a blank eighth line separating groups.
  const QStringList lines = keyboard_shortcuts_text().split("\r\n");
  ASSERT_EQ(lines.size(), 24);
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines.last(), "F3 = FCC search");
  const std::pair<int, int> tabs[] = {{1, 5}, {10, 5}, {11, 6}, {12, 6}, {14, 7}, {16, 8}, {18, 9}, {19, 10}};
  // Tabs per row grow with the tab count: up to 10 tabs give 5 per row, 11–12 give 6, 14 gives 7,
  // 16 gives 8, 18 gives 9 and 19 gives 10. With the flag false, 3 tabs give 10.
  for (auto [n, per_row] : tabs) EXPECT_EQ(tabs_per_row(n, true), per_row) << n;
  EXPECT_EQ(tabs_per_row(3, false), 10);
}

TEST(channel_table_rules, group_header_values) {
  struct qkey_case {
    QString stored;
    int position;
  };
  // Stored positions 0–10 are read as they stand, while 11, an empty string and non-numbers all
  // give 0.
  const qkey_case cases[] = {{"0", 0}, {"", 0}, {"3", 3}, {"10", 10}, {"11", 0}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(group_qkey_position(c.stored), c.position) << c.stored.toStdString();
  EXPECT_EQ(group_qkey_items()[10], "0");
  EXPECT_EQ(group_qkey_stored(10), "10");  // key "0"
  EXPECT_EQ(group_qkey_stored(0), "0");    // "None"
  // Commas and quotes are dropped before the 16-character cut: "Fire Main dispatch ops" becomes
  // "Fire Main dispat".
  EXPECT_EQ(group_name_stored("Fire, \"Main\" dispatch ops"), "Fire Main dispat");
  // The 1-based position is set to '1' in the ten-character string. Position 11, or a position
  // past a short string, leaves the string unchanged.
  EXPECT_EQ(enable_group_qkey("2222222222", 3), "2212222222");
  EXPECT_EQ(enable_group_qkey("2222222222", 11), "2222222222");
  EXPECT_EQ(enable_group_qkey("22", 5), "22");
  EXPECT_FALSE(accept_group_name_key(u','));
  EXPECT_TRUE(accept_group_name_key(u'\b'));
}
