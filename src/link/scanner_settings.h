// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scanner-wide settings of the Close Call Settings window as plain data,
// and their translation to and from the scanner's setting commands. Pure
// functions; the exchange with the scanner lives in settings_exchange.h.
#include <QString>
#include <QStringList>
#include <array>

namespace kav {

// One custom search range (row 1..10 of the window; row 10 is the scanner's range 0).
struct search_range {
  bool enabled = true;
  QString start, end, tag;
  int mode = -1;  // index in search_range_modes(); -1 none chosen
  int step = 0;   // index in step_texts()
  bool att = false;
  bool data_skip = false;
  int delay = -1;  // 0..5; -1 none chosen

  bool operator==(const search_range&) const = default;
};

// A SAME line of the weather settings: a name and eight FIPS codes. Only kept in files.
struct same_line {
  QString name;
  std::array<QString, 8> fips;

  bool operator==(const same_line&) const = default;
};

constexpr int band_count = 7;  // the five shown boxes, then "VHF Low 2" and "VHF High 2"
constexpr int shown_bands = 5;
constexpr int range_count = 10;
constexpr int same_count = 5;

// List choices are kept as their position in the list, as the window does.
struct scanner_settings {
  // "Close Call"
  int close_call = 0;  // close_call_modes()
  bool close_call_override = false;
  int alert_mode = 3;  // alert_modes(): "Beep / Light"
  std::array<bool, band_count> bands{};
  bool close_call_enabled = false;  // never shown; files only

  // "Custom Search"
  std::array<search_range, range_count> ranges{};

  // "General Settings"
  std::array<QString, 2> opening_message;
  QString model = QStringLiteral("-");     // shown only, from the scanner
  QString firmware = QStringLiteral("-");  // shown only, from the scanner
  int backlight = 0;                       // backlight_texts()
  int contrast = 7;                        // 0 = "1" ... 14 = "15"
  int priority = -1;                       // priority_texts(); -1 none chosen
  bool battery_saver = false;
  bool key_beep = false;

  // "Search/CloseCall Settings"
  int search_delay = 2;    // 0..5
  QString max_auto_store;  // "Max AS:"
  int search_mode = 0;     // search_modes()
  int search_step = 0;     // step_texts()
  bool search_att = false;
  bool data_skip = false;
  bool sub_tone_search = false;
  bool pager_screen = false;   // never shown
  bool repeater_find = false;  // never shown

  // "Weather/Fips" (never shown; files only)
  std::array<same_line, same_count> same{};
  bool weather_priority = false;

  bool operator==(const scanner_settings&) const = default;
};

// The texts of the window's lists, in list order.
const QStringList& close_call_modes();    // "Off", "On", "DoNotDisturb"
const QStringList& alert_modes();         // "None", "Beep", "Light", "Beep / Light"
const QStringList& band_captions();       // seven boxes, the five shown first
const QStringList& search_range_modes();  // "Auto", "Am", "Fm", "Nfm"
const QStringList& search_modes();        // "Auto", "Am", "Fm", "Nfm", "Wfm"
const QStringList& step_texts();          // "Auto", "5.0" ... "100.0"
const QStringList& backlight_texts();     // "Infinite", "10 Sec", "30 Sec", "KeyPress", "Squelch"
const QStringList& priority_texts();      // "Off", "On", "Plus"
constexpr int delay_count = 6;            // "0" ... "5"
constexpr int contrast_count = 15;        // "1" ... "15"

// Step list position <-> scanner step code ("AUTO", "500" ... "10000"). The
// scanner answers "AUTO" or "0" for the automatic step. -1: unknown code.
QString step_to_wire(int index);
int step_from_wire(const QString& code);

// The scanner's number of a window row (row 10 is range 0).
int range_number(int row);

// The leading whole number of a text (0 when there is none), kept within +-999999999.
long long whole_number(const QString& text);

// "Latest Firmware:" is shown when a latest version is known ("firmwarelatest"
// is not "-"), unless the scanner's firmware, of at least four characters, equals it.
bool firmware_notice_shown(const QString& latest, const QString& firmware);

// What the send does to the values before anything is sent: opening message
// lines filtered, cut to 16 characters, an empty line becomes "_"; FIPS codes as
// six digits ("------" when empty), SAME names filtered and cut; search range
// start and end normalised and put in ascending order, alpha tags cut and filtered.
// With `keep_read_ranges` a range whose start and end both stand as a read gives
// them (four digits, a point, four digits) is sent as it stands: a restore puts
// back what the scanner held, even where the normaliser's band limits disagree.
scanner_settings tidy_for_send(scanner_settings s, bool keep_read_ranges = false);

// --- The set commands, from tidied settings ---
QString sco_command(const scanner_settings& s);
QString clc_command(const scanner_settings& s);
QString cnt_command(const scanner_settings& s);
QString csg_command(const scanner_settings& s);
QString oms_command(const scanner_settings& s);
QString blt_command(const scanner_settings& s);
QString bsv_command(const scanner_settings& s);
QString kbp_command(const scanner_settings& s);
QString pri_command(const scanner_settings& s);           // empty when no priority mode is chosen
QString csp_command(const scanner_settings& s, int row);  // row 1..10; empty when start or end is empty

// The reply answers `word`: it begins with the word and a comma, and its first
// value is neither "ERR" nor "NG".
bool answers(const QString& reply, const QString& word);

// --- Reading the replies of the get commands into the settings ---
// Each returns false, leaving the settings as they were, when the reply is not
// an answer to the command (empty, another word, "ERR", "NG" or the wrong number
// of fields), so a rejected query never wipes what the window shows.
bool apply_csg(scanner_settings& s, const QString& reply);
bool apply_sco(scanner_settings& s, const QString& reply);
bool apply_mdl(scanner_settings& s, const QString& reply);
bool apply_ver(scanner_settings& s, const QString& reply);
bool apply_blt(scanner_settings& s, const QString& reply);
bool apply_bsv(scanner_settings& s, const QString& reply);
bool apply_kbp(scanner_settings& s, const QString& reply);
bool apply_pri(scanner_settings& s, const QString& reply);
bool apply_oms(scanner_settings& s, const QString& reply);
bool apply_clc(scanner_settings& s, const QString& reply);
bool apply_csp(scanner_settings& s, int row, const QString& reply);

}  // namespace kav
