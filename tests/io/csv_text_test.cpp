#include <gtest/gtest.h>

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
  };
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
      {"unclosed quote runs to the end", "a,\"b\nc,d", {{"a", "b c,d"}}, {1}},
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
    EXPECT_FALSE(t.truncated);
  }
}

TEST(csv_text, decodes_utf8_and_windows_1252) {
  const std::pair<QByteArray, QString> rows[] = {
      {"\xEF\xBB\xBF"
       "abc",
       "abc"},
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

  EXPECT_EQ(read_csv_file(fixture("csv/missing.csv")).problems.at(0).where, fixture("csv/missing.csv"));
}

TEST(csv_text, limits_rows_and_bytes) {
  QString text;
  for (int i = 0; i < 10; ++i) text += QStringLiteral("%1,x\n").arg(i);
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
}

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
