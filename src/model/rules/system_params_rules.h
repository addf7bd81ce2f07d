// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system parameters editor without its window: the contents of its
// controls, how they are loaded from a system slot and written back in a fixed
// order, the type change, the quick-key labels and colours, and the small
// field rules (website filter, hold time, justify).
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "model/data/records.h"

namespace kav {

// What the controls of the editor hold. List choices are positions; -1 is "no choice".
struct system_params {
  QString name, website, file_name;
  int quick_key = 0;  // 0 none, 1 key 0, 2 key 1 .. 10 key 9
  QString hold_time;
  int delay = 2;  // 0 "Off", 1..5
  bool lockout = false, attenuator = false, data_skip = false, alert = false;
  std::array<bool, 10> group_qkeys{};  // boxes "1".."9","0"
  int trunk_mode = 0, apco_mode = 0;
  QString apco_threshold;
  QString latitude, longitude;
  int zoom = 10;  // position in the zoom list ("1".."19"); kept from the system shown before
  QString callsign;
  int type_code = 0;
  trunk_record trs;                             // hidden trunk controls
  std::array<trkfr_row, trkfr_rows + 1> trkfr;  // hidden trunk-frequency grid, rows 1..200
};

// What a type change asks of the window.
struct type_effects {
  QString sys_class;           // "1", "2", "3"
  bool show_quick_key = true;  // "Quick Key:", its drop-down and the EasyPick panel
  bool show_trunk_pages = false;
  QChar editor_kind = u'C';  // mode of the channel table editor
};

bool is_trunk_type(int code);
// Applies a type change to the record and the controls: field 11 (and for
// race field 10 and the quick key, which is cleared at once into field 2).
type_effects change_type(system_record& sys, system_params& p, int code);

// `vulmetdata`: loads the controls from a slot. The record is touched the way
// loading touches it (field 11 by the type, field 14 as ten digits, quick key of a race).
type_effects load_params(system_slot& slot, system_params& p);

// `bewaar_global` without the window: `check_data` and `check_data_trunk` in
// their order. A trunk system's hidden fields (trunk record and trunk
// frequencies) are written back exactly as they were loaded.
void write_params(system_params& p, system_slot& slot, const trunk_record& loaded_trs,
                  const std::array<trkfr_row, trkfr_rows + 1>& loaded_trkfr);

// Field rules.
QString website_filter(const QString& text);
QString name_filter(const QString& text);  // commas and quotes become "_", outside 32..122 dropped
QString clamp_number(const QString& text, int lo, int hi);
bool hold_time_valid(const QString& text);  // 0..255
QString justify_name(const QString& name);
QString delay_unit(int position);  // "" hidden, "Second", "Seconds"
// The location text of field 18, or no parts when it lacks LAT, LON and ZLV in this order.
struct location_parts {
  bool found = false;
  QString latitude, longitude;
  int zoom = 0;
};
location_parts parse_location(const QString& field18);
// Field 14 as loaded: ten digits with leading zeros.
QString ten_digits(const QString& field14);
// The quick-key drop-down position of field 2: 0 none, 1..10 for quick keys 0..9.
int quick_key_position(const QString& field2);
// Field 14 as written from the ten boxes "1".."9","0": "1" for a key enabled, "2" for one that is not.
QString group_qkeys_text(const std::array<bool, 10>& enabled);
// Puts the chosen quick-key entry's text in front of a name of at most 14 characters.
QString prefix_quick_key(const QString& name, const QString& entry_text, int quick_key);

// Quick keys of all slots: users per key 0..9 (field 2 greater than 0).
std::array<int, 10> quick_key_users(const std::vector<const system_record*>& records);
// Drop-down entries: "None", then keys 0..9 ("digit" or "digit    /Free"; key 0 blank).
QStringList quick_key_entries(const std::array<int, 10>& users);
struct rgb {
  int r, g, b;
  bool operator==(const rgb&) const = default;
};
rgb quick_key_colour(int users);
// System names on a key for the EasyPick list, sorted: "k:" followed by the name.
QStringList systems_on_key(const std::vector<const system_record*>& records, int key);

// Group quick-key boxes to warn about: a group 1..20 has the key but its box is unchecked.
std::array<bool, 10> unenabled_group_keys(const system_slot& slot, const std::array<bool, 10>& boxes);

}  // namespace kav
