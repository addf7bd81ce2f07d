// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "link/settings_file.h"
#include "link_fixture.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::fixture;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {

// The values of tests/data/settings/full.cgf.
scanner_settings full_settings() {
  // Row 9 holds -1 for its mode and delay, the same value the defaults test expects for CSMOD1 and
  // CSDLY4.
  scanner_settings s;
  s.same[0].name = "NOAA Home";
  s.same[0].fips[0] = "012345";
  s.same[2].name = "Lake";
  s.same[2].fips[7] = "099999";
  s.weather_priority = true;
  s.close_call_enabled = true;
  s.close_call = 2;
  s.close_call_override = true;
  s.alert_mode = 0;
  s.bands = {true, false, true, false, true, false, true};
  s.ranges[0] = {true, "0150.0000", "0160.0000", "Marine", 2, 4, true, false, 3};
  s.ranges[9] = {false, "406.0000", "420.0000", "Fed", -1, 0, false, true, -1};
  s.contrast = 11;
  s.backlight = 3;
  s.priority = 2;
  s.battery_saver = true;
  s.key_beep = false;
  // The second message line has a non-ASCII character, so the byte comparison also covers the
  // file's text encoding.
  s.opening_message = {"Hello", QString::fromUtf8("World \xc3\xa9")};
  s.max_auto_store = "40";
  s.search_att = true;
  s.pager_screen = true;
  s.sub_tone_search = true;
  s.search_delay = 4;
  s.search_mode = 3;
  s.search_step = 11;
  return s;
}

// The key part of a "KEY=value" line; a line without "=" gives the whole line.
QString key_of(const QString& line) { return line.section(u'=', 0, 0); }

}  // namespace

// Raw bytes are compared, so line endings, key order and encoding must all match the fixture.
TEST(settings_file, writes_the_fixture_byte_for_byte) {
  test_home home;
  const QString path = home.path("out.cgf");
  ASSERT_TRUE(save_settings_file(path, full_settings()).ok());
  EXPECT_EQ(file_bytes(path), file_bytes(fixture("settings/full.cgf")));
}

