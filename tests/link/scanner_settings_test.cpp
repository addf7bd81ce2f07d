// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/scanner_settings.h"
#include "link_fixture.h"

using namespace kav;

// Indexes outside 0..11 go out as AUTO. On the way back "0" reads as index 0, while unknown codes,
// an empty string and lowercase "auto" give -1.
TEST(scanner_settings, step_codes_both_ways) {
  const struct {
    int index;
    const char* wire;
  } cases[] = {{0, "AUTO"}, {1, "500"}, {2, "625"}, {4, "833"}, {7, "1500"}, {11, "10000"}, {-1, "AUTO"}, {12, "AUTO"}};
  for (const auto& c : cases) EXPECT_EQ(step_to_wire(c.index), c.wire) << c.index;
  const struct {
    const char* wire;
    int index;
  } back[] = {{"AUTO", 0}, {"0", 0}, {"625", 2}, {"10000", 11}, {"123", -1}, {"", -1}, {"auto", -1}};
  for (const auto& c : back) EXPECT_EQ(step_from_wire(c.wire), c.index) << c.wire;
}

// Commas and double quotes become underscores and names are cut to 16 characters. An empty
// opening-message line becomes "_". FIPS codes that are only digits are zero-padded to six, and
// empty ones become "------". A range whose start is above its end is swapped, and frequencies are
// written with four decimals.
TEST(scanner_settings, tidy_before_sending) {
  scanner_settings s;
  s.opening_message = {"Hello, \"World\" and more", ""};
  s.same[1].name = "A,very,long,weather,name";
  s.same[1].fips = {"123", "", "654321", "12a", "", "", "", "7"};
  s.ranges[0].start = "460";
  s.ranges[0].end = "450";
  s.ranges[0].tag = "Tag, with \"quotes\" that is long";
  s.ranges[1].start = "154.0123";
  s.ranges[2].end = "118";
  const scanner_settings t = tidy_for_send(s);
  // "Hello, \"World\" and more" becomes "Hello_ _World_ and more" and then keeps its first 16
  // characters.
  EXPECT_EQ(t.opening_message[0], "Hello_ _World_ a");
  EXPECT_EQ(t.opening_message[1], "_");
  EXPECT_EQ(t.same[1].name, "A_very_long_weat");
  // "12a" is neither padded nor dashed, and "654321" already has six digits.
  const std::array<QString, 8> fips{"000123", "------", "654321", "12a", "------", "------", "------", "000007"};
  EXPECT_EQ(t.same[1].fips, fips);
  EXPECT_EQ(t.ranges[0].start, "450.0000");
  EXPECT_EQ(t.ranges[0].end, "460.0000");
  EXPECT_EQ(t.ranges[0].tag, "Tag_ with _quote");
  // 154.0123 keeps only two places, giving 154.0100.
  EXPECT_EQ(t.ranges[1].start, "154.0100");
  // A range with only one end is not completed; the missing end stays empty.
  EXPECT_EQ(t.ranges[1].end, "");
  EXPECT_EQ(t.ranges[2].start, "");
  EXPECT_EQ(t.ranges[2].end, "118.0000");
}

