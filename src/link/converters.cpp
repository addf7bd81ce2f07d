// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/converters.h"

#include <algorithm>
#include <array>

#include "link/reply.h"
#include "model/base/fields.h"
#include "model/data/reference_tables.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// The first fourteen entries of the table below give codes 0 to 13 in order, one per code.
// type_word_for_code depends on that order, while the older words after them are only read, never
// produced.
struct word_entry {
  const char* word;
  const char* code;
};
// Type words by code; a few older words read as their nearest code.
constexpr word_entry word_codes[] = {
    {"CNV", "0"},   {"M81S", "1"},  {"M81P", "2"}, {"M82S", "3"}, {"M82P", "4"}, {"M92", "5"},
    {"MV2", "6"},   {"MU2", "7"},   {"EDN", "8"},  {"EDW", "9"},  {"EDS", "10"}, {"LTR", "11"},
    {"RACE", "12"}, {"MP25", "13"}, {"MOT1", "1"}, {"MOT2", "3"}, {"EDC", "8"},
};

// Step texts in kHz, each with a code equal to its value times 100, e.g. "8.33" -> 833 and "12.5"
// -> 1250.
constexpr std::pair<const char*, int> step_codes[] = {
    {"5.0", 500},   {"6.25", 625},  {"7.5", 750},   {"8.33", 833},  {"10.0", 1000},   {"12.5", 1250},
    {"15.0", 1500}, {"20.0", 2000}, {"25.0", 2500}, {"50.0", 5000}, {"100.0", 10000},
};

QString no_quotes(QString v) { return v.remove(u'"'); }

// The text goes through number_or with 0 and is then clamped, so "9" within 0..5 gives "5".
QString clamped(const QString& s, int lo, int hi) { return QString::number(std::clamp(number_or(s, 0), lo, hi)); }

// Only the exact text "On" gives "1"; "on", an empty text and anything else give "0".
QString on_one(const QString& v) { return v == u"On" ? QStringLiteral("1") : QStringLiteral("0"); }

// F in units of 100 Hz from IIII.DDDD, exactly.
long long units_of(const QString& freq) {
  // For example, "145.5" -> 1450000 + 5000 = 1455000. Decimals past the fourth are cut, and
  // without a point the decimal part is 0.
  const qsizetype point = freq.indexOf(u'.');
  const QString whole = point < 0 ? freq : freq.left(point);
  const QString dec = point < 0 ? QString() : freq.mid(point + 1).leftJustified(4, u'0', true);
  return whole.toLongLong() * 10000 + dec.toLongLong();
}

// Each test names a step and sets the code when f is a whole multiple of that step.
enum step_test { t625, t750, t500, t1250, t1000 };
// A frequency range, the raster on which the code is left as it is, and the step tests tried in
// order when f is off that raster.
struct band {
  long long lo, hi;  // units of 100 Hz, lower included
  int raster;
  std::vector<step_test> tests;
};

// Bands are searched in order and don't overlap. Frequencies in the gaps, such as 540000 to
// 1080000, match no band.
const std::vector<band>& bands() {
  static const std::vector<band> table{
      {250000, 280000, 50, {t625, t750, t1250}},
      {280000, 297000, 200, {t625, t750, t500, t1250}},
      {297000, 500000, 100, {t625, t750, t500, t1250}},
      {500000, 540000, 200, {t625, t750, t500, t1250}},
      {1080000, 1370000, 250, {t625, t750, t500, t1250, t1000}},
      {1370000, 1440000, 125, {t625, t750, t500, t1000}},
      {1440000, 1480000, 50, {t625, t750, t1250}},
      {1480000, 1508000, 125, {t625, t750, t500, t1000}},
      {1508000, 1620000, 50, {t625, t750, t1250}},
      {1620000, 1740000, 125, {t625, t750, t500, t1000}},
      {2160000, 2250000, 200, {t625, t750, t500, t1250}},
      {4000000, 9560000, 125, {t625, t750, t500, t1000}},
      {12400000, 13000000, 250, {t625, t750, t500, t1000, t1250}},
  };
  return table;
}

}  // namespace

// Words match by prefix, so "LTR" matches "LT" and "RACE" matches "RA". "CNV" must match exactly,
// and a word that matches nothing is returned as it is.
QString type_label_for_word(const QString& w) {
  if (w == u"CNV") return QStringLiteral("Conv.");
  static const std::pair<const char*, const char*> labels[] = {
      {"M81S", "Mot. Type1"},
      {"M82S", "Mot. Type2 - 800"},
      {"M81P", "Mot. Type1 S"},
      {"M82P", "Mot. Type2 S - 800"},
      {"M92", "Mot. Type2 - 900"},
      {"MV2", "Mot. Type2 - VHF"},
      {"MU2", "Mot. Type2 - UHF"},
      {"EDN", "Edacs - Narrow"},
      {"EDW", "Edacs - Wide"},
      {"EDS", "Edacs - Sct"},
      {"LT", "LTR"},
      {"RA", "Race"},
      {"MP25", "Mot. Apco25"},
  };
  for (const auto& [start, label] : labels)
    if (w.startsWith(QLatin1String(start))) return QString::fromLatin1(label);
  return w;
}

