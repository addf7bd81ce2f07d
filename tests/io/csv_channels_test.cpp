// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "io/csv_channels.h"
#include "model/data/records.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::fixture;

namespace {

QStringList conv(const QString& frequency, const QString& name) {
  return {frequency, name, "Off", "67.0", "Off", "Off", "On", "", "", "FM", "PRI", "a comment"};
}

// A conventional grid: `rows` rows per group, the given groups in use, frequencies in the listed rows.
channel_grid grid_with(int rows, std::vector<std::pair<int, std::vector<int>>> groups) {
  channel_grid g = channel_grid::empty(u'C', rows);
  for (auto& t : g.groups) t.visible = false;
  for (const auto& [group, filled] : groups) {
    g.groups[group].visible = true;
    for (int r : filled)
      g.groups[group].rows[r - 1] =
          conv(QStringLiteral("15%1.0000").arg(r % 10), QStringLiteral("G%1R%2").arg(group).arg(r));
  }
  return g;
}

import_system imported(const csv_table& table, const column_guess& guess, const QString& name = "G") {
  import_system d;
  add_csv_groups(d, table, guess, name, QString());
  return d;
}

}  // namespace

// Each channel row is written with its row number first and then quoted values. A conventional row
// ends at the priority value, so the twelfth cell from conv() (its comment) never appears in the
// exported line.
TEST(csv_export, lines) {
  const QString head = "#,Frequency,Name,L/Out,CTCSS/DCS,Tone L/Out,ATT,Alert,Alert Level,Step,Mode,Priority";
  const QString row3 = R"(3,"153.0000","G0R3","Off","67.0","Off","Off","On","","","FM","PRI")";
  const QString empty = "Empty,,,,,,,,,,,";
  // 20 rows of which 3 hold frequencies: 3 quoted lines and 17 empty ones.
  const auto one = export_csv_lines(grid_with(20, {{0, {1, 3, 20}}, {2, {2}}}), 0);
  // A group of 20 rows gives 22 lines: the title line, the header line, then one line per row
  // whether filled or not. Group 2's channel is left out because only group 0 is asked for.
  ASSERT_EQ(one.size(), 22);
  EXPECT_EQ(one[0], "Tevor,Export Data USC230");
  EXPECT_EQ(one[1], head);
  EXPECT_EQ(one[2].left(2), "1,");
  // Row 2 of group 0 holds no frequency, so its line is "Empty" with one comma for each header
  // column after "#".
  EXPECT_EQ(one[3], empty);
  EXPECT_EQ(one[4], row3);
  EXPECT_EQ(one.count(empty), 17);
  // Filled rows are the lines that start with digits, a comma and a quote. "Empty" lines can't
  // match, so exactly rows 1, 3 and 20 are counted.
  EXPECT_EQ(one.filter(QRegularExpression("^\\d+,\"")).size(), 3);

  // All groups: those in use, in order, one after the other.
  const auto all = export_csv_lines(grid_with(5, {{0, {1}}, {2, {2}}, {7, {}}}), std::nullopt);
  ASSERT_EQ(all.size(), 2 + 15);
  EXPECT_TRUE(all[2].startsWith("1,\"151.0000\",\"G0R1\""));
  EXPECT_EQ(all[8], R"(2,"152.0000","G2R2","Off","67.0","Off","Off","On","","","FM","PRI")");
  // Indexes 12–16 are group 7's five rows, all exported as empty lines.
  EXPECT_EQ(all.mid(12).count(empty), 5);

  // A zero frequency counts as none.
  channel_grid zero = grid_with(1, {{0, {1}}});
  // Setting the frequency cell to "0.0000" makes the row export exactly like one with no frequency
  // at all.
  zero.groups[0].rows[0][0] = "0.0000";
  EXPECT_EQ(export_csv_lines(zero, 0).value(2), empty);

  // A u'T' grid exports under the trunk header instead. Of the seven cells in its row only the
  // first five are written, and its empty row is "Empty,,,".
  channel_grid trunk = channel_grid::empty(u'T', 2);
  trunk.groups[0].rows[0] = QStringList{"1201", "Dispatch", "Off", "On", "Auto", "", ""};
  EXPECT_EQ(export_csv_lines(trunk, 0),
            (QStringList{"Tevor,Export Data USC230", "#,Trunk ID,Name,L/Out,Alert,Alert Level",
                         R"(1,"1201","Dispatch","Off","On","Auto")", "Empty,,,"}));
}

