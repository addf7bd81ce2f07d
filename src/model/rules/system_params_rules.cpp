// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/system_params_rules.h"

#include <algorithm>
#include <cmath>

#include "model/rules/value_rules.h"

namespace kav {
namespace {

// A text that is not a whole number, or one outside lo..hi, gives fallback. For example, with
// 0..5, "3" gives 3, while "7" and "2.5" give the fallback.
int position_of(const QString& text, int lo, int hi, int fallback) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok && v >= lo && v <= hi ? v : fallback;
}

QString number_text(double v) {
  // A value that is not finite is written as "0".
  if (!std::isfinite(v)) return QStringLiteral("0");
  // Up to 15 significant digits in the shortest form, so 2.0 is written as "2".
  return QString::number(v, 'g', 15);
}

}  // namespace

// Code 12 is left out because change_type treats it as the race type.
bool is_trunk_type(int code) { return code >= 1 && code <= 13 && code != 12; }

// The type field itself is written only for the race code. The class field is written for every
// code, and any code outside 1..13, 0 included, counts as conventional.
type_effects change_type(system_record& sys, system_params& p, int code) {
  type_effects fx;
  p.type_code = code;
  // A race system has no quick key, so the key is cleared both in the controls and in record field
  // 2.
  if (code == 12) {
    sys[sysdata::type] = QStringLiteral("12");
    p.quick_key = 0;
    sys[sysdata::quick_key] = QStringLiteral("0");
    fx.sys_class = sys_class::race;
    fx.show_quick_key = false;
    fx.editor_kind = u'R';
  } else if (is_trunk_type(code)) {
    fx.sys_class = sys_class::trunk;
    fx.show_trunk_pages = true;
    fx.editor_kind = u'T';
  } else {
    fx.sys_class = sys_class::conventional;
  }
  sys[sysdata::sys_class] = fx.sys_class;
  return fx;
}

type_effects load_params(system_slot& slot, system_params& p) {
  system_record& sys = slot.sys;
  // 1. type: first conventional, then the stored code.
  type_effects fx = change_type(sys, p, 0);
  const int code = position_of(sys[sysdata::type], 0, 13, 0);
  if (code != 0) fx = change_type(sys, p, code);
  // 2.
  p.name = sys[sysdata::name];
  p.website = sys[sysdata::website];
  p.file_name = slot.file_name;
  // 3.
  if (sys[sysdata::quick_key].isEmpty()) sys[sysdata::quick_key] = QStringLiteral("0");
  p.quick_key = quick_key_position(sys[sysdata::quick_key]);
  // 4., 5.
  p.hold_time = sys[sysdata::hold_time];
  if (sys[sysdata::delay].isEmpty()) sys[sysdata::delay] = QStringLiteral("2");
  // A delay that is not a number in 0..5 reads as 2.
  p.delay = position_of(sys[sysdata::delay], 0, 5, 2);
  // 6.
  p.lockout = sys[sysdata::lockout] == u"1";
  p.attenuator = sys[sysdata::attenuator] == u"1";
  p.data_skip = sys[sysdata::data_skip] == u"1";
  p.alert = sys[sysdata::alert] == u"1";
  // 7.
  sys[sysdata::group_qkeys] = ten_digits(sys[sysdata::group_qkeys]);
  // After ten_digits the field has at least 10 characters, so indexes 0..9 exist.
  for (int i = 0; i < 10; ++i) p.group_qkeys[i] = sys[sysdata::group_qkeys][i] == u'1';
  // 8.
  if (sys[sysdata::trunk_mode].isEmpty()) sys[sysdata::trunk_mode] = QStringLiteral("0");
  if (sys[sysdata::apco_mode].isEmpty()) sys[sysdata::apco_mode] = QStringLiteral("0");
  // A value outside 0..2 gives -1, the "no choice" position.
  p.trunk_mode = position_of(sys[sysdata::trunk_mode], 0, 2, -1);
  p.apco_mode = position_of(sys[sysdata::apco_mode], 0, 2, -1);
  p.apco_threshold = sys[sysdata::apco_threshold];
  // 9. the zoom position stays from before when the field has none.
  p.latitude.clear();
  p.longitude.clear();
  const location_parts loc = parse_location(sys[sysdata::location]);
  if (loc.found) {
    p.latitude = loc.latitude;
    p.longitude = loc.longitude;
    if (loc.zoom >= 0 && loc.zoom <= 18) p.zoom = loc.zoom;
  }
  // 10., 11.
  p.callsign = sys[sysdata::callsign];
  p.trs = slot.trs;
  // These defaults are set only in the control copy of the trunk record, not in the slot.
  for (int f : {18, 19})
    if (p.trs[f].isEmpty()) p.trs[f] = QStringLiteral("0");
  p.trkfr = slot.trkfr;
  return fx;
}