// Only exact matches count. "MOT1" gives the same code as "M81S", and any unknown word gives "0".
QString type_code_for_word(const QString& w) {
  for (const auto& e : word_codes)
    if (w == QLatin1String(e.word)) return QString::fromLatin1(e.code);
  return QStringLiteral("0");
}

QString class_for_word(const QString& w) {
  if (w == u"CNV") return sys_class::conventional;
  if (w == u"RACE") return sys_class::race;
  return sys_class::trunk;
}

int kind_for_word(const QString& w) { return w == u"CNV" || w == u"RACE" ? 0 : 1; }

QString on_off(const QString& v) {
  if (v == u"0") return QStringLiteral("Off");
  if (v == u"1") return QStringLiteral("On");
  return v;
}

// Expects at least eight digits, e.g. "01465125" -> "0146.5125"; shorter input gives shorter
// parts.
QString frequency_from_wire(const QString& d) { return d.left(4) + u'.' + d.mid(4, 4); }

// Code "0" means Auto, and a code not in the table is returned unchanged.
QString step_text(const QString& code) {
  if (code == u"0") return QStringLiteral("Auto");
  for (const auto& [text, c] : step_codes)
    if (code == QString::number(c)) return QString::fromLatin1(text);
  return code;
}

// On the wire, "0" is key 10 and "." is no key ("0"). Any other value below 1 gives an empty text.
QString group_qkey_from_scanner(const QString& r3) {
  if (r3 == u"0") return QStringLiteral("10");
  if (r3 == u".") return QStringLiteral("0");
  const int v = number_or(r3, 0);
  return v >= 1 ? QString::number(v) : QString();
}

// Wire digits 0..9 become keys 1..10; anything else, including ".", becomes "0".
QString system_qkey_from_scanner(const QString& r3) {
  const int v = number_or(r3, -1);
  return v >= 0 && v <= 9 ? QString::number(v + 1) : QStringLiteral("0");
}

// The twelve store values come from these reply fields: frequency 2, name 1, field 7, tone 5,
// fields 6 and 9, alert 10, an empty value, step 3, mode 4, priority 8 and a last empty value.
// convert_channel reads them back from the same places.
QString channel_line_from_reply(const QString& reply) {
  auto r = [&](int n) { return no_quotes(reply_field(reply, n)); };
  const QString alert = alert_text(r(10));
  const QString mode = r(4) == u"AUTO" ? QStringLiteral("Auto") : r(4);
  // "0" gives no priority text, "1" gives "PRI", and anything else is kept as received.
  const QString pri = r(8) == u"0" ? QString() : r(8) == u"1" ? QStringLiteral("PRI") : r(8);
  const QString tone = tone_for_code(number_or(r(5), 0));
  return quoted_line(QStringLiteral("CHN"), {frequency_from_wire(r(2)), r(1), on_off(r(7)), tone, on_off(r(6)),
                                             on_off(r(9)), alert, QString(), step_text(r(3)), mode, pri, QString()});
}

// The store values are the id from field 2, the name from 1, field 3, the alert from 5, the level
// from 6 ("0" shown as Auto) and two empty values.
QString id_line_from_reply(const QString& reply) {
  auto r = [&](int n) { return no_quotes(reply_field(reply, n)); };
  const QString alert = alert_text(r(5));
  const QString level = r(6) == u"0" ? QStringLiteral("Auto") : r(6);
  return quoted_line(QStringLiteral("CHN"), {r(2), r(1), on_off(r(3)), alert, level, QString(), QString()});
}

// "CHN" followed by 7 or 12 commas, which is 7 or 12 empty values, the same counts as id and
// channel lines.
QString empty_channel_line(bool trunk) { return QStringLiteral("CHN") + QString(trunk ? 7 : 12, u','); }

// Returns the smallest size that holds count, e.g. 35 -> 40 and 0 -> 10; anything above 150 gets
// 200.
int grid_rows_for(int count) {
  for (int rows : {10, 20, 30, 40, 50, 100, 150})
    if (count <= rows) return rows;
  return 200;
}

