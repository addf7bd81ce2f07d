// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>

#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/data/reference_tables.h"
#include "model/formats/uasd_reader.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::fixture;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {

// Builds the expected first store line: the kind letter followed by one quoted "200" per
// conventional group, the same 200 rows that each loaded group holds in conventional_file.
QString rows_line(QChar kind) {
  QString line(kind);
  for (int g = 0; g < conv_groups; ++g) line += QStringLiteral(",\"200\"");
  return line;
}

// Builds the expected second store line, the line count of each group. The vector is resized to
// conv_groups, so missing groups are padded with 0 and extra ones are cut: counts_line(u'C', {2})
// gives C,"2","0",... up to the last group.
QString counts_line(QChar kind, std::vector<int> counts) {
  counts.resize(conv_groups);
  QString line(kind);
  for (int c : counts) line += QStringLiteral(",\"%1\"").arg(c);
  return line;
}

// The read status is not checked, so callers see only the lines. A short file then makes value(n)
// give an empty string rather than fail.
QStringList store_lines(const test_home& home, int slot) { return read_lines(home.model.store_path(slot)).value; }

// Imports text written to a file of the home folder into slot 1.
uasd_result import_text(test_home& home, const QByteArray& text, int slot = 1) {
  // Each call writes the same in.usd name, so a second call in one home replaces the earlier
  // input.
  const QString path = home.path(QStringLiteral("in.usd"));
  write_bytes(path, text);
  return import_uasd(home.model, slot, path);
}

// Every stored line must be loadable without shifting: each group's lines
// start with "CHN" and carry the layout's number of values.
void expect_store_consistent(const test_home& home, int slot, QChar kind) {
  // The counts come from the store header and are checked against the lines actually stored for
  // each group, so a group whose lines were cut or spilled over shows up as a size mismatch.
  const auto counts = read_store_counts(home.model.store_path(slot)).value;
  const auto load = load_store(home.model.store_path(slot), kind);
  ASSERT_TRUE(load.ok());
  for (int g = 1; g <= conv_groups; ++g) {
    const QStringList lines = read_group_lines(home.model.store_path(slot), g).value;
    ASSERT_EQ(lines.size(), counts.lines[g - 1]) << g;
    for (const auto& l : lines) {
      EXPECT_TRUE(l.startsWith(QStringLiteral("CHN,"))) << l.left(40).toStdString();
      // A line holding n quoted values has n − 1 "," separators. A stray quote left inside a value
      // would change this count and shift every later column on load.
      EXPECT_EQ(l.count(QStringLiteral("\",\"")), values_for_kind(kind) - 1) << l.left(40).toStdString();
    }
  }
}

}  // namespace

