// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/formats/system_file.h"
#include "model/screen_rules/browser_rules.h"
#include "support/test_home.h"
#include "views/report.h"

using namespace kav;
using kav::test::fixture;
using kav::test::test_home;

// Shows texts in failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// PrintTo sits in Qt's namespace so that googletest finds it by argument-dependent lookup when it
// prints a QString.
QT_END_NAMESPACE

namespace {

// A fixed date keeps every header line comparable as exact text.
const QString date = QStringLiteral("12/13/2026");

// Splits the whole text on newlines only and keeps empty lines, so indexes into the result count
// blank lines too.
QStringList lines_of(const report_document& doc) { return report_text(doc).split(u'\n'); }

// The lines of one page of a document's text.
QStringList page_lines(const report_document& doc, int page) {
  // Pages are separated by form feeds, and empty lines are dropped, so element 0 is the page's
  // header. Callers pass a page index below the page count they have just asserted.
  return report_text(doc).split(u'\f')[page].split(u'\n', Qt::SkipEmptyParts);
}

// A failed load is recorded as a test failure, but r.value is still returned, so the test goes on.
int loaded(test_home& h, const char* name) {
  const auto r = add_system_from_file(h.model, fixture(name));
  EXPECT_TRUE(r.ok()) << name;
  return r.value;
}

// A conventional table of `rows` rows with frequencies in the rows given (1-based).
group_table table_with(int rows, std::initializer_list<int> filled) {
  // Every row has 12 empty fields, and a filled row gets a frequency in field 1 and "Ch" plus its
  // row number as its name; table_with(20, {3}) fills index 2.
  group_table t;
  t.rows.assign(rows, QStringList(12, QString()));
  for (int r : filled)
    t.rows[r - 1] = QStringList{
        "151.0000", QStringLiteral("Ch%1").arg(r), "Off", "", "Off", "Off", "Off", "", "", "FM", "", "note"};
  return t;
}

}  // namespace

TEST(report, conventional_group_prints_header_columns_and_channels) {
  test_home h;
  const int slot = loaded(h, "mem/v101_conv.mem");
  // The grid's kind picks the column set: 'C' for these conventional rows, 'T' for trunk IDs.
  const channel_grid grid = grid_of_slot(h.model, slot);
  // With 20 rows shown per group, group g numbers its first channel g * 20 + 1, so the second
  // group starts at 21.
  const auto docs = all_groups_reports(h.model.slot(slot), grid, 20, date);
  ASSERT_EQ(docs.size(), 2u) << "one document per group in use";
  const QString expected =
      "Quintavo for Uniden USC230 - 12/13/2026\n"
      "System: Old Police / Conventional\n"
      "Group: Group1\n"
      "\n"
      "      Frequency     Name                           L/Out   CTCSS     C L/Out  Att      Alert    Step    Mode  "
      "Pri\n"
      "----------------------------------------\n"
      "1:    154.4300      Dispatch                       Off     67.0      Off      Off      On               FM    "
      "PRI\n"
      "2:    155.1000      Tac                            On                Off      Off      Off      5.0     NFM\n";
  EXPECT_EQ(report_text(docs[0]), expected);
  EXPECT_EQ(
      lines_of(docs[1])[6],
      "21:   460.0250      Fire                           Off     023       Off      On       Off              AM")
      << "group 2 numbers its channels after the 20 rows of the group shown";
}

TEST(report, channel_list_pages_numbers_and_empty_rows) {
  test_home h;
  const int slot = loaded(h, "mem/v101_conv.mem");
  const system_slot& s = h.model.slot(slot);
  struct case_ {
    const char* what;
    group_table table;
    int g, rows_shown;
    int pages;
    QStringList expected;  // lines that must appear, in order, on the last page
  };
  group_table name_only = table_with(20, {3});
  name_only.rows[1][1] = "NoFreq";  // a name without a frequency
  // A row counts as filled only by its first field: "NoFreq" in row 2 still prints "--". The third
  // group of 20 rows starts at 2 * 20 + 1 = 41, and 60 rows split into pages of 50, so the last
  // page starts at 51.
  const case_ cases[] = {
      {"empty table", table_with(20, {}), 0, 20, 1, {"Group: Group1", "1:     --"}},
      {"a name without a frequency", name_only, 0, 20, 1, {"1:     --", "2:     --", "3:    151.0000      Ch3"}},
      {"third group of twenty rows", table_with(20, {1}), 2, 20, 1, {"41:   151.0000      Ch1"}},
      {"sixty rows", table_with(60, {60}), 0, 60, 2, {"Group: Group1", "51:    --", "60:   151.0000      Ch60"}},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.what);
    const report_document doc = channel_list_report(s, u'C', c.table, c.g, c.rows_shown, date);
    ASSERT_EQ(int(doc.pages.size()), c.pages);
    const QStringList page = page_lines(doc, c.pages - 1);
    EXPECT_EQ(page[0], "Quintavo for Uniden USC230 - 12/13/2026") << "every page has its own header";
    // The search resumes at the last match, so the expected lines must appear in the given order.
    int from = 0;
    for (const QString& want : c.expected) {
      const auto it =
          std::find_if(page.begin() + from, page.end(), [&](const QString& l) { return l.startsWith(want); });
      ASSERT_NE(it, page.end()) << want.toStdString();
      from = int(it - page.begin());
    }
  }
}

