// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/screen_rules/qkey_rules.h"

#include <algorithm>

#include "model/data/scanner_model.h"

namespace kav {

namespace {

// Blank names count as unnamed, and unnamed systems are left out of every view and count below.
bool named(const system_slot& s) { return !s.sys[sysdata::name].trimmed().isEmpty(); }

// System key 0..99 of a stored field (key + 1); -1 without a key.
int system_key(const QString& field) {
  bool ok = false;
  const int v = field.toInt(&ok);
  return ok && v >= 1 && v <= 100 ? v - 1 : -1;
}

bool group_shown(const group_record& g) {
  return !g[groupdata::name].trimmed().isEmpty() && g[groupdata::in_use] == u"1";
}

QString lockout_mark(const group_record& g) { return g[groupdata::lockout] == u"1" ? QStringLiteral("/L") : QString(); }

}  // namespace

// Field 1..10 (keys 0..9) gives list 0..9, and empty or "0" gives the no-key list. Keys 10..99 and
// non-numbers give -1, which the views skip: "4" gives list 3, "15" gives -1.
int system_key_list(const QString& field) {
  if (field.isEmpty() || field == u"0") return no_key_list;
  const int key = system_key(field);
  return key >= 0 && key <= 9 ? key : -1;
}

// Group fields 1..10 give lists 0..9; anything else but empty or "0" gives -1.
int group_key_list(const QString& field) {
  if (field.isEmpty() || field == u"0") return no_key_list;
  bool ok = false;
  const int v = field.toInt(&ok);
  return ok && v >= 1 && v <= 10 ? v - 1 : -1;
}

// This is the inverse of both key-list readers: list 3 is stored as "4", and the no-key list as
// "0".
QString key_field_of_list(int list) { return list == no_key_list ? QStringLiteral("0") : QString::number(list + 1); }

QString system_list_caption(int list) {
  return list == no_key_list ? QStringLiteral("No Key Assigned:")
                             : QStringLiteral("QuickKey: ") + QString::number(list);
}

// Group lists are captioned by the last digit of their stored field, so list 0 shows 1 and list 9
// shows 0, while system lists show their own number.
QString group_list_caption(int list, bool per_system_key) {
  if (list == no_key_list)
    return per_system_key ? QStringLiteral("Groups no key assigned:") : QStringLiteral("No Key Assigned:");
  return QStringLiteral("Group QuickKey: ") + QString::number((list + 1) % 10);
}

qkey_lists system_view(const scanner_model& m) {
  qkey_lists lists;
  // Every slot 1..max_slots is scanned in slot order, and system items carry group 0.
  for (int n = 1; n <= max_slots; ++n) {
    const system_slot& s = m.slot(n);
    if (!named(s)) continue;
    const int list = system_key_list(s.sys[sysdata::quick_key]);
    if (list >= 0) lists[list].push_back({n, 0, s.sys[sysdata::name].trimmed()});
  }
  return lists;
}

qkey_lists group_view(const scanner_model& m, int slot) {
  qkey_lists lists;
  const system_slot& s = m.slot(slot);
  // Type "12" uses the race group count; every other type uses conv_groups.
  const int last = s.sys[sysdata::type] == u"12" ? race_groups : conv_groups;
  for (int g = 1; g <= last; ++g) {
    const group_record& rec = s.groups[g];
    if (!group_shown(rec)) continue;
    const int list = group_key_list(rec[groupdata::quick_key]);
    if (list >= 0) lists[list].push_back({slot, g, rec[groupdata::name].trimmed() + lockout_mark(rec)});
  }
  return lists;
}

QString group_view_entry(const QString& system_name) {
  return QStringLiteral("Group Qkeys for System: ") + system_name;
}

qkey_lists groups_on_system_key(const scanner_model& m, int key) {
  qkey_lists lists;
  for (int n = 1; n <= max_slots; ++n) {
    const system_slot& s = m.slot(n);
    if (!named(s) || system_key(s.sys[sysdata::quick_key]) != key) continue;
    // Only the first conv_groups groups are scanned here, whatever the system type. Entries read
    // "group / system" with the lockout mark.
    for (int g = 1; g <= conv_groups; ++g) {
      const group_record& rec = s.groups[g];
      if (!group_shown(rec)) continue;
      const int list = group_key_list(rec[groupdata::quick_key]);
      if (list >= 0)
        lists[list].push_back({n, g,
                               rec[groupdata::name].trimmed() + QStringLiteral(" / ") + s.sys[sysdata::name].trimmed() +
                                   lockout_mark(rec)});
    }
  }
  return lists;
}

std::vector<int> system_keys_used(const scanner_model& m) {
  std::vector<int> keys;
  for (int n = 1; n <= max_slots; ++n) {
    const int key = system_key(m.slot(n).sys[sysdata::quick_key]);
    // Duplicates are dropped while scanning and the keys are then sorted, so each key of a named
    // system appears once, in ascending order.
    if (named(m.slot(n)) && key >= 0 && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

QStringList system_key_entries(const scanner_model& m) {
  QStringList entries;
  for (int key : system_keys_used(m)) {
    const auto n = systems_using_key(m, key).size();
    // n is the number of named systems on the key, and it chooses "System" or "Systems".
    entries << QStringLiteral("System Qkey: %1   : %2 %3").arg(key).arg(n).arg(n == 1 ? "System" : "Systems");
  }
  return entries;
}

QStringList systems_using_key(const scanner_model& m, int key) {
  QStringList names;
  for (int n = 1; n <= max_slots; ++n)
    if (named(m.slot(n)) && system_key(m.slot(n).sys[sysdata::quick_key]) == key)
      names << m.slot(n).sys[sysdata::name].trimmed();
  names.sort();
  return names;
}

bool drop_items(qkey_lists& lists, int from, std::vector<int> selected_rows, int to) {
  if (from == to || from < 0 || to < 0 || from >= qkey_list_count || to >= qkey_list_count) return false;
  auto& source = lists[from];
  std::sort(selected_rows.begin(), selected_rows.end());
  selected_rows.erase(std::unique(selected_rows.begin(), selected_rows.end()), selected_rows.end());
  bool moved = false;
  // Rows are taken from highest to lowest, so each erase leaves the lower rows still to move at
  // their indices. Moved items therefore land in reverse: rows {1, 3} append row 3, then row 1.
  // Out-of-range rows are skipped.
  for (auto it = selected_rows.rbegin(); it != selected_rows.rend(); ++it) {
    if (*it < 0 || *it >= int(source.size())) continue;
    lists[to].push_back(source[*it]);
    source.erase(source.begin() + *it);
    moved = true;
  }
  return moved;
}

// Each slot appears once, in the order first met across the lists.
std::vector<int> listed_systems(const qkey_lists& lists) {
  std::vector<int> listed;
  for (const auto& list : lists)
    for (const qkey_item& item : list)
      if (std::find(listed.begin(), listed.end(), item.slot) == listed.end()) listed.push_back(item.slot);
  return listed;
}

bool write_keys(const qkey_lists& lists, int slot, bool system_view, system_record& sys, group_records& groups) {
  bool changed = false;
  for (int list = 0; list < qkey_list_count; ++list) {
    for (const qkey_item& item : lists[list]) {
      if (item.slot != slot) continue;
      // In the system view every item of the slot writes the same system field, so the last list
      // holding it decides. In the group view each item writes its own group's field.
      QString& value = system_view ? sys[sysdata::quick_key] : groups[item.group][groupdata::quick_key];
      const QString stored = key_field_of_list(list);
      // Equal values are skipped, so the result tells whether anything was written.
      if (value == stored) continue;
      value = stored;
      changed = true;
    }
  }
  return changed;
}

}  // namespace kav
