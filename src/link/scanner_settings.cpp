// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/scanner_settings.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "link/converters.h"
#include "model/base/fields.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// Each position here matches the same position in step_texts(), so a window index maps straight to
// a wire code: index 4, "8.33", goes out as "833", and "833" reads back as 4.
const QStringList step_codes{"AUTO", "500",  "625",  "750",  "833",  "1000",
                             "1250", "1500", "2000", "2500", "5000", "10000"};
// Listed in search_range_modes() order; ranges have no "WFM", so this list is one entry shorter
// than mode_words.
const QStringList range_mode_words{"AUTO", "AM", "FM", "NFM"};
// Listed in search_modes() order; apply_sco looks up the trimmed reply word here to get the window
// position.
const QStringList mode_words{"AUTO", "AM", "FM", "NFM", "WFM"};
// Two-letter codes in backlight_texts() order; apply_blt compares only the first two characters of
// the reply against these.
const QStringList backlight_words{"IF", "10", "30", "KY", "SQ"};
// One letter per alert_modes() entry, in order: alert_mode 3 ("Beep / Light") goes out as 'A'.
const QString alert_letters = QStringLiteral("NBLA");

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A list position that is not chosen goes out as the first entry: the scanner
// has no word for "nothing chosen".
int chosen(int index, int count) { return index >= 0 && index < count ? index : 0; }

// The delay of a reply: above 5 reads as 1; anything negative is no delay at all.
int delay_from_wire(const QString& text) {
  // "7" gives 1, "3" gives 3 and "-2" gives -1, which the apply functions treat as "keep the old
  // delay". Text with no number counts as 0 through whole_number, so it reads as delay 0.
  const long long v = whole_number(text);
  if (v > 5) return 1;
  return v < 0 ? -1 : int(v);
}

// The CSP command wants the frequency as bare digits, so the point is removed from what four_four
// gives.
QString wire_digits(const QString& frequency) {
  QString digits = four_four(frequency);
  digits.remove(u'.');
  return digits;
}

// Only an all-digit code is padded on the left, e.g. "6037" becomes "006037". A code with any
// other character passes through unchanged, and a code longer than six digits is not cut.
QString tidy_fips(const QString& code) {
  if (code.isEmpty()) return QStringLiteral("------");
  for (QChar c : code)
    if (!c.isDigit()) return code;
  return code.rightJustified(6, u'0');
}

}  // namespace

// The reply must split into at least two fields. Only the first field is trimmed before it is
// compared with the word, so a leading space in the reply makes it fail.
bool answers(const QString& reply, const QString& word) {
  const QStringList f = split_reply(reply);
  if (f.size() < 2 || f[0].trimmed() != word) return false;
  const QString r1 = f[1].trimmed();
  return r1 != u"ERR" && r1 != u"NG";
}

// These lists are built once on first use and returned by reference; the settings store positions
// in them, not the texts.
const QStringList& close_call_modes() {
  static const QStringList l{"Off", "On", "DoNotDisturb"};
  return l;
}
const QStringList& alert_modes() {
  static const QStringList l{"None", "Beep", "Light", "Beep / Light"};
  return l;
}
// The order matches scanner_settings::bands. clc_command sends only the first shown_bands entries,
// and apply_clc reads only those.
const QStringList& band_captions() {
  static const QStringList l{"VHF Low 1 (25.0 - 87.2875 MHz)",   "Air Band (108.0 - 137.0 MHz)",
                             "VHF High 1 (137.0 - 225.0 MHz)",   "UHF (400.0 - 512.0 MHz)",
                             "800/900 Band (806.0 - 956.0 MHz)", "VHF Low 2 (54.0 - 107.9 MHz)",
                             "VHF High 2 (225.0 - 320.0 MHz)"};
  return l;
}
const QStringList& search_range_modes() {
  static const QStringList l{"Auto", "Am", "Fm", "Nfm"};
  return l;
}
const QStringList& search_modes() {
  static const QStringList l{"Auto", "Am", "Fm", "Nfm", "Wfm"};
  return l;
}
const QStringList& step_texts() {
  static const QStringList l{"Auto", "5.0",  "6.25", "7.5",  "8.33", "10.0",
                             "12.5", "15.0", "20.0", "25.0", "50.0", "100.0"};
  return l;
}
const QStringList& backlight_texts() {
  static const QStringList l{"Infinite", "10 Sec", "30 Sec", "KeyPress", "Squelch"};
  return l;
}
const QStringList& priority_texts() {
  static const QStringList l{"Off", "On", "Plus"};
  return l;
}