// Each case parses inline text and checks the field guessed for each column and how many leading
// rows are taken as header.
TEST(csv_import, guesses_columns) {
  using f = channel_field;
  struct row {
    const char* what;
    const char* text;
    std::vector<channel_field> columns;
    int header_rows;
  };
  // "header below a title" counts both the title line and the header line, so header_rows is 2.
  // Where no header words occur, the columns are judged from cell contents and header_rows is 0.
  // "a tone is no frequency" shows that 100.0 and 67.0 become tones while the four-decimal values
  // become the frequency.
  const row rows[] = {
      {"header words",
       "Alpha Tag,Frequency,PL Tone,Mode\nx,154.43,67.0,FM\n",
       {f::name, f::frequency, f::tone, f::mode},
       1},
      {"header below a title", "My list\nCh,Freq,Description\n1,154.43,x\n", {f::row_number, f::frequency, f::name}, 2},
      {"cells decide",
       "Dispatch,154.4300,67.0,FM\nTac,155.1000,,NFM\nFire,460.025,D023,AM\n",
       {f::name, f::frequency, f::tone, f::mode},
       0},
      {"row numbers in front", "1,154.43,Dispatch\n2,155.1,Tac\n", {f::row_number, f::frequency, f::name}, 0},
      {"a tone is no frequency", "100.0,154.4300\n67.0,155.1000\n", {f::tone, f::frequency}, 0},
      {"nothing like a frequency", "a,b\nc,d\n", {f::name, f::ignore}, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const column_guess g = guess_channel_fields(parse_csv(QString::fromLatin1(r.text)));
    EXPECT_EQ(g.columns, r.columns);
    EXPECT_EQ(g.header_rows, r.header_rows);
  }
  // The exported fixture begins with the title line and the header line, so it has 2 header rows,
  // and its twelve columns run from the row number to the priority.
  const auto fixture_guess = guess_channel_fields(read_csv_file(fixture("csv/export_two_groups.csv")).value);
  EXPECT_EQ(fixture_guess.header_rows, 2);
  EXPECT_EQ(fixture_guess.columns.size(), 12u);
  EXPECT_EQ(fixture_guess.columns[0], f::row_number);
  EXPECT_EQ(fixture_guess.columns[11], f::priority);
}

TEST(csv_import, cleans_values) {
  struct row {
    const char* what;
    const char* cells;  // freq,name,lockout,tone,alert,alert level,step,mode,priority
    QStringList values;
    const char* problem;  // part of the one problem expected, "" for none
  };
  // Values come back as twelve cells in conventional order. Unmapped on/off cells default to
  // "Off". A name loses commas and quotes to underscores and is cut to 16 characters ("a_very
  // _long_ na"). Step 5 becomes "5.0" and mode and priority are upper-cased. "D023" and "PL 100.0"
  // keep only the code or number. A quoted "154,43" reads its comma as the decimal point. In each
  // problem case the row is still imported, with a cleaned or empty value in place of the bad one.
  const row rows[] = {
      {"ordinary",
       "154.43,Dispatch,,67.0,,,,fm,",
       {"154.4300", "Dispatch", "Off", "67.0", "Off", "Off", "Off", "", "", "FM", "", ""},
       ""},
      {"name cleaned and cut",
       "154.43,\"a,very \"\"long\"\" name here\",yes,,on,3,5,NFM,pri",
       {"154.4300", "a_very _long_ na", "On", "", "Off", "Off", "On", "3", "5.0", "NFM", "PRI", ""},
       ""},
      {"coded tones",
       "154.43,x,,D023,,,,,",
       {"154.4300", "x", "Off", "023", "Off", "Off", "Off", "", "", "", "", ""},
       ""},
      {"PL prefix",
       "154.43,x,,PL 100.0,,,,,",
       {"154.4300", "x", "Off", "100.0", "Off", "Off", "Off", "", "", "", "", ""},
       ""},
      {"tone snapped",
       "154.43,x,,67.1,,,,,",
       {"154.4300", "x", "Off", "67.0", "Off", "Off", "Off", "", "", "", "", ""},
       "tone 67.1 is not in the tables; stored as 67.0"},
      {"tone without digits",
       "154.43,x,,abc,,,,,",
       {"154.4300", "x", "Off", "", "Off", "Off", "Off", "", "", "", "", ""},
       "tone \"abc\" not understood"},
      {"unknown mode",
       "154.43,x,,,,,,USB,",
       {"154.4300", "x", "Off", "", "Off", "Off", "Off", "", "", "", "", ""},
       "mode \"USB\" not known"},
      {"comma as decimal point",
       "\"154,43\",x,,,,,,,",
       {"154.4300", "x", "Off", "", "Off", "Off", "Off", "", "", "", "", ""},
       ""},
      {"outside the bands",
       "100.1,x,,,,,,,",
       {"87.9000", "x", "Off", "", "Off", "Off", "Off", "", "", "", "", ""},
       "frequency 100.1 is not one the scanner takes; stored as 87.9000"},
  };
  using f = channel_field;
  const column_guess guess{
      {f::frequency, f::name, f::lockout, f::tone, f::alert, f::alert_level, f::step, f::mode, f::priority}, 0};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const import_system d = imported(parse_csv(QString::fromLatin1(r.cells)), guess);
    ASSERT_EQ(d.groups.size(), 1u);
    ASSERT_EQ(d.groups[0].channels.size(), 1u);
    EXPECT_EQ(d.groups[0].channels[0].values, r.values);
    if (*r.problem) {
      ASSERT_EQ(d.problems.size(), 1u);
      EXPECT_TRUE(d.problems[0].what.contains(QString::fromLatin1(r.problem))) << d.problems[0].what.toStdString();
      EXPECT_EQ(d.problems[0].where, "line 1");
      EXPECT_FALSE(d.problems[0].dropped);
    } else {
      // The text after << is only evaluated when the check fails, which means problems is
      // non-empty, so front() is reached only then.
      EXPECT_TRUE(d.problems.empty()) << d.problems.front().text().toStdString();
    }
  }
}

