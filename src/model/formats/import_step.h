// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one step from parsed records into a system slot, shared by every import
// (UASD, CSV, RadioReference): system record, group records, trunk
// frequencies and the channel store. Whatever cannot be taken is named in the
// result's problem list; nothing is dropped without a line there.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/base/result.h"

namespace kav {

class scanner_model;

struct import_channel {
  QStringList values;  // the values of a channel line as stored: 12 conventional, 7 trunk
  QString where;       // names the record in problems
};

struct import_group {
  QString name;
  QString where;
  std::vector<import_channel> channels;
};

struct import_trunk_frequency {
  QString frequency;  // stored text, "0851.0125"
  QString lcn;        // logical channel number
  QString where;
};

struct import_system {
  bool found = false;                          // a system record was read; without it the slot is not registered
  QString name;                                // cut to the stored length
  QString type_code;                           // system record field 10: "0" conventional, "1".."11" trunk types
  QString sys_class;                           // field 11
  QString quick_key;                           // field 2 as stored
  std::vector<import_group> groups;            // in order; records exist for the first 99
  std::vector<import_channel> loose_channels;  // read before any group
  std::vector<import_trunk_frequency> trunk_frequencies;
  problem_list problems;  // found while parsing; they lead the result's list
  // Grid rows of each group: its channel count and this many empty rows to
  // add to; 0 gives every group the full 200.
  int spare_rows = 0;
};

struct import_result {
  int slot = 0;
  bool added = false;         // the slot was registered as a system
  QString name;               // system name
  bool store_failed = false;  // the channel store could not be written
  QString store_error;
  int channels = 0;  // channel lines stored that hold a frequency or an ID
  int left_out = 0;  // channels of `data` not stored (the problems name them, those past a group's end in one line)
  problem_list problems;
};

// Clears `slot` and fills it from `data`. The channel store is conventional
// ("C") when the type code is "0" and trunk ("T") otherwise; every group gets
// 200 rows, or its channels and `spare_rows`. Channels of the other kind,
// before any group, past the twentieth group or past a group's 200th are left
// out and listed as problems; those past the twentieth group or a group's
// 200th in one line per group.
import_result import_into_slot(scanner_model& model, int slot, const import_system& data);

}  // namespace kav