// SCO fields run step, mode, attenuation, delay, data skip, pager screen, sub-tone search,
// repeater find and then the digits of the maximum auto store, so "256x" goes out as 256. With the
// default priority no PRI line is built at all.
TEST(scanner_settings, set_commands) {
  scanner_settings s;
  EXPECT_EQ(sco_command(s), "SCO,AUTO,AUTO,0,2,0,0,0,0,0");
  EXPECT_EQ(clc_command(s), "CLC,0,0,A,00000");
  EXPECT_EQ(cnt_command(s), "CNT,8");
  EXPECT_EQ(csg_command(s), "CSG,0000000000");
  EXPECT_EQ(blt_command(s), "BLT,IF");
  EXPECT_EQ(bsv_command(s), "BSV,0");
  EXPECT_EQ(kbp_command(s), "KBP,0");
  EXPECT_EQ(pri_command(s), "");

  s.search_step = 8;
  s.search_mode = 4;
  s.search_att = true;
  s.search_delay = 5;
  s.data_skip = true;
  s.pager_screen = true;
  s.repeater_find = true;
  s.max_auto_store = "256x";
  // Step index 8 is "2000" and mode index 4 is "WFM".
  EXPECT_EQ(sco_command(s), "SCO,2000,WFM,1,5,1,1,0,1,256");
  s.pager_screen = false;
  s.sub_tone_search = true;
  EXPECT_EQ(sco_command(s), "SCO,2000,WFM,1,5,1,0,1,1,256");

  s.close_call = 2;
  s.close_call_override = true;
  s.alert_mode = 1;
  s.bands = {true, false, false, true, true, true, true};  // the two hidden boxes are not sent
  // Alert mode 1 goes out as "B" and 0 as "N". Only the first five band boxes are sent.
  EXPECT_EQ(clc_command(s), "CLC,2,1,B,10011");
  s.alert_mode = 0;
  s.bands = {};
  s.bands[1] = true;
  EXPECT_EQ(clc_command(s), "CLC,2,1,N,01000");

  s.contrast = 14;
  s.backlight = 4;
  s.battery_saver = s.key_beep = true;
  s.priority = 2;
  s.ranges[0].enabled = false;
  s.ranges[9].enabled = false;
  s.opening_message = {"Line one", "_"};
  // Contrast goes out one higher than stored: 14 is sent as 15, and the default is sent as 8.
  EXPECT_EQ(cnt_command(s), "CNT,15");
  EXPECT_EQ(blt_command(s), "BLT,SQ");
  EXPECT_EQ(bsv_command(s), "BSV,1");
  EXPECT_EQ(kbp_command(s), "KBP,1");
  EXPECT_EQ(pri_command(s), "PRI,2");
  // CSG carries one digit per range, with 1 for a disabled range, so disabling ranges 0 and 9
  // gives "1000000001".
  EXPECT_EQ(csg_command(s), "CSG,1000000001");
  EXPECT_EQ(oms_command(s), "OMS,Line one,_");
}

