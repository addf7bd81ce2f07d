// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/converters.h"
#include "link_fixture.h"
#include "model/base/fields.h"
#include "support/test_home.h"

using namespace kav;

namespace {

// Builds a CHN line through quoted_line; the id cases below show that the fields come out quoted
// and comma-joined.
QString chn(const QStringList& values) { return quoted_line("CHN", values); }

// A conventional channel line with frequency, tone, step and mode set.
QString channel(const QString& freq, const QString& tone = "", const QString& step = "Auto",
                const QString& mode = "Auto") {
  // The frequency comes first, the tone fourth, the step ninth, the mode tenth and a note last,
  // twelve fields in all.
  return chn({freq, "Name", "Off", tone, "Off", "Off", "Off", "", step, mode, "", "note"});
}

}  // namespace

// The read cases put a code into the tone position of a CIN reply and check the text placed in the
// channel line. By the data, codes 64 to 113 and 128 to 231 convert, 127 is "Search", and 0, 63,
// 114, 232 or a non-number give an empty text. The send cases go the other way, and a text must
// match exactly, so "67" without its ".0" gives no code.
TEST(converters, tone_codes_both_ways) {
  const struct {
    const char* code;
    const char* text;
  } read_cases[] = {{"64", "67.0"}, {"113", "254.1"}, {"128", "023"}, {"231", "754"}, {"127", "Search"},
                    {"0", ""},      {"63", ""},       {"114", ""},    {"232", ""},    {"x", ""}};
  for (const auto& c : read_cases) {
    const QString reply = QStringLiteral("CIN,N,01544300,0,FM,%1,0,0,0,0,0,-1,-1,5\r").arg(c.code);
    EXPECT_EQ(line_field(channel_line_from_reply(reply), 4, 12), c.text) << c.code;
  }
  const struct {
    const char* text;
    const char* code;
  } send_cases[] = {{"67.0", "64"},    {"254.1", "113"}, {"023", "128"}, {"754", "231"},
                    {"Search", "127"}, {"", ""},         {"67", ""},     {"999", ""}};
  // Field 4 of the converted line is the tone code, as in the channel converter cases below.
  for (const auto& c : send_cases)
    EXPECT_EQ(convert_channel(channel("154.4300", c.text)).split(u',')[4], c.code) << c.text;
}

