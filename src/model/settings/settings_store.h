// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's preferences: an INI file in the program folder with every
// value under one key and two sub-keys. Every value is text; writing appends
// an "x" and reading removes the last character, so defaults are passed with
// their "x" ("3000x" reads "3000", a default "True" reads "Tru").
#include <QMap>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <span>
#include <utility>

#include "model/base/result.h"

class QSettings;

namespace kav {

class settings_store {
 public:
  // The key path that holds every value.
  static constexpr QStringView root = u"Software/Tevor/DAZAVI230LT/settings";

  explicit settings_store(const QString& ini_path);
  // Writes what is still pending, as QSettings does.
  ~settings_store();
  settings_store(const settings_store&) = delete;
  settings_store& operator=(const settings_store&) = delete;

  QString get(const QString& name, const QString& raw_default) const;
  void put(const QString& name, const QString& text);
  QString get_sub(const QString& sub, const QString& name, const QString& raw_default) const;
  void put_sub(const QString& sub, const QString& name, const QString& text);
  // Writes pending changes to the file. When it could not be written
  // completely the previous file stays and the changes stay pending; the
  // problem names the file and, where it can be known, why. The values put
  // here are laid over what the file holds by then, under a lock beside it,
  // so values another program wrote since this store was opened are kept.
  result<> sync();

  // The value rule on its own: what a stored value reads as.
  static QString apply_read_rule(const QString& stored, const QString& raw_default);

 private:
  QString read_raw(const QString& key) const;
  // The file as read at the start; every value put since is kept in put_,
  // which sync() writes over the file's values of the time while `unsaved_`.
  std::unique_ptr<QSettings> ini_;
  QMap<QString, QString> put_;
  bool unsaved_ = false;
};

// ---- main key -------------------------------------------------------------

// A setting of the main key with a fixed default, given as the caller passes
// it (with its "x", or without where the program always did so).
struct setting_default {
  const char16_t* name;
  const char16_t* raw_default;
};

// Every main-key setting whose default does not depend on a folder.
std::span<const setting_default> fixed_setting_defaults();

// The raw default of a fixed setting, or "x" (reads as empty) for any other name.
QString raw_default_of(QStringView name);
// Reads a fixed setting with its default.
QString read_setting(const settings_store& store, QStringView name);

constexpr int pane_width_min = 1000;
constexpr int pane_width_max = 10000;

struct window_geometry {
  int left = 100, top = 100, width = 11640, height = 8100;  // twips
};

// What start-up needs from the main key, already checked.
struct general_settings {
  QString datadir;         // default: program folder + "/data"
  QString uasddir;         // default: documents folder + "/UASD_DataBase/UASD_Systems"
  bool load_last = false;  // "loadlast" == "1"
  QString last_profile;
  bool autosort = false;  // "autosort" == "True"
  bool browser_showset = false;
  int pane_width = 3000;  // twips, limited to 1000..10000
  int window_state = 2;   // 0 normal, 1 minimised, 2 maximised
  window_geometry main_window;
  QString save_profile_method = QStringLiteral("0");
  int read_timeout = 6;            // seconds
  bool update_quick_keys = true;   // "com_updqkeys"
  bool backup_before_send = true;  // "com_backupsend": off only when "0"
  bool quick_key_buttons = true;   // "qkeysrs" == "0"

  static general_settings load(const settings_store& store, const QString& program_folder,
                               const QString& documents_folder);
};

QString default_data_dir(const QString& program_folder);
QString default_uasd_dir(const QString& documents_folder);
// The user's documents folder.
QString documents_folder();

int clamp_pane_width(const QString& text);
window_geometry read_geometry(const settings_store& store, QStringView prefix);  // "win" or "csv"
void write_geometry(settings_store& store, QStringView prefix, const window_geometry& g);

// ---- sub-key "sort" -------------------------------------------------------

struct sort_method {
  const char16_t* name;
  const char16_t* default_value;
};
const std::array<sort_method, 8>& sort_methods();

// An ascending method ("_asc") must be 1, 3, 5 or 7, a descending one 2, 4, 6 or 8.
QString valid_sort_value(QStringView name, const QString& value, const QString& default_value);

// Reads the eight sort methods, replaces invalid ones by their defaults and
// puts all of them back, for the caller's next sync. Values in the order of sort_methods().
std::array<QString, 8> load_sort_methods(settings_store& store);

// ---- sub-key "softie" -----------------------------------------------------

constexpr int option_flag_count = 101;
constexpr int firmware_check_flag = 18;  // always off

struct option_flags {
  std::array<bool, option_flag_count> on{};
  bool operator[](int i) const { return on[i]; }

  static option_flags defaults();
  static option_flags load(const settings_store& store);
  void save(settings_store& store) const;
};

// The Software Setup pairs that exclude each other: ticking one clears and
// disables the other.
constexpr std::array<std::pair<int, int>, 3> exclusive_options{{{0, 16}, {11, 15}, {2, 3}}};

// The partner of a flag in an exclusive pair, or -1.
int exclusive_partner(int flag);
// Sets a flag; ticking it clears its partner. The firmware check flag never turns on.
void tick_option(option_flags& flags, int flag, bool on);
// A stored state with both boxes of a pair ticked keeps the first of the pair.
void resolve_exclusions(option_flags& flags);
// A box is disabled while its partner is ticked.
bool option_enabled(const option_flags& flags, int flag);

}  // namespace kav