void write_params(system_params& p, system_slot& slot, const trunk_record& loaded_trs,
                  const std::array<trkfr_row, trkfr_rows + 1>& loaded_trkfr) {
  system_record& sys = slot.sys;
  // 1.
  slot.file_name = p.file_name;
  // 2.
  p.name = name_filter(p.name);
  sys[sysdata::name] = p.name.left(16);
  // 3.
  sys[sysdata::website] = website_filter(p.website);
  // 4. quick key 0 is not offered: it becomes none.
  if (p.quick_key == 1 || p.quick_key < 0 || p.quick_key > 10) p.quick_key = 0;
  sys[sysdata::quick_key] = QString::number(p.quick_key);
  // 5., 6.
  sys[sysdata::hold_time] = clamp_number(p.hold_time, 0, 255);
  // The delay in p is corrected too, so the controls show what was written.
  if (p.delay < 0 || p.delay > 5) p.delay = 2;
  sys[sysdata::delay] = QString::number(p.delay);
  // 7.
  const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
  sys[sysdata::lockout] = flag(p.lockout);
  sys[sysdata::attenuator] = flag(p.attenuator);
  sys[sysdata::data_skip] = flag(p.data_skip);
  sys[sysdata::alert] = flag(p.alert);
  // 8.
  sys[sysdata::trunk_mode] = QString::number(p.trunk_mode < 0 ? 2 : p.trunk_mode);
  sys[sysdata::apco_mode] = QString::number(p.apco_mode < 0 ? 1 : p.apco_mode);
  sys[sysdata::apco_threshold] = clamp_number(p.apco_threshold, 0, 20);
  // 9.
  sys[sysdata::location] = QStringLiteral("LAT") + number_text(leading_value(p.latitude)) + QStringLiteral("LON") +
                           number_text(leading_value(p.longitude)) + QStringLiteral("ZLV") + QString::number(p.zoom);
  // 10.
  sys[sysdata::callsign] = website_filter(p.callsign);
  const bool trunk = is_trunk_type(p.type_code);
  trunk_record trs = p.trs;
  if (trs[18].isEmpty()) trs[18] = QStringLiteral("0");
  // Field 19 defaults to "1" here, while load_params gives it "0".
  if (trs[19].isEmpty()) trs[19] = QStringLiteral("1");
  // 11.
  sys[sysdata::type] = QString::number(p.type_code);
  // The class follows the type code just as change_type sets it: 12 is race, other trunk codes are
  // trunk, and anything else is conventional.
  sys[sysdata::sys_class] = p.type_code == 12 ? sys_class::race : trunk ? sys_class::trunk : sys_class::conventional;
  // 12. A trunk system's frequencies are carried as loaded.
  if (trunk) {
    for (int r = 1; r <= trkfr_rows; ++r)
      for (int f = 1; f <= 3; ++f) slot.trkfr[r][f] = loaded_trkfr[r][f];
  } else {
    const bool lcn_shown = p.type_code >= 8 && p.type_code <= 11;
    for (int r = 1; r <= trkfr_rows; ++r) {
      const trkfr_row& in = p.trkfr[r];
      // Only a row whose frequency value is above 0 keeps a normalised frequency; any other row's
      // frequency is cleared.
      const QString freq = leading_value(in[1]) > 0 ? normalise_trunk_frequency(in[1]) : QString();
      QString lcn = in[3];
      if (leading_value(lcn) > 999) lcn = QStringLiteral("0");
      // For types 8..11 a frequency with no LCN gets its row number, so row 5 gets "5". An LCN
      // above 999 has already been replaced by "0".
      if (lcn_shown && !freq.isEmpty() && lcn.isEmpty()) lcn = QString::number(r);
      slot.trkfr[r][1] = freq;
      slot.trkfr[r][2] = in[2].left(16);
      slot.trkfr[r][3] = lcn;
    }
  }
  // 13.
  sys[sysdata::group_qkeys] = group_qkeys_text(p.group_qkeys);
  // 14. Fleet maps belong to Motorola type 1, base configurations to VHF/UHF type 2.
  if (trunk) {
    // For a trunk type the trunk record built above is dropped, and the loaded one is put back
    // unchanged.
    slot.trs = loaded_trs;
    return;
  }
  // Fields 7 and 8 are kept only for types 1 and 2, and fields 9..17 only for types 6 and 7.
  if (p.type_code != 1 && p.type_code != 2) trs[7].clear(), trs[8].clear();
  if (p.type_code != 6 && p.type_code != 7)
    for (int f = 9; f <= 17; ++f) trs[f].clear();
  slot.trs = trs;
}

QString website_filter(const QString& text) {
  QString out;
  for (QChar c : text) {
    // The comma and the quote become '_' (code 95) before the drop test, so they are never
    // dropped.
    if (c == u',' || c == u'"') c = u'_';
    const int code = c.unicode();
    const bool drop =
        (code >= 1 && code <= 34) || code == 36 || code == 37 || (code >= 39 && code <= 45) || code >= 123;
    if (!drop) out += c;
  }
  return out;
}

QString name_filter(const QString& text) { return text_filter(text); }

QString clamp_number(const QString& text, int lo, int hi) {
  double v = leading_value(text);
  // Positive infinity becomes hi. Negative infinity and NaN become lo, because NaN > 0 is false.
  if (!std::isfinite(v)) v = v > 0 ? hi : lo;
  v = std::clamp(v, double(lo), double(hi));
  return number_text(v);
}