TEST(uasd_reader, conventional_file) {
  test_home home;
  // Importing into slot 3 checks that the result reports the requested slot and that this slot
  // becomes in use.
  const auto r = import_uasd(home.model, 3, fixture(QStringLiteral("uasd/police.usd")));
  EXPECT_TRUE(r.added);
  EXPECT_EQ(r.slot, 3);
  EXPECT_EQ(r.name, "Police");
  EXPECT_TRUE(home.model.in_use(3));

  const auto& s = home.model.slot(3);
  // Index 0 is a placeholder so that expected_sys[f] lines up with the 1-based field numbers the
  // loop walks.
  const char* expected_sys[] = {"",  "Police", "4",  "0",          "2", "2", "0", "0", "0", "0", "0",
                                "1", "",       "10", "1111111111", "0", "0", "8", "",  "",  ""};
  for (int f = 1; f <= sysdata::count; ++f) EXPECT_EQ(s.sys[f], QString::fromLatin1(expected_sys[f])) << f;
  // Of the trunk fields only 2, 3, 4 and 6 hold "1" after this import; every other one stays
  // empty.
  for (int f = 1; f <= trsdata::count; ++f) EXPECT_EQ(s.trs[f], (f == 2 || f == 3 || f == 4 || f == 6) ? "1" : "") << f;
  EXPECT_EQ(s.groups[1][groupdata::name], "Dispatch");
  EXPECT_EQ(s.groups[1][groupdata::channel_count], "10");
  EXPECT_EQ(s.groups[1][groupdata::quick_key], "");
  EXPECT_EQ(s.groups[1][groupdata::lockout], "0");
  EXPECT_EQ(s.groups[1][groupdata::in_use], "1");
  // Only group 1 has a record here, so group 2's record stays empty, and the slot keeps no file
  // name.
  EXPECT_EQ(s.groups[2][groupdata::name], "");
  EXPECT_EQ(s.file_name, "");

  const QStringList lines = store_lines(home, 3);
  // Four lines: the rows line, the counts line and the two channel lines of group 1.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], rows_line(u'C'));
  EXPECT_EQ(lines[1], counts_line(u'C', {2}));

  const auto load = load_store(home.model.store_path(3), u'C');
  ASSERT_TRUE(load.ok());
  const QStringList first{"0154.4300", "Disp North", "Off", "67.0", "", "Off", "Off", "Auto", "", "Auto", "", ""};
  const QStringList second{"0460.0250", "Disp South", "On", "023", "", "On", "On", "5", "", "NFM", "", ""};
  EXPECT_EQ(load.value.groups[0].rows[0], first);
  EXPECT_EQ(load.value.groups[0].rows[1], second);
  // A loaded group holds 200 rows however few channels the file gives, matching the "200" fields
  // of rows_line.
  EXPECT_EQ(load.value.groups[0].rows.size(), 200u);
  // Group 2 has no record, so it loads as not visible.
  EXPECT_FALSE(load.value.groups[1].visible);
}

TEST(uasd_reader, trunk_file_with_talk_groups_and_frequencies) {
  test_home home;
  const auto r = import_uasd(home.model, 1, fixture(QStringLiteral("uasd/county_p25.usd")));
  EXPECT_TRUE(r.added);
  EXPECT_EQ(r.name, "County P25");
  const auto& s = home.model.slot(1);
  EXPECT_EQ(s.sys[sysdata::type], "3");
  EXPECT_EQ(s.sys[sysdata::sys_class], "2");
  EXPECT_EQ(s.sys[sysdata::quick_key], "0");
  EXPECT_EQ(s.groups[2][groupdata::name], "Fire");

  // 154.43 MHz as eight digits gives the same text as a channel frequency would.
  EXPECT_EQ(s.trkfr[1][1], "0154.4300");
  EXPECT_EQ(s.trkfr[1][3], "1");
  EXPECT_EQ(s.trkfr[2][1], "0851.5125");
  EXPECT_EQ(s.trkfr[2][3], "2");
  // Field 2 of a trunk frequency stays empty, and no third frequency record is written.
  EXPECT_EQ(s.trkfr[1][2], "");
  EXPECT_EQ(s.trkfr[3][1], "");

  const QStringList lines = store_lines(home, 1);
  // Five lines: the two header lines, two talk groups in group 1 and one in group 2, as
  // counts_line(u'T', {2, 1}) states.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], rows_line(u'T'));
  EXPECT_EQ(lines[1], counts_line(u'T', {2, 1}));
  const auto load = load_store(home.model.store_path(1), u'T');
  ASSERT_TRUE(load.ok());
  // Trunk rows carry 7 values against 12 for conventional rows.
  EXPECT_EQ(load.value.groups[0].rows[0], (QStringList{"1201", "SO Dispatch", "Off", "Off", "Auto", "", ""}));
  EXPECT_EQ(load.value.groups[0].rows[1], (QStringList{"1203", "SO Tac", "On", "On", "3", "", ""}));
  EXPECT_EQ(load.value.groups[1].rows[0], (QStringList{"2101", "Fire Main", "Off", "Off", "Auto", "", ""}));
  expect_store_consistent(home, 1, u'T');
}

