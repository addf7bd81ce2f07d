// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one editing step changed in a system's channel tables, group records
// and own record: only the rows and records that differ, each before and
// after, so that a long undo history stays small. The texts are shared with
// the tables.
#include <array>
#include <optional>
#include <vector>

#include "model/data/channel_store.h"
#include "model/data/records.h"

namespace kav {

struct row_change {
  int index = 0;                             // 0-based row
  std::optional<QStringList> before, after;  // no value: the row did not exist
};

struct group_change {
  int group = 0;  // 0-based table
  bool visible_before = true, visible_after = true;
  int rows_before = 0, rows_after = 0;
  std::vector<row_change> rows;
};

struct record_change {
  int group = 0;  // 1-based, as in system_slot::groups
  group_record before, after;
};

// One field of the system's own record: only the fields a step changed are
// put back, so a field changed elsewhere meanwhile (the system name) stays.
struct field_change {
  int field = 0;  // sysdata field number
  QString before, after;
};

struct table_diff {
  std::vector<group_change> groups;
  std::vector<record_change> records;
  std::vector<field_change> fields;

  bool empty() const { return groups.empty() && records.empty() && fields.empty(); }
  // Folds a later step into this one: the earliest before, the latest after.
  void merge(const table_diff& later);
  // Writes the after (forward) or before state of every change.
  void apply(channel_grid& grid, group_records& records, system_record& sys, bool forward) const;
  const group_change* group(int table) const;
};

table_diff diff_tables(const channel_grid& before, const channel_grid& after, const group_records& records_before,
                       const group_records& records_after, const system_record& sys_before,
                       const system_record& sys_after);

}  // namespace kav
