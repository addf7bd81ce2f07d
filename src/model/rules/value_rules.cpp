// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/value_rules.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "model/base/cp1252.h"
#include "model/data/reference_tables.h"

namespace kav {
namespace {

// The leading number of a text, as digit strings.
struct decimal_text {
  bool negative = false;
  bool any_digit = false;
  QString whole;     // digits before the point, leading zeros removed
  QString fraction;  // digits after the point
};

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }
bool is_blank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

decimal_text read_decimal(QStringView text, bool allow_sign) {
  decimal_text out;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && is_blank(text[i])) ++i;
  if (allow_sign && i < n && (text[i] == u'-' || text[i] == u'+')) {
    out.negative = text[i] == u'-';
    ++i;
  }
  for (; i < n && is_digit(text[i]); ++i) {
    out.any_digit = true;
    if (!(out.whole.isEmpty() && text[i] == u'0')) out.whole += text[i];
  }
  if (i < n && text[i] == u'.') {
    for (++i; i < n && is_digit(text[i]); ++i) {
      out.any_digit = true;
      out.fraction += text[i];
    }
  }
  return out;
}

// Integer part as a number; anything past 15 digits reads as 10^15, far above every limit.
std::int64_t whole_value(const QString& whole) {
  constexpr std::int64_t big = 1'000'000'000'000'000;
  if (whole.size() > 15) return big;
  return whole.isEmpty() ? 0 : whole.toLongLong();
}

// The leading number as text with one point, for four_four.
QString decimal_string(const decimal_text& d) { return d.whole + u'.' + d.fraction; }

bool any_of(QStringView value, std::initializer_list<const char*> list) {
  for (const char* s : list)
    if (value == QLatin1String(s)) return true;
  return false;
}

enum class grid_kind { channel, trunk_site };

// Checks a four-four text against the channel grids; a value on none is moved
// down to the 5 kHz grid. Works in units of 10 Hz so every test is exact.
QString snap_to_grid(const QString& ff, grid_kind kind) {
  const std::int64_t whole = ff.left(4).toLongLong();
  const std::int64_t decimals = ff.mid(5, 4).toLongLong();
  const QStringView d = QStringView(ff).mid(5);
  // The fifth decimal of 6.25 and 8.33 kHz channels is not stored; restore it.
  int fifth = 0;
  bool is_833 = false;
  if (any_of(d.mid(2, 2), {"12", "62", "37", "87"})) {
    fifth = 5;
  } else if (kind == grid_kind::channel) {
    if (any_of(d.mid(1, 3), {"083", "333", "583", "833"})) fifth = 3, is_833 = true;
    else if (any_of(d.mid(1, 3), {"166", "416", "666", "916"})) fifth = 6, is_833 = true;
  }
  const std::int64_t u10 = whole * 100000 + decimals * 10 + fifth;  // 10 Hz units
  const std::int64_t u100 = (u10 + 5) / 10;                         // 100 Hz units, rounded
  bool valid = u10 % 625 == 0 || u100 % 75 == 0 || u100 % 50 == 0;
  const bool shifted_75 = (u100 - 50) % 75 == 0;
  if (kind == grid_kind::channel) {
    // 7.5 kHz channels offset by 5 kHz exist only in this part of the VHF band.
    const bool inside = u10 >= 15081000 && u10 <= 15462750;
    valid = valid || (inside ? shifted_75 : is_833);
  } else {
    valid = valid || shifted_75;
  }
  if (valid) return ff;
  const std::int64_t down = u10 / 10 / 50 * 50;
  return four_four(QStringLiteral("%1.%2").arg(down / 10000).arg(down % 10000, 4, 10, QChar(u'0')));
}

bool starts_with_i(QStringView t) { return t.startsWith(u'i') || t.startsWith(u'I'); }

// "i" followed by the digits of an I-call padded to five; longer texts keep
// their characters. Digits above max become "00000".
QString icall_digits(const QString& t, double max) {
  QString rest = t.mid(1);
  if (t.size() <= 5) rest = rest.rightJustified(5, u'0');
  if (leading_value(rest) > max) rest = QStringLiteral("00000");
  return rest;
}

// Motorola Type 1: decimal IDs and I-calls.
QString rule_a(const QString& t) {
  if (leading_value(t) > 65536) return QStringLiteral("0");
  if (!starts_with_i(t)) return t;
  const QString head = t.size() <= 5 ? QStringLiteral("i") : t.left(1);
  return head + icall_digits(t, 65536);
}

bool outside_type2_range(double v) { return (v > 65535 && v < 700000) || v > 765535; }