TEST(settings_file, key_order_of_the_file) {
  const QStringList lines = settings_file_lines(scanner_settings{});
  // 164 lines: the section header, 45 SAM lines, 12 weather and close call lines, 90 range lines
  // (9 keys for each of 10 rows) and 16 more.
  ASSERT_EQ(lines.size(), 164);
  EXPECT_EQ(lines[0], "[test]");
  // SAME items run over the five lines before the next item.
  const char* head[] = {"SAM10", "SAM20", "SAM30", "SAM40", "SAM50", "SAM11", "SAM21"};
  // In the SAM keys the first digit runs fastest: SAM10 to SAM50, then SAM11.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(key_of(lines[1 + i]), head[i]);
  EXPECT_EQ(key_of(lines[45]), "SAM58");
  const char* middle[] = {"WXPRI", "CCENE", "CCMDE", "CCOVE", "CCAMD", "CCBND0"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(key_of(lines[46 + i]), middle[i]);
  EXPECT_EQ(key_of(lines[57]), "CCBND6");
  const char* row1[] = {"CSSTR1", "CSEND1", "CSTAG1", "CSMOD1", "CSSTP1",
                        "CSDLY1", "CSATT1", "CSDSK1", "CSENA1", "CSSTR2"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(key_of(lines[58 + i]), row1[i]);
  // Rows end at index 147, that is 58 + 90 - 1, with CSENA10.
  EXPECT_EQ(key_of(lines[147]), "CSENA10");
  const char* tail[] = {"KONTR",  "BL",    "PRIO",  "BATSV", "KEYBP", "OPM0",   "OPM1",    "SRCMAX",
                        "SRCATT", "SRCDS", "SRCPS", "SRCRF", "SRCST", "SRCDLY", "SRCMODE", "SRCSTEP"};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(key_of(lines[148 + i]), tail[i]);
}

TEST(settings_file, defaults_as_written) {
  const QStringList lines = settings_file_lines(scanner_settings{});
  const struct {
    const char* line;
  } cases[] = {{"CCMDE=0"}, {"CCAMD=3"}, {"CSMOD1=-1"}, {"CSDLY4=-1"}, {"CSENA10=1"},
               {"KONTR=7"}, {"PRIO=-1"}, {"SRCDLY=2"},  {"SRCMAX="},   {"SAM31="}};
  // Each line must appear exactly as written, so an empty value such as SRCMAX= still carries its
  // "=".
  for (const auto& c : cases) EXPECT_TRUE(lines.contains(c.line)) << c.line;
}

TEST(settings_file, reads_the_fixture_back) {
  scanner_settings s;
  ASSERT_TRUE(load_settings_file(fixture("settings/full.cgf"), s).ok());
  // Loading the fixture into default settings must give exactly the values it was written from.
  EXPECT_EQ(s, full_settings());
}

TEST(settings_file, round_trip_keeps_every_saved_value) {
  test_home home;
  scanner_settings s = full_settings();
  s.ranges[4] = {false, "25.0000", "26.0000", "x", 3, 11, true, true, 5};
  s.opening_message = {"a=b", ""};  // "=" inside a value stays part of it
  // The ".cg2" suffix is saved and loaded in the same way.
  const QString path = home.path("r.cg2");
  ASSERT_TRUE(save_settings_file(path, s).ok());
  scanner_settings back;
  ASSERT_TRUE(load_settings_file(path, back).ok());
  EXPECT_EQ(back, s);
}

TEST(settings_file, missing_keys_take_their_defaults_and_bad_positions_change_nothing) {
  scanner_settings s = full_settings();
  // Only these keys are given, so the checks below show which fields keep their value when a key
  // is missing or invalid and which fall back to a default.
  apply_settings_lines({"[test]", "CCAMD=9", "BL=x", "KONTR=14", "SRCMODE=-1", "CSMOD3=3", "CSENA2=1", "CSATT1=maybe"},
                       s);
  EXPECT_EQ(s.close_call, 2);  // CCMDE missing: unchanged
  EXPECT_EQ(s.alert_mode, 0);  // 9 is outside the list
  EXPECT_EQ(s.backlight, 3);   // not a number
  EXPECT_EQ(s.contrast, 14);
  EXPECT_EQ(s.search_mode, 3);  // -1 is outside the list
  EXPECT_EQ(s.ranges[2].mode, 3);
  EXPECT_TRUE(s.ranges[1].enabled);
  EXPECT_FALSE(s.ranges[0].enabled);  // CSENA1 missing reads "0"
  EXPECT_TRUE(s.ranges[0].att);       // neither 0 nor 1: unchanged
  EXPECT_EQ(s.ranges[0].mode, 0);     // CSMOD1 missing reads "0"
  EXPECT_EQ(s.priority, 0);           // PRIO missing reads "0"
  EXPECT_EQ(s.search_delay, 0);       // SRCDLY missing reads "0"
  EXPECT_FALSE(s.weather_priority);
  EXPECT_EQ(s.same[0].name, "");
  EXPECT_EQ(s.ranges[0].start, "");
  EXPECT_EQ(s.opening_message[1], "");
}

TEST(settings_file, keys_of_other_sections_are_ignored) {
  scanner_settings s;
  // Section names and keys match regardless of case and of spaces around "=", and keys in any
  // other section are skipped.
  apply_settings_lines({"[other]", "KONTR=3", "[TEST]", "bl = 2", "[x]", "BL=4"}, s);
  EXPECT_EQ(s.contrast, 7);  // only in [other]: the default "7"
  EXPECT_EQ(s.backlight, 2);
}

TEST(settings_file, line_ends_inside_values_do_not_split_lines) {
  scanner_settings s;
  // The CR LF inside the value is dropped rather than written, so the line count stays 164.
  s.opening_message[0] = "two\r\nlines";
  const QStringList lines = settings_file_lines(s);
  EXPECT_TRUE(lines.contains("OPM0=twolines"));
  EXPECT_EQ(lines.size(), 164);
}

TEST(settings_file, missing_and_damaged_files) {
  test_home home;
  scanner_settings s = full_settings();
  // A missing file reports its path as the problem's location and still resets s as if no lines
  // were read.
  EXPECT_EQ(load_settings_file(home.path("none.cgf"), s).problems.at(0).where, home.path("none.cgf"));
  scanner_settings all_defaults = full_settings();
  apply_settings_lines({}, all_defaults);
  EXPECT_EQ(s, all_defaults);
  EXPECT_EQ(s.alert_mode, 1);  // "CCAMD" missing reads "1"
  EXPECT_EQ(s.contrast, 7);

  QByteArray junk(4096, '\0');
  // Random bytes, so the binary case differs on each run.
  for (auto& b : junk) b = char(QRandomGenerator::global()->bounded(256));
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", ""},
      {"binary", junk},
      {"truncated", file_bytes(fixture("settings/full.cgf")).left(700)},
      {"long line", "[test]\r\nOPM0=" + QByteArray(300000, 'A') + "\r\nBL=2"},
      {"no section", "KONTR=3\r\nBL=2\r\n"},
      {"no equals", "[test]\r\nKONTR\r\nBL\r\n"},
  };
  for (const auto& c : cases) {
    const QString path = home.path(QStringLiteral("d.cgf"));
    write_bytes(path, c.bytes);
    scanner_settings d;
    // Every damaged file still loads; the message is held to at most 254 characters, and no KONTR
    // value is taken, so contrast keeps its default 7.
    EXPECT_TRUE(load_settings_file(path, d).ok()) << c.name;
    EXPECT_LE(d.opening_message[0].size(), 254) << c.name;
    EXPECT_EQ(d.contrast, 7) << c.name;
  }
}

TEST(settings_file, truncated_file_keeps_what_it_holds) {
  test_home home;
  const QByteArray full = file_bytes(fixture("settings/full.cgf"));
  const QString path = home.path("t.cgf");
  // Cuts the file just before the second row's first key.
  write_bytes(path, full.left(full.indexOf("CSSTR2")));
  scanner_settings s;
  ASSERT_TRUE(load_settings_file(path, s).ok());
  // Row 1 and every key before it keep their values; later keys take defaults, such as an empty
  // start for row 10 and search_step 0.
  EXPECT_EQ(s.ranges[0], full_settings().ranges[0]);
  EXPECT_EQ(s.close_call, 2);
  EXPECT_EQ(s.ranges[9].start, "");
  EXPECT_EQ(s.search_step, 0);
}

TEST(settings_file, name_from_the_file_dialog) {
  const struct {
    const char* chosen;
    const char* name;
  } cases[] = {{"/h/close", "/h/close.cgf"},     {"/h/a.cg2", "/h/a.cg2"},     {"/h/A.CGF", "/h/A.CGF"},
               {"/h/a.cgf.bak", "/h/a.cgf.bak"}, {"/h/a.Cgf", "/h/a.Cgf.cgf"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(settings_file_name(c.chosen), c.name) << c.chosen;
}
