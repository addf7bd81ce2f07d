// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/settings/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "model/base/text_file.h"

namespace kav {
namespace {

QString key_of(const QString& name) { return settings_store::root.toString() + u'/' + name; }

int to_int(const QString& text, int fallback, bool* ok_out = nullptr) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok_out) *ok_out = ok;
  return ok ? v : fallback;
}

constexpr setting_default fixed_defaults[] = {
    {u"loadlast", u"x"},
    {u"lastprofile", u"x"},
    // Always read without the "x": the stored "True"/"False" decides, an empty store reads "Tru" (off).
    {u"autosort", u"True"},
    {u"browser_showset", u"0x"},
    {u"panewidth", u"3000x"},
    {u"winstate", u"2x"},
    {u"winleft", u"100x"},
    {u"wintop", u"100x"},
    {u"winwidth", u"11640x"},
    {u"winheight", u"8100x"},
    {u"saveprofmethod", u"0x"},
    {u"readtimeout", u"6x"},
    {u"com_updqkeys", u"1x"},
    // "1": a send that erases systems in the scanner reads them into the backup folder first.
    {u"com_backupsend", u"1x"},
    // "1": the communication window reads the sent systems back and compares them.
    {u"com_verifysend", u"1x"},
    {u"qkeysrs", u"0x"},
    {u"csvleft", u"100x"},
    {u"csvtop", u"100x"},
    {u"csvwidth", u"11640x"},
    {u"csvheight", u"8100x"},
    {u"gpsstate", u"x"},
    {u"fccstate", u"x"},
    {u"firmwarelatest", u"-x"},
    {u"firmwarescanner", u"-x"},
    {u"newversion", u"x"},
    {u"warn_newversion", u"x"},
    {u"vartie", u"x"},
};

constexpr std::array<sort_method, 8> sort_table{{
    {u"freq_asc", u"3"},
    {u"freq_des", u"4"},
    {u"mot_asc", u"3"},
    {u"mot_des", u"4"},
    {u"eda_asc", u"5"},
    {u"eda_des", u"6"},
    {u"ltr_asc", u"5"},
    {u"ltr_des", u"6"},
}};

// Flags 0..18 of the Software Setup dialog; the rest default to off.
constexpr std::array<bool, 19> setup_flag_defaults{false, true, false, false, false, true,  true,  true,  true, false,
                                                   true,  true, false, false, true,  false, false, false, false};

const QString sort_key = QStringLiteral("sort");
const QString flags_key = QStringLiteral("softie");

QString flag_name(int i) { return QStringLiteral("softoption") + QString::number(i); }

// How long a write waits for another program's write to the same file.
constexpr int lock_wait_ms = 5000;

struct ini_text {
  QVariantMap values;
  bool clean = true;  // parsed without a format error
};

// The values of INI text, parsed from a copy beside `path` (QSettings would
// answer `path` itself from its memory); no value when the copy cannot be made.
std::optional<ini_text> parse_ini(const QByteArray& text, const QString& path) {
  QTemporaryFile copy(path + QStringLiteral(".check-XXXXXX"));
  if (!copy.open() || copy.write(text) != text.size() || !copy.flush()) return std::nullopt;
  copy.close();
  const QSettings ini(copy.fileName(), QSettings::IniFormat);
  ini_text parsed;
  parsed.clean = ini.status() == QSettings::NoError;
  for (const QString& key : ini.allKeys()) parsed.values.insert(key, ini.value(key));
  return parsed;
}

// What the file at `path` holds now; nothing yet when it does not exist.
std::optional<ini_text> read_ini(const QString& path, QString* reason) {
  if (!QFileInfo::exists(path)) return ini_text{};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *reason = file.errorString();
    return std::nullopt;
  }
  std::optional<ini_text> now = parse_ini(file.readAll(), path);
  if (!now) *reason = QStringLiteral("it cannot be read again before writing");
  return now;
}

}  // namespace

settings_store::settings_store(const QString& ini_path)
    : ini_(std::make_unique<QSettings>(ini_path, QSettings::IniFormat)) {}

settings_store::~settings_store() {
  // The front-ends write and report before; what is left can only be logged.
  if (const auto written = sync(); !written.ok()) qWarning("%s", qPrintable(written.message()));
}

QString settings_store::apply_read_rule(const QString& stored, const QString& raw_default) {
  QString v = stored.isEmpty() ? raw_default : stored;
  v.chop(1);
  return v;
}

