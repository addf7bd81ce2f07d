// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Field numbers and limits of the per-system records. Every value is text.
#include <QString>
#include <array>
#include <vector>

namespace kav {

constexpr int max_slots = 200;
constexpr int conv_groups = 20;  // groups of a conventional or trunk system
constexpr int race_groups = 99;  // cars of a race system
constexpr int max_lines_per_group = 200;
constexpr int trkfr_rows = 200;
constexpr int conv_values = 12;  // values of a conventional or race channel line
constexpr int trunk_values = 7;  // values of a trunk channel line
constexpr int qkey_status_length = 100;

namespace sysdata {
enum field : int {
  name = 1,
  quick_key = 2,
  lockout = 3,
  hold_time = 4,
  delay = 5,
  attenuator = 6,
  data_skip = 7,
  alert = 8,
  reserved9 = 9,
  type = 10,
  sys_class = 11,
  website = 12,
  reserved13 = 13,
  group_qkeys = 14,
  trunk_mode = 15,
  apco_mode = 16,
  apco_threshold = 17,
  location = 18,
  callsign = 19,
  reserved20 = 20,
  count = 20
};
}  // namespace sysdata

namespace trsdata {
constexpr int count = 20;
}

namespace groupdata {
enum field : int { has_data = 0, name = 1, channel_count = 2, quick_key = 3, lockout = 4, in_use = 5, count = 5 };
}

namespace trkfr {
constexpr int count = 5;
}

// System class (sysdata field 11).
namespace sys_class {
inline const QString conventional = QStringLiteral("1");
inline const QString trunk = QStringLiteral("2");
inline const QString race = QStringLiteral("3");
}  // namespace sys_class

// The kind letter that opens the two count lines of a channel store.
QChar kind_for_class(const QString& cls);
int groups_for_kind(QChar kind);
int values_for_kind(QChar kind);

// Index 0 unused in sysdata/trsdata, so field numbers index directly.
using system_record = std::array<QString, sysdata::count + 1>;
using trunk_record = std::array<QString, trsdata::count + 1>;
using group_record = std::array<QString, groupdata::count + 1>;
using trkfr_row = std::array<QString, trkfr::count + 1>;
using group_records = std::array<group_record, race_groups + 1>;  // index 1..99; 0 unused

struct system_slot {
  system_record sys;
  trunk_record trs;
  group_records groups;                         // 1..99
  std::array<trkfr_row, trkfr_rows + 1> trkfr;  // 1..200
  QString file_name;                            // path last opened from or saved to
  QString quick_saved;                          // "1" when a quick save stored the system under file_name

  void clear();
};

// The rows of a trunk system's frequency table that hold a frequency, in
// table order: what the scanner keeps of the table, and what a read of it
// fills from row 1 on. None for the other classes, whose table is no
// scanner's.
std::vector<int> trunk_frequency_rows(const system_slot& s);

}  // namespace kav