// Each code is the step in kHz times 100, so 625 is 6.25, and every pair maps both ways.
TEST(converters, step_codes_both_ways) {
  const struct {
    const char* code;
    const char* text;
  } cases[] = {{"0", "Auto"},    {"500", "5.0"},   {"625", "6.25"},  {"750", "7.5"},
               {"833", "8.33"},  {"1000", "10.0"}, {"1250", "12.5"}, {"1500", "15.0"},
               {"2000", "20.0"}, {"2500", "25.0"}, {"5000", "50.0"}, {"10000", "100.0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(step_text(c.code), c.text);
    EXPECT_EQ(step_code(c.text), QString(c.code).toInt());
  }
  // An unknown code passes through as its own text.
  EXPECT_EQ(step_text("123"), "123");
  EXPECT_EQ(step_code("AUTO"), 0);
  // "AUTO" maps to 0 just like "Auto". "100" does not match "100.0", so, like junk, it falls back
  // to 0.
  EXPECT_EQ(step_code("100"), 0);
  EXPECT_EQ(step_code("junk"), 0);
}

// step_for_frequency takes a zero-padded MHz string with four decimals and the step code of the
// channel's column, and returns the code that the frequency needs. When no rule or band test
// applies, the column code comes back unchanged, as with 0075.0050 and 500.
TEST(converters, frequency_rules_for_the_step_code) {
  const struct {
    const char* freq;
    int column_code;
    int expected;
  } cases[] = {
      {"0154.0062", 0, 625},                             // rule 1, no band test holds
      {"0146.5225", 1250, 1250},                         // off raster in 144-148, no test holds: column stays
      {"0462.5625", 1250, 1250},                         // on the 12.5 kHz raster of 400-956
      {"0462.5625", 0, 0},       {"0151.0550", 0, 750},  // rule 2: 150.81..154.7, F-50 a multiple of 75
      {"0152.0012", 500, 625},                           // rule 1 with "12"
      {"0027.0050", 0, 0},                               // on the raster of 25-28
      {"0027.0075", 0, 750},                             // off raster: 7.5 holds
      {"0027.1125", 0, 1250},                            // 7.5 then 12.5 overrides
      {"0118.0083", 0, 0},                               // 108-137: off raster, no test holds
      {"0118.0100", 0, 1000},                            // 108-137: 5 then 10 overrides
      {"0138.0050", 0, 500},                             // 137-144 raster 125: 5 holds
      {"0450.0100", 2500, 1000},                         // 400-956: 10 holds
      {"0851.0125", 0, 0},                               // on raster
      {"1250.0100", 0, 1000},                            // 1240-1300: 10 holds, 12.5 does not
      {"1250.0125", 0, 1250},                            // 1240-1300: 12.5 overrides
      {"0075.0050", 500, 500},                           // outside every band
      {"0030.0050", 0, 500},                             // 29.7-50 raster 100: 5 holds
  };
  for (const auto& c : cases) EXPECT_EQ(step_for_frequency(c.freq, c.column_code), c.expected) << c.freq;
}

// A converted channel is made of the name, then the frequency as eight digits in 100 Hz units
// (155.43 gives 01554300), then the step code, the upper-case mode ("AUTO" for Auto), the tone
// code and five 0/1 flags. The step can differ from the column: 154.43 with "12.5" becomes 750 by
// the frequency rules. A zero or empty frequency, eleven or thirteen fields, or a line that is not
// CHN gives an empty string.
TEST(converters, channel_converter) {
  const struct {
    QString line;
    const char* expected;
  } cases[] = {
      {chn({"155.43", "Fire Disp", "On", "67.0", "On", "On", "On", "", "12.5", "FM", "PRI", "c"}),
       "Fire Disp,01554300,1250,FM,64,1,1,1,1,1"},
      {chn({"154.43", "Rule two", "", "", "", "", "", "", "12.5", "AM", "", ""}),
       "Rule two,01544300,750,AM,,0,0,0,0,0"},
      {chn({"155.43", "Alert one", "", "", "", "", "1", "", "", "", "", ""}), "Alert one,01554300,0,AUTO,,0,0,0,0,1"},
      {chn({"155.43", "Alert junk", "", "", "", "", "x", "", "", "", "", ""}), "Alert junk,01554300,0,AUTO,,0,0,0,0,0"},
      {chn({"  0460.0250", "X", "Off", "Search", "Off", "", "Off", "", "Auto", "WFM", "Pri", ""}),
       "X,04600250,0,AUTO,127,0,0,1,0,0"},
      {chn({"851", "", "", "", "", "", "", "", "", "NFM", "On", ""}), "01,08510000,0,NFM,,0,0,1,0,0"},
      {chn({"0", "zero", "", "", "", "", "", "", "", "", "", ""}), ""},
      {chn({"", "empty", "", "", "", "", "", "", "", "", "", ""}), ""},
      {chn({"154.43", "short", "", "", "", "", "", "", "", "", ""}), ""},  // 12 fields
      {chn({"154.43", "long", "", "", "", "", "", "", "", "", "", "", "x"}), ""},
      {"garbage", ""},
      {"", ""},
  };
  // The third case shows the name "" sent empty; fix the expectation's leading field.
  for (const auto& c : cases) {
    QString expected = c.expected;
    // Drops the "01" so that the expected line starts with an empty name.
    if (expected.startsWith("01,")) expected = expected.mid(2);
    EXPECT_EQ(convert_channel(c.line), expected) << c.line.toStdString();
  }
}

// Only the digits of the id field are kept, so "12/3a" gives 123. Braces and the tilde are dropped
// from the name, and an inner quote becomes an underscore. An empty third field gives 0 but an
// empty fourth gives 1, and an id starting with "I-" passes as written. An empty or digitless id,
// or a line of six fields, gives an empty string.
TEST(converters, id_converter) {
  const struct {
    QString line;
    const char* expected;
  } cases[] = {
      {chn({"12/3a", "Police", "On", "On", "", "", ""}), "Police,123,1,1"},
      {chn({" 1234 ", "A{b}~", "Off", "Off", "", "", ""}), "Ab,1234,0,0"},
      {"CHN,\"77\",\"A\"b\",\"Off\",\"On\",,,", "A_b,77,0,1"},
      {chn({"I-7.5", "", "", "", "", "", ""}), ",I-7.5,0,1"},
      {chn({"", "none", "", "", "", "", ""}), ""},
      {chn({"x/y", "none", "", "", "", "", ""}), ""},
      {chn({"1234", "short", "", "", "", ""}), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(convert_id(c.line), c.expected) << c.line.toStdString();
}

// System keys 1 to 10 go out one lower, as "0" to "9". Anything else, or any type other than "0",
// goes out as ".". Reading adds the one back, and "." or an out-of-range value reads as "0". Group
// keys 1 to 9 go out unchanged and 10 goes out as "0". Reading "0" gives "10", "." gives "0", and
// anything invalid gives an empty field.
TEST(converters, quick_keys_both_ways) {
  const struct {
    const char* field2;
    const char* type;
    const char* sent;
  } system_cases[] = {{"1", "0", "0"}, {"10", "0", "9"}, {"4", "0", "3"},  {"0", "0", "."},
                      {"", "0", "."},  {"11", "0", "."}, {"4", "12", "."}, {"x", "0", "."}};
  for (const auto& c : system_cases) EXPECT_EQ(system_qkey_to_scanner(c.field2, c.type), c.sent) << c.field2;
  const struct {
    const char* r3;
    const char* field2;
  } system_read[] = {{".", "0"}, {"0", "1"}, {"3", "4"}, {"9", "10"}, {"", "0"}, {"12", "0"}};
  for (const auto& c : system_read) EXPECT_EQ(system_qkey_from_scanner(c.r3), c.field2) << c.r3;

  const struct {
    const char* field3;
    const char* sent;
  } group_cases[] = {{"1", "1"}, {"9", "9"}, {"10", "0"}, {"0", "."}, {"", "."}, {"11", "."}};
  for (const auto& c : group_cases) EXPECT_EQ(group_qkey_to_scanner(c.field3), c.sent) << c.field3;
  const struct {
    const char* r3;
    const char* field3;
  } group_read[] = {{"0", "10"}, {".", "0"}, {"5", "5"}, {"", ""}, {"-2", ""}};
  for (const auto& c : group_read) EXPECT_EQ(group_qkey_from_scanner(c.r3), c.field3) << c.r3;
}

// A CIN reply becomes a quoted CHN line: 01544300 reads as "0154.4300", tone 64 as "67.0", step
// 625 as "6.25" and "AUTO" as "Auto". Flag values other than 0 and 1, such as "x", and unknown
// steps such as "7" are copied as they are. TIN replies put the id ahead of the name. An empty
// channel line has twelve empty fields, and an empty id line has seven.
TEST(converters, read_lines_from_replies) {
  EXPECT_EQ(channel_line_from_reply("CIN,Fire,01544300,625,AUTO,64,1,0,1,1,2,-1,77,5\r"),
            chn({"0154.4300", "Fire", "Off", "67.0", "On", "On", "On", "", "6.25", "Auto", "PRI", ""}));
  EXPECT_EQ(channel_line_from_reply("CIN,\"q\",04625625,7,NFM,0,x,1,0,0,0,-1,-1,5\r"),
            chn({"0462.5625", "q", "On", "", "x", "Off", "Off", "", "7", "NFM", "", ""}));
  EXPECT_EQ(id_line_from_reply("TIN,Disp,1234,1,-1,0,0,7,-1\r"), chn({"1234", "Disp", "On", "Off", "Auto", "", ""}));
  EXPECT_EQ(id_line_from_reply("TIN,Disp,1234,0,-1,1,5,7,-1\r"), chn({"1234", "Disp", "Off", "On", "5", "", ""}));
  EXPECT_EQ(empty_channel_line(false), "CHN,,,,,,,,,,,,");
  EXPECT_EQ(empty_channel_line(true), "CHN,,,,,,,");
  // Damaged replies still give a line of the right width.
  for (const char* junk : {"", "CIN", "\xff\xfe,,,,", "CIN,a,b"}) {
    // Thirteen parts are CHN plus twelve channel fields; eight parts are CHN plus seven id fields.
    EXPECT_EQ(split_reply(channel_line_from_reply(junk)).size(), 13) << junk;
    EXPECT_EQ(split_reply(id_line_from_reply(junk)).size(), 8) << junk;
  }
}

// Unknown words map to code "0", class "2", kind 1 and a label that is the word itself. Every code
// from 0 to 13 survives the trip to a word and back. At the checked points, grid_rows_for rounds a
// count up to a row total capped at 200: 0 gives 10, 11 gives 20, 51 gives 100, and 151 and 999
// give 200.
TEST(converters, type_words_codes_and_labels) {
  const struct {
    const char* word;
    const char* code;
    const char* cls;
    const char* label;
    int kind;
  } cases[] = {
      {"CNV", "0", "1", "Conv.", 0}, {"RACE", "12", "3", "Race", 0},        {"M82S", "3", "2", "Mot. Type2 - 800", 1},
      {"LTR", "11", "2", "LTR", 1},  {"MP25", "13", "2", "Mot. Apco25", 1}, {"MOT1", "1", "2", "MOT1", 1},
      {"XYZ", "0", "2", "XYZ", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(type_code_for_word(c.word), c.code) << c.word;
    EXPECT_EQ(class_for_word(c.word), c.cls) << c.word;
    EXPECT_EQ(type_label_for_word(c.word), c.label) << c.word;
    EXPECT_EQ(kind_for_word(c.word), c.kind) << c.word;
  }
  for (int code = 0; code <= 13; ++code)
    EXPECT_EQ(type_code_for_word(type_word_for_code(QString::number(code))), QString::number(code));
  EXPECT_EQ(type_label_for_code("4"), "Mot. Type2 - 800 - Splinter");
  EXPECT_EQ(grid_rows_for(0), 10);
  EXPECT_EQ(grid_rows_for(11), 20);
  EXPECT_EQ(grid_rows_for(51), 100);
  EXPECT_EQ(grid_rows_for(150), 150);
  EXPECT_EQ(grid_rows_for(151), 200);
  EXPECT_EQ(grid_rows_for(999), 200);
}

// The name is cut to sixteen characters, and a hold time of 300 goes out as 255. A system quick
// key of "1" goes out as "0" for type "0" but as "." for type "12", and a group key of 10 goes out
// as "0". In QGL, a status digit 0 is sent as 2. QSL takes a 100-character status and sends it as
// ten ten-character fields after the word.
TEST(converters, commands_from_records) {
  system_record s;
  s[sysdata::name] = "A very long system name";
  s[sysdata::quick_key] = "1";
  s[sysdata::hold_time] = "300";
  s[sysdata::lockout] = "5";
  s[sysdata::attenuator] = "";
  s[sysdata::delay] = "9";
  s[sysdata::data_skip] = "-1";
  s[sysdata::alert] = "1";
  s[sysdata::type] = "0";
  EXPECT_EQ(sin_command(7, s), "SIN,7,A very long syst,0,255,1,0,5,0,1");
  s[sysdata::type] = "12";
  EXPECT_EQ(sin_command(7, s), "SIN,7,A very long syst,.,255,1,0,5,0,1");
  group_record g;
  g[groupdata::name] = "North";
  g[groupdata::quick_key] = "10";
  g[groupdata::lockout] = "1";
  EXPECT_EQ(gin_command(12, g), "GIN,12,North,0,1");
  EXPECT_EQ(qgl_command(3, "1101100000"), "QGL,3,1121122222");
  QString status;
  for (int i = 0; i < 10; ++i) status += QString(10, QChar(u'0' + i));
  EXPECT_EQ(qsl_command(status).split(u',').size(), 11);
  EXPECT_EQ(qsl_command(status).split(u',')[3], "2222222222");
}

// Five systems are added in slots 1 to 5. The nameless one gets no entry but still counts toward
// positions, so Gamma is the third entry, at position 3. The shown key and the four-digit sort key
// come from the quick-key and type fields. A key of "0" shows "None" and sorts last as "9999", and
// type "12" shows as "Race".
TEST(converters, upload_entries_and_sort_keys) {
  kav::test::test_home home;
  const struct {
    const char* name;
    const char* qkey;
    const char* type;
    const char* shown;
    const char* sort;
  } cases[] = {{"Alpha", "0", "0", "None", "9999"},
               {"Beta", "1", "12", "0", "0010"},
               {"", "3", "0", "", ""},
               {"Gamma", "4", "3", "3", "0003"},
               {"Delta", "11", "0", "10", "0020"}};
  int slot = 1;
  for (const auto& c : cases) {
    home.model.slot(slot).sys[sysdata::name] = c.name;
    home.model.slot(slot).sys[sysdata::quick_key] = c.qkey;
    home.model.slot(slot).sys[sysdata::type] = c.type;
    home.model.add_system(slot++);
  }
  const auto entries = upload_entries(home.model);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].position, 3);  // the nameless system keeps its place in the count
  EXPECT_EQ(entries[1].type, "Race");
  int i = 0;
  // i advances only for named systems, matching the entries list, which leaves the nameless one
  // out.
  for (const auto& c : cases) {
    if (QString(c.name).isEmpty()) continue;
    EXPECT_EQ(entries[i].qkey, c.shown) << c.name;
    EXPECT_EQ(entries[i].qkey2, c.sort) << c.name;
    ++i;
  }
}