QString settings_store::read_raw(const QString& key) const {
  if (const auto p = put_.constFind(key); p != put_.cend()) return *p;
  const QVariant v = ini_->value(key);
  // A value edited by hand with bare commas comes back as a list; it is still one text.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
  return v.toString();
}

QString settings_store::get(const QString& name, const QString& raw_default) const {
  return apply_read_rule(read_raw(key_of(name)), raw_default);
}

void settings_store::put(const QString& name, const QString& text) {
  put_.insert(key_of(name), text + u'x');
  unsaved_ = true;
}

QString settings_store::get_sub(const QString& sub, const QString& name, const QString& raw_default) const {
  return apply_read_rule(read_raw(key_of(sub + u'/' + name)), raw_default);
}

void settings_store::put_sub(const QString& sub, const QString& name, const QString& text) {
  put_.insert(key_of(sub + u'/' + name), text + u'x');
  unsaved_ = true;
}

result<> settings_store::sync() {
  if (!unsaved_) return {};
  const QString path = ini_->fileName();
  QString reason;
  // The desktop program and kavctl may share a program folder: the file is
  // read again and written under a lock, with only the values put here laid
  // over it, so neither loses what the other wrote since it started.
  QLockFile lock(path + QStringLiteral(".lock"));
  if (!lock.tryLock(lock_wait_ms) && lock.error() == QLockFile::LockFailedError) {
    reason = QStringLiteral("another program keeps it locked (") + lock.fileName() + u')';
  } else if (const std::optional<ini_text> now = read_ini(path, &reason)) {
    // Any other lock error is a folder that cannot be written: the save below says why.
    QVariantMap wanted = now->values;
    for (auto p = put_.cbegin(); p != put_.cend(); ++p) wanted.insert(p.key(), p.value());
    // QSettings commits its file even when the last part of it could not be
    // written. So the text is made in a scratch file beside it, read back to
    // prove it complete, and only then put in place by the checked save.
    QTemporaryFile scratch(path + QStringLiteral(".new-XXXXXX"));
    if (!scratch.open()) {
      reason = scratch.errorString();
    } else {
      scratch.close();
      {
        QSettings draft(scratch.fileName(), QSettings::IniFormat);
        for (auto w = wanted.cbegin(); w != wanted.cend(); ++w) draft.setValue(w.key(), w.value());
      }
      QFile made(scratch.fileName());
      if (!made.open(QIODevice::ReadOnly)) {
        reason = made.errorString();
      } else {
        const QByteArray text = made.readAll();
        const std::optional<ini_text> written = parse_ini(text, path);
        // The INI writer gives no reason of its own.
        if (!written || !written->clean || written->values != wanted) {
          reason = QStringLiteral("the new text could not be written completely");
        } else if (const auto saved = save_file(path, text); saved.ok()) {
          unsaved_ = false;
          return {};
        } else {
          reason = saved.what();
        }
      }
    }
  }
  return result<>::failed(path, reason);
}

// ---- main key -------------------------------------------------------------

std::span<const setting_default> fixed_setting_defaults() { return fixed_defaults; }

QString raw_default_of(QStringView name) {
  for (const auto& d : fixed_defaults)
    if (name == d.name) return QString::fromUtf16(d.raw_default);
  return QStringLiteral("x");
}

QString read_setting(const settings_store& store, QStringView name) {
  return store.get(name.toString(), raw_default_of(name));
}

QString default_data_dir(const QString& program_folder) { return program_folder + QStringLiteral("/data"); }

QString default_uasd_dir(const QString& documents_folder) {
  return documents_folder + QStringLiteral("/UASD_DataBase/UASD_Systems");
}

QString documents_folder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

int clamp_pane_width(const QString& text) { return std::clamp(to_int(text, 3000), pane_width_min, pane_width_max); }

window_geometry read_geometry(const settings_store& store, QStringView prefix) {
  const window_geometry d;
  const auto read = [&](const char16_t* what, int fallback) {
    const QString name = prefix.toString() + QString::fromUtf16(what);
    return to_int(store.get(name, QString::number(fallback) + u'x'), fallback);
  };
  window_geometry g;
  g.left = read(u"left", d.left);
  g.top = read(u"top", d.top);
  g.width = read(u"width", d.width);
  g.height = read(u"height", d.height);
  return g;
}

void write_geometry(settings_store& store, QStringView prefix, const window_geometry& g) {
  const QString p = prefix.toString();
  store.put(p + QStringLiteral("left"), QString::number(g.left));
  store.put(p + QStringLiteral("top"), QString::number(g.top));
  store.put(p + QStringLiteral("width"), QString::number(g.width));
  store.put(p + QStringLiteral("height"), QString::number(g.height));
}

