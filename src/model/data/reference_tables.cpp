// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/data/reference_tables.h"

#include <QHash>
#include <array>

namespace kav {
namespace {

// The list is in rising order. Position k, counted from 1, is entry k - 1 here, and both
// ctcss_tone and the code table index it that way.
constexpr std::array<const char*, ctcss_count> ctcss_raw = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",  "94.8",  "97.4",  "100.0",
    "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8", "136.5", "141.3", "146.2", "151.4", "156.7",
    "159.8", "162.2", "165.5", "167.9", "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6",
    "199.5", "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

// Position j, counted from 0, is scanner code 128 + j. The last entry, position 103, is therefore
// code 231, the top of the tone code range.
constexpr std::array<const char*, dcs_count> dcs_raw = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073",
    "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162",
    "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255",
    "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455",
    "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624",
    "627", "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// Scanner tone codes: code 63 + k is tone k, code 128 + j is DCS position j.
constexpr int ctcss_code_base = 63;
constexpr int dcs_code_base = 128;

// One row per system type code, where the code is the row's index. Reordering the rows would
// change which name, word and class each stored type code reads as.
struct type_row {
  const char* name;
  const char* short_name;
  const char* uasd_word;
  const char* sys_class;
};

// The class column is handed on as a system's class by system_type_class and type_from_uasd_word,
// so it must use the class texts of records.h.
constexpr std::array<type_row, system_type_count> type_rows = {{
    {"Conventional", "Conventional", "CNV", "1"},
    {"Motorola Type 1 Standard", "Mot. type 1 Standard", "M81S", "2"},
    {"Motorola Type 1 Splinter", "Mot. type 1 Splinter", "M81P", "2"},
    {"Motorola Type 2 800 MHz Standard", "Mot. type 2 800MHz", "M82S", "2"},
    {"Motorola Type 2 800 MHz Splinter", "Mot. type 2 800MHz Splinter", "M82P", "2"},
    {"Motorola Type 2 900 MHz", "Mot. type 2 900MHz", "M92", "2"},
    {"Motorola Type 2 VHF", "Mot. type 2 VHF", "MV2", "2"},
    {"Motorola Type 2 UHF", "Mot. type 2 UHF", "MU2", "2"},
    {"Edacs Narrow", "Edacs Narrow", "EDN", "2"},
    {"Edacs Standard/Wide", "Edacs Standard/Wide", "EDW", "2"},
    {"Edacs SCT", "Edacs SCT", "EDS", "2"},
    {"LT", "LTR", "LTR", "2"},
    {"Race", "Race", "", "3"},
    {"Motorola APCO25", "Mot. Apco 25", "", "2"},
}};

// Position p, counted from 1, is entry p - 1. The two "N/A" entries occupy positions 6 and 14.
constexpr std::array<const char*, talkgroup_status_count> status_raw = {"All TalkGroup",
                                                                        "Emergency",
                                                                        "talkgroup patch to another",
                                                                        "Emergency Patch",
                                                                        "Emergency multi-group",
                                                                        "N/A",
                                                                        "Multi-select (initiated by dispatcher)",
                                                                        "DES Encryption talkgroup",
                                                                        "DES All Talkgroup",
                                                                        "DES Emergency",
                                                                        "DES Talkgroup patch",
                                                                        "DES Emergency Patch",
                                                                        "DES Emergency multi-group",
                                                                        "N/A",
                                                                        "Multi-select DES TG"};

// Each Latin-1 literal is converted once. The callers keep the list in a function-local static, so
// the conversion runs only on first use.
template <std::size_t n>
QStringList to_list(const std::array<const char*, n>& raw) {
  QStringList out;
  out.reserve(qsizetype(n));
  for (const char* s : raw) out << QString::fromLatin1(s);
  return out;
}

// This is the reverse of tone_for_code. It is built on the first call, and the static initialiser
// runs only once even if several callers arrive together.
const QHash<QString, int>& codes_by_text() {
  static const QHash<QString, int> table = [] {
    QHash<QString, int> t;
    // Tone k gets code 63 + k, so "67.0" is 64 and "254.1" is 113.
    for (int k = 1; k <= ctcss_count; ++k) t.insert(ctcss_tones()[k - 1], ctcss_code_base + k);
    // DCS position j gets code 128 + j, so "023" is 128 and "754" is 231.
    for (int j = 0; j < dcs_count; ++j) t.insert(dcs_codes()[j], dcs_code_base + j);
    t.insert(tone_search, tone_code_search);
    // The empty value maps to 0, so a channel without a tone still has a code. is_table_tone
    // leaves this entry out on its own.
    t.insert(QString(), tone_code_none);
    return t;
  }();
  return table;
}

// Guards every index into type_rows, because the std::array subscript does no bounds check.
bool valid_type(int code) { return code >= 0 && code < system_type_count; }

}  // namespace

const QStringList& ctcss_tones() {
  // Built on the first call and shared afterwards; callers get a reference, not a copy.
  static const QStringList list = to_list(ctcss_raw);
  return list;
}

const QStringList& dcs_codes() {
  static const QStringList list = to_list(dcs_raw);
  return list;
}

QString ctcss_tone(int position) {
  if (position >= 1 && position <= ctcss_count) return ctcss_tones()[position - 1];
  // The two positions just outside the table read as "0" rather than as empty.
  if (position == 0 || position == ctcss_count + 1) return QStringLiteral("0");
  return {};
}

QString dcs_code(int position) {
  // Zero-based, unlike ctcss_tone: position 103 is "754" and 104 is already empty.
  if (position >= 0 && position < dcs_count) return dcs_codes()[position];
  return {};
}

QString tone_for_code(int code) {
  // The strict > leaves out 63, which has no tone. Code 64 gives index 0 ("67.0") and 113 gives
  // index 49 ("254.1").
  if (code > ctcss_code_base && code <= ctcss_code_base + ctcss_count) return ctcss_tones()[code - ctcss_code_base - 1];
  // Code 128 is index 0 and 231 is index 103. Codes 114..126 fall in neither range; of them only
  // 127 is caught, by the next check.
  if (code >= dcs_code_base && code <= tone_code_max) return dcs_codes()[code - dcs_code_base];
  if (code == tone_code_search) return tone_search;
  return {};
}

// The lookup uses exact text: "67" or " 67.0" find nothing, while the empty text finds 0.
std::optional<int> code_for_tone(const QString& text) {
  const auto& table = codes_by_text();
  const auto it = table.constFind(text);
  if (it == table.constEnd()) return std::nullopt;
  return it.value();
}

// Empty text is excluded here even though the code table holds it. Only tones, DCS codes and
// "Search" count.
bool is_table_tone(const QString& text) { return !text.isEmpty() && codes_by_text().contains(text); }

QString system_type_name(int code) { return valid_type(code) ? QString::fromLatin1(type_rows[code].name) : QString(); }

QString system_type_short_name(int code) {
  return valid_type(code) ? QString::fromLatin1(type_rows[code].short_name) : QString();
}

QString system_type_class(int code) {
  return valid_type(code) ? QString::fromLatin1(type_rows[code].sys_class) : QString();
}

QString uasd_type_word(int code) {
  return valid_type(code) ? QString::fromLatin1(type_rows[code].uasd_word) : QString();
}

std::optional<uasd_type> type_from_uasd_word(const QString& word) {
  // This check must come first because types 12 and 13 have an empty word. Without it, the loop
  // below would match empty text to type 12.
  if (word.isEmpty()) return std::nullopt;
  // Race systems arrive as conventional ones; APCO 25 files as Type 2 800 MHz.
  if (word == QLatin1String("RACE")) return uasd_type{QStringLiteral("0"), QStringLiteral("1")};
  if (word == QLatin1String("MP25")) return uasd_type{QStringLiteral("3"), QStringLiteral("2")};
  // The first row with a matching word wins, and the class comes from that same row. For example,
  // "EDW" gives type "9" and class "2".
  for (int code = 0; code < system_type_count; ++code)
    if (word == QLatin1String(type_rows[code].uasd_word))
      return uasd_type{QString::number(code), QString::fromLatin1(type_rows[code].sys_class)};
  return std::nullopt;
}

QString talkgroup_status_name(int position) {
  if (position < 1 || position > talkgroup_status_count) return {};
  return QString::fromLatin1(status_raw[position - 1]);
}

}  // namespace kav
