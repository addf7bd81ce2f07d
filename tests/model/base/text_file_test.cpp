// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "model/base/cp1252.h"
#include "model/base/text_file.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::file_size_limit;
using kav::test::test_home;
using kav::test::write_bytes;

TEST(text_file, byte_lines_cut_lines_as_the_text_reader_does) {
  // The cases mix "\r\n", lone "\n" and lone "\r", blank lines, a quoted value and bytes above
  // 0x7F, so both the line cutting and the cp1252 decoding are compared.
  const QByteArray cases[] = {"",         "a",          "a\r\n",           "a\r\nb",    "a\nb\rc\r\nd",
                              "\r\r\n\n", "a\n\rb\r\n", "x,\"y\"\r\n\r\n", "\xe9\x80\r"};
  for (const QByteArray& bytes : cases) {
    QStringList cut;
    // byte_lines cuts the raw bytes; decoding each piece afterwards must give the same lines as
    // decoding first and then cutting with split_lines.
    byte_lines lines(bytes);
    while (!lines.at_end()) cut << from_cp1252(lines.next());
    EXPECT_EQ(cut, split_lines(from_cp1252(bytes))) << bytes.toStdString();
    QByteArray joined;
    // append_crlf_lines must give the same bytes as joining the decoded lines with crlf_bytes, the
    // empty input included.
    append_crlf_lines(joined, bytes);
    EXPECT_EQ(joined, crlf_bytes(split_lines(from_cp1252(bytes)))) << bytes.toStdString();
  }
}

TEST(text_file, scratch_files_are_written_and_a_failed_write_keeps_the_old_one) {
  test_home h;
  const QString path = h.paths.temp_file("scratch.txt");
  ASSERT_TRUE(write_scratch_file(path, "first\r\n").ok());
  EXPECT_EQ(file_bytes(path), "first\r\n");
  ASSERT_TRUE(write_scratch_file(path, "second").ok());
  EXPECT_EQ(file_bytes(path), "second");
  {
    // While disk_full lives, writes beyond 3 bytes are expected to fail with "File too large"; it
    // ends at the closing brace, so later writes have no limit.
    const file_size_limit disk_full(3);
    const result<> failed = write_scratch_file(path, "third, longer than the limit");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.problems.front().what, "File too large");
    // A failed write to a path that did not exist before must not leave a partial file there.
    const result<> failed_new = write_scratch_file(h.paths.temp_file("new.txt"), "longer than the limit");
    EXPECT_FALSE(failed_new.ok());
  }
  EXPECT_EQ(file_bytes(path), "second");
  EXPECT_FALSE(QFile::exists(h.paths.temp_file("new.txt"))) << "no half-written file is left";
  // Only scratch.txt remains in the temp folder, so failed writes leave no stray files beside it.
  EXPECT_EQ(QDir(h.paths.temp()).entryList(QDir::Files), QStringList{"scratch.txt"});

  // A folder standing at the target path, or a missing parent folder, makes the write fail.
  ASSERT_TRUE(QDir().mkpath(h.paths.temp_file("folder/x")));
  EXPECT_FALSE(write_scratch_file(h.paths.temp_file("folder"), "x").ok());
  EXPECT_FALSE(write_scratch_file(h.path("no/such/folder/f.txt"), "x").ok());
}

TEST(text_file, saving_many_files_replaces_each_and_fails_only_the_ones_that_cannot_be_saved) {
  test_home h;
  write_bytes(h.path("old.mem"), "old");
  QFile::setPermissions(h.path("old.mem"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  ASSERT_TRUE(QDir().mkpath(h.path("folder.mem")));
  const std::vector<file_to_save> files{{h.path("new.mem"), "new\r\n"},
                                        {h.path("old.mem"), "replaced"},
                                        {h.path("folder.mem"), "x"},
                                        {h.path("missing/f.mem"), "x"}};
  // save_files returns one result per file, in the same order, and a failure in one file does not
  // stop the others.
  const std::vector<result<>> saved = save_files(files);
  ASSERT_EQ(saved.size(), files.size());
  EXPECT_TRUE(saved[0].ok());
  EXPECT_TRUE(saved[1].ok());
  EXPECT_FALSE(saved[2].ok());
  EXPECT_FALSE(saved[3].ok());
  EXPECT_FALSE(saved[3].problems.front().what.isEmpty());
  EXPECT_EQ(file_bytes(h.path("new.mem")), "new\r\n");
  EXPECT_EQ(file_bytes(h.path("old.mem")), "replaced");
  // Masking with 0x0777 keeps only the user, group and other bits of QFile::Permissions and drops
  // the owner bits.
  EXPECT_EQ(QFile::permissions(h.path("old.mem")) & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup)
      << "the old file's permissions are kept";
  // No "*.save-*" files, hidden ones included, are left after saving.
  EXPECT_EQ(QDir(h.dir.path()).entryList({"*.save-*"}, QDir::Files | QDir::Hidden), QStringList{});

  const file_size_limit disk_full(3);
  // An existing file that cannot be replaced in full keeps its old bytes.
  const std::vector<result<>> full = save_files({{h.path("old.mem"), "longer than the limit"}});
  EXPECT_EQ(full.front().problems.front().what, "File too large");
  EXPECT_EQ(file_bytes(h.path("old.mem")), "replaced");
}

TEST(text_file, reads_every_kind_of_line_end_and_names_a_file_it_cannot_open) {
  test::test_home home;
  test::write_bytes(home.path("mixed.txt"), "one\r\ntwo\nthree\rlast \x80");
  const auto lines = read_lines(home.path("mixed.txt"));
  ASSERT_TRUE(lines.ok());
  // "\r\n", "\n" and a lone "\r" each end a line, the last line needs no ending, and its final
  // byte is decoded as cp1252.
  EXPECT_EQ(lines.value, (QStringList{"one", "two", "three", QString("last ") + QChar(0x20AC)}));

  // Each of the three readers reports a missing file as exactly one problem whose where is the
  // path.
  for (const auto& missing : {read_lines(home.path("none.txt")).problems, read_text(home.path("none.txt")).problems,
                              read_bytes(home.path("none.txt")).problems}) {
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
    // The limit is created inside the if block, so it covers only the save in that branch.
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
    // message() joins where and what as "path: what".
    EXPECT_EQ(saved.message(), c.path + ": " + saved.what()) << c.name;
  }
  // After all three failed saves, a.txt still holds its first contents.
  EXPECT_EQ(test::file_bytes(home.path("a.txt")), "old\r\n");
}
