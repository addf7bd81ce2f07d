// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/settings/default_data.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {
QString defdata(const test_home& home) { return home.paths.file(QStringLiteral("defdata.ini")); }
}  // namespace

// A missing file turns every item on with position 0. An empty file, by contrast, reads every flag
// off.
TEST(default_data, missing_file_uses_every_item_with_position_0) {
  test_home home;
  const auto d = default_data::read(defdata(home));
  for (int i = 0; i < default_data::count; ++i) {
    EXPECT_TRUE(d.use[i]) << i;
    EXPECT_EQ(d.value[i], 0) << i;
  }
}

TEST(default_data, round_trip) {
  test_home home;
  default_data d;
  d.use = {true, false, true, true, false, false, true, false};
  d.value = {0, 1, 2, 2, 1, 0, 1, 2};
  ASSERT_TRUE(d.write(defdata(home)).ok());
  // The file holds eight use flags as 1 or 0, then eight values, each on its own CRLF-ended line.
  EXPECT_EQ(file_bytes(defdata(home)),
            "1\r\n0\r\n1\r\n1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n1\r\n2\r\n2\r\n1\r\n0\r\n1\r\n2\r\n");
  EXPECT_EQ(default_data::read(defdata(home)), d);
}

TEST(default_data, checks_every_value) {
  struct row {
    QByteArray file;
    std::array<bool, 8> use;
    std::array<int, 8> value;
  };
  // Blanks around a value are dropped, so " 2 " reads 2. In the last row a quoted "1" reads 1,
  // while 1.0 and 1e0 read 0.
  const row rows[] = {
      // A flag other than 0/1 reads 0; a value outside 0..2 reads 0.
      {"1\n2\n-1\n1\nyes\n1\n0\n1\n3\n2\n1\n-2\n0\n9\n 2 \nx\n",
       {true, false, false, true, false, true, false, true},
       {0, 2, 1, 0, 0, 0, 2, 0}},
      // Short: what is missing reads 0.
      {"1\r\n1\r\n1", {true, true, true, false, false, false, false, false}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"", {}, {}},
      // Values separated by commas are read one after another, as before.
      {"1,1,0,0,1,1,0,0\n2,2,2,2,1,1,1,1\n",
       {true, true, false, false, true, true, false, false},
       {2, 2, 2, 2, 1, 1, 1, 1}},
      {"\"1\"\n\"0\"\n1.0\n1e0\n", {true, false, false, false, false, false, false, false}, {}},
  };
  for (const auto& r : rows) {
    test_home home;
    // Each row gets a fresh home, so no file from an earlier row is read.
    write_bytes(defdata(home), r.file);
    const auto d = default_data::read(defdata(home));
    EXPECT_EQ(d.use, r.use) << r.file.constData();
    EXPECT_EQ(d.value, r.value) << r.file.constData();
  }
}

// Junk bytes, a megabyte each of 1, quote marks or line ends, and three NULs must still give
// values in 0..2 and come back unchanged after a write and a read.
TEST(default_data, damaged_files_do_not_crash) {
  QByteArray junk;
  for (int i = 0; i < 70000; ++i) junk.append(char((i * 53 + 3) % 256));
  const QByteArray files[] = {junk, QByteArray(1 << 20, '1'), QByteArray(1 << 20, '"'), QByteArray(1 << 20, '\n'),
                              QByteArray("\0\0\0", 3)};
  for (const auto& bytes : files) {
    test_home home;
    write_bytes(defdata(home), bytes);
    const auto d = default_data::read(defdata(home));
    for (int v : d.value) EXPECT_TRUE(v >= 0 && v <= 2);
    ASSERT_TRUE(d.write(defdata(home)).ok());
    EXPECT_EQ(default_data::read(defdata(home)), d);
  }
}
