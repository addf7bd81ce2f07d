// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/rules/table_check.h"

using namespace kav;

namespace {

// The row holds valid values in the twelve conventional columns, so a test can change one cell and
// check only that cell's rule.
QStringList conv_row(const QString& freq, const QString& tone = "100.0", const QString& mode = "NFM") {
  // Frequency, Name, L/Out, CTCSS/DCS, Tone L/Out, ATT, Alert, Alert Level, Step, Mode, Priority, Comments
  return {freq, "Fire", "On", tone, "On", "Off", "Off", "Auto", "12.5", mode, "PRI", "note"};
}

}  // namespace

// The frequency takes a comma as its decimal point and gets four decimals. Names turn commas and
// quotes into underscores, drop braces and keep sixteen characters. Lockout is "On" only for "On",
// while alert reads "1", "ON" or "On" as "On". Alert level keeps 15 and turns 0 or 16 into "Auto",
// and a step of 0 or empty becomes "Auto". A known mode keeps its case, and an unknown or empty
// one becomes "Auto". Priority text is not checked, and comments keep 32 characters.
TEST(table_check, fields_are_checked_by_kind) {
  struct field_case {
    int column;  // 1-based
    QString value;
    QString expected;
  };
  const field_case cases[] = {
      {1, "154,5", "154.5000"},
      {2, "Fire, \"Main\"{x}", "Fire_ _Main_x"},
      {2, "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"},
      {3, "1", "Off"},
      {3, "On", "On"},
      {7, "1", "On"},
      {7, "ON", "On"},
      {7, "On", "On"},
      {7, "0", "Off"},
      {7, "junk", "Off"},
      {8, "0", "Auto"},
      {8, "15", "15"},
      {8, "16", "Auto"},
      {9, "0", "Auto"},
      {9, "", "Auto"},
      {9, "12.5", "12.5"},
      {9, "Auto", "Auto"},
      {10, "NFM", "NFM"},
      {10, "xyz", "Auto"},
      {10, "", "Auto"},
      {10, "wfm", "wfm"},
      {11, "junk", "junk"},
      {12, QString(40, u'c'), QString(32, u'c')},
  };
  for (const auto& c : cases) {
    std::vector<QStringList> rows{conv_row("154.4300")};
    rows[0][c.column - 1] = c.value;
    // The last argument is the system type, and "0" is the conventional type used in the system
    // tests.
    check_group_rows(rows, table_mode::conventional, "0");
    EXPECT_EQ(rows[0][c.column - 1], c.expected) << "column " << c.column << " " << c.value.toStdString();
  }
}

// A tone is kept only when it matches a table entry exactly, so "100" and "23" fail where "100.0"
// and "023" pass, and "Search" is kept. A failing or empty tone leaves the cell empty and turns
// tone lockout (column 5) off.
TEST(table_check, tones_outside_the_tables_are_emptied_with_tone_lockout_off) {
  struct tone_case {
    QString tone, expected, tone_lockout;
  };
  const tone_case cases[] = {{"100", "", "Off"},         {"100.0", "100.0", "On"}, {"023", "023", "On"},
                             {"Search", "Search", "On"}, {"", "", "Off"},          {"23", "", "Off"}};
  for (const auto& c : cases) {
    std::vector<QStringList> rows{conv_row("154.4300", c.tone)};
    check_group_rows(rows, table_mode::conventional, "0");
    EXPECT_EQ(rows[0][3], c.expected) << c.tone.toStdString();
    EXPECT_EQ(rows[0][4], c.tone_lockout) << c.tone.toStdString();
  }
}

// Rows whose frequency is 0, non-numeric or empty are cleared in every cell. The return value is
// the 1-based number of the last row left, 4 here, and a table with no valid row returns 0.
TEST(table_check, empty_rows_are_cleared_and_the_last_row_is_reported) {
  std::vector<QStringList> rows{conv_row("154.4300"), conv_row("0"), conv_row("abc"), conv_row("460.025"),
                                conv_row("")};
  EXPECT_EQ(check_group_rows(rows, table_mode::conventional, "0"), 4);
  for (int r : {1, 2, 4}) {
    for (const auto& v : rows[r]) EXPECT_TRUE(v.isEmpty()) << "row " << r + 1;
  }
  EXPECT_EQ(rows[3][0], "460.0250");
  std::vector<QStringList> none{conv_row("")};
  EXPECT_EQ(check_group_rows(none, table_mode::conventional, "0"), 0);
}

