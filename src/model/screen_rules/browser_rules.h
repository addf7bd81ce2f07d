// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the system browser that need no window: node keys, quick-key
// labels, system orders, group numbers, copying groups and systems.
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "model/data/channel_store.h"
#include "model/data/records.h"

namespace kav {

class scanner_model;

// ---- node keys --------------------------------------------------------------

inline const QString settings_key = QStringLiteral("settings1");

QString system_key(int slot);            // "SYSTEM7"
QString group_key(int slot, int group);  // "group-7- 3", "group-7- 12"
// Slot of a system key (the number from the seventh character on); 0 for any other key.
int slot_of_system_key(const QString& key);
// Group number of a group key (its last two characters); 0 for any other key.
int group_of_key(const QString& key);

// ---- quick-key labels -------------------------------------------------------

// Measures a text in the tree's font; same unit as the widths passed below.
using text_width = std::function<int(const QString&)>;

// As many blanks as fit in `room` after `name` and the "Q:" text; at least one.
int label_blanks(int room, const QString& name, const text_width& width);

// System node text: the name, or with a quick key the name padded with blanks
// and "Q:" with the key digit. `room` is the tree width less its margin.
QString system_label(const QString& name, const QString& quick_key_field, int room, const text_width& width);

// The end of a group label: "Q:3/L", "L", "Q:3" or nothing, then "/E" for a group without data.
QString group_label_suffix(const group_record& group);
// The group name, padded as a system label before a suffix; the bare name when there is none.
QString group_label(const group_record& group, int room, const text_width& width);

// The digit shown for a system quick key field (key + 1); no value without a key.
std::optional<int> system_quick_key(const QString& field);

// ---- order of the systems --------------------------------------------------

// The register sorted by system name (case-insensitive), ties in their present order.
std::vector<int> order_by_name(const scanner_model& model);
// The register sorted by system quick key: keys 0, 1, 2... (or in the scanner's
// order 1..9, 0, 11..19, 10 ... with `uniden`), each run in its present order,
// systems without a key last. Every slot of the register is kept.
std::vector<int> order_by_quick_key(const scanner_model& model, bool uniden);

// "4FIRE" for FIRE with quick key 4; unchanged when the name already starts
// with the key. Too long a result loses its blanks, and never exceeds 16 characters.
QString name_with_quick_key(const QString& name, const QString& quick_key_field);
// Applies name_with_quick_key to every open system with a key and a name; the slots changed.
std::vector<int> copy_quick_keys_into_names(scanner_model& model);

// ---- groups ----------------------------------------------------------------

constexpr int max_name_length = 16;

// A name as the user may enter it: no double quotes, no commas, at most 16 characters.
QString clean_name(const QString& text);

bool is_race(const system_slot& s);
// Lowest group number without a group in use: 1..20, or 1..98 in a race system; 0 when none.
int free_group_number(const group_records& groups, bool race);
// The groups in use of a system, in number order.
std::vector<int> groups_in_use(const system_slot& s);

// Whether a group's table holds a channel (a row with a first value).
bool group_has_channels(const group_table& table);
// "Delete Group": group g (1-based) is no longer in use; its record is emptied and its channels are gone.
void remove_group(channel_grid& grid, group_records& groups, int g);
// The question before a group with channels is deleted.
QString delete_group_question(const QString& group_name);

// Whether a group copied from a system of type `source` may be pasted into one of type `target`.
bool paste_group_allowed(int target_type, int source_type);
inline const QString paste_type_message = QStringLiteral("Can't paste group, system type is different.");

// A copied group: its table and what travels with it.
struct group_clip {
  int source_type = 0;
  QString name;
  QString quick_key;
  group_table table;
};

// The channel grid of a slot as stored; a missing or unreadable store gives an
// empty grid whose groups follow the in-use fields.
channel_grid grid_of_slot(const scanner_model& model, int slot);

// Takes group g of a slot (from its channel store) into a clip.
group_clip copy_group(const scanner_model& model, int slot, int g);

// Puts a table into the lowest free group of a system's tables and records, named and keyed as given. The
// table is fitted to the tables' kind: at least one row, at most 200, each with the kind's values. The
// group used (1-based), or 0 when none is free.
int place_group(channel_grid& grid, group_records& groups, bool race, const QString& name, const QString& quick_key,
                group_table table);
// "Add Group": the lowest free group in use as "New Group" + its number, with empty rows.
int add_group(channel_grid& grid, group_records& groups, bool race);

// Copies a system into the lowest free slot and registers it: the slot, or 0
// when no slot is free, the source is not an open system, or its channel store
// could not be copied (the problem then says why, and the slot stays free).
result<int> paste_system(scanner_model& model, int from);

}  // namespace kav
