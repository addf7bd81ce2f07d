// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "io/csv_text.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::fixture;

namespace {

std::vector<QStringList> cells(const csv_table& t) {
  std::vector<QStringList> out;
  for (const auto& r : t.rows) out.push_back(r.cells);
  return out;
}

// Collects each row's line, the 1-based source line on which that row starts.
std::vector<int> lines(const csv_table& t) {
  std::vector<int> out;
  for (const auto& r : t.rows) out.push_back(r.line);
  return out;
}

}  // namespace

TEST(csv_text, parses_rows) {
  struct row {
    const char* what;
    const char* text;
    std::vector<QStringList> cells;
    std::vector<int> lines;
    std::vector<int> split_plainly = {};  // lines whose quote was left open
  };
  // A quoted field spanning lines joins its parts with one space ("one two"), and the next row's
  // number skips the consumed line (3). A quote inside a field is plain text, and text after a
  // closing quote is appended ("ab"). If a quote is still open at the line end, that line is split
  // at every comma with its quotes removed and flagged split_plainly, and reading resumes on the
  // next line. Tabs become spaces and control characters are removed.
  const row rows[] = {
      {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"no last line end", "a,b\nc", {{"a", "b"}, {"c"}}, {1, 2}},
      {"mixed line ends", "a\r\nb\rc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}, {1, 2, 3, 4}},
      {"blank lines give no row", "\n\na\n\r\n\rb\n", {{"a"}, {"b"}}, {3, 6}},
      {"quoted comma", "\"x,y\",z", {{"x,y", "z"}}, {1}},
      {"doubled quote", "\"say \"\"hi\"\"\",1", {{"say \"hi\"", "1"}}, {1}},
      {"quote across lines", "\"one\r\ntwo\",3\nnext", {{"one two", "3"}, {"next"}}, {1, 3}},
      {"quote inside a field is text", "5\" speaker,x", {{"5\" speaker", "x"}}, {1}},
      {"text after a closing quote", "\"a\"b,c", {{"ab", "c"}}, {1}},
      {"a quote left open splits its line plainly", "a,\"b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}, {1}},
      {"the rest of the file is read after an open quote",
       "154.4300,\"Dispatch,67.0,FM\n155.1000,Tac,,NFM\n460.0250,Fire,023,AM\n",
       {{"154.4300", "Dispatch", "67.0", "FM"}, {"155.1000", "Tac", "", "NFM"}, {"460.0250", "Fire", "023", "AM"}},
       {1, 2, 3},
       {1}},
      {"a quote closed on a later line but inside a field is a stray one",
       "\"a,b\n\"c\",d\n",
       {{"a", "b"}, {"c", "d"}},
       {1, 2},
       {1}},
      {"every quote of a plainly split line goes", "\"x,y\",\"z", {{"x", "y", "z"}}, {1}, {1}},
      {"empty fields", ",,", {{"", "", ""}}, {1}},
      {"tabs and control characters",
       "a\tb,c\x01"
       "d",
       {{"a b", "cd"}},
       {1}},
      {"empty text", "", {}, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const csv_table t = parse_csv(QString::fromLatin1(r.text));
    EXPECT_EQ(cells(t), r.cells);
    EXPECT_EQ(lines(t), r.lines);
    std::vector<int> plain;
    for (const auto& row : t.rows)
      if (row.split_plainly) plain.push_back(row.line);
    EXPECT_EQ(plain, r.split_plainly);
    // No row limit is given, so nothing is truncated in any of these cases.
    EXPECT_FALSE(t.truncated);
  }
}

TEST(csv_text, reading_notes_name_each_kind_once) {
  // Twelve lines with an open quote, one line past the cell limit.
  QString text = QStringLiteral("a,b,c,d,e\n");
  for (int i = 0; i < 12; ++i) text += QStringLiteral("x,\"open\n");
  const csv_table t = parse_csv(text, 100, 3);
  ASSERT_EQ(t.rows.size(), 13u);
  EXPECT_EQ(t.rows[0].cells, (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(t.rows[0].cut);
  EXPECT_FALSE(t.rows[1].cut);
  EXPECT_EQ(t.rows[12].cells, (QStringList{"x", "open"}));

  const problem_list notes = csv_reading_notes(t, "f.csv", 3);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].text(),
            "f.csv line 2: a quote is not closed by the line end; the line was split at every comma; so were lines "
            "3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 1 more");
  EXPECT_EQ(notes[1].text(), "f.csv line 1: more than 3 cells; only the first 3 were read");
  for (const auto& n : notes) EXPECT_FALSE(n.dropped);
  // A quote closed on its own line produces no notes.
  EXPECT_TRUE(csv_reading_notes(parse_csv(u"a,\"b,c\"\n"), "f.csv").empty());
}

// A UTF-8 byte order mark is removed, and FF FE or FE FF select UTF-16 little- or big-endian.
// Bytes that are valid UTF-8 decode as UTF-8; others decode as Windows-1252, so 0xE9 gives é and
// 0x80 gives €. No bytes give an empty string.
TEST(csv_text, decodes_utf16_utf8_and_windows_1252) {
  const std::pair<QByteArray, QString> rows[] = {
      {"\xEF\xBB\xBF"
       "abc",
       "abc"},
      {QByteArray("\xFF\xFE"
                  "C\0a\0f\0\xE9\0,\0\x00\x20",
                  14),
       QString::fromUtf8("Café,\u2000")},
      {QByteArray("\xFE\xFF"
                  "\0C\0a\0f\0\xE9",
                  10),
       QString::fromUtf8("Café")},
      {"Caf\xC3\xA9", QString::fromUtf8("Café")},
      {"Caf\xE9", QString::fromUtf8("Café")},
      {"\x80 5", QString::fromUtf8("€ 5")},
      {"", ""},
  };
  for (const auto& [bytes, text] : rows) EXPECT_EQ(decode_text(bytes), text) << bytes.toHex().toStdString();
}

TEST(csv_text, reads_fixture_files) {
  const auto header = read_csv_file(fixture("csv/header_tags.csv"));
  ASSERT_TRUE(header.ok()) << header.message().toStdString();
  EXPECT_EQ(lines(header.value), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(header.value.rows[0].cells.value(0), "Frequency");  // the byte order mark is gone
  EXPECT_EQ(header.value.rows[1].cells.value(4), "North, main");
  EXPECT_EQ(header.value.rows[2].cells, (QStringList{"155.1", "Tac \"2\"", "", "NFM", "two lines"}));
  EXPECT_EQ(header.value.rows[3].cells.value(1), QString::fromUtf8("Café"));

  const auto cp = read_csv_file(fixture("csv/cp1252.csv"));
  ASSERT_TRUE(cp.ok()) << cp.message().toStdString();
  EXPECT_EQ(cp.value.rows.at(1).cells.value(1), QString::fromUtf8("Café"));

  // A missing file gives a problem whose location is the path that was asked for.
  EXPECT_EQ(read_csv_file(fixture("csv/missing.csv")).problems.at(0).where, fixture("csv/missing.csv"));
}

TEST(csv_text, limits_rows_and_bytes) {
  QString text;
  for (int i = 0; i < 10; ++i) text += QStringLiteral("%1,x\n").arg(i);
  // A limit of 4 keeps 4 of the 10 rows and sets truncated; a limit equal to the row count does
  // not.
  const csv_table t = parse_csv(text, 4);
  EXPECT_EQ(t.rows.size(), 4u);
  EXPECT_TRUE(t.truncated);
  EXPECT_FALSE(parse_csv(text, 10).truncated);

  // A cut file ends at its last whole line; a character cut in two spoils nothing.
  kav::test::test_home home;
  kav::test::write_bytes(home.path("utf8.csv"), "Caf\xC3\xA9,1\nCaf\xC3\xA9,2\n");
  const auto cut = read_csv_file(home.path("utf8.csv"), {100, 12});
  ASSERT_TRUE(cut.ok()) << cut.message().toStdString();
  EXPECT_TRUE(cut.value.truncated);
  ASSERT_EQ(cut.value.rows.size(), 1u);
  EXPECT_EQ(cut.value.rows[0].cells, (QStringList{QString::fromUtf8("Café"), "1"}));

  // UTF-16 is cut on a whole line too, though the limit falls inside a character.
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  kav::test::write_bytes(home.path("utf16.csv"), utf16.encode(QString::fromUtf8("Café,1\r\nCafé,2\r\n")));
  const auto cut16 = read_csv_file(home.path("utf16.csv"), {100, 21});
  ASSERT_TRUE(cut16.ok()) << cut16.message().toStdString();
  EXPECT_TRUE(cut16.value.truncated);
  ASSERT_EQ(cut16.value.rows.size(), 1u);
  EXPECT_EQ(cut16.value.rows[0].cells, (QStringList{QString::fromUtf8("Café"), "1"}));
}

// csv_field quotes only values holding a comma, a quote or a line end, doubling any quotes; empty
// values and spaces stay bare. The last check proves that csv_line output parses back to the same
// cells.
TEST(csv_text, writes_fields_that_read_back) {
  const std::pair<const char*, const char*> rows[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {" blank ", " blank "},
  };
  for (const auto& [value, field] : rows) EXPECT_EQ(csv_field(QString::fromLatin1(value)), QString::fromLatin1(field));
  const QStringList values{"a,b", "c\"d", "", "e"};
  EXPECT_EQ(parse_csv(csv_line(values)).rows.at(0).cells, values);
}
