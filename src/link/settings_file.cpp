// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/settings_file.h"

#include <optional>

#include "model/base/text_file.h"
#include "model/settings/link_settings.h"

namespace kav {
namespace {

// Every key is written to and read from this one section.
const QString section = QStringLiteral("test");

// Boxes are stored as "1" and "0", the only two values box() acts on when reading.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A line end inside a value would split its line in two.
QString one_line(QString v) { return v.remove(u'\r').remove(u'\n'); }

QString same_key(int line, int item) { return QStringLiteral("SAM%1%2").arg(line).arg(item); }

// The order matches the nine values in settings_file_lines. With "CS" in front and the range
// number after, "STR" for range 1 becomes "CSSTR1".
const char* const range_keys[] = {"STR", "END", "TAG", "MOD", "STP", "DLY", "ATT", "DSK", "ENA"};

// Read-only view of the file's lines. It holds a reference, so the list must outlive the reader.
class reader {
 public:
  explicit reader(const QStringList& lines) : lines_(lines) {}

  // A missing key gives the fallback, which is empty unless one is passed.
  QString text(const QString& key, const QString& fallback = {}) const {
    return ini_entry(lines_, section, key, fallback);
  }
  bool present(const QString& key) const {
    // A default no value can equal tells a missing key from an empty one.
    static const QString absent = QStringLiteral("\x01absent");
    // A key that is present but empty also counts as present.
    return ini_entry(lines_, section, key, absent) != absent;
  }
  // "1" ticks, "0" unticks; anything else leaves the box as it was.
  void box(const QString& key, bool& target) const {
    // A missing key reads as "0" and unticks the box. The value is trimmed, so " 1 " ticks, while
    // "yes" or "2" leave the box unchanged.
    const QString v = text(key, QStringLiteral("0")).trimmed();
    if (v == u"1") target = true;
    else if (v == u"0") target = false;
  }
  // A list position; out of range leaves the list as it was.
  void choice(const QString& key, const QString& fallback, int count, int& target) const {
    bool ok = false;
    // With count 3, "2" is taken, but "3", "-1" or "x" leave the target unchanged. A missing key
    // uses the fallback, which is checked the same way.
    const int v = text(key, fallback).trimmed().toInt(&ok);
    if (ok && v >= 0 && v < count) target = v;
  }

