// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/data/reference_tables.h"

using namespace kav;

TEST(reference_tables, tone_text_by_scanner_code) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0, ""},         {1, ""},      {63, ""},     {64, "67.0"}, {76, "100.0"}, {113, "254.1"}, {114, ""},    {126, ""},
      {127, "Search"}, {128, "023"}, {143, "074"}, {231, "754"}, {232, ""},     {-1, ""},       {100000, ""},
  };
  // Codes 64 to 113 give CTCSS tones, 127 gives "Search" and 128 to 231 give DCS codes; 0 to 63,
  // 114 to 126 and anything outside give an empty text.
  for (const auto& c : cases) EXPECT_EQ(tone_for_code(c.code).toStdString(), c.text) << c.code;
}

TEST(reference_tables, scanner_code_by_tone_text) {
  const struct {
    const char* text;
    std::optional<int> code;
  } cases[] = {
      {"Search", 127},
      {"", 0},
      {"67.0", 64},
      {"254.1", 113},
      {"023", 128},
      {"754", 231},
      {"100", std::nullopt},
      {"67", std::nullopt},
      {"0", std::nullopt},
      {"23", std::nullopt},
      {"search", std::nullopt},
      {" 67.0", std::nullopt},
  };
  // Matching is exact: "100" does not match "100.0", "23" does not match "023", and case and
  // leading spaces count; the empty text maps to code 0.
  for (const auto& c : cases) EXPECT_EQ(code_for_tone(QString::fromLatin1(c.text)), c.code) << c.text;
}

TEST(reference_tables, every_valid_code_maps_back_to_itself) {
  int mapped = 0;
  // The loop runs past both ends and skips empty texts, so code 0, whose text is empty, is not
  // counted.
  for (int code = -5; code <= 300; ++code) {
    const QString text = tone_for_code(code);
    if (text.isEmpty()) continue;
    ++mapped;
    EXPECT_EQ(code_for_tone(text), code) << code;
    EXPECT_TRUE(is_table_tone(text)) << code;
  }
  // Every code that has a text is counted: the CTCSS tones, the DCS codes and the one Search code.
  EXPECT_EQ(mapped, ctcss_count + dcs_count + 1);
}

TEST(reference_tables, tables_rise_and_have_the_standard_forms) {
  ASSERT_EQ(ctcss_tones().size(), ctcss_count);
  ASSERT_EQ(dcs_codes().size(), dcs_count);
  for (int i = 1; i < ctcss_count; ++i) EXPECT_LT(ctcss_tones()[i - 1].toDouble(), ctcss_tones()[i].toDouble()) << i;
  // Each CTCSS tone has exactly one digit after its decimal point, as in "67.0".
  for (const QString& t : ctcss_tones()) EXPECT_EQ(t.indexOf(u'.'), t.size() - 2) << t.toStdString();
  // DCS codes rise in numeric order and are three digits each, as in "023".
  for (int i = 1; i < dcs_count; ++i) EXPECT_LT(dcs_codes()[i - 1].toInt(), dcs_codes()[i].toInt()) << i;
  for (const QString& d : dcs_codes()) {
    ASSERT_EQ(d.size(), 3) << d.toStdString();
    for (QChar c : d) EXPECT_TRUE(c >= u'0' && c <= u'7') << d.toStdString();  // octal
  }
}

TEST(reference_tables, positions_and_their_ends) {
  const struct {
    int position;
    const char* ctcss;
    const char* dcs;
  } cases[] = {
      {-1, "", ""},     {0, "0", "023"}, {1, "67.0", "025"}, {13, "100.0", "072"}, {50, "254.1", "274"},
      {51, "0", "306"}, {52, "", "311"}, {103, "", "754"},   {104, "", ""},
  };
  // For CTCSS, position 0 and the position just after the last tone give "0" and anything beyond
  // gives an empty string; DCS positions run from 0 to 103 with no "0" at either end.
  for (const auto& c : cases) {
    EXPECT_EQ(ctcss_tone(c.position).toStdString(), c.ctcss) << c.position;
    EXPECT_EQ(dcs_code(c.position).toStdString(), c.dcs) << c.position;
  }
  // The empty text and "0" are not table tones, even though ctcss_tone can return "0".
  EXPECT_FALSE(is_table_tone(QString()));
  EXPECT_FALSE(is_table_tone(QStringLiteral("0")));
}

