// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/base/fields.h"

using namespace kav;

TEST(fields, reply_field_splits_at_every_comma_and_ignores_quotes) {
  // reply_field splits at each comma even inside quotes, so "\"a,b\"" becomes two fields, "\"a" at
  // index 1 and "b\"" at index 2, with the quotes kept; the trailing carriage return is not part
  // of field 3.
  const QString reply = QStringLiteral("SIN,\"a,b\",3\r");
  EXPECT_EQ(reply_field(reply, 0), "SIN");
  EXPECT_EQ(reply_field(reply, 1), "\"a");
  EXPECT_EQ(reply_field(reply, 3), "3");
  // An index past the last field gives an empty string rather than a failure.
  EXPECT_EQ(reply_field(reply, 4), "");
  EXPECT_EQ(reply_field(QString(30, u','), 26), "");  // fields past 25 cannot be reached
}

TEST(fields, line_field_checks_the_last_index) {
  const QString line = QStringLiteral("CHN,\"0154.4300\",\"a\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");
  EXPECT_EQ(line_field(line, 1, 12), "0154.4300");
  EXPECT_EQ(line_field(line, 2, 0), "a");
  // With only three fields, field 12 is absent, so line_field answers "0" instead of field 1's
  // "1"; the line above does reach field 12, so its field 1 comes back without quotes.
  EXPECT_EQ(line_field(QStringLiteral("CHN,\"1\",\"2\""), 1, 12), "0");
}

TEST(fields, value_reader_reads_across_lines_with_quotes) {
  // Values run on across line ends; a quoted value keeps its comma, spaces round a bare value are
  // trimmed, and text after a closing quote, such as "junk", is dropped.
  value_reader in(QStringLiteral("C,20,\"x,y\"\r\nCHN,,,\n  bare  ,\"q\"junk,last"));
  const QStringList expected{"C", "20", "x,y", "CHN", "", "", "", "bare", "q", "last", ""};
  // Once "last" is read no text is left, yet one more call still returns an empty value before
  // at_end() turns true.
  for (const auto& e : expected) EXPECT_EQ(in.next(), e);
  EXPECT_TRUE(in.at_end());
}

TEST(fields, a_quoted_value_without_its_closing_quote_ends_at_its_line_end) {
  const struct {
    const char* text;
    QStringList values;
  } cases[] = {
      {"\"open,x\r\nnext,y", {"open,x", "next", "y"}},
      {"\"open\nnext", {"open", "next"}},
      {"a,\"b\rc,\"d\"", {"a", "b", "c", "d"}},
      {"\"", {""}},
  };
  // A lone "\r" ends a line just as "\r\n" and "\n" do, so "b\rc" gives "b" and then "c"; a lone
  // quote gives one empty value.
  for (const auto& c : cases) {
    value_reader in(QString::fromLatin1(c.text));
    for (const auto& v : c.values) EXPECT_EQ(in.next(), v) << c.text;
    EXPECT_TRUE(in.at_end()) << c.text;
  }
}

TEST(fields, quoted_line_quotes_every_value_and_keeps_it_on_one_line) {
  EXPECT_EQ(quoted_line("TRKFR#12", {"a", "", "c"}), "TRKFR#12,\"a\",\"\",\"c\"");
  // Line breaks and double quotes inside values are removed, so "a\r\nb" is written as "ab" and a
  // value of only "\n" as an empty quoted pair.
  EXPECT_EQ(quoted_line("G", {"a\r\nb", "x\"y", "\n"}), "G,\"ab\",\"xy\",\"\"");
}