TEST(uasd_reader, race_file_becomes_conventional) {
  test_home home;
  const auto r = import_uasd(home.model, 1, fixture(QStringLiteral("uasd/speedway.usd")));
  EXPECT_TRUE(r.added);
  // A RACE type word gives the same type and class as CNV, as the type_words table also shows.
  EXPECT_EQ(home.model.slot(1).sys[sysdata::type], "0");
  EXPECT_EQ(home.model.slot(1).sys[sysdata::sys_class], "1");
  EXPECT_EQ(home.model.slot(1).sys[sysdata::quick_key], "");  // quick key "0" leaves the field empty
  EXPECT_EQ(store_lines(home, 1).value(0), rows_line(u'C'));
  const auto load = load_store(home.model.store_path(1), u'C');
  EXPECT_EQ(load.value.groups[0].rows[0].value(3), "");  // tone NONE
}

TEST(uasd_reader, type_words) {
  // Matching is exact: lower-case "cnv", an empty word and "P25" without the M are all rejected,
  // while MP25 shares code "3" with M82S.
  const std::pair<const char*, std::pair<const char*, const char*>> rows[] = {
      {"CNV", {"0", "1"}},  {"RACE", {"0", "1"}}, {"M81S", {"1", "2"}}, {"M81P", {"2", "2"}}, {"M82S", {"3", "2"}},
      {"M82P", {"4", "2"}}, {"M92", {"5", "2"}},  {"MV2", {"6", "2"}},  {"MU2", {"7", "2"}},  {"EDN", {"8", "2"}},
      {"EDW", {"9", "2"}},  {"EDS", {"10", "2"}}, {"LTR", {"11", "2"}}, {"MP25", {"3", "2"}}, {"cnv", {"", ""}},
      {"", {"", ""}},       {"P25", {"", ""}},
  };
  for (const auto& [word, expected] : rows) {
    // Unknown words yield no value, and value_or substitutes a default uasd_type, which the table
    // expects to hold an empty type code and class.
    const auto t = type_from_uasd_word(QString::fromLatin1(word)).value_or(uasd_type{});
    EXPECT_EQ(t.type_code, QString::fromLatin1(expected.first)) << word;
    EXPECT_EQ(t.sys_class, QString::fromLatin1(expected.second)) << word;
  }
}