general_settings general_settings::load(const settings_store& store, const QString& program_folder,
                                        const QString& documents) {
  general_settings s;
  s.datadir = store.get(QStringLiteral("datadir"), default_data_dir(program_folder) + u'x');
  s.uasddir = store.get(QStringLiteral("uasddir"), default_uasd_dir(documents) + u'x');
  s.load_last = read_setting(store, u"loadlast") == u"1";
  s.last_profile = read_setting(store, u"lastprofile");
  s.autosort = read_setting(store, u"autosort") == u"True";
  s.browser_showset = read_setting(store, u"browser_showset") == u"1";
  s.pane_width = clamp_pane_width(read_setting(store, u"panewidth"));
  bool ok = false;
  const int state = to_int(read_setting(store, u"winstate"), 2, &ok);
  s.window_state = ok && state >= 0 && state <= 2 ? state : 2;
  s.main_window = read_geometry(store, u"win");
  s.save_profile_method = read_setting(store, u"saveprofmethod");
  const int timeout = to_int(read_setting(store, u"readtimeout"), 6);
  s.read_timeout = timeout > 0 ? timeout : 6;
  s.update_quick_keys = read_setting(store, u"com_updqkeys") == u"1";
  s.backup_before_send = read_setting(store, u"com_backupsend") != u"0";
  s.quick_key_buttons = read_setting(store, u"qkeysrs") == u"0";
  return s;
}

// ---- sub-key "sort" -------------------------------------------------------

const std::array<sort_method, 8>& sort_methods() { return sort_table; }

QString valid_sort_value(QStringView name, const QString& value, const QString& default_value) {
  bool ok = false;
  const int v = value.toInt(&ok);
  if (!ok || v < 1 || v > 8 || value != QString::number(v)) return default_value;
  const bool ascending = name.endsWith(u"_asc");
  return (v % 2 == 1) == ascending ? value : default_value;
}

std::array<QString, 8> load_sort_methods(settings_store& store) {
  std::array<QString, 8> values;
  for (std::size_t i = 0; i < sort_table.size(); ++i) {
    const QString name = QString::fromUtf16(sort_table[i].name);
    const QString def = QString::fromUtf16(sort_table[i].default_value);
    values[i] = valid_sort_value(name, store.get_sub(sort_key, name, def + u'x'), def);
    store.put_sub(sort_key, name, values[i]);
  }
  return values;
}

// ---- sub-key "softie" -----------------------------------------------------

option_flags option_flags::defaults() {
  option_flags f;
  for (std::size_t i = 0; i < setup_flag_defaults.size(); ++i) f.on[i] = setup_flag_defaults[i];
  return f;
}

option_flags option_flags::load(const settings_store& store) {
  const option_flags d = defaults();
  option_flags f;
  for (int i = 0; i < option_flag_count; ++i) {
    const QString raw = QString::fromLatin1(d.on[i] ? "1x" : "0x");
    f.on[i] = store.get_sub(flags_key, flag_name(i), raw) == u"1";
  }
  f.on[firmware_check_flag] = false;
  return f;
}

void option_flags::save(settings_store& store) const {
  for (int i = 0; i < option_flag_count; ++i) {
    const bool v = i == firmware_check_flag ? false : on[i];
    store.put_sub(flags_key, flag_name(i), QString::fromLatin1(v ? "1" : "0"));
  }
}

int exclusive_partner(int flag) {
  for (const auto& [a, b] : exclusive_options) {
    if (flag == a) return b;
    if (flag == b) return a;
  }
  return -1;
}

void tick_option(option_flags& flags, int flag, bool on) {
  if (flag < 0 || flag >= option_flag_count) return;
  flags.on[flag] = on && flag != firmware_check_flag;
  const int partner = exclusive_partner(flag);
  if (flags.on[flag] && partner >= 0) flags.on[partner] = false;
}

void resolve_exclusions(option_flags& flags) {
  for (const auto& [a, b] : exclusive_options)
    if (flags.on[a] && flags.on[b]) flags.on[b] = false;
  flags.on[firmware_check_flag] = false;
}

bool option_enabled(const option_flags& flags, int flag) {
  if (flag == firmware_check_flag) return false;
  const int partner = exclusive_partner(flag);
  return partner < 0 || !flags.on[partner];
}

}  // namespace kav