QString type_label_for_code(const QString& code) {
  static const char* labels[] = {"Conv.",
                                 "Mot. Type1",
                                 "Mot. Type1 - Splinter",
                                 "Mot. Type2 - 800",
                                 "Mot. Type2 - 800 - Splinter",
                                 "Mot. Type2 - 900",
                                 "Mot. Type2 - VHF",
                                 "Mot. Type2 - UHF",
                                 "Edacs - Narrow",
                                 "Edacs - Wide",
                                 "Edacs - Sct",
                                 "LTR",
                                 "Race",
                                 "Mot. Apco25"};
  bool ok = false;
  const int c = code.toInt(&ok);
  // Non-numbers and codes outside 0..13 are returned unchanged.
  return ok && c >= 0 && c <= 13 ? QString::fromLatin1(labels[c]) : code;
}

// Only the first fourteen entries are searched, so each code gives its first word, e.g. "1" ->
// "M81S" and never "MOT1".
QString type_word_for_code(const QString& code) {
  for (int i = 0; i < 14; ++i)
    if (code == QLatin1String(word_codes[i].code)) return QString::fromLatin1(word_codes[i].word);
  return QStringLiteral("CNV");
}

bool conventional_code(const QString& code) { return code == u"0" || code == u"12"; }

// "AUTO" and unknown texts both give 0, the code that step_text shows as Auto.
int step_code(const QString& text) {
  if (text == u"Auto" || text == u"AUTO") return 0;
  for (const auto& [t, c] : step_codes)
    if (text == QLatin1String(t)) return c;
  return 0;
}

// Later rules override earlier ones: the decimal test first, then the 7.5 kHz window, then the
// band tests. In the first band holding f, an on-raster f keeps the code; otherwise each test runs
// in order and the last match wins. For example, 146.5125 gives f 1465125, off the 50 raster and a
// multiple of 62.5, 75 and 125, so the result is 1250.
int step_for_frequency(const QString& frequency, int code) {
  const long long f = units_of(frequency);
  const QString decimals = frequency.mid(frequency.indexOf(u'.') + 1);
  const QString third_fourth = decimals.mid(2, 2);
  // Decimal digits three and four are compared as text, so this relies on the four-decimal form
  // IIII.DDDD.
  if (third_fourth == u"12" || third_fourth == u"62" || third_fourth == u"37" || third_fourth == u"87") code = 625;
  // The condition holds when f is 50 units above a multiple of 75, in 100 Hz units, and strictly
  // between these two limits.
  if (f > 1508100 && f < 1547000 && (f - 50) % 75 == 0) code = 750;
  for (const band& b : bands()) {
    if (f < b.lo || f >= b.hi) continue;
    if (f % b.raster == 0) break;
    for (step_test t : b.tests) {
      switch (t) {
        case t625:
          // 6.25 kHz is 62.5 units of 100 Hz, so f is scaled by ten and tested against 625.
          if ((f * 10) % 625 == 0) code = 625;
          break;
        case t750:
          if (f % 75 == 0) code = 750;
          break;
        case t500:
          if (f % 50 == 0) code = 500;
          break;
        case t1250:
          if (f % 125 == 0) code = 1250;
          break;
        case t1000:
          if (f % 100 == 0) code = 1000;
          break;
      }
    }
    break;
  }
  return code;
}

QString convert_channel(const QString& line) {
  // Lines with the wrong number of values are not sent, and neither are channels whose frequency
  // is zero.
  if (split_reply(line).size() != conv_values + 1) return {};
  auto v = [&](int n) { return line_field(line, n, conv_values); };
  const QString freq = four_four(v(1));
  if (units_of(freq) == 0) return {};
  const int step = step_for_frequency(freq, step_code(v(9)));
  const QString m = v(10);
  // Any mode other than FM, NFM or AM becomes "AUTO".
  const QString mode = m == u"FM" || m == u"NFM" || m == u"AM" ? m : QStringLiteral("AUTO");
  QString tone;
  // A tone that is neither the search value nor in the table goes out as an empty value.
  if (v(4) == tone_search) tone = QString::number(tone_code_search);
  else if (!v(4).isEmpty() && is_table_tone(v(4))) tone = QString::number(*code_for_tone(v(4)));
  const QString pri = v(11) == u"On" || v(11) == u"Pri" || v(11) == u"PRI" ? QStringLiteral("1") : QStringLiteral("0");
  QString digits = freq;
  digits.remove(u'.');
  const QString alert = alert_text(v(7)) == u"On" ? QStringLiteral("1") : QStringLiteral("0");
  // Wire order: name, the digits without the point, step, mode, tone, then values 5 and 3,
  // priority, value 6, and alert as 0 or 1.
  return QStringList{v(2),         digits, QString::number(step), mode, tone, on_one(v(5)),
                     on_one(v(3)), pri,    on_one(v(6)),          alert}
      .join(u',');
}