// In race mode the name is rebuilt from the checked frequency plus "MHz", so "151.625" names its
// row "151.6250MHz".
TEST(table_check, race_names_follow_the_frequency) {
  std::vector<QStringList> rows{conv_row("462.5625"), conv_row("151.625")};
  check_group_rows(rows, table_mode::race, "12");
  EXPECT_EQ(rows[0][1], "462.5625MHz");
  EXPECT_EQ(rows[1][1], "151.6250MHz");
}

// For type "3" a six-character ID loses its leading zero, while type "8" keeps it. Spaces are
// trimmed, an ID with a point empties the whole row, and type "11" drops "/" but keeps "-".
TEST(table_check, trunk_ids) {
  struct id_case {
    QString type, id, expected;
  };
  const id_case cases[] = {
      {"3", "012345", "12345"},  // Motorola: a leading zero of a 6-character ID goes
      {"8", "012345", "012345"}, {"3", " 1234 ", "1234"}, {"3", "12.5", ""},  // a point empties the row
      {"3", "i1234", "i1234"},                                                // an I-call reads as 0 and is left alone
      {"11", "1/2-3", "12-3"},
  };
  for (const auto& c : cases) {
    std::vector<QStringList> rows{{c.id, "TG, one", "1", "On", "x", "PRI", "c"}};
    check_group_rows(rows, table_mode::trunk, c.type);
    EXPECT_EQ(rows[0][0], c.expected) << c.type.toStdString() << " " << c.id.toStdString();
  }
  // A trunk row has seven cells. Besides the ID, the name's comma becomes "_", lockout "1" becomes
  // "Off" and the unknown "x" in the fifth cell becomes "Auto".
  std::vector<QStringList> rows{{"100", "TG, one", "1", "On", "x", "PRI", "c"}};
  check_group_rows(rows, table_mode::trunk, "3");
  EXPECT_EQ(rows[0], (QStringList{"100", "TG_ one", "Off", "On", "Auto", "PRI", "c"}));
}

// fill_default_data writes only the cells whose use flag is set. With every value 0 the
// conventional row keeps its frequency, and the other cells come out as shown: switches "Off",
// alert level "Auto" and text cells empty.
TEST(table_check, default_data_is_written_by_use_flags) {
  default_data d;
  d.use.fill(true);
  d.value.fill(0);
  QStringList row(12);
  row[0] = "154.4300";
  fill_default_data(row, table_mode::conventional, d, "0");
  EXPECT_EQ(row, (QStringList{"154.4300", "", "Off", "", "Off", "Off", "Off", "Auto", "", "", "", ""}));

  // With only alert used, value 1 writes "On", and every other cell keeps what conv_row gave it.
  d.use.fill(false);
  d.use[default_data::alert] = true;
  d.value[default_data::alert] = 1;
  row = conv_row("154.4300");
  fill_default_data(row, table_mode::conventional, d, "0");
  EXPECT_EQ(row[6], "On");
  EXPECT_EQ(row[2], "On");  // lockout untouched: not used

  // For type "3" the comment cell is filled from the ID, describing 4002 as 4000+2 with a status
  // word, while type "8" leaves it empty.
  d.use.fill(true);
  d.value.fill(1);
  QStringList trunk{"4002", "", "", "", "", "", ""};
  fill_default_data(trunk, table_mode::trunk, d, "3");
  EXPECT_EQ(trunk, (QStringList{"4002", "", "On", "On", "1", "", "4000+2=Emergency"}));
  QStringList edacs{"4002", "", "", "", "", "", ""};
  fill_default_data(edacs, table_mode::trunk, d, "8");
  EXPECT_EQ(edacs[6], "");
}