TEST(csv_import, rows_without_frequency_are_listed) {
  using f = channel_field;
  const import_system d = imported(parse_csv(u"154.43,a\n,b\nxyz,c\n\n155.1,d\n"), {{f::frequency, f::name}, 0});
  ASSERT_EQ(d.groups.size(), 1u);
  ASSERT_EQ(d.groups[0].channels.size(), 2u);
  EXPECT_EQ(d.groups[0].channels[1].values.value(1), "d");
  EXPECT_EQ(d.groups[0].channels[1].where, "line 5");
  ASSERT_EQ(d.problems.size(), 2u);
  EXPECT_EQ(d.problems[0].text(), "line 2: no frequency; row not imported");
  EXPECT_EQ(d.problems[1].text(), "line 3: frequency \"xyz\" not understood; row not imported");
  EXPECT_TRUE(d.problems[0].dropped && d.problems[1].dropped);
}

// Round trip of an export with two groups: base name "List" yields "List 1" and "List 2", and the
// source name prefixes each channel's location.
TEST(csv_import, an_export_of_all_groups_gives_its_groups_and_rows_back) {
  const auto table = read_csv_file(fixture("csv/export_two_groups.csv"));
  ASSERT_TRUE(table.ok()) << table.message().toStdString();
  import_system d;
  add_csv_groups(d, table.value, guess_channel_fields(table.value), "List", "export_two_groups.csv");
  EXPECT_TRUE(d.problems.empty());
  ASSERT_EQ(d.groups.size(), 2u);
  EXPECT_EQ(d.groups[0].name, "List 1");
  EXPECT_EQ(d.groups[1].name, "List 2");
  ASSERT_EQ(d.groups[0].channels.size(), 3u);  // row 2 stays empty; the trailing empty row is gone
  EXPECT_EQ(d.groups[0].channels[0].values.mid(0, 2), (QStringList{"154.4300", "Dispatch"}));
  // The empty row inside the group comes back as a channel of conv_values empty strings, so later
  // rows keep their positions.
  EXPECT_EQ(d.groups[0].channels[1].values, QStringList(conv_values, QString()));
  EXPECT_EQ(d.groups[0].channels[2].values,
            (QStringList{"155.1000", "Tac", "On", "", "Off", "Off", "Off", "", "5.0", "NFM", "", ""}));
  EXPECT_EQ(d.groups[0].channels[2].where, "export_two_groups.csv line 5");
  ASSERT_EQ(d.groups[1].channels.size(), 1u);
  EXPECT_EQ(d.groups[1].channels[0].values.mid(0, 4), (QStringList{"460.0250", "Fire", "Off", "023"}));
}

// parse_channel_fields reads a comma list of field names; an empty name stands for f::ignore.
TEST(csv_import, column_names) {
  using f = channel_field;
  EXPECT_EQ(parse_channel_fields("freq,name,,tone").value,
            (std::vector<channel_field>{f::frequency, f::name, f::ignore, f::tone}));
  // The failures covered are an unknown name, a name given twice and a list without "freq". Only
  // the start of the message is compared.
  const std::pair<const char*, const char*> bad[] = {
      {"freq,bogus", "unknown column \"bogus\""},
      {"freq,name,name", "column \"name\" is named twice"},
      {"name,tone", "no column is \"freq\""},
  };
  for (const auto& [list, message] : bad) {
    const auto fields = parse_channel_fields(QString::fromLatin1(list));
    EXPECT_FALSE(fields.ok()) << list;
    EXPECT_TRUE(fields.message().startsWith(QString::fromLatin1(message))) << fields.message().toStdString();
  }
  // Each listed name other than "freq" is accepted after "freq" and maps back to itself through
  // channel_field_name, so the two name tables agree.
  for (const auto& name : channel_field_names()) {
    if (name == "freq") continue;
    const auto fields = parse_channel_fields("freq," + name);
    ASSERT_TRUE(fields.ok()) << name.toStdString();
    EXPECT_EQ(channel_field_name(fields.value.back()), name);
  }
}

// ".csv" and ".CSV" are kept as they are, while "out" and the mixed-case "out.Csv" get ".CSV"
// appended. A name with another extension, such as "a.csv.txt", is left unchanged.
TEST(csv_export, file_names) {
  const std::pair<const char*, const char*> rows[] = {{"out", "out.CSV"},
                                                      {"out.csv", "out.csv"},
                                                      {"out.CSV", "out.CSV"},
                                                      {"out.Csv", "out.Csv.CSV"},
                                                      {"a.csv.txt", "a.csv.txt"}};
  for (const auto& [chosen, name] : rows) EXPECT_EQ(export_file_name(chosen), name) << chosen;
}