// Motorola Type 2 and APCO 25: I-calls are stored as "7" and five digits.
QString rule_b(const QString& typed) {
  if (outside_type2_range(leading_value(typed))) return QStringLiteral("0");
  QString t = typed.trimmed();
  if (t.size() > 6) {
    t = t.right(6);
    // The kept part is checked again so a cut text cannot pass as an out-of-range ID.
    if (outside_type2_range(leading_value(t))) return QStringLiteral("0");
  }
  const bool icall = starts_with_i(t);
  // A short text beginning with "7" is an ordinary decimal ID (7512), not an I-call.
  if (!icall && !(t.startsWith(u'7') && t.size() >= 6)) return t;
  return u'7' + icall_digits(t, 65535);
}

// EDACS: I-calls, agency-fleet-subfleet AA-FFS, or logical IDs.
QString rule_c(const QString& typed) {
  if (starts_with_i(typed)) {
    const QString head = typed.size() <= 5 ? QStringLiteral("i") : typed.left(1);
    return head + icall_digits(typed, 16383);
  }
  const qsizetype p = typed.indexOf(u'-') + 1;
  if (p > 0) {
    if (p > 4) return {};
    QString t = typed;
    if (p == 4) t = t.mid(1);
    else if (p == 2) t.prepend(u'0');
    else if (p == 1) t.prepend(QStringLiteral("00"));
    if (leading_value(t.left(2)) > 15) t = QStringLiteral("15") + t.mid(2);
    t = t.left(6);
    if (t.size() == 4) t.insert(3, u'0');
    if (leading_value(t.mid(3, 2)) > 15) t = t.left(3) + QStringLiteral("15") + t.mid(5);
    if (leading_value(t.mid(5, 1)) > 7) t = t.left(5) + u'7';
    if (t == QLatin1String("00----")) return {};
    return t;
  }
  if (typed.contains(u'i', Qt::CaseInsensitive)) return typed;
  const double v = leading_value(typed);
  return (v == 0 || v > 2047) ? QStringLiteral("0") : typed;
}

// LTR: AHHUUU, area 0..1, home 01..20, user 000..254.
QString rule_d(const QString& typed) {
  if (typed.contains(u'-')) return typed;
  QString t = typed.left(6);
  static const std::array<const char*, 6> pad = {"", "00100", "0010", "001", "00", "0"};
  if (t.size() < 6) t.prepend(QLatin1String(pad[std::size_t(t.size())]));
  if (leading_value(t.mid(0, 1)) > 1) t[0] = u'1';
  if (leading_value(t.mid(1, 1)) > 2) t[1] = u'2';
  const double home = leading_value(t.mid(1, 2));
  if (home < 1) t = t.left(1) + QStringLiteral("01") + t.mid(3);
  else if (home > 20) t = t.left(1) + QStringLiteral("20") + t.mid(3);
  if (leading_value(t.mid(3, 3)) > 254) t = t.left(3) + QStringLiteral("254");
  return t;
}

int type_code(const QString& trunk_type) {
  const double v = leading_value(trunk_type);
  return (v >= 0 && v <= 99) ? int(v) : -1;
}

// Code page byte of a character; -1 for a character the code page lacks.
int code_of(QChar c) {
  const int code = cp1252_code(c);
  return (code == '?' && c != u'?') ? -1 : code;
}

}  // namespace

double leading_value(QStringView text) {
  // Called for every cell of big imports: the digits are copied to the stack,
  // not into strings, unless the number is absurdly long.
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  while (i < n && text[i] == u'0') ++i;
  const qsizetype whole_start = i;
  while (i < n && is_digit(text[i])) ++i;
  const qsizetype whole_end = i;
  qsizetype fraction_start = i, fraction_end = i;
  if (i < n && text[i] == u'.') {
    fraction_start = fraction_end = i + 1;
    while (fraction_end < n && is_digit(text[fraction_end])) ++fraction_end;
  }
  const bool any_digit = whole_start > 0 && is_digit(text[whole_start - 1]);
  if (!any_digit && whole_end == whole_start && fraction_end == fraction_start) return 0;

  // "<whole>.<fraction>" for from_chars; an empty whole part reads as 0.
  const qsizetype size = (whole_end - whole_start) + (fraction_end - fraction_start) + 3;
  std::array<char, 128> small;
  std::string large;
  char* digits = small.data();
  if (size > qsizetype(small.size())) {
    large.resize(std::size_t(size));
    digits = large.data();
  }
  char* p = digits;
  *p++ = '0';
  for (qsizetype k = whole_start; k < whole_end; ++k) *p++ = char(text[k].unicode());
  *p++ = '.';
  for (qsizetype k = fraction_start; k < fraction_end; ++k) *p++ = char(text[k].unicode());
  *p++ = '0';
  double v = 0;
  const auto res = std::from_chars(digits, p, v);
  if (res.ec == std::errc::result_out_of_range)
    v = whole_end == whole_start ? 0.0 : std::numeric_limits<double>::infinity();
  return negative ? -v : v;
}

QString four_four(QStringView text) {
  qsizetype start = 0;
  while (start < text.size() && (text[start] == u' ' || text[start] == u'0')) ++start;
  QString t = text.mid(start).toString();
  if (!t.contains(u'.')) t += u'.';
  const qsizetype point = t.indexOf(u'.');
  if (point < 4) t.prepend(QString(4 - point, u'0'));
  if (t.size() < 9) t += QString(9 - t.size(), u'0');
  return t.left(9);
}