 private:
  const QStringList& lines_;
};

}  // namespace

QStringList settings_file_lines(const scanner_settings& s) {
  // The section line comes first, then every key in a fixed order.
  QStringList out{QStringLiteral("[test]")};
  auto put = [&](const QString& key, const QString& value) { out.append(key + u'=' + one_line(value)); };
  // The item is the outer loop. All line names come first (SAM10, SAM20, …), then each line's
  // first FIPS entry, and so on up to item 8.
  for (int n = 0; n <= 8; ++n)
    for (int line = 1; line <= same_count; ++line) {
      const same_line& l = s.same[line - 1];
      put(same_key(line, n), n == 0 ? l.name : l.fips[n - 1]);
    }
  put(QStringLiteral("WXPRI"), flag(s.weather_priority));
  put(QStringLiteral("CCENE"), flag(s.close_call_enabled));
  put(QStringLiteral("CCMDE"), QString::number(s.close_call));
  put(QStringLiteral("CCOVE"), flag(s.close_call_override));
  put(QStringLiteral("CCAMD"), QString::number(s.alert_mode));
  // One key per band, from CCBND0 up to band_count − 1.
  for (int n = 0; n < band_count; ++n) put(QStringLiteral("CCBND") + QString::number(n), flag(s.bands[n]));
  for (int n = 1; n <= range_count; ++n) {
    const search_range& r = s.ranges[n - 1];
    const QString values[] = {r.start,
                              r.end,
                              r.tag,
                              QString::number(r.mode),
                              QString::number(r.step),
                              QString::number(r.delay),
                              flag(r.att),
                              flag(r.data_skip),
                              flag(r.enabled)};
    // Nine keys per range, for example CSSTR1, CSEND1, CSTAG1 … CSENA1.
    for (int k = 0; k < 9; ++k)
      put(QStringLiteral("CS") + QLatin1String(range_keys[k]) + QString::number(n), values[k]);
  }
  put(QStringLiteral("KONTR"), QString::number(s.contrast));
  put(QStringLiteral("BL"), QString::number(s.backlight));
  put(QStringLiteral("PRIO"), QString::number(s.priority));
  put(QStringLiteral("BATSV"), flag(s.battery_saver));
  put(QStringLiteral("KEYBP"), flag(s.key_beep));
  put(QStringLiteral("OPM0"), s.opening_message[0]);
  put(QStringLiteral("OPM1"), s.opening_message[1]);
  put(QStringLiteral("SRCMAX"), s.max_auto_store);
  put(QStringLiteral("SRCATT"), flag(s.search_att));
  put(QStringLiteral("SRCDS"), flag(s.data_skip));
  put(QStringLiteral("SRCPS"), flag(s.pager_screen));
  put(QStringLiteral("SRCRF"), flag(s.repeater_find));
  put(QStringLiteral("SRCST"), flag(s.sub_tone_search));
  put(QStringLiteral("SRCDLY"), QString::number(s.search_delay));
  put(QStringLiteral("SRCMODE"), QString::number(s.search_mode));
  put(QStringLiteral("SRCSTEP"), QString::number(s.search_step));
  return out;
}

result<> save_settings_file(const QString& path, const scanner_settings& s) {
  return save_lines(path, settings_file_lines(s));
}

// Text values take an empty fallback, so a file without those keys clears the names, range limits,
// range tags, messages and SRCMAX.
void apply_settings_lines(const QStringList& lines, scanner_settings& s) {
  const reader r(lines);
  for (int line = 1; line <= same_count; ++line) {
    same_line& l = s.same[line - 1];
    l.name = r.text(same_key(line, 0));
    for (int n = 1; n <= 8; ++n) l.fips[n - 1] = r.text(same_key(line, n));
  }
  r.box(QStringLiteral("WXPRI"), s.weather_priority);
  r.box(QStringLiteral("CCENE"), s.close_call_enabled);
  if (r.present(QStringLiteral("CCMDE")))
    r.choice(QStringLiteral("CCMDE"), {}, int(close_call_modes().size()), s.close_call);
  r.box(QStringLiteral("CCOVE"), s.close_call_override);
  // A missing CCAMD falls back to alert mode 1, provided that position exists.
  r.choice(QStringLiteral("CCAMD"), QStringLiteral("1"), int(alert_modes().size()), s.alert_mode);
  for (int n = 0; n < band_count; ++n) r.box(QStringLiteral("CCBND") + QString::number(n), s.bands[n]);
  const QString zero = QStringLiteral("0");
  for (int n = 1; n <= range_count; ++n) {
    search_range& range = s.ranges[n - 1];
    const QString num = QString::number(n);
    range.start = r.text(QStringLiteral("CSSTR") + num);
    range.end = r.text(QStringLiteral("CSEND") + num);
    range.tag = r.text(QStringLiteral("CSTAG") + num);
    // A range's list positions fall back to 0 when their keys are missing.
    r.choice(QStringLiteral("CSMOD") + num, zero, int(search_range_modes().size()), range.mode);
    r.choice(QStringLiteral("CSSTP") + num, zero, int(step_texts().size()), range.step);
    r.choice(QStringLiteral("CSDLY") + num, zero, delay_count, range.delay);
    r.box(QStringLiteral("CSATT") + num, range.att);
    r.box(QStringLiteral("CSDSK") + num, range.data_skip);
    r.box(QStringLiteral("CSENA") + num, range.enabled);
  }
  // A missing KONTR falls back to 7, which is taken only when it is below contrast_count.
  r.choice(QStringLiteral("KONTR"), QStringLiteral("7"), contrast_count, s.contrast);
  r.choice(QStringLiteral("BL"), zero, int(backlight_texts().size()), s.backlight);
  r.choice(QStringLiteral("PRIO"), zero, int(priority_texts().size()), s.priority);
  r.box(QStringLiteral("BATSV"), s.battery_saver);
  r.box(QStringLiteral("KEYBP"), s.key_beep);
  // Both message lines are replaced together; a missing line becomes empty.
  s.opening_message = {r.text(QStringLiteral("OPM0")), r.text(QStringLiteral("OPM1"))};
  s.max_auto_store = r.text(QStringLiteral("SRCMAX"));
  r.box(QStringLiteral("SRCATT"), s.search_att);
  r.box(QStringLiteral("SRCDS"), s.data_skip);
  r.box(QStringLiteral("SRCPS"), s.pager_screen);
  r.box(QStringLiteral("SRCRF"), s.repeater_find);
  r.box(QStringLiteral("SRCST"), s.sub_tone_search);
  r.choice(QStringLiteral("SRCDLY"), zero, delay_count, s.search_delay);
  r.choice(QStringLiteral("SRCMODE"), zero, int(search_modes().size()), s.search_mode);
  r.choice(QStringLiteral("SRCSTEP"), zero, int(step_texts().size()), s.search_step);
}

result<> load_settings_file(const QString& path, scanner_settings& s) {
  const auto lines = read_lines(path);
  // `s` is changed before the read result is checked, so it changes even when the read fails.
  apply_settings_lines(lines.value, s);
  if (!lines.ok()) return result<>::failed(lines);
  return {};
}

QString settings_file_name(const QString& chosen) {
  // An empty choice stays empty instead of becoming ".cgf".
  if (chosen.isEmpty()) return {};
  // The test is contains, not an ending check. "x.cgf.old" is kept as it is, "radio" becomes
  // "radio.cgf", and ".Cgf" in mixed case also gets ".cgf" appended.
  for (const char* ext : {".CGF", ".cgf", ".CG2", ".cg2"})
    if (chosen.contains(QLatin1String(ext))) return chosen;
  return chosen + QStringLiteral(".cgf");
}

}  // namespace kav