// An unchosen or out-of-range index goes out as "AUTO", the first code.
QString step_to_wire(int index) { return step_codes[chosen(index, int(step_codes.size()))]; }

// Both "0" and "AUTO" give 0. Any other code not in the list gives -1, which callers take as "keep
// the current step".
int step_from_wire(const QString& code) {
  const QString c = code.trimmed();
  if (c == u"0") return 0;
  return int(step_codes.indexOf(c));
}

// Rows 1..9 keep their number; row 10 becomes range 0.
int range_number(int row) { return row == range_count ? 0 : row; }

long long whole_number(const QString& text) {
  const double v = leading_value(text);
  if (std::isnan(v)) return 0;
  // The clamp comes before the cast, so a huge value such as 1e12 becomes 999999999 instead of
  // overflowing the conversion.
  return static_cast<long long>(std::clamp(v, -999999999.0, 999999999.0));
}

bool firmware_notice_shown(const QString& latest, const QString& firmware) {
  // With latest "1.0" and firmware "1.0" the notice still shows, because a match only counts when
  // the firmware is at least four characters long.
  return latest != u"-" && !(firmware == latest && firmware.size() >= 4);
}

// Works on a copy taken by value and returns it, so the caller's settings stay as the window holds
// them.
scanner_settings tidy_for_send(scanner_settings s, bool keep_read_ranges) {
  for (QString& line : s.opening_message) {
    line = text_filter(line).left(16);
    // An empty line is sent as "_" because the OMS command joins the two lines with a comma and
    // needs a value in each field.
    if (line.isEmpty()) line = QStringLiteral("_");
  }
  for (same_line& l : s.same) {
    l.name = text_filter(l.name).left(16);
    for (QString& code : l.fips) code = tidy_fips(code);
  }
  static const QRegularExpression as_read(QStringLiteral("^\\d{4}\\.\\d{4}$"));
  for (search_range& r : s.ranges) {
    // The tag is cut to 16 characters before filtering, so filtering can leave it shorter than 16.
    r.tag = text_filter(r.tag.left(16));
    // A range whose start and end both match the read form skips normalising and swapping
    // entirely.
    if (keep_read_ranges && as_read.match(r.start).hasMatch() && as_read.match(r.end).hasMatch()) continue;
    if (!r.start.isEmpty()) r.start = normalise_frequency(r.start);
    if (!r.end.isEmpty()) r.end = normalise_frequency(r.end);
    // The swap only happens when both ends are set: a start of 160 and an end of 150 are exchanged
    // so the range ascends.
    if (!r.start.isEmpty() && !r.end.isEmpty() && leading_value(r.end) < leading_value(r.start))
      std::swap(r.start, r.end);
  }
  return s;
}

// The send writes pager screen before sub tone search, and the read takes the
// fields in the same order, so what is sent reads back unchanged.
QString sco_command(const scanner_settings& s) {
  // An unchosen delay (-1) goes out as 0. An empty max_auto_store goes out as "0" through
  // whole_number.
  return QStringList{QStringLiteral("SCO"),
                     step_to_wire(s.search_step),
                     mode_words[chosen(s.search_mode, int(mode_words.size()))],
                     flag(s.search_att),
                     QString::number(chosen(s.search_delay, delay_count)),
                     flag(s.data_skip),
                     flag(s.pager_screen),
                     flag(s.sub_tone_search),
                     flag(s.repeater_find),
                     QString::number(whole_number(s.max_auto_store))}
      .join(u',');
}

QString clc_command(const scanner_settings& s) {
  QString bands;
  for (int i = 0; i < shown_bands; ++i) bands += flag(s.bands[i]);
  // For example close_call 1, no override, alert_mode 3 and only the first band ticked give
  // "CLC,1,0,A,10000".
  return QStringLiteral("CLC,%1,%2,%3,%4")
      .arg(chosen(s.close_call, int(close_call_modes().size())))
      .arg(flag(s.close_call_override))
      .arg(alert_letters[chosen(s.alert_mode, int(alert_letters.size()))])
      .arg(bands);
}

