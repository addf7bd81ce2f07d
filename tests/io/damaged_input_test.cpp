// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged, huge and hostile CSV input: every step from the file to the model
// takes it without crashing, hanging or growing without bound.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

#include "io/catchers.h"
#include "io/csv_channels.h"
#include "io/csv_mapper.h"
#include "model/data/records.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::fixture;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {

// Runs a file through everything that reads CSV; returns the rows read.
std::size_t take(const QString& path, test_home& home, const csv_limits& limits = {}) {
  // A file that can't be read stops here with 0 rows; otherwise the table must keep within the row
  // limit.
  const auto table = read_csv_file(path, limits);
  if (!table.ok()) return 0;
  EXPECT_LE(qsizetype(table.value.rows.size()), limits.max_rows);
  const mapper_load load = mapper_from_table(table.value);
  // The mapper keeps one grid row per table row read.
  EXPECT_EQ(std::size_t(load.grid.rows()), table.value.rows.size());
  const column_guess guess = guess_channel_fields(table.value);
  import_system data;
  // found and type_code are set before the import into slot 1 of the test home's model, which must
  // report the import as added.
  data.found = true;
  data.type_code = QStringLiteral("0");
  add_csv_groups(data, table.value, guess, QStringLiteral("G"), QStringLiteral("f"));
  const auto result = import_into_slot(home.model, 1, data);
  EXPECT_TRUE(result.added);
  // The whole file's decoded text also goes through find_frequencies; only that it returns is
  // tested.
  find_frequencies(decode_text(file_bytes(path)));
  return table.value.rows.size();
}

QStringList fixtures() {
  const QDir dir(fixture("csv"));
  QStringList out;
  for (const auto& name : dir.entryList({"*.csv"}, QDir::Files)) out << dir.filePath(name);
  return out;
}

}  // namespace

TEST(damaged_input, cut_and_junk_copies_of_the_fixtures) {
  test_home scratch;
  const QString path = scratch.path("damaged.csv");
  ASSERT_FALSE(fixtures().isEmpty());
  for (const QString& f : fixtures()) {
    SCOPED_TRACE(f.toStdString());
    const QByteArray bytes = file_bytes(f);
    ASSERT_FALSE(bytes.isEmpty());
    // Copies cut at every 11th byte count, from 0 up to the full size, cover the empty file and
    // points inside lines, quotes and multi-byte characters.
    for (qsizetype cut = 0; cut <= bytes.size(); cut += 11) {
      write_bytes(path, bytes.left(cut));
      take(path, scratch);
    }
    QByteArray junk = bytes;
    // Every fifth byte is overwritten by a fixed formula, so a failure repeats from run to run.
    for (qsizetype i = 0; i < junk.size(); i += 5) junk[i] = char((i * 131 + 7) % 256);
    write_bytes(path, junk);
    take(path, scratch);
    write_bytes(path, bytes + "\"unclosed at the end");
    take(path, scratch);
  }
}

TEST(damaged_input, binary_file) {
  test_home scratch;
  QByteArray junk;
  // 300000 bytes of a repeating non-text pattern.
  for (int i = 0; i < 300000; ++i) junk.append(char((i * 97 + 13) % 256));
  write_bytes(scratch.path("junk.csv"), junk);
  take(scratch.path("junk.csv"), scratch);
}

TEST(damaged_input, huge_cells_and_an_open_quote_keep_their_size) {
  test_home scratch;
  const QByteArray cell(1 << 20, 'N');
  // A 1 MiB name follows a frequency, then a line opens a quote before another 1 MiB cell and
  // never closes it. Three rows are expected, with the third line read normally.
  write_bytes(scratch.path("huge.csv"), "154.43," + cell + "\n\"" + cell + "\n155.1,x\n");
  const auto table = read_csv_file(scratch.path("huge.csv"));
  ASSERT_TRUE(table.ok()) << table.message().toStdString();
  ASSERT_EQ(table.value.rows.size(), 3u);  // the open quote ends with its line
  EXPECT_EQ(table.value.rows[0].cells[1].size(), cell.size());
  EXPECT_EQ(table.value.rows[1].cells[0].size(), cell.size());
  EXPECT_EQ(table.value.rows[2].cells, (QStringList{"155.1", "x"}));
  EXPECT_EQ(take(scratch.path("huge.csv"), scratch), 3u);

  // Import keeps a name of 16 characters, whatever came in.
  import_system data;
  add_csv_groups(data, table.value, guess_channel_fields(table.value), "G", "f");
  ASSERT_EQ(data.groups.size(), 1u);
  // The 1 MiB name from row 1 is imported as exactly 16 characters.
  EXPECT_EQ(data.groups[0].channels.at(0).values[1].size(), 16);
}

TEST(damaged_input, a_line_of_millions_of_commas_keeps_the_cell_limit) {
  test_home scratch;
  // Three million commas on one line are cut to max_columns cells and the row is marked cut; the
  // next line is unaffected.
  write_bytes(scratch.path("commas.csv"), "154.43,x" + QByteArray(3'000'000, ',') + "\n155.1,y\n");
  const auto table = read_csv_file(scratch.path("commas.csv"));
  ASSERT_TRUE(table.ok()) << table.message().toStdString();
  ASSERT_EQ(table.value.rows.size(), 2u);
  EXPECT_EQ(table.value.rows[0].cells.size(), csv_limits{}.max_columns);
  EXPECT_TRUE(table.value.rows[0].cut);
  EXPECT_EQ(table.value.rows[1].cells, (QStringList{"155.1", "y"}));
  EXPECT_EQ(take(scratch.path("commas.csv"), scratch), 2u);
}

TEST(damaged_input, many_lines_stop_at_the_limit) {
  test_home scratch;
  QByteArray text;
  // The 200000 lines fit the default limits, so they are all read with no truncation; a 1000-row
  // limit then keeps 1000 rows.
  for (int i = 0; i < 200000; ++i)
    text += QByteArray::number(150 + i % 20) + ".1250,Ch" + QByteArray::number(i) + ",FM\r\n";
  write_bytes(scratch.path("many.csv"), text);
  QElapsedTimer timer;
  timer.start();
  const auto table = read_csv_file(scratch.path("many.csv"));
  ASSERT_TRUE(table.ok()) << table.message().toStdString();
  EXPECT_EQ(table.value.rows.size(), 200000u);
  EXPECT_FALSE(table.value.truncated);
  const auto limited = read_csv_file(scratch.path("many.csv"), {1000, 1 << 20});
  EXPECT_EQ(limited.value.rows.size(), 1000u);
  EXPECT_TRUE(limited.value.truncated);
  // A file beyond the byte limit is read only up to it.
  const auto small = read_csv_file(scratch.path("many.csv"), {200000, 4096});
  EXPECT_TRUE(small.value.truncated);
  EXPECT_LT(small.value.rows.size(), 300u);
  // All three reads together must finish within 30 seconds.
  EXPECT_LT(timer.elapsed(), 30000);
}