QString convert_id(const QString& line) {
  if (split_reply(line).size() != trunk_values + 1) return {};
  auto v = [&](int n) { return line_field(line, n, trunk_values); };
  // An id that is empty after filtering drops the whole line.
  const QString id = trunk_id_filter(v(1)).trimmed();
  if (id.isEmpty()) return {};
  // Only "Off" gives 0 for the last value; an empty or any other text gives 1.
  return QStringList{text_filter(v(2)), id, on_one(v(3)), v(4) == u"Off" ? QStringLiteral("0") : QStringLiteral("1")}
      .join(u',');
}

// Record keys 1..10 become wire digits 0..9, e.g. "10" -> "9". Type "12" and out-of-range keys
// send ".".
QString system_qkey_to_scanner(const QString& field2, const QString& type_code) {
  const int k = number_or(field2, 0) - 1;
  if (type_code == u"12" || k < 0 || k > 9) return QStringLiteral(".");
  return QString::number(k);
}

// Keys 1..9 are sent unchanged and 10 as "0"; anything else becomes ".". This reverses
// group_qkey_from_scanner.
QString group_qkey_to_scanner(const QString& field3) {
  const int k = number_or(field3, 0);
  if (k >= 1 && k <= 9) return QString::number(k);
  if (k == 10) return QStringLiteral("0");
  return QStringLiteral(".");
}

// The name is cut to 16 characters and each number is clamped, e.g. a hold time of "300" goes out
// as 255.
QString sin_command(int index, const system_record& s) {
  return QStringLiteral("SIN,%1,").arg(index) +
         QStringList{s[sysdata::name].left(16),
                     system_qkey_to_scanner(s[sysdata::quick_key], s[sysdata::type]),
                     clamped(s[sysdata::hold_time], 0, 255),
                     clamped(s[sysdata::lockout], 0, 1),
                     clamped(s[sysdata::attenuator], 0, 1),
                     clamped(s[sysdata::delay], 0, 5),
                     clamped(s[sysdata::data_skip], 0, 1),
                     clamped(s[sysdata::alert], 0, 1)}
             .join(u',');
}

// %2 to %4 are filled by one multi-argument arg(), so a "%" sequence inside the group name is not
// substituted again.
QString gin_command(int index, const group_record& g) {
  return QStringLiteral("GIN,%1,%2,%3,%4")
      .arg(index)
      .arg(g[groupdata::name].left(16), group_qkey_to_scanner(g[groupdata::quick_key]),
           clamped(g[groupdata::lockout], 0, 1));
}

QString qgl_command(int index, const QString& enabled_keys) {
  QString keys = enabled_keys;
  // Every '0' in the keys goes out as '2'; other characters are left unchanged.
  keys.replace(u'0', u'2');
  return QStringLiteral("QGL,%1,%2").arg(index).arg(keys);
}

// Splits a 100-character status into ten values of ten characters each; a shorter status gives
// short or empty values.
QString qsl_command(const QString& status) {
  QString out = QStringLiteral("QSL");
  for (int i = 0; i < 10; ++i) out += u',' + status.mid(i * 10, 10);
  return out;
}

upload_entry make_upload_entry(int slot, int position, const system_record& sys) {
  upload_entry e;
  e.slot = slot;
  e.position = position;
  e.name = sys[sysdata::name];
  e.type = type_label_for_code(sys[sysdata::type]);
  const int q = number_or(sys[sysdata::quick_key], 0);
  // Without a key, qkey is "None" and qkey2 is "9999". Otherwise key is q - 1, and qkey2 is four
  // digits with multiples of ten raised by 10: q 1 gives "0" and "0010", and q 5 gives "4" and
  // "0004".
  if (sys[sysdata::quick_key] == u"0" || q <= 0) {
    e.qkey = QStringLiteral("None");
    e.qkey2 = QStringLiteral("9999");
  } else {
    const int key = q - 1;
    e.qkey = QString::number(key);
    e.qkey2 = QStringLiteral("%1").arg(key % 10 == 0 ? key + 10 : key, 4, 10, QChar(u'0'));
  }
  return e;
}

std::vector<upload_entry> upload_entries(const scanner_model& model) {
  std::vector<upload_entry> out;
  int position = 0;
  // position counts every slot, named or not, so skipped systems leave gaps: the names "A", "",
  // "B" give positions 0 and 2.
  for (int slot : model.systems()) {
    const system_record& sys = model.slot(slot).sys;
    if (!sys[sysdata::name].isEmpty()) out.push_back(make_upload_entry(slot, position, sys));
    ++position;
  }
  return out;
}

}  // namespace kav