TEST(report, an_empty_line_follows_every_tenth_row_and_fifty_rows_fill_a_page) {
  test_home h;
  const int slot = loaded(h, "mem/v101_conv.mem");
  // Sixty rows with only row 60 filled; the other rows print as "--" lines, so every row number
  // still appears.
  const report_document doc = channel_list_report(h.model.slot(slot), u'C', table_with(60, {60}), 0, 60, date);
  const QStringList first = report_text(doc).split(u'\f')[0].split(u'\n');
  // Returns the index of the first line starting with start, or first.size() when the first page
  // has no such line.
  const auto at = [&](const QString& start) {
    return std::find_if(first.begin(), first.end(), [&](const QString& l) { return l.startsWith(start); }) -
           first.begin();
  };
  // Rows 10 and 11 have an empty line between them, and rows 11 and 12 are adjacent.
  EXPECT_EQ(first[at("10: ") + 1], "");
  EXPECT_EQ(first[at("11: ") - 1], "");
  EXPECT_EQ(first[at("12: ") - 1].left(4), "11: ");
  EXPECT_EQ(at("51: "), first.size()) << "row 51 starts the second page";
  EXPECT_LT(at("50: "), first.size());
}

TEST(report, race_car_list_names_the_type_race) {
  test_home h;
  const int slot = loaded(h, "mem/v102_race.mem");
  const auto docs = all_groups_reports(h.model.slot(slot), grid_of_slot(h.model, slot), 20, date);
  ASSERT_EQ(docs.size(), 1u);
  const QStringList lines = lines_of(docs[0]);
  EXPECT_EQ(lines[1], "System: Speedway / Race");
  EXPECT_EQ(lines[2], "Group: Car1");
  // The race car has no name, so its name column stays blank and the row runs on to the later
  // fields.
  EXPECT_EQ(
      lines[6],
      "1:    462.5625                                     Off               Off      Off      Off              NFM");
}

TEST(report, trunk_channel_list_has_its_own_columns) {
  test_home h;
  const int slot = loaded(h, "mem/v101_trunk.mem");
  const channel_grid grid = grid_of_slot(h.model, slot);
  ASSERT_EQ(grid.kind, u'T');
  group_table table = grid.groups[0];
  // Trunk rows are laid out as ID, name, lockout, alert and alert level; row 1 of the fixture
  // prints its ID 1234 as "Dispatch".
  table.rows[0][4] = "Auto";                                           // alert level
  table.rows[1][1] = "No ID";                                          // a name without an ID
  table.rows[2] = QStringList{"0", "Zero", "On", "Off", "3", "", ""};  // any ID text counts
  const QStringList lines = lines_of(channel_list_report(h.model.slot(slot), u'T', table, 0, 20, date));
  EXPECT_EQ(lines[1], "System: Old Trunk / Mot. type 2 900MHz");
  EXPECT_EQ(lines[4], "      Trunk ID      Name                           L/Out   Alert    Al.Lvl");
  EXPECT_EQ(lines[6], "1:    1234          Dispatch                       Off     On      Auto");
  // A row without an ID prints "--" even though it has a name, while row 3's ID "0" prints because
  // it is non-empty text.
  EXPECT_EQ(lines[7], "2:     --");
  EXPECT_EQ(lines[8], "3:    0             Zero                           On      Off     3");
}