// Rows 1..9 address ranges[0..8] and row 10 is ranges[9], which the scanner calls range 0. Rows
// outside 1..10 give an empty line. A range without an end gives an empty line, so nothing is sent
// for it. Frequencies become eight digits: 450.0000 goes out as 04500000. Mode index 2 goes out as
// FM and step index 3 as 750.
TEST(scanner_settings, search_range_commands) {
  scanner_settings s;
  s.ranges[0] = {true, "450.0000", "460.0000", "Biz", 2, 3, true, true, 4};
  s.ranges[1] = {true, "25.0000", "", "Half", 0, 0, false, false, 0};
  s.ranges[2] = {true, "", "", "", -1, 0, false, false, -1};
  s.ranges[9] = {true, "1240.0000", "1300.0000", "", -1, 11, false, false, -1};
  const struct {
    int row;
    const char* line;
  } cases[] = {
      {1, "CSP,1,Biz,04500000,04600000,750,FM,1,4,1"},
      {2, ""},  // no end: the scanner keeps its range
      {3, ""},
      {10, "CSP,0,,12400000,13000000,10000,AUTO,0,0,0"},  // row 10 is range 0; nothing chosen goes as the first entry
      {0, ""},
      {11, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(csp_command(s, c.row), c.line) << c.row;
  EXPECT_EQ(range_number(10), 0);
  EXPECT_EQ(range_number(3), 3);
}

// Each apply_ function must reject a reply that is empty, NG, ERR, without "\r" or for another
// command, and must leave the settings untouched; the whole struct is compared afterwards.
TEST(scanner_settings, replies_that_are_no_answer_change_nothing) {
  const scanner_settings before = [] {
    scanner_settings s;
    s.search_att = true;
    s.battery_saver = true;
    s.close_call = 1;
    s.ranges[2] = {false, "0150.0000", "0151.0000", "Keep", 1, 2, true, true, 3};
    s.model = "USC230";
    return s;
  }();
  const char* replies[] = {"", "\r", "SCO,NG\r", "SCO,ERR\r", "ERR\r", "CLC,NG", "XYZ,1,1,1\r"};
  for (const char* reply : replies) {
    scanner_settings s = before;
    EXPECT_FALSE(apply_sco(s, reply)) << reply;
    EXPECT_FALSE(apply_clc(s, reply)) << reply;
    EXPECT_FALSE(apply_bsv(s, reply)) << reply;
    EXPECT_FALSE(apply_csp(s, 3, reply)) << reply;
    EXPECT_FALSE(apply_mdl(s, reply)) << reply;
    EXPECT_EQ(s, before) << reply;
  }
  scanner_settings s = before;
  // A CSP reply needs exactly eight fields after the word.
  EXPECT_FALSE(apply_csp(s, 3, "CSP,Tag,01500000,01510000,500\r"));             // fields missing
  EXPECT_FALSE(apply_csp(s, 3, "CSP,Tag,01500000,01510000,500,AM,0,1,0,9\r"));  // one too many
  EXPECT_FALSE(apply_mdl(s, "MDL,USC230,XLT\r"));
  EXPECT_FALSE(apply_csg(s, "CSG,000000000\r"));  // nine characters are too few
  EXPECT_FALSE(apply_bsv(s, "BSV,x\r"));
  // Priority is only read in 0..2.
  EXPECT_FALSE(apply_pri(s, "PRI,7\r"));
  EXPECT_FALSE(apply_blt(s, "BLT,ZZ\r"));
  EXPECT_EQ(s, before);
}

// The starting values 3, 2 and 4 show which codes leave a setting as it was. Only "1" switches a
// flag on, so "2" reads as off.
TEST(scanner_settings, reading_the_search_options) {
  const struct {
    const char* reply;
    int step, mode, delay;
    bool att, dskip, pager, subtone, rf;
    const char* max;
  } cases[] = {
      {"SCO,AUTO,AUTO,0,2,0,0,0,0,0\r", 0, 0, 2, false, false, false, false, false, "0"},
      {"SCO,833,NFM,1,5,1,1,0,1,120\r", 4, 3, 5, true, true, true, false, true, "120"},
      {"SCO,10000,WFM,0,9,0,0,1,0,7x\r", 11, 4, 1, false, false, false, true, false, "7"},  // delay above 5 reads 1
      {"SCO,999,QQ,1,-2,2,1,1,1,\r", 3, 2, 4, true, false, true, true, true, "0"},  // unknown codes keep the lists
  };
  for (const auto& c : cases) {
    scanner_settings s;
    s.search_step = 3;
    s.search_mode = 2;
    s.search_delay = 4;
    ASSERT_TRUE(apply_sco(s, c.reply)) << c.reply;
    EXPECT_EQ(s.search_step, c.step) << c.reply;
    EXPECT_EQ(s.search_mode, c.mode) << c.reply;
    EXPECT_EQ(s.search_delay, c.delay) << c.reply;
    EXPECT_EQ(s.search_att, c.att) << c.reply;
    EXPECT_EQ(s.data_skip, c.dskip) << c.reply;
    EXPECT_EQ(s.pager_screen, c.pager) << c.reply;
    EXPECT_EQ(s.sub_tone_search, c.subtone) << c.reply;
    EXPECT_EQ(s.repeater_find, c.rf) << c.reply;
    EXPECT_EQ(s.max_auto_store, c.max) << c.reply;
  }
}

// Mode 7 and override "x" read as 0 and off. "Light" reads as alert mode 2. A band string shorter
// than five fills the rest with off, and a non-"1" character is off.
TEST(scanner_settings, reading_close_call) {
  const struct {
    const char* reply;
    int mode;
    bool override_on;
    int alert;
    const char* bands;  // the five shown boxes
  } cases[] = {
      {"CLC,1,1,N,10101\r", 1, true, 0, "10101"},
      {"CLC,2,0,Light,11111\r", 2, false, 2, "11111"},
      {"CLC,0,0,B,1\r", 0, false, 1, "10000"},
      {"CLC,7,x,Q,01x1\r", 0, false, 3, "01010"},  // unknown alert letter keeps the alert mode
  };
  for (const auto& c : cases) {
    scanner_settings s;
    // Boxes 5 and 6 are set beforehand to prove that reading touches only the five shown boxes.
    s.bands[5] = s.bands[6] = true;
    ASSERT_TRUE(apply_clc(s, c.reply)) << c.reply;
    EXPECT_EQ(s.close_call, c.mode) << c.reply;
    EXPECT_EQ(s.close_call_override, c.override_on) << c.reply;
    EXPECT_EQ(s.alert_mode, c.alert) << c.reply;
    QString bands;
    for (int i = 0; i < shown_bands; ++i) bands += s.bands[i] ? u'1' : u'0';
    EXPECT_EQ(bands, c.bands) << c.reply;
    EXPECT_TRUE(s.bands[5] && s.bands[6]) << "hidden boxes are not read";
  }
}

TEST(scanner_settings, reading_general_settings) {
  scanner_settings s;
  // A "0" digit enables a range, so the even-numbered ranges come out enabled.
  EXPECT_TRUE(apply_csg(s, "CSG,0101010101\r"));
  for (int i = 0; i < range_count; ++i) EXPECT_EQ(s.ranges[i].enabled, i % 2 == 0) << i;
  EXPECT_TRUE(apply_mdl(s, "MDL,USC230XLT\r"));
  EXPECT_EQ(s.model, "USC230XLT");
  EXPECT_TRUE(apply_ver(s, "VER,Version 1.02\r"));
  EXPECT_EQ(s.firmware, "Version 1.02");

  const struct {
    const char* reply;
    int backlight;
  } lights[] = {{"BLT,IF\r", 0}, {"BLT,10\r", 1}, {"BLT,30S\r", 2}, {"BLT,KY\r", 3}, {"BLT,SQ\r", 4}};
  for (const auto& c : lights) {
    ASSERT_TRUE(apply_blt(s, c.reply)) << c.reply;
    EXPECT_EQ(s.backlight, c.backlight) << c.reply;
  }
  EXPECT_TRUE(apply_bsv(s, "BSV,1\r"));
  EXPECT_TRUE(s.battery_saver);
  EXPECT_TRUE(apply_bsv(s, "BSV,0\r"));
  EXPECT_FALSE(s.battery_saver);
  // A value of "10" still reads as on.
  EXPECT_TRUE(apply_kbp(s, "KBP,10\r"));
  EXPECT_TRUE(s.key_beep);
  for (int p : {0, 1, 2}) {
    EXPECT_TRUE(apply_pri(s, QStringLiteral("PRI,%1\r").arg(p)));
    EXPECT_EQ(s.priority, p);
  }
  EXPECT_TRUE(apply_oms(s, "OMS,Welcome,Home\r"));
  EXPECT_EQ(s.opening_message[0], "Welcome");
  EXPECT_EQ(s.opening_message[1], "Home");
  // A reply with one line clears the second line rather than keeping it.
  EXPECT_TRUE(apply_oms(s, "OMS,Only\r"));
  EXPECT_EQ(s.opening_message[1], "");
}

// Row 10 fills ranges[9]. Frequencies read back with a four-digit whole part, so 01080000 becomes
// "0108.0000". The code 833 reads as step index 4.
TEST(scanner_settings, reading_a_search_range) {
  scanner_settings s;
  s.ranges[9].mode = 1;
  ASSERT_TRUE(apply_csp(s, 10, "CSP,Air,01080000,01370000,833,QQ,1,8,1\r"));
  const search_range& r = s.ranges[9];
  EXPECT_EQ(r.tag, "Air");
  EXPECT_EQ(r.start, "0108.0000");
  EXPECT_EQ(r.end, "0137.0000");
  EXPECT_EQ(r.step, 4);
  EXPECT_EQ(r.mode, 1);  // unknown mode word keeps the list
  EXPECT_TRUE(r.att);
  EXPECT_EQ(r.delay, 1);  // above 5 reads 1
  EXPECT_TRUE(r.data_skip);
  // Surrounding double quotes are stripped from the tag.
  ASSERT_TRUE(apply_csp(s, 1, "CSP,\"Q\",00250000,00300000,0,NFM,0,3,0\r"));
  EXPECT_EQ(s.ranges[0].tag, "Q");
  EXPECT_EQ(s.ranges[0].step, 0);
  EXPECT_EQ(s.ranges[0].mode, 3);
  EXPECT_EQ(s.ranges[0].delay, 3);
  // Row 11 names no range, so the reply is rejected.
  EXPECT_FALSE(apply_csp(s, 11, "CSP,Air,01080000,01370000,833,AM,1,8,1\r"));
}
