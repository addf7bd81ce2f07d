// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed tables shared by the editors, the scanner link and the importers:
// CTCSS tones, DCS codes, the scanner's numeric tone codes, system types and
// talk-group status names. Built on first use and never changed afterwards.
#include <QString>
#include <QStringList>
#include <optional>

namespace kav {

constexpr int ctcss_count = 50;  // tones at positions 1..50
constexpr int dcs_count = 104;   // codes at positions 0..103
constexpr int tone_code_none = 0;
constexpr int tone_code_search = 127;
constexpr int tone_code_max = 231;
constexpr int system_type_count = 14;  // type codes 0..13
constexpr int talkgroup_status_count = 15;

inline const QString tone_search = QStringLiteral("Search");

// The 50 tones in rising order ("67.0" .. "254.1").
const QStringList& ctcss_tones();
// The 104 codes in rising order ("023" .. "754").
const QStringList& dcs_codes();

// Tone at position 1..50; positions 0 and 51 hold "0"; any other position "".
QString ctcss_tone(int position);
// Code at position 0..103; any other position (104 included) "".
QString dcs_code(int position);

// Text of a scanner tone code: 64..113 a tone, 128..231 a DCS code, 127
// "Search"; every other code (0 included) the empty value.
QString tone_for_code(int code);
// Scanner code of a channel's tone value: a tone or DCS code by exact text,
// "Search" 127, the empty value 0 (no tone). No value for any other text.
std::optional<int> code_for_tone(const QString& text);
// True for "Search" and every entry of the tone and DCS tables.
bool is_table_tone(const QString& text);

// Names of system type codes 0..13; "" for any other code.
QString system_type_name(int code);
QString system_type_short_name(int code);
// System class of a type code: "1" conventional, "2" trunk, "3" race; "" outside 0..13.
QString system_type_class(int code);
// The type word a UASD file uses for a code; "" for codes without one (12, 13).
QString uasd_type_word(int code);

struct uasd_type {
  QString type_code;  // "0".."11"
  QString sys_class;  // "1" conventional, "2" trunk
};
// Type code and class of a UASD type word (exact text); no value for an unknown word.
std::optional<uasd_type> type_from_uasd_word(const QString& word);

// Talk-group status name at position 1..15; "" for any other position.
QString talkgroup_status_name(int position);

}  // namespace kav
