// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/table_diff.h"

#include <algorithm>
#include <map>

namespace kav {
namespace {

// Compares the two tables row by row up to the longer one, so a row that exists on one side only
// is recorded with the other side left without a value. For example, 3 rows before and 5 after
// give changes for rows 3 and 4 with no before. Rows that are equal on both sides are skipped.
group_change diff_group(int g, const group_table* before, const group_table* after) {
  group_change c;
  c.group = g;
  c.visible_before = before ? before->visible : false;
  c.visible_after = after ? after->visible : false;
  c.rows_before = before ? int(before->rows.size()) : 0;
  c.rows_after = after ? int(after->rows.size()) : 0;
  const int n = std::max(c.rows_before, c.rows_after);
  for (int r = 0; r < n; ++r) {
    const QStringList* b = r < c.rows_before ? &before->rows[r] : nullptr;
    const QStringList* a = r < c.rows_after ? &after->rows[r] : nullptr;
    if (b && a && *b == *a) continue;
    row_change rc;
    rc.index = r;
    if (b) rc.before = *b;
    if (a) rc.after = *a;
    c.rows.push_back(std::move(rc));
  }
  return c;
}

}  // namespace

table_diff diff_tables(const channel_grid& before, const channel_grid& after, const group_records& records_before,
                       const group_records& records_after, const system_record& sys_before,
                       const system_record& sys_after) {
  table_diff d;
  // A group that exists on one side only is compared against null, so that side counts as not
  // visible with 0 rows.
  const int groups = int(std::max(before.groups.size(), after.groups.size()));
  for (int g = 0; g < groups; ++g) {
    const group_table* b = g < int(before.groups.size()) ? &before.groups[g] : nullptr;
    const group_table* a = g < int(after.groups.size()) ? &after.groups[g] : nullptr;
    group_change c = diff_group(g, b, a);
    // A change in visibility or row count alone still keeps the group, even when no row text
    // differs.
    if (!c.rows.empty() || c.visible_before != c.visible_after || c.rows_before != c.rows_after)
      d.groups.push_back(std::move(c));
  }
  // Records are compared from index 1, matching their 1-based group numbers.
  for (int g = 1; g < int(records_before.size()); ++g)
    if (records_before[g] != records_after[g]) d.records.push_back({g, records_before[g], records_after[g]});
  // The system fields run from 1 through sysdata::count inclusive.
  for (int f = 1; f <= sysdata::count; ++f)
    if (sys_before[f] != sys_after[f]) d.fields.push_back({f, sys_before[f], sys_after[f]});
  return d;
}

void table_diff::merge(const table_diff& later) {
  for (const group_change& lc : later.groups) {
    // Groups, records and fields are matched by their number, not by their position in the
    // vectors.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const group_change& c) { return c.group == lc.group; });
    if (it == groups.end()) {
      // A group that only the later step touched is taken whole, with its own before.
      groups.push_back(lc);
      continue;
    }
    it->visible_after = lc.visible_after;
    it->rows_after = lc.rows_after;
    // Keying the rows by index merges both steps' rows and leaves them sorted by index.
    std::map<int, row_change> rows;
    for (row_change& r : it->rows) rows[r.index] = std::move(r);
    for (const row_change& r : lc.rows) {
      auto found = rows.find(r.index);
      if (found == rows.end()) rows[r.index] = r;
      else found->second.after = r.after;
    }
    it->rows.clear();
    for (auto& [index, r] : rows)
      if (r.before != r.after) it->rows.push_back(std::move(r));
  }
  for (const record_change& lr : later.records) {
    auto it = std::find_if(records.begin(), records.end(), [&](const record_change& r) { return r.group == lr.group; });
    if (it == records.end()) records.push_back(lr);
    else it->after = lr.after;
  }
  // Pruning happens after every merge, so a change that the later step took back disappears.
  std::erase_if(groups, [](const group_change& c) {
    return c.rows.empty() && c.visible_before == c.visible_after && c.rows_before == c.rows_after;
  });
  std::erase_if(records, [](const record_change& r) { return r.before == r.after; });
  for (const field_change& lf : later.fields) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const field_change& f) { return f.field == lf.field; });
    if (it == fields.end()) fields.push_back(lf);
    else it->after = lf.after;
  }
  std::erase_if(fields, [](const field_change& f) { return f.before == f.after; });
}

void table_diff::apply(channel_grid& grid, group_records& recs, system_record& sys, bool forward) const {
  for (const group_change& c : groups) {
    if (c.group >= int(grid.groups.size())) grid.groups.resize(c.group + 1);
    group_table& t = grid.groups[c.group];
    t.visible = forward ? c.visible_after : c.visible_before;
    // Resizing to that side's row count cuts off rows that side did not have. Undoing a growth
    // from 3 to 5 rows leaves rows 0 to 2, and rows 3 and 4 have no before.
    t.rows.resize(forward ? c.rows_after : c.rows_before);
    for (const row_change& r : c.rows) {
      const auto& value = forward ? r.after : r.before;
      // A row with no value on this side, or lying past the resized length, is not written.
      if (value && r.index < int(t.rows.size())) t.rows[r.index] = *value;
    }
  }
  for (const record_change& r : records) recs[r.group] = forward ? r.after : r.before;
  for (const field_change& f : fields) sys[f.field] = forward ? f.after : f.before;
}

// Returns null when the step did not touch that table.
const group_change* table_diff::group(int table) const {
  for (const group_change& c : groups)
    if (c.group == table) return &c;
  return nullptr;
}

}  // namespace kav
