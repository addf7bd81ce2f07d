// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "io/csv_mapper.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::fixture;

namespace {

// Loads text through parse_csv into the mapper and keeps only the grid, dropping the too_large
// flag.
text_grid grid_of(const char* text) { return mapper_from_table(parse_csv(QString::fromLatin1(text))).grid; }

}  // namespace

// Each case fills column 1. detect_column_type returns a type name or empty, and the column header
// becomes that name, or else the column number as text.
TEST(csv_mapper, column_types) {
  struct row {
    const char* what;
    const char* column;  // cells of column 1, one per line
    const char* type;
  };
  // Matching is case-sensitive here: "FREQ" types the column but "Frequency" and "freq" do not.
  // The first matching cell decides, so "NFM" in row 3 beats "FREQ" in row 5. Only the first 20
  // rows are examined, so "FM" on row 21 is missed.
  const row rows[] = {
      {"FREQ in capitals", "x\nRX FREQ\n", "Frequency (MHz)"},
      {"frequency in mixed case is not typed", "Frequency\nfreq\n", ""},
      {"talk group", "tgid\n", "Trunk ID"},
      {"ID", "Unit ID\n", "Trunk ID"},
      {"PL", "PL 67.0\n", "Subtone"},
      {"CSQ", "CSQ\n", "Subtone"},
      {"the first passing cell decides", "a\nb\nNFM\nc\nFREQ\n", "Mode"},
      {"nothing passes", "154.43\n155.1\n", ""},
      {"past row 20 is not looked at", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\nFM\n",
       ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const text_grid g = grid_of(r.column);
    EXPECT_EQ(detect_column_type(g, 1), QString::fromLatin1(r.type));
    EXPECT_EQ(g.header(1), *r.type ? QString::fromLatin1(r.type) : QStringLiteral("1"));
  }
}

// Fifteen "FM" cells give 15 columns, but only columns 1–9 get a type header and column 10 keeps
// its number. A two-cell line still yields 10 columns, so a grid has at least ten.
TEST(csv_mapper, load_grows_columns_and_types_only_the_first_nine) {
  QByteArray line;
  for (int c = 1; c <= 15; ++c) line += (c > 1 ? "," : "") + QByteArray("FM");
  const text_grid g = grid_of(line.constData());
  EXPECT_EQ(g.columns(), 15);
  EXPECT_EQ(g.rows(), 1);
  EXPECT_EQ(g.header(9), "Mode");
  EXPECT_EQ(g.header(10), "10");
  EXPECT_EQ(grid_of("a,b").columns(), 10);
}

TEST(csv_mapper, fixture_loads_with_types) {
  const auto table = read_csv_file(fixture("csv/header_tags.csv"));
  ASSERT_TRUE(table.ok()) << table.message().toStdString();
  const mapper_load load = mapper_from_table(table.value);
  EXPECT_FALSE(load.too_large);
  EXPECT_EQ(load.grid.rows(), 4);
  EXPECT_EQ(load.grid.header(3), "Subtone");
  EXPECT_EQ(load.grid.header(4), "Mode");
  // Row 3 of this fixture holds a quoted cell spanning two file lines, read back as "two lines" in
  // column 5.
  EXPECT_EQ(load.grid.cell(3, 5), "two lines");
}

// The saved file opens with a fixed title line. Each grid row follows, led by its row number, with
// cells quoted by CSV rules ("a,b"), empty cells as empty fields, and a trailing comma.
TEST(csv_mapper, saved_file) {
  text_grid g(2, 2);
  g.set_cell(1, 1, "154.43");
  g.set_cell(1, 2, "a,b");
  g.set_cell(2, 2, "x");
  EXPECT_EQ(mapper_file_lines(g),
            (QStringList{"RidorIruZuvivar,data,Tevor,The Netherlands", "1,154.43,\"a,b\",", "2,,x,"}));
}

TEST(csv_mapper, too_large) {
  QString text;
  for (int i = 0; i < 30; ++i) text += QStringLiteral("%1\n").arg(i);
  // A row limit of 25 stops parsing after 25 of the 30 lines. The mapper flags too_large yet keeps
  // those 25 rows.
  const mapper_load load = mapper_from_table(parse_csv(text, 25));
  EXPECT_TRUE(load.too_large);
  EXPECT_EQ(load.grid.rows(), 25);
  EXPECT_EQ(QString::fromUtf16(too_large_text), "File too large, quiting import.");
}

// ".csv" is appended only to "list". Any dot leaves the name unchanged, whether it is in the
// directory part ("/a.b/list"), a real extension ("list.txt") or a trailing dot ("list.").
TEST(csv_mapper, file_names) {
  const std::pair<const char*, const char*> rows[] = {
      {"list", "list.csv"}, {"list.txt", "list.txt"}, {"/a.b/list", "/a.b/list"}, {"list.", "list."}};
  for (const auto& [chosen, name] : rows) EXPECT_EQ(mapper_file_name(chosen), name) << chosen;
}
