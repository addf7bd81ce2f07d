// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/settings/name_history.h"
#include "support/test_home.h"

using namespace kav;

// Loading accepts CRLF or LF and a last line with no end, and keeps the names sorted. Suggestions
// match a case-sensitive prefix of the trimmed typed text, and empty text suggests nothing.
TEST(name_history, reads_sorted_up_to_the_limit_and_suggests_by_prefix) {
  test::test_home home;
  QByteArray text = "Police\r\nFire 2\nFire 1\r\nAmbulance";
  test::write_bytes(home.path("history.txt"), text);
  name_history h;
  h.load(home.path("history.txt"));
  EXPECT_EQ(h.names(), (QStringList{"Ambulance", "Fire 1", "Fire 2", "Police"}));
  struct suggestion_case {
    QString typed;
    QStringList expected;
  };
  const suggestion_case cases[] = {
      {"Fi", {"Fire 1", "Fire 2"}}, {"  Fire 2 ", {"Fire 2"}}, {"fi", {}}, {"", {}}, {"Zulu", {}}};
  for (const auto& c : cases) EXPECT_EQ(h.suggestions(c.typed), c.expected) << c.typed.toStdString();

  // add trims, refuses blanks and names already present after trimming, and keeps the list sorted,
  // so EMS lands second. save ends every name with CRLF.
  EXPECT_TRUE(h.add(" EMS "));
  EXPECT_FALSE(h.add("EMS"));
  EXPECT_FALSE(h.add("Police "));
  EXPECT_FALSE(h.add("   "));
  EXPECT_EQ(h.names()[1], "EMS");
  ASSERT_TRUE(h.save(home.path("out.txt")).ok());
  EXPECT_EQ(test::file_bytes(home.path("out.txt")), "Ambulance\r\nEMS\r\nFire 1\r\nFire 2\r\nPolice\r\n");
}

TEST(name_history, long_missing_and_damaged_files) {
  test::test_home home;
  name_history h;
  h.load(home.path("missing.txt"));
  EXPECT_TRUE(h.names().isEmpty());
  QByteArray many;
  for (int i = 0; i < 4000; ++i) many += "n" + QByteArray::number(i) + "\r\n";
  test::write_bytes(home.path("many.txt"), many);
  h.load(home.path("many.txt"));
  // The 4000 names are cut to max_names, and a full history refuses a new name.
  EXPECT_EQ(h.names().size(), name_history::max_names);
  EXPECT_FALSE(h.add("new name"));  // full
  // Bytes that include NULs still leave at most max_names after loading.
  QByteArray junk(100000, '\0');
  for (int i = 0; i < junk.size(); ++i) junk[i] = char(i * 7919 % 256);
  test::write_bytes(home.path("junk.txt"), junk);
  h.load(home.path("junk.txt"));
  EXPECT_LE(h.names().size(), name_history::max_names);
}