TEST(report, trunk_settings_follow_the_type) {
  test_home h;
  const int slot = loaded(h, "mem/v101_trunk.mem");
  system_slot& s = h.model.slot(slot);
  // The stored system key "4" prints as "System quickkey: 3".
  s.sys[sysdata::quick_key] = "4";
  s.sys[sysdata::website] = "www.example.org";
  s.sys[sysdata::attenuator] = "1";
  // Fields 1 to 17 get their own numbers so each printed value can be matched to its field; fields
  // 1, 2, 4 and 5 then become "1" and fields 3 and 6 become "0".
  for (int f = 1; f <= 17; ++f) s.trs[f] = QString::number(f);
  s.trs[1] = s.trs[2] = s.trs[4] = s.trs[5] = "1";
  s.trs[3] = s.trs[6] = "0";
  // Only row 1 of the fixture keeps a frequency, and row 7 gets one; the other rows are left out
  // of the frequency list.
  for (int r = 2; r <= trkfr_rows; ++r) s.trkfr[r][1].clear();
  s.trkfr[7] = {"", "0852.5000", "x", "7", "", ""};
  struct case_ {
    QString type;
    QStringList present, absent;
  };
  const case_ cases[] = {
      {"1", {"Fleetmap: 7", "Custom Fleetmap: 8"}, {"Status bit On", "VHF/UHF base offset:", "Ecacs format: AFS"}},
      {"2", {"Status bit On", "Endcode: ignore", "Fleetmap: 7"}, {"Ecacs format: AFS"}},
      {"6",
       {"Status bit On", "VHF/UHF base offset:", "9                  10        11", "15                 16        17"},
       {"Fleetmap: 7"}},
      {"8", {"Ecacs format: AFS"}, {"Status bit On", "Endcode: ignore", "Fleetmap: 7", "VHF/UHF base offset:"}},
      {"11", {"Icall: On"}, {"Status bit On", "Ecacs format: AFS", "Fleetmap: 7"}},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.type.toStdString());
    // The type alone picks the sections: fleetmap lines for "1" and "2", base offsets for "6", and
    // the Ecacs format only for "8".
    s.sys[sysdata::type] = c.type;
    const report_document doc = trunk_settings_report(s, date);
    ASSERT_EQ(doc.pages.size(), 1u);
    const QStringList lines = lines_of(doc);
    EXPECT_EQ(lines.mid(0, 8),
              (QStringList{"Quintavo for Uniden USC230 - 12/13/2026", report_system_line(s.sys), "System quickkey: 3",
                           "System website: www.example.org", "----------------------------------------", "",
                           "Channel delay time: 2", "System hold time: 2"}));
    for (const QString& p : c.present) EXPECT_TRUE(lines.contains(p)) << p.toStdString();
    for (const QString& a : c.absent) EXPECT_FALSE(lines.contains(a)) << a.toStdString();
    // These lines print for every type tried.
    for (const char* always : {"Attenuator: On", "Dataskip: Off", "Lockout System: Off", "ID Scan mode", "Icall: On",
                               "Control Channel Only: off", "Trunk Frequencies:"})
      EXPECT_TRUE(lines.contains(always)) << always;
    // Each listed frequency row prints field 3, then field 1, then field 2: row 7 gives "7",
    // "0852.5000" and "x".
    EXPECT_EQ(lines.mid(lines.indexOf("Trunk Frequencies:") + 1),
              (QStringList{"1        0851.0125", "7        0852.5000           x", ""}))
        << "rows with a frequency: fields 3, 1 and 2";
  }
  s.sys[sysdata::quick_key] = "0";
  EXPECT_FALSE(report_text(trunk_settings_report(s, date)).contains("System quickkey")) << "no key, no line";
}

TEST(report, problem_message) {
  // The message carries the bank number, the numeric code of the error and its text.
  EXPECT_EQ(print_problem_text(3, printer_error, "out of paper"),
            "Problem in printerroutine bank: 3 Err = 482 Error: out of paper");
}

TEST(report, quick_key_overviews) {
  test_home h;
  auto& m = h.model;
  const struct {
    int slot;
    const char* name;
    const char* key;
  } systems[] = {{1, "Fire", "4"},   {2, "Air", "1"}, {3, "", "4"},
                 {4, "Police", "4"}, {5, "Rail", ""}, {6, "Far", "100"}};
  // Slot 3 has no name and slot 5 has no key, and neither appears in the report. The key "100"
  // prints as 99, and keys appear in rising order with Fire before Police under key 3.
  for (const auto& s : systems) {
    m.fill_new_system("S", 3, s.slot, sys_class::conventional);
    m.add_system(s.slot);
    m.slot(s.slot).sys[sysdata::name] = s.name;
    m.slot(s.slot).sys[sysdata::quick_key] = s.key;
  }
  EXPECT_EQ(report_text(system_keys_report(m, date)),
            "Quintavo for Uniden USC230 - 12/13/2026\n\n"
            "Quickkey: 0\n\n----------------------------------------\n\nAir\n\n"
            "Quickkey: 3\n\n----------------------------------------\n\nFire\nPolice\n\n"
            "Quickkey: 99\n\n----------------------------------------\n\nFar\n\n");

  // Groups 1 and 3 get the stored key "10", printed as "QuicKey 0" after key 2, and locked-out
  // group 2 prints as "Group2/L".
  system_slot& s = m.slot(1);
  s.groups[1][groupdata::quick_key] = "10";
  s.groups[2][groupdata::quick_key] = "2";
  s.groups[2][groupdata::lockout] = "1";
  s.groups[3][groupdata::quick_key] = "10";
  const report_document doc = group_keys_report(s, group_view(m, 1), date);
  EXPECT_EQ(report_text(doc),
            "Quintavo for Uniden USC230 - 12/13/2026\n\n"
            "Group Qkeys for System: Fire\nSystem QuickKey: 3\n----------------------------------------\n"
            "\nQuicKey 2 :\n----------------------------------------\n\nGroup2/L\n"
            "\nQuicKey 0 :\n----------------------------------------\n\nGroup1\nGroup3\n\n");
  EXPECT_EQ(doc.pages[0].lines[7].twips, 10000) << "a key's rule ends 10000 twips short of the page width";
}
