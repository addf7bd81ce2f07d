// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quick-key views without their windows: which systems and groups sit on
// which key's list, what a drop between lists changes, and how the lists are
// written back into the system and group records.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "model/data/records.h"

namespace kav {

class scanner_model;

// What a list entry stands for: a system, or group `group` of a system.
struct qkey_item {
  int slot = 0;
  int group = 0;  // 0: the entry is a system
  QString text;
  bool operator==(const qkey_item&) const = default;
};

// Lists 0..9 belong to the keys, list 10 to "no key".
constexpr int qkey_list_count = 11;
constexpr int no_key_list = 10;
using qkey_lists = std::array<std::vector<qkey_item>, qkey_list_count>;

// The list of a stored system quick key (field 2 is key + 1): "1".."10" lists
// 0..9, "" and "0" the no-key list; -1 for any other value (shown nowhere).
int system_key_list(const QString& field);
// The list of a stored group quick key (field 3): "1".."9" lists 0..8, "10"
// list 9, "" and "0" the no-key list; -1 for any other value.
int group_key_list(const QString& field);
// What a list writes back: list + 1 for lists 0..9, "0" for the no-key list.
QString key_field_of_list(int list);

// Captions: "QuickKey: 3"; "Group QuickKey: 1" .. "Group QuickKey: 0"; the no-key
// list "No Key Assigned:", or "Groups no key assigned:" in the view per system key.
QString system_list_caption(int list);
QString group_list_caption(int list, bool per_system_key);

// Every system slot with a name, in slot order, by its quick key.
qkey_lists system_view(const scanner_model& m);
// The named groups in use of one system (1..20, 1..99 for a race system), by
// group key; "/L" marks a locked-out group.
qkey_lists group_view(const scanner_model& m, int slot);
// The selector entry of a system's group view.
QString group_view_entry(const QString& system_name);

// The view per system key (0..99): groups 1..20 of every system on that key,
// shown as "group / system".
qkey_lists groups_on_system_key(const scanner_model& m, int key);
// System keys 0..99 that at least one named system uses, ascending.
std::vector<int> system_keys_used(const scanner_model& m);
// "System Qkey: 4   : 2 Systems" for every key used.
QStringList system_key_entries(const scanner_model& m);
// Sorted names of the systems on a key.
QStringList systems_using_key(const scanner_model& m, int key);

// A drop of the selected rows of list `from` on list `to`: the rows are taken
// from the last to the first, each appended to the target and removed from the
// source. Nothing moves when both lists are the same; false then, or when no
// valid row is selected.
bool drop_items(qkey_lists& lists, int from, std::vector<int> selected_rows, int to);

// The systems that stand in the lists, in the order they first appear: those a commit may change.
std::vector<int> listed_systems(const qkey_lists& lists);
// Writes the keys of the lists into one system's records: field 2 of the system itself (a system view) or
// field 3 of each of its groups (a group view). False when nothing changed.
bool write_keys(const qkey_lists& lists, int slot, bool system_view, system_record& sys, group_records& groups);

}  // namespace kav
