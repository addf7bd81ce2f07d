/*
 * Checks the text helpers that split replies and stored lines into fields. reply_field cuts at
 * every comma with no regard to quotes. line_field is given the index the line must reach.
 * value_reader steps through quoted and bare values across line ends. quoted_line writes a record
 * with every value quoted.
 */
#include <gtest/gtest.h>

#include "model/fields.h"

using namespace kav;

TEST(fields, reply_field_splits_at_every_comma_and_ignores_quotes) {
  const QString reply = QStringLiteral("SIN,\"a,b\",3\r");
  EXPECT_EQ(reply_field(reply, 0), "SIN");
  EXPECT_EQ(reply_field(reply, 1), "\"a");
  EXPECT_EQ(reply_field(reply, 3), "3");
  EXPECT_EQ(reply_field(reply, 4), "");
  EXPECT_EQ(reply_field(QString(30, u','), 26), "");  // fields past 25 cannot be reached
}

TEST(fields, line_field_checks_the_last_index) {
  const QString line = QStringLiteral("CHN,\"0154.4300\",\"a\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");
  EXPECT_EQ(line_field(line, 1, 12), "0154.4300");
  EXPECT_EQ(line_field(line, 2, 0), "a");
  // This line's last index is 2, below the 12 asked for, so the call yields "0" instead of field
  // 1.
  EXPECT_EQ(line_field(QStringLiteral("CHN,\"1\",\"2\""), 1, 12), "0");
}

TEST(fields, value_reader_reads_across_lines_with_quotes) {
  value_reader in(QStringLiteral("C,20,\"x,y\"\r\nCHN,,,\n  bare  ,\"q\"junk,last"));
  const QStringList expected{"C", "20", "x,y", "CHN", "", "", "", "bare", "q", "last", ""};
  for (const auto& e : expected) EXPECT_EQ(in.next(), e);
  EXPECT_TRUE(in.at_end());
}

TEST(fields, quoted_line_quotes_every_value) {
  EXPECT_EQ(quoted_line("TRKFR#12", {"a", "", "c"}), "TRKFR#12,\"a\",\"\",\"c\"");
}