QString cnt_command(const scanner_settings& s) {
  // Contrast is stored 0..14 and sent as 1..15; an unchosen value goes out as 1.
  return QStringLiteral("CNT,") + QString::number(chosen(s.contrast, contrast_count) + 1);
}

QString csg_command(const scanner_settings& s) {
  QString flags;
  // The flag is '0' for an enabled range and '1' for a disabled one, one per row in row order, so
  // row 10 (range 0) comes last.
  for (const search_range& r : s.ranges) flags += r.enabled ? u'0' : u'1';
  return QStringLiteral("CSG,") + flags;
}

QString oms_command(const scanner_settings& s) {
  return QStringLiteral("OMS,") + s.opening_message[0] + u',' + s.opening_message[1];
}

QString blt_command(const scanner_settings& s) {
  return QStringLiteral("BLT,") + backlight_words[chosen(s.backlight, int(backlight_words.size()))];
}

QString bsv_command(const scanner_settings& s) { return QStringLiteral("BSV,") + flag(s.battery_saver); }
QString kbp_command(const scanner_settings& s) { return QStringLiteral("KBP,") + flag(s.key_beep); }

QString pri_command(const scanner_settings& s) {
  // An empty result tells the caller to send nothing, because the scanner has no word for "not
  // chosen".
  if (s.priority < 0 || s.priority >= priority_texts().size()) return {};
  return QStringLiteral("PRI,") + QString::number(s.priority);
}

QString csp_command(const scanner_settings& s, int row) {
  // The row is checked before ranges[row - 1] is read, so an out-of-range row returns empty
  // without reading the array.
  if (row < 1 || row > range_count) return {};
  const search_range& r = s.ranges[row - 1];
  if (r.start.isEmpty() || r.end.isEmpty()) return {};
  return QStringList{QStringLiteral("CSP"),
                     QString::number(range_number(row)),
                     r.tag,
                     wire_digits(r.start),
                     wire_digits(r.end),
                     step_to_wire(r.step),
                     range_mode_words[chosen(r.mode, int(range_mode_words.size()))],
                     flag(r.att),
                     QString::number(chosen(r.delay, delay_count)),
                     flag(r.data_skip)}
      .join(u',');
}

bool apply_csg(scanner_settings& s, const QString& reply) {
  if (!answers(reply, QStringLiteral("CSG"))) return false;
  // Flags are read by position, so the reply must carry at least ten characters before any range
  // is touched.
  const QString flags = line_field(reply, 1, 0);
  if (flags.size() <= 9) return false;
  for (int i = 0; i < range_count; ++i) s.ranges[i].enabled = flags[i] == u'0';
  return true;
}

bool apply_sco(scanner_settings& s, const QString& reply) {
  if (!answers(reply, QStringLiteral("SCO"))) return false;
  auto r = [&](int n) { return reply_field(reply, n).trimmed(); };
  // A step, mode or delay the scanner reports that is not in the lists keeps the current choice.
  // The switches, by contrast, become false for anything other than "1".
  if (const int step = step_from_wire(r(1)); step >= 0) s.search_step = step;
  if (const int mode = int(mode_words.indexOf(r(2))); mode >= 0) s.search_mode = mode;
  s.search_att = r(3) == u"1";
  if (const int delay = delay_from_wire(r(4)); delay >= 0) s.search_delay = delay;
  s.data_skip = r(5) == u"1";
  s.pager_screen = r(6) == u"1";
  s.sub_tone_search = r(7) == u"1";
  s.repeater_find = r(8) == u"1";
  s.max_auto_store = QString::number(whole_number(r(9)));
  return true;
}

bool apply_mdl(scanner_settings& s, const QString& reply) {
  // Requiring exactly two fields rejects a reply that carries extra commas, leaving model as it
  // was.
  if (!answers(reply, QStringLiteral("MDL")) || split_reply(reply).size() != 2) return false;
  s.model = line_field(reply, 1, 1);
  return true;
}

