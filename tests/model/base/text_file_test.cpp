// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>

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
  // A user file, and a working file that is not waited for on disk, fail alike.
  const struct {
    const char* name;
    result<> (*save)(const QString&);
  } savers[] = {
      {"save_lines", [](const QString& path) { return save_lines(path, {"a much longer new text"}); }},
      {"save_working_file",
       [](const QString& path) { return save_working_file(path, crlf_bytes({"a much longer new text"})); }},
  };
  for (const auto& s : savers) {
    for (const auto& c : cases) {
      result<> saved;
      if (c.size_limit > 0) {
        test::file_size_limit full(c.size_limit);
        saved = s.save(c.path);
      } else {
        saved = s.save(c.path);
      }
      ASSERT_EQ(saved.problems.size(), 1u) << s.name << ": " << c.name;
      EXPECT_EQ(saved.problems[0].where, c.path) << s.name << ": " << c.name;
      EXPECT_FALSE(saved.what().isEmpty()) << s.name << ": " << c.name;
      EXPECT_EQ(saved.message(), c.path + ": " + saved.what()) << s.name << ": " << c.name;
    }
    EXPECT_EQ(test::file_bytes(home.path("a.txt")), "old\r\n") << s.name;
    EXPECT_EQ(QDir(home.dir.path()).entryList(QDir::Files), QStringList{"a.txt"}) << s.name;
  }
  ASSERT_TRUE(save_working_file(home.path("a.txt"), "new\r\n").ok());
  EXPECT_EQ(test::file_bytes(home.path("a.txt")), "new\r\n");
}