TEST(uasd_reader, tones) {
  // A D prefix keeps the first three digits ("D7540" gives "754"). A C prefix followed by three or
  // four characters gets a point before the last one: "C1000" gives "100.0", and even "Cxyz" gives
  // "xy.z". Other C lengths such as "C67" pass through unchanged, as does text without a prefix.
  // NONE and a bare D give empty text.
  const std::pair<const char*, const char*> rows[] = {
      {"D023", "023"},  {"C670", "67.0"}, {"C1000", "100.0"},   {"NONE", ""}, {"SEARCH", "Search"}, {"D", ""},
      {"D7540", "754"}, {"C67", "C67"},   {"C25410", "C25410"}, {"", ""},     {"67.0", "67.0"},     {"Cxyz", "xy.z"},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(uasd_tone(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(uasd_reader, frequencies) {
  // Eight digits split four and four around a point ("12345678" gives "1234.5678"), and seven
  // digits are padded with a leading zero. Quotes and outer spaces are stripped first. Nine
  // digits, a value already holding a point, or letters give empty text.
  const std::pair<const char*, const char*> rows[] = {
      {"01544300", "0154.4300"},
      {"1544300", "0154.4300"},
      {"12345678", "1234.5678"},
      {"\"08515125\"", "0851.5125"},
      {" 04600250 ", "0460.0250"},
      {"", ""},
      {"123456789", ""},
      {"0154.4300", ""},
      {"abcdefgh", ""},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(uasd_frequency(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(uasd_reader, quick_keys) {
  // A dot gives "0", a digit 1 to 9 gives one more than the digit ("3" gives "4"), and "0" leaves
  // the field empty. Quotes are stripped first. Two digits, a sign, letters or nothing also leave
  // the field empty.
  const std::pair<const char*, const char*> rows[] = {
      {".", "0"},     {"0", ""},  {"1", "2"}, {"3", "4"}, {"9", "10"},
      {"\"5\"", "6"}, {"10", ""}, {"-1", ""}, {"x", ""},  {"", ""},
  };
  for (const auto& [key, field] : rows) {
    // A fresh home per row keeps one key's result from reaching the next.
    test_home home;
    import_text(home, QByteArray("SystemCT,CNV,Name,") + key + "\n");
    EXPECT_EQ(home.model.slot(1).sys[sysdata::quick_key], QString::fromLatin1(field)) << key;
  }
}

TEST(uasd_reader, unusual_content_keeps_the_store_loadable) {
  struct row {
    const char* what;
    QByteArray text;
    QChar kind;
    std::vector<int> counts;
  };
  // 25 groups of one channel each: only the first 20 groups get a count of 1.
  QByteArray many_groups = "SystemCT,CNV,Many,1\n";
  for (int g = 1; g <= 25; ++g)
    many_groups += "CGroup,G" + QByteArray::number(g) + "\nChannel,C,01544300,,FM,NONE,,,,,,\n";
  // 230 channels in G and one in H. G is capped at 200, and the surplus 30 is dropped rather than
  // moved into H, which keeps its one channel, giving counts {200, 1}.
  QByteArray full_group = "SystemCT,CNV,Full,1\nCGroup,G\n";
  for (int c = 0; c < 230; ++c) full_group += "Channel,C" + QByteArray::number(c) + ",01544300,,FM,NONE,,,,,,\n";
  full_group += "CGroup,H\nChannel,Next,01550000,,FM,NONE,,,,,,\n";
  // Lines of the wrong kind for the system are dropped: a Channel in an LTR system, and a TGID in
  // a conventional one, including the unknown type taken as conventional, whose counts are all
  // zero. An empty file still writes a store of kind T with zero counts.
  const row rows[] = {
      {"groups past the twentieth", many_groups, u'C', std::vector<int>(20, 1)},
      {"more than 200 channels", full_group, u'C', {200, 1}},
      {"channels before any group",
       "SystemCT,CNV,X,1\nChannel,Lost,01544300\nCGroup,G\nChannel,Kept,01550000\n",
       u'C',
       {1}},
      {"talk groups in a conventional system",
       "SystemCT,CNV,X,1\nCGroup,G\nTGID,T,100\nChannel,Kept,01550000\n",
       u'C',
       {1}},
      {"channels in a trunk system", "SystemCT,LTR,X,1\nTGroup,G\nChannel,C,01550000\nTGID,T,100\n", u'T', {1}},
      {"stray quotes",
       "SystemCT,CNV,\"Po\"lice\",1\nCGroup,\"G\nChannel,\"Bob\"s,\"01544300\",,\"FM\",\"C670\"\n",
       u'C',
       {1}},
      // A missing or unknown type word makes a conventional system.
      {"missing fields", "SystemCT\nCGroup\nChannel,\nTGID,\nLCN,\nChannel\n", u'C', {1}},
      {"unknown type", "SystemCT,XYZ,Odd,1\nTGroup,G\nTGID,T,100\n", u'C', {0}},
      {"empty file", "", u'T', {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    test_home home;
    import_text(home, r.text);
    // value(1) returns an empty string when the store has fewer than two lines, so a missing
    // counts line fails the comparison instead of reading past the list.
    EXPECT_EQ(store_lines(home, 1).value(1), counts_line(r.kind, r.counts));
    expect_store_consistent(home, 1, r.kind);
  }
}

TEST(uasd_reader, unusual_content_values) {
  test_home home;
  // Stray quotes are removed from inside values: "Po"lice" becomes Police and "Bob"s becomes Bobs,
  // while the quoted frequency and the C670 tone still convert.
  import_text(home, "SystemCT,CNV,\"Po\"lice\",1\nCGroup,\"G\nChannel,\"Bob\"s,\"01544300\",,\"FM\",\"C670\"\n");
  const auto& s = home.model.slot(1);
  EXPECT_EQ(s.sys[sysdata::name], "Police");
  EXPECT_EQ(s.groups[1][groupdata::name], "G");
  const auto load = load_store(home.model.store_path(1), u'C');
  // The first four cells are frequency, name, "Off" and tone; cell 9 holds the mode word.
  EXPECT_EQ(load.value.groups[0].rows[0].mid(0, 4), (QStringList{"0154.4300", "Bobs", "Off", "67.0"}));
  EXPECT_EQ(load.value.groups[0].rows[0][9], "FM");

  // Groups past the twentieth are named, within the 99 group records.
  test_home many;
  QByteArray text = "SystemCT,CNV,Many,1\n";
  // 120 group lines exceed the 99 group records. Records 25 and 99 are checked to show that names
  // are kept past the 20 store groups, up to the last record.
  for (int g = 1; g <= 120; ++g) text += "CGroup,G" + QByteArray::number(g) + "\n";
  import_text(many, text);
  EXPECT_EQ(many.model.slot(1).groups[25][groupdata::name], "G25");
  EXPECT_EQ(many.model.slot(1).groups[99][groupdata::name], "G99");

  // A second system line overwrites the first; the slot is registered once.
  test_home twice;
  // The second line's MP25 type and "." quick key replace those of the first, and the result takes
  // the second name.
  const auto r = import_text(twice, "SystemCT,CNV,First,1\nSystemCT,MP25,Second,.\n");
  EXPECT_EQ(r.name, "Second");
  EXPECT_EQ(twice.model.slot(1).sys[sysdata::type], "3");
  // systems() lists slot 1 once even though two system lines set it.
  EXPECT_EQ(twice.model.systems(), std::vector<int>{1});
}

TEST(uasd_reader, slot_is_cleared_first) {
  test_home home;
  // Group 50, a trunk frequency field and the file name get values the police fixture never sets,
  // so any that survive the import show the slot was not cleared.
  EXPECT_TRUE(home.model.create_new_system(QStringLiteral("Race "), 5, 1, sys_class::race).ok());
  home.model.slot(1).groups[50][groupdata::name] = QStringLiteral("Car50");
  home.model.slot(1).trkfr[7][4] = QStringLiteral("kept?");
  home.model.slot(1).file_name = QStringLiteral("/x/old.mem");
  import_uasd(home.model, 1, fixture(QStringLiteral("uasd/police.usd")));
  const auto& s = home.model.slot(1);
  EXPECT_EQ(s.groups[50][groupdata::name], "");
  EXPECT_EQ(s.groups[2][groupdata::name], "");
  EXPECT_EQ(s.trkfr[7][4], "");
  EXPECT_EQ(s.file_name, "");
  EXPECT_EQ(s.sys[sysdata::name], "Police");
}

TEST(uasd_reader, files_without_a_system_add_nothing) {
  QByteArray junk;
  // 100000 bytes from a fixed formula give repeatable junk; since 97 is odd, every 256 consecutive
  // bytes cover each byte value once.
  for (int i = 0; i < 100000; ++i) junk.append(char((i * 97 + 13) % 256));
  // A system line must begin exactly with SystemCT. Lower case or a leading space leaves the file
  // without a system, like a file that has only groups and channels.
  const QByteArray inputs[] = {
      "", junk, "CGroup,G\nChannel,C,01544300,,FM,NONE\n", "systemct,CNV,lower,1\n", " SystemCT,CNV,indented,1\n",
  };
  for (const auto& text : inputs) {
    test_home home;
    const auto r = import_text(home, text);
    EXPECT_FALSE(r.added);
    EXPECT_TRUE(home.model.systems().empty());
    // The defaults of the end of the import are written all the same.
    EXPECT_EQ(home.model.slot(1).sys[sysdata::hold_time], "2");
    EXPECT_EQ(home.model.slot(1).sys[sysdata::apco_threshold], "8");
    EXPECT_EQ(home.model.slot(1).sys[sysdata::type], "");
    // Even without a system, the store starts with the rows line of kind T.
    EXPECT_EQ(store_lines(home, 1).value(0), rows_line(u'T'));
  }
  test_home home;
  // A file that cannot be opened behaves the same way: nothing is registered, slot 1 stays the
  // first free one, the defaults are still set and the store holds only its two header lines.
  const auto r = import_uasd(home.model, 1, home.path(QStringLiteral("missing.usd")));
  EXPECT_FALSE(r.added);
  EXPECT_EQ(home.model.find_free_slot(), 1);
  EXPECT_EQ(home.model.slot(1).sys[sysdata::group_qkeys], "1111111111");
  EXPECT_EQ(store_lines(home, 1).size(), 2);
}

TEST(uasd_reader, long_lines_and_bom) {
  test_home home;
  // Each huge field is 1 << 20 = 1,048,576 bytes.
  const QByteArray huge(1 << 20, 'N');
  // The leading UTF-8 byte order mark must be skipped for SystemCT to be recognised. The last line
  // is a bare run of N with no tag and adds nothing.
  const QByteArray text = "\xEF\xBB\xBFSystemCT,CNV," + huge + ",2\nCGroup," + huge + "\nChannel," + huge +
                          ",01544300,," + huge + "," + huge + "\n" + huge + "\n";
  const auto r = import_text(home, text);
  EXPECT_TRUE(r.added);
  // Names are cut to 16 characters, and the quick key "2" becomes "3" by the same one-higher rule
  // as in quick_keys.
  EXPECT_EQ(r.name, QString(16, u'N'));
  EXPECT_EQ(home.model.slot(1).sys[sysdata::quick_key], "3");
  EXPECT_EQ(home.model.slot(1).groups[1][groupdata::name], QString(16, u'N'));
  expect_store_consistent(home, 1, u'C');
  const auto load = load_store(home.model.store_path(1), u'C');
  EXPECT_EQ(load.value.groups[0].rows[0][0], "0154.4300");
  EXPECT_EQ(load.value.groups[0].rows[0][1], QString(16, u'N'));
}

TEST(uasd_reader, uasd_names) {
  // Only the final suffix counts, compared without regard to case. A folder named x.usd in the
  // path, or a later suffix such as .mem, rejects the name.
  const std::pair<const char*, bool> rows[] = {{"/a/b.usd", true},      {"/a/B.USD", true},  {"/a/b.Usd", true},
                                               {"/a/b.mem", false},     {"/x.usd/y", false}, {"/a/y.usd.mem", false},
                                               {"/a/y.usd.txt", false}, {"usd", false}};
  for (const auto& [path, ok] : rows) EXPECT_EQ(is_uasd_name(QString::fromLatin1(path)), ok) << path;
}

TEST(uasd_reader, batch_fills_free_slots_in_name_order) {
  test_home home;
  std::vector<int> shown;
  // The callback runs once per result, so shown records each file's slot in import order.
  const auto results = import_uasd_folder(home.model, fixture(QStringLiteral("uasd/batch")),
                                          [&](const uasd_result& r) { shown.push_back(r.slot); });
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(home.model.systems(), (std::vector<int>{1, 2, 3}));
  const char* names[] = {"Alpha", "Bravo", "Charlie"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(results[i].name, names[i]);
    EXPECT_EQ(home.model.slot(i + 1).sys[sysdata::name], names[i]);
  }
  // After the batch, the current system is the slot of the last file imported.
  EXPECT_EQ(home.model.current_system, 3);
  EXPECT_EQ(home.model.slot(3).sys[sysdata::sys_class], "2");
  // Bravo in slot 2 has a first channel tone of "100.0", read through the conventional store.
  EXPECT_EQ(load_store(home.model.store_path(2), u'C').value.groups[0].rows[0][3], "100.0");
}

TEST(uasd_reader, batch_stops_when_no_slot_is_free) {
  test_home home;
  // Every slot from 1 to 200 is taken except 57, so the batch has room for one file only.
  for (int n = 1; n <= 199; ++n)
    if (n != 57) home.model.add_system(n);
  home.model.add_system(200);
  const auto results = import_uasd_folder(home.model, fixture(QStringLiteral("uasd/batch")));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].slot, 57);
  EXPECT_EQ(home.model.slot(57).sys[sysdata::name], "Alpha");
  // find_free_slot returns 0 once no slot is free. The batch then stops, leaving slot 58 and the
  // files after Alpha untouched.
  EXPECT_EQ(home.model.find_free_slot(), 0);
  EXPECT_EQ(home.model.slot(58).sys[sysdata::name], "");
}

TEST(uasd_reader, batch_reuses_the_slot_of_a_file_without_system) {
  test_home home;
  const QString folder = home.path(QStringLiteral("uasd"));
  write_bytes(folder + "/1.usd", "SystemCT,CNV,One,1\n");
  // 2.usd has no system line, so its result is not added and slot 2 stays free for 3.usd.
  write_bytes(folder + "/2.usd", "junk only\n");
  write_bytes(folder + "/3.usd", "SystemCT,CNV,Three,1\n");
  QDir().mkpath(folder + "/4.usd");  // a folder with the extension is no file
  const auto results = import_uasd_folder(home.model, folder);
  // Three results: the folder named 4.usd is skipped rather than read.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[1].slot, 2);
  EXPECT_FALSE(results[1].added);
  EXPECT_EQ(results[2].slot, 2);
  EXPECT_EQ(home.model.systems(), (std::vector<int>{1, 2}));
  EXPECT_EQ(home.model.slot(2).sys[sysdata::name], "Three");

  // A folder that does not exist yields no results.
  EXPECT_TRUE(import_uasd_folder(home.model, home.path(QStringLiteral("none"))).empty());
}

// What the import leaves out is listed by line number, in file order.
TEST(uasd_reader, problems_name_their_lines) {
  test_home home;
  const auto r = import_text(home,
                             "SystemCT,XYZ,Odd,1\n"
                             "Channel,Early,01544300\n"
                             "TGroup,G\n"
                             "TGID,T,100\n"
                             "Channel,Conv,01550000\n"
                             "LCN,1,0851x\n");
  QStringList texts;
  for (const auto& p : r.problems) texts << p.text();
  // The expected order puts the type and trunk-frequency problems before the early channel and the
  // talk-group ID.
  EXPECT_EQ(texts, (QStringList{
                       "line 1: unknown system type \"XYZ\"; the system is taken as conventional",
                       "line 6: trunk frequency \"0851x\" not understood",
                       "line 2: channel \"Early\" not imported: it comes before any group",
                       "line 4: talk-group ID \"T\" not imported: the system is conventional",
                   }));
  EXPECT_TRUE(r.added);
  EXPECT_EQ(home.model.slot(1).sys[sysdata::type], "0");
  EXPECT_EQ(home.model.slot(1).sys[sysdata::sys_class], "1");
  // Only the trunk frequency was taken with a changed value; the type word and the others were left out.
  std::vector<bool> dropped;
  for (const auto& p : r.problems) dropped.push_back(p.dropped);
  // Each flag pairs with the problem text at the same position above.
  EXPECT_EQ(dropped, (std::vector<bool>{true, false, true, true}));

  test_home clean;
  // A well-formed file reports no problems at all.
  EXPECT_TRUE(import_uasd(clean.model, 1, fixture(QStringLiteral("uasd/police.usd"))).problems.empty());

  test_home none;
  const auto missing = import_uasd(none.model, 1, none.path(QStringLiteral("missing.usd")));
  // A missing file reports two problems: first the failed read, then the absence of a system line.
  ASSERT_EQ(missing.problems.size(), 2u);
  EXPECT_EQ(missing.problems[0].what, "cannot be read");
  EXPECT_EQ(missing.problems[1].what, "no system in this file (no \"SystemCT\" line)");
}