TEST(reference_tables, system_types_by_code) {
  const struct {
    int code;
    const char* name;
    const char* short_name;
    const char* word;
    const char* cls;
  } cases[] = {
      {0, "Conventional", "Conventional", "CNV", "1"},
      {1, "Motorola Type 1 Standard", "Mot. type 1 Standard", "M81S", "2"},
      {3, "Motorola Type 2 800 MHz Standard", "Mot. type 2 800MHz", "M82S", "2"},
      {4, "Motorola Type 2 800 MHz Splinter", "Mot. type 2 800MHz Splinter", "M82P", "2"},
      {9, "Edacs Standard/Wide", "Edacs Standard/Wide", "EDW", "2"},
      {11, "LT", "LTR", "LTR", "2"},
      {12, "Race", "Race", "", "3"},
      {13, "Motorola APCO25", "Mot. Apco 25", "", "2"},
      {-1, "", "", "", ""},
      {14, "", "", "", ""},
  };
  // Codes outside the table, such as -1 and 14, give empty strings for all four lookups; Race (12)
  // and Motorola APCO25 (13) have names but no UASD word.
  for (const auto& c : cases) {
    EXPECT_EQ(system_type_name(c.code).toStdString(), c.name) << c.code;
    EXPECT_EQ(system_type_short_name(c.code).toStdString(), c.short_name) << c.code;
    EXPECT_EQ(uasd_type_word(c.code).toStdString(), c.word) << c.code;
    EXPECT_EQ(system_type_class(c.code).toStdString(), c.cls) << c.code;
  }
}

TEST(reference_tables, uasd_type_words) {
  const struct {
    const char* word;
    const char* code;  // nullptr: unknown word
    const char* cls;
  } cases[] = {
      {"CNV", "0", "1"},          {"RACE", "0", "1"},         {"M81S", "1", "2"},        {"M81P", "2", "2"},
      {"M82S", "3", "2"},         {"MP25", "3", "2"},         {"M82P", "4", "2"},        {"M92", "5", "2"},
      {"MV2", "6", "2"},          {"MU2", "7", "2"},          {"EDN", "8", "2"},         {"EDW", "9", "2"},
      {"EDS", "10", "2"},         {"LTR", "11", "2"},         {"cnv", nullptr, nullptr}, {"", nullptr, nullptr},
      {"MOT1", nullptr, nullptr}, {"CNV ", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // Words match exactly and with case, so "cnv" and "CNV " are unknown; several words share a
    // code: RACE maps to code 0, class "1", like CNV, and MP25 maps to code 3 like M82S.
    const auto t = type_from_uasd_word(QString::fromLatin1(c.word));
    ASSERT_EQ(t.has_value(), c.code != nullptr) << c.word;
    if (!t) continue;
    EXPECT_EQ(t->type_code.toStdString(), c.code) << c.word;
    EXPECT_EQ(t->sys_class.toStdString(), c.cls) << c.word;
  }
}

TEST(reference_tables, talkgroup_status_names) {
  const struct {
    int position;
    const char* name;
  } cases[] = {
      {0, ""},
      {1, "All TalkGroup"},
      {3, "talkgroup patch to another"},
      {6, "N/A"},
      {7, "Multi-select (initiated by dispatcher)"},
      {14, "N/A"},
      {15, "Multi-select DES TG"},
      {16, ""},
  };
  // Positions 0 and 16 lie outside the named range and give an empty string, and some positions
  // inside it are named "N/A".
  for (const auto& c : cases) EXPECT_EQ(talkgroup_status_name(c.position).toStdString(), c.name) << c.position;
}