bool apply_ver(scanner_settings& s, const QString& reply) {
  if (!answers(reply, QStringLiteral("VER")) || split_reply(reply).size() != 2) return false;
  s.firmware = line_field(reply, 1, 1);
  return true;
}

bool apply_blt(scanner_settings& s, const QString& reply) {
  if (!answers(reply, QStringLiteral("BLT"))) return false;
  // Only the first two characters are matched, so the word "KY" with anything after it still reads
  // as KeyPress.
  const int i = int(backlight_words.indexOf(reply_field(reply, 1).left(2)));
  if (i < 0) return false;
  s.backlight = i;
  return true;
}

namespace {
bool apply_switch(bool& box, const QString& reply, const QString& word) {
  if (!answers(reply, word)) return false;
  // Only the first character of the first value counts. Anything other than "0" or "1" returns
  // false and leaves the box untouched.
  const QString first = reply_field(reply, 1).left(1);
  if (first == u"0") box = false;
  else if (first == u"1") box = true;
  else return false;
  return true;
}
}  // namespace

bool apply_bsv(scanner_settings& s, const QString& reply) {
  return apply_switch(s.battery_saver, reply, QStringLiteral("BSV"));
}
bool apply_kbp(scanner_settings& s, const QString& reply) {
  return apply_switch(s.key_beep, reply, QStringLiteral("KBP"));
}

bool apply_pri(scanner_settings& s, const QString& reply) {
  if (!answers(reply, QStringLiteral("PRI"))) return false;
  const QString first = reply_field(reply, 1).left(1);
  // "0", "1" and "2" map to Off, On and Plus; any other first character rejects the reply.
  const int i = first == u"0" ? 0 : first == u"1" ? 1 : first == u"2" ? 2 : -1;
  if (i < 0) return false;
  s.priority = i;
  return true;
}

bool apply_oms(scanner_settings& s, const QString& reply) {
  if (!answers(reply, QStringLiteral("OMS"))) return false;
  // No field count is checked here; both lines are taken exactly as reply_field gives them.
  s.opening_message = {reply_field(reply, 1), reply_field(reply, 2)};
  return true;
}

bool apply_clc(scanner_settings& s, const QString& reply) {
  if (!answers(reply, QStringLiteral("CLC"))) return false;
  auto first = [&](int n) { return reply_field(reply, n).left(1); };
  // Any first character other than "1" or "2", including an empty field, reads as Off.
  s.close_call = first(1) == u"1" ? 1 : first(1) == u"2" ? 2 : 0;
  s.close_call_override = first(2) == u"1";
  // The empty check matters because QString::indexOf of an empty string returns 0, which would
  // wrongly select "N" (None).
  if (const qsizetype a = first(3).isEmpty() ? -1 : alert_letters.indexOf(first(3)); a >= 0) s.alert_mode = int(a);
  const QString bands = reply_field(reply, 4);
  // A band string shorter than five characters leaves the missing bands off: "101" turns on bands
  // 0 and 2 only.
  for (int i = 0; i < shown_bands; ++i) s.bands[i] = i < bands.size() && bands[i] == u'1';
  return true;
}

bool apply_csp(scanner_settings& s, int row, const QString& reply) {
  if (row < 1 || row > range_count || !answers(reply, QStringLiteral("CSP"))) return false;
  // A range reply has exactly nine fields; anything else would read as zeros.
  if (split_reply(reply).size() != 9) return false;
  auto r = [&](int n) { return line_field(reply, n, 8); };
  search_range& range = s.ranges[row - 1];
  // A name cleared with a blank reads back empty.
  range.tag = r(1).trimmed().isEmpty() ? QString() : r(1);
  range.start = frequency_from_wire(r(2));
  range.end = frequency_from_wire(r(3));
  // As in apply_sco, unknown step, mode or delay values keep the range's previous choice.
  if (const int step = step_from_wire(r(4)); step >= 0) range.step = step;
  if (const int mode = int(range_mode_words.indexOf(r(5))); mode >= 0) range.mode = mode;
  range.att = r(6) == u"1";
  if (const int delay = delay_from_wire(r(7)); delay >= 0) range.delay = delay;
  // Only the first character of the last field is checked.
  range.data_skip = r(8).left(1) == u"1";
  return true;
}

}  // namespace kav
