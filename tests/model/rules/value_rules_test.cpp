// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "model/data/reference_tables.h"
#include "model/rules/value_rules.h"

using namespace kav;

namespace {

struct text_case {
  const char* in;  // UTF-8
  const char* out;
};

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// The cases show that reading stops at the first character that cannot continue a plain decimal.
// "1.2.3" gives 1.2, and "1e5" gives 1, so exponents are not read. Leading blanks and a sign are
// accepted, and text with no digits gives 0.
TEST(value_rules, leading_value_reads_the_leading_number) {
  const struct {
    const char* in;
    double value;
  } cases[] = {
      {"154.5abc", 154.5},
      {"  -12", -12},
      {"+7", 7},
      {"abc", 0},
      {"", 0},
      {".5", 0.5},
      {"1.2.3", 1.2},
      {"1e5", 1},
      {"12 3", 12},
      {"-", 0},
      {"0.0000000001", 1e-10},
  };
  // Each failure streams its input, so the report names the case that broke.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leading_value(q(c.in)), c.value) << c.in;
  // Four hundred nines exceed the double range, and the result is infinity rather than 0 or an
  // error.
  EXPECT_TRUE(std::isinf(leading_value(QString(400, u'9'))));
  // A point, four hundred zeros and a 1 fall below the smallest double, so the result is exactly
  // 0.
  EXPECT_EQ(leading_value(u'.' + QString(400, u'0') + u'1'), 0.0);
}

// Values come out with four integer digits and four decimals, zero-padded on both sides; empty
// text gives all zeros. "154.00625" gives 0154.0062, not 0154.0063. "12345" keeps nine characters
// by giving up one decimal: 12345.000.
TEST(value_rules, four_four_form) {
  const text_case cases[] = {
      {"154.5", "0154.5000"}, {"25", "0025.0000"}, {"154.00625", "0154.0062"}, {"  007.5", "0007.5000"},
      {"", "0000.0000"},      {".5", "0000.5000"}, {"1300", "1300.0000"},      {"12345", "12345.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(four_four(q(c.in)).toStdString(), c.out) << c.in;
}

// A value is kept if it lies on one of the channel grids; otherwise it drops to the 5 kHz grid
// below, so 154.0123 becomes 154.0100. An integer part outside the bands is pulled to a band edge:
// 100 gives 87.9, 10 gives 25 and 1500 gives 1300. Unlike four_four there are no leading zeros. A
// comma reads as a point. Empty text stays empty, but text with no digits gives 25.0000.
TEST(value_rules, frequency_normaliser) {
  const text_case cases[] = {
      // on a grid, or moved down to the 5 kHz grid
      {"154.0125", "154.0125"},
      {"154,5", "154.5000"},
      {"154.0123", "154.0100"},
      {"154.00625", "154.0062"},
      {"154.0062", "154.0062"},
      {"154.0437", "154.0437"},
      {"154.0037", "154.0000"},
      {"160.0025", "160.0000"},
      // 8.33 kHz channels count only outside 150.81..154.6275
      {"118.00833", "118.0083"},
      {"118.0166", "118.0166"},
      {"154.0083", "154.0050"},
      // 7.5 kHz grid shifted by 5 kHz counts only inside 150.81..154.6275
      {"152.0075", "152.0075"},
      {"150.8225", "150.8225"},
      {"150.8075", "150.8050"},
      {"154.6175", "154.6175"},
      {"154.6325", "154.6300"},
      {"154.6275", "154.6275"},
      // band limits on the integer part
      {"100", "87.9000"},
      {"10", "25.0000"},
      {"1500", "1300.0000"},
      {"300", "224.0000"},
      {"225.5", "225.5000"},
      {"88.5", "88.5000"},
      {"89", "87.9000"},
      {"226", "224.0000"},
      {"200", "174.0000"},
      {"600", "512.0000"},
      {"1000", "960.0000"},
      {"1240", "1240.0000"},
      {"1300.5", "1300.5000"},
      {"1301", "1300.0000"},
      {"0025", "25.0000"},
      {"0154.5", "154.5000"},
      // junk: only digits and the first point count
      {"", ""},
      {"abc", "25.0000"},
      {".", "25.0000"},
      {" 154.5 MHz", "154.5000"},
      {"-154.5", "154.5000"},
      {"154.5.5", "154.5000"},
      {"1.2.3", "25.0000"},
      {"1é5€4", "154.0000"},
      {"162,550,0", "162.5500"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalise_frequency(q(c.in)).toStdString(), c.out) << c.in;
}

// Each input is 100000 characters long. Nines clamp to the top value, 1300.0000. A long junk
// prefix is skipped because only digits count. A run of points alone gives the lowest value.
TEST(value_rules, frequency_normaliser_survives_long_text) {
  EXPECT_EQ(normalise_frequency(QString(100000, u'9')), "1300.0000");
  EXPECT_EQ(normalise_frequency("154." + QString(100000, u'0')), "154.0000");
  EXPECT_EQ(normalise_frequency(QString(100000, u'x') + "154.5"), "154.5000");
  EXPECT_EQ(normalise_frequency(QString(100000, u'.')), "25.0000");
}

// Results use the four-four form and are clamped to 136..956. Unlike normalise_frequency, a comma
// ends the number, so "851,0125" gives 0851.0000. Empty text gives 0136.0000 rather than empty.
TEST(value_rules, trunk_frequency_normaliser) {
  const text_case cases[] = {
      {"851.0125", "0851.0125"},
      {"100", "0136.0000"},
      {"1000", "0956.0000"},
      {"851.00625", "0851.0062"},
      {"851.0123", "0851.0100"},
      {"956.5", "0956.5000"},
      // shifted 7.5 kHz grid counts everywhere, 8.33 kHz channels nowhere
      {"160.0025", "0160.0025"},
      {"136.0083", "0136.0050"},
      // junk
      {"", "0136.0000"},
      {"abc", "0136.0000"},
      {"851abc", "0851.0000"},
      {"  851.0125", "0851.0125"},
      {"851,0125", "0851.0000"},
      {"-851", "0136.0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalise_trunk_frequency(q(c.in)).toStdString(), c.out) << c.in;
  // A 100000-digit value clamps to the top of the trunk range instead of overflowing.
  EXPECT_EQ(normalise_trunk_frequency(QString(100000, u'9')), "0956.0000");
}

// The 4000 steps of 0.00125 run from 150.0000 to 154.99875, across the 150.81..154.6275 window
// where the grid rules switch. Each normalised result is run through again and must come back
// unchanged.
TEST(value_rules, normalised_channel_frequencies_are_fixed_points) {
  // A stored value passes through unchanged, so re-typing never moves a channel.
  for (int step = 0; step < 4000; ++step) {
    // Five decimals are written so that steps such as 150.00125 reach the normaliser in full.
    const QString typed = QString::number(150.0 + step * 0.00125, 'f', 5);
    const QString once = normalise_frequency(typed);
    EXPECT_EQ(normalise_frequency(once), once) << typed.toStdString();
    const QString site = normalise_trunk_frequency(typed);
    EXPECT_EQ(normalise_trunk_frequency(site), site) << typed.toStdString();
  }
}

// Input without a point is taken as a DCS code, snapped to a table entry and padded to three
// digits: "24" gives 023 and "117" gives 116. Input with a point is taken as a CTCSS tone and
// snapped to a nearby table tone: 75.7 gives 74.4 and 75.8 gives 77.0. Junk or too-low input gives
// the first entry, 023 or 67.0. Too-high input gives the last entry, 754 or 254.1.
TEST(value_rules, tone_snapping) {
  const text_case cases[] = {
      // DCS: no point
      {"100", "074"},
      {"800", "754"},
      {"23", "023"},
      {"023", "023"},
      {"24", "023"},
      {"754", "754"},
      {"0", "023"},
      {"abc", "023"},
      {"-5", "023"},
      {"115", "115"},
      {"117", "116"},
      // CTCSS: with a point, nearest tone, lower one on a tie
      {"100.", "100.0"},
      {"101.0", "100.0"},
      {"60.0", "67.0"},
      {"67.", "67.0"},
      {"100.04", "100.0"},
      {"75.7", "74.4"},
      {"75.8", "77.0"},
      {"101.74", "100.0"},
      {"101.75", "103.5"},
      {"300.0", "254.1"},
      {"254.1", "254.1"},
      {"-5.0", "67.0"},
      {".", "67.0"},
      {"x.y", "67.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(versub(q(c.in)).toStdString(), c.out) << c.in;
  // A huge value with a point snaps to the top tone rather than failing.
  EXPECT_EQ(versub(QString(100000, u'9') + u'.'), "254.1");
  EXPECT_EQ(versub(QString(100000, u'9')), "754");
}

// Every entry of both reference tables must pass through unchanged, so a stored tone is never
// moved when it is read again.
TEST(value_rules, tone_snapping_keeps_every_table_entry) {
  for (const QString& t : ctcss_tones()) EXPECT_EQ(versub(t), t);
  for (const QString& d : dcs_codes()) EXPECT_EQ(versub(d), d);
}

// The type string picks the rule. For type 3, "i12" becomes 700012: the i turns into a 7 followed
// by five padded digits. Out-of-range numbers such as 765536 give "0". EDACS pads the agency, so
// "1-12" gives 01-12. LTR pads to AHHUU form, so "5" gives 001005. Types with no rule (0, 12,
// empty, x) return the input as typed. Empty input stays empty under every rule.
TEST(value_rules, trunk_id_normaliser) {
  const struct {
    const char* type;
    const char* in;
    const char* out;
  } cases[] = {
      // Motorola Type 1
      {"1", "70000", "0"},
      {"1", "65536", "65536"},
      {"2", "i12", "i00012"},
      {"1", "I1234", "i01234"},
      {"1", "i12345", "i12345"},
      {"1", "I12345", "I12345"},
      {"1", "i70000", "i00000"},
      {"1", "i", "i00000"},
      {"1", "1234", "1234"},
      {"1", "12-345", "12-345"},
      // Motorola Type 2 and APCO 25
      {"3", "i12", "700012"},
      {"3", "70000", "0"},
      {"3", "123", "123"},
      {"7", "700000", "700000"},
      {"5", "765535", "765535"},
      {"3", "765536", "0"},
      {"3", "I65535", "765535"},
      {"3", "i65536", "700000"},
      {"6", "I1", "700001"},
      {"3", "7512", "7512"},
      {"3", " 42 ", "42"},
      {"13", "i12", "700012"},
      {"3", "0000012345", "012345"},
      {"3", "i1234567", "0"},
      // EDACS
      {"8", "1-12", "01-12"},
      {"9", "20-998", "15-157"},
      {"10", "3000", "0"},
      {"8", "0", "0"},
      {"8", "2047", "2047"},
      {"8", "2048", "0"},
      {"8", "i12", "i00012"},
      {"8", "i20000", "i00000"},
      {"8", "i9999", "i09999"},
      {"8", "12345-1", ""},
      {"8", "123-4", "15-04"},
      {"8", "1-2", "01-02"},
      {"8", "----", ""},
      {"8", "5-169", "05-157"},
      {"8", "15-", "15-"},
      // LTR
      {"11", "5", "001005"},
      {"11", "912345", "112254"},
      {"11", "12-3", "12-3"},
      {"11", "12", "001012"},
      {"11", "035000", "020000"},
      {"11", "100000", "101000"},
      {"11", "1234567", "120254"},
      // no rule: stored as typed
      {"0", "abc", "abc"},
      {"12", "i12", "i12"},
      {"", "70000", "70000"},
      {"x", "5", "5"},
      // empty stays empty
      {"3", "", ""},
      {"8", "", ""},
      {"11", "", ""},
  };
  // The message carries both the type and the id, because the same id gives different results
  // under different types.
  for (const auto& c : cases)
    EXPECT_EQ(verid(q(c.in), q(c.type)).toStdString(), c.out) << "type " << c.type << " id " << c.in;
}

// For these junk inputs the test checks only a length bound, not exact outputs, plus one exact
// EDACS result.
TEST(value_rules, trunk_id_normaliser_survives_junk) {
  const QString junk[] = {QString(10000, u'-'), QString(10000, u'i'),
                          QString(10000, u'9'), QStringLiteral("\x01\x02-\x7f"),
                          QStringLiteral("i-"), QStringLiteral("-")};
  for (const QString& t : junk)
    for (const char* type : {"3", "13", "11"}) {
      // Type 2 IDs are cut to six characters; LTR IDs without a minus as well.
      const QString out = verid(t, QString::fromLatin1(type));
      // Outputs that contain a minus are left unbounded here, because LTR keeps ids such as "12-3"
      // as typed.
      if (!out.contains(u'-')) {
        EXPECT_LE(out.size(), 6) << type << " " << t.left(20).toStdString();
      }
    }
  // Under EDACS, a run of minus signs alone yields empty text.
  EXPECT_EQ(verid(QString(10000, u'-'), QStringLiteral("8")), "");
}

// Types that share an id rule share a help text: 1 and 2, 3 and 7, 8 and 9. Types 13 and 10, which
// verid does handle, get an empty text, as do types with no rule.
TEST(value_rules, trunk_id_format_texts) {
  const struct {
    const char* type;
    const char* text;
  } cases[] = {
      {"1", "MOT Type 1 Format: xx-nnn"},
      {"2", "MOT Type 1 Format: xx-nnn"},
      {"3", "Format: nnnnn (00000-65536) or innnnn (icall)"},
      {"7", "Format: nnnnn (00000-65536) or innnnn (icall)"},
      {"13", ""},
      {"8", "Format: AA-FFS A=Agency(00-15) F=Fleet(00-15) S=Subfleet(0-7)"},
      {"9", "Format: AA-FFS A=Agency(00-15) F=Fleet(00-15) S=Subfleet(0-7)"},
      {"10", ""},
      {"11", "Format: AHHUU: A=AREA (0-1) HH=HOME (01-20) UUU=User ID (000-254)"},
      {"0", ""},
      {"12", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(trunk_id_format(q(c.type)).toStdString(), c.text) << c.type;
}

// Commas and double quotes become underscores. Braces, pipe, tilde, tab and any non-ASCII
// characters are dropped. The rest of printable ASCII is kept, as the last case lists.
TEST(value_rules, text_filter) {
  const text_case cases[] = {
      {"a,b\"c", "a_b_c"},
      {"Name 1", "Name 1"},
      {"{|}~", ""},
      {"café", "caf"},
      {"z€中?", "z?"},
      {"tab\there", "tabhere"},
      {"", ""},
      {"A-Z a-z 0-9 !#$%&'()*+./:;<=>?@[\\]^_`", "A-Z a-z 0-9 !#$%&'()*+./:;<=>?@[\\]^_`"},
  };
  for (const auto& c : cases) EXPECT_EQ(text_filter(q(c.in)).toStdString(), c.out) << c.in;
  // Each comma maps to exactly one underscore, even over 100000 characters.
  EXPECT_EQ(text_filter(QString(100000, u',')), QString(100000, u'_'));
}

TEST(value_rules, trunk_id_filter) {
  const text_case cases[] = {
      {"i 12/34-5.6", "i1234-5.6"}, {"AbI9", "I9"}, {"中1é", "1"}, {"", ""}, {"0123456789-.Ii", "0123456789-.Ii"},
  };
  for (const auto& c : cases) EXPECT_EQ(trunk_id_filter(q(c.in)).toStdString(), c.out) << c.in;
  // A NUL character is dropped like any other character and does not end the text.
  EXPECT_EQ(trunk_id_filter(QString(1, QChar(0)) + "12"), "12");
}