bool hold_time_valid(const QString& text) {
  const double v = leading_value(text);
  // A NaN value fails both comparisons and is invalid.
  return v >= 0 && v <= 255;
}

QString justify_name(const QString& name) {
  // A leading blank marks a name that is already centred, so it is trimmed back. The function
  // therefore toggles: "ABC" gets 6 blanks in front ((16 - 3) / 2), and calling it again gives
  // "ABC".
  if (name.startsWith(u' ')) return name.left(16).trimmed();
  QString t = name.left(16).trimmed();
  if (!t.isEmpty() && t.size() < 16) t.prepend(QString((16 - t.size()) / 2, u' '));
  return t;
}

QString delay_unit(int position) {
  // Position 0 ("Off") and below show no unit.
  if (position <= 0) return {};
  return position == 1 ? QStringLiteral("Second") : QStringLiteral("Seconds");
}

location_parts parse_location(const QString& f) {
  location_parts out;
  const auto lat = f.indexOf(u"LAT");
  // LON is searched only after LAT, and ZLV only after LON, so all three must appear in this
  // order.
  const auto lon = lat < 0 ? -1 : f.indexOf(u"LON", lat + 3);
  const auto zlv = lon < 0 ? -1 : f.indexOf(u"ZLV", lon + 3);
  if (zlv < 0) return out;
  out.found = true;
  out.latitude = f.mid(lat + 3, lon - lat - 3);
  out.longitude = f.mid(lon + 3, zlv - lon - 3);
  const double z = leading_value(f.mid(zlv + 3));
  // A zoom that is not finite, or whose size is 1e6 or more, gives -1. For example,
  // "LAT1LON2ZLV12" gives "1", "2" and 12.
  out.zoom = std::isfinite(z) && std::abs(z) < 1e6 ? int(z) : -1;
  return out;
}

QString ten_digits(const QString& field14) {
  // The text's leading digits as a number, written with ten digits.
  QString digits;
  for (QChar c : field14.trimmed()) {
    // isDigit also accepts digits outside ASCII, so those end the run as well.
    if (!c.isDigit() || c.unicode() > 127) break;
    digits += c;
  }
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  if (digits.isEmpty()) digits = QStringLiteral("0");
  // For example, "120" becomes "0000000120", and a text without leading digits becomes ten zeros.
  // Runs longer than 10 digits are kept whole.
  return digits.size() >= 10 ? digits : QString(10 - digits.size(), u'0') + digits;
}

int quick_key_position(const QString& field2) { return position_of(field2, 0, 10, 0); }

QString group_qkeys_text(const std::array<bool, 10>& enabled) {
  // Every key starts as "2" (not enabled).
  QString keys(10, u'2');
  for (int i = 0; i < 10; ++i)
    if (enabled[i]) keys[i] = u'1';
  return keys;
}

QString prefix_quick_key(const QString& name, const QString& entry_text, int quick_key) {
  // Names longer than 14 characters, and any quick key of 0 or less, leave the name unchanged.
  if (name.size() > 14 || quick_key <= 0) return name;
  return entry_text + name;
}

std::array<int, 10> quick_key_users(const std::vector<const system_record*>& records) {
  std::array<int, 10> users{};
  for (const system_record* r : records) {
    // Only positions 1..10 count, and position v is counted at index v - 1. Every pointer is
    // dereferenced, so none may be null.
    const int v = position_of((*r)[sysdata::quick_key], 1, 10, 0);
    if (v > 0) ++users[v - 1];
  }
  return users;
}

QStringList quick_key_entries(const std::array<int, 10>& users) {
  // Position 1 (key 0) shows a blank entry. The entry for key k sits at position k + 1 and is
  // marked "/Free" when users[k] is 0.
  QStringList out{QStringLiteral("None"), QStringLiteral(" ")};
  for (int k = 1; k <= 9; ++k)
    out.append(users[k] > 0 ? QString::number(k) : QString::number(k) + QStringLiteral("    /Free"));
  return out;
}

rgb quick_key_colour(int users) {
  // The four colours are for 0 users, 1 user, 2..10 users, and more than 10.
  if (users <= 0) return {192, 255, 192};
  if (users == 1) return {255, 224, 192};
  if (users <= 10) return {255, 192, 192};
  return {255, 128, 128};
}

QStringList systems_on_key(const std::vector<const system_record*>& records, int key) {
  QStringList out;
  for (const system_record* r : records)
    if (position_of((*r)[sysdata::quick_key], 1, 10, 0) == key + 1)
      out.append(QString::number(key) + u':' + (*r)[sysdata::name]);
  out.sort();
  return out;
}

std::array<bool, 10> unenabled_group_keys(const system_slot& slot, const std::array<bool, 10>& boxes) {
  std::array<bool, 10> warn{};
  // A group's quick-key position v is checked against box v - 1, for groups 1..conv_groups.
  for (int g = 1; g <= conv_groups; ++g) {
    const int v = position_of(slot.groups[g][groupdata::quick_key], 1, 10, 0);
    if (v > 0 && !boxes[v - 1]) warn[v - 1] = true;
  }
  return warn;
}

}  // namespace kav
