// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/base/text_file.h"
#include "support/test_home.h"

using namespace kav;

TEST(text_file, reads_every_kind_of_line_end_and_names_a_file_it_cannot_open) {
  test::test_home home;
  test::write_bytes(home.path("mixed.txt"), "one\r\ntwo\nthree\rlast \x80");
  const auto lines = read_lines(home.path("mixed.txt"));
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(lines.value, (QStringList{"one", "two", "three", QString("last ") + QChar(0x20AC)}));

  for (const auto& missing : {read_lines(home.path("none.txt")).problems, read_text(home.path("none.txt")).problems}) {
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].where, home.path("none.txt"));
    EXPECT_FALSE(missing[0].what.isEmpty());
  }
}

TEST(text_file, a_failed_save_names_the_file_and_keeps_the_old_one) {
  test::test_home home;
  ASSERT_TRUE(save_lines(home.path("a.txt"), {"old"}).ok());
  EXPECT_EQ(test::file_bytes(home.path("a.txt")), "old\r\n");

  const struct {
    const char* name;
    QString path;
    long long size_limit;  // 0: none
  } cases[] = {
      {"missing folder", home.path("no/such/a.txt"), 0},
      {"a folder in the way", home.dir.path(), 0},
      {"disk full", home.path("a.txt"), 4},
  };
  for (const auto& c : cases) {
    result<> saved;
    if (c.size_limit > 0) {
      test::file_size_limit full(c.size_limit);
      saved = save_lines(c.path, {"a much longer new text"});
    } else {
      saved = save_lines(c.path, {"a much longer new text"});
    }
    ASSERT_EQ(saved.problems.size(), 1u) << c.name;
    EXPECT_EQ(saved.problems[0].where, c.path) << c.name;
    EXPECT_FALSE(saved.what().isEmpty()) << c.name;
    EXPECT_EQ(saved.message(), c.path + ": " + saved.what()) << c.name;
  }
  EXPECT_EQ(test::file_bytes(home.path("a.txt")), "old\r\n");
}