QString normalise_frequency(const QString& text) {
  if (text.isEmpty()) return {};
  // Only digits and points count; a comma is a decimal point.
  QString cleaned;
  cleaned.reserve(text.size());
  for (QChar c : text) {
    if (c == u',') c = u'.';
    if (is_digit(c) || c == u'.') cleaned += c;
  }
  // Digits after a second point would be junk in the stored text; read the leading number only.
  const decimal_text d = read_decimal(cleaned, false);
  const std::int64_t n = whole_value(d.whole);
  QString value;
  if (n < 25) value = QStringLiteral("25");
  else if (n > 88 && n < 108) value = QStringLiteral("87.9");
  else if (n > 174 && n < 216) value = QStringLiteral("174");
  else if (n > 225 && n < 400) value = QStringLiteral("224");
  else if (n > 512 && n < 806) value = QStringLiteral("512");
  else if (n > 960 && n < 1240) value = QStringLiteral("960");
  else if (n > 1300) value = QStringLiteral("1300");
  else value = decimal_string(d);
  QString out = snap_to_grid(four_four(value), grid_kind::channel);
  if (out.startsWith(QLatin1String("00"))) out.remove(0, 2);
  if (out.startsWith(u'0')) out.remove(0, 1);
  return out;
}

QString normalise_trunk_frequency(const QString& text) {
  const decimal_text d = read_decimal(text, false);
  const std::int64_t n = whole_value(d.whole);
  QString value;
  if (n < 136) value = QStringLiteral("136");
  else if (n > 956) value = QStringLiteral("956");
  else value = decimal_string(d);
  return snap_to_grid(four_four(value), grid_kind::trunk_site);
}

QString versub(const QString& text) {
  if (!text.contains(u'.')) {
    // DCS: the code equal to the value, else the next lower one.
    const double v = leading_value(text);
    const QStringList& codes = dcs_codes();
    QString out = codes.first();
    for (const QString& code : codes) {
      if (code.toInt() > v) break;
      out = code;
    }
    return out;
  }
  // CTCSS: the value rounded to one decimal, in tenths, then the nearest tone.
  const decimal_text d = read_decimal(text, true);
  const QStringList& tones = ctcss_tones();
  if (d.negative) return tones.first();
  if (d.whole.size() > 9) return tones.last();
  std::int64_t tenths = whole_value(d.whole) * 10;
  if (!d.fraction.isEmpty()) tenths += d.fraction[0].unicode() - u'0';
  if (d.fraction.size() > 1 && d.fraction[1] >= u'5') ++tenths;
  auto tone_tenths = [](const QString& tone) {  // "67.0" -> 670
    return std::int64_t(tone.left(tone.size() - 2).toInt()) * 10 + (tone.back().unicode() - u'0');
  };
  for (qsizetype i = 0; i < tones.size(); ++i) {
    const std::int64_t upper = tone_tenths(tones[i]);
    if (upper < tenths) continue;
    if (upper == tenths || i == 0) return tones[i];
    const std::int64_t lower = tone_tenths(tones[i - 1]);
    return (tenths - lower <= upper - tenths) ? tones[i - 1] : tones[i];
  }
  return tones.last();
}

QString verid(const QString& text, const QString& trunk_type) {
  if (text.isEmpty()) return text;
  switch (type_code(trunk_type)) {
    case 1:
    case 2: return rule_a(text);
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 13: return rule_b(text);
    case 8:
    case 9:
    case 10: return rule_c(text);
    case 11: return rule_d(text);
    default: return text;
  }
}

QString trunk_id_format(const QString& trunk_type) {
  switch (type_code(trunk_type)) {
    case 1:
    case 2: return QStringLiteral("MOT Type 1 Format: xx-nnn");
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: return QStringLiteral("Format: nnnnn (00000-65536) or innnnn (icall)");
    case 8:
    case 9: return QStringLiteral("Format: AA-FFS A=Agency(00-15) F=Fleet(00-15) S=Subfleet(0-7)");
    case 11: return QStringLiteral("Format: AHHUU: A=AREA (0-1) HH=HOME (01-20) UUU=User ID (000-254)");
    default: return {};
  }
}

QString text_filter(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u',' || c == u'"') c = u'_';
    const int code = code_of(c);
    if (code >= 32 && code <= 122) out += c;
  }
  return out;
}

QString trunk_id_filter(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (is_digit(c) || c == u'-' || c == u'.' || c == u'I' || c == u'i') out += c;
  return out;
}

QString alert_text(const QString& text) {
  bool number = false;
  const int v = text.trimmed().toInt(&number);
  const bool on = text == u"On" || text == u"ON" || (number && v > 0);
  return on ? QStringLiteral("On") : QStringLiteral("Off");
}

}  // namespace kav
