// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/screen_rules/browser_rules.h"

#include <QFileInfo>
#include <algorithm>

#include "model/data/scanner_model.h"

namespace kav {
namespace {

// Blanks around the number are ignored, and text that is not a whole number gives the fallback: "
// 7 " is 7, while "x" or "" is 0.
int to_int(const QString& s, int fallback = 0) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

// A type field that is not a number reads as type 0.
int type_of(const system_slot& s) { return to_int(s.sys[sysdata::type]); }

const QString q_text = QStringLiteral("Q:");

}  // namespace

QString system_key(int slot) { return QStringLiteral("SYSTEM") + QString::number(slot); }

QString group_key(int slot, int group) {
  return QStringLiteral("group-") + QString::number(slot) + QStringLiteral("- ") + QString::number(group);
}

// "SYSTEM" is six characters, so the number starts at index 6. "SYSTEM7" gives 7, while "SYSTEM0",
// "SYSTEMx" or a slot past max_slots gives 0.
int slot_of_system_key(const QString& key) {
  if (!key.startsWith(u"SYSTEM")) return 0;
  const int n = to_int(key.mid(6));
  return n >= 1 && n <= max_slots ? n : 0;
}

// The blank that group_key writes before the number lets one-digit groups parse from the last two
// characters: "group-7- 3" ends in " 3", which to_int trims to 3.
int group_of_key(const QString& key) {
  if (!key.startsWith(u"group-")) return 0;
  const int g = to_int(key.right(2));
  return g >= 1 && g <= race_groups ? g : 0;
}

// The blank's width is kept at least 1 so the division is never by zero, and the division rounds
// down so the padding stays within the room. For example, room 200, name 80, "Q:" 20 and blank 5
// give 20 blanks.
int label_blanks(int room, const QString& name, const text_width& width) {
  const int blank = std::max(1, width(QStringLiteral(" ")));
  // A name too long for the room still keeps one blank before its tag.
  return std::max(1, (room - width(name) - width(q_text)) / blank);
}

// The field stores key + 1, so "5" gives 4, while "0", an empty field or a non-number gives no
// key.
std::optional<int> system_quick_key(const QString& field) {
  const int v = to_int(field);
  if (v <= 0) return std::nullopt;
  return v - 1;
}

QString system_label(const QString& name, const QString& quick_key_field, int room, const text_width& width) {
  const auto key = system_quick_key(quick_key_field);
  if (!key) return name;
  return name + QString(label_blanks(room, name, width), u' ') + q_text + QString::number(*key);
}

// Stored keys 1..10 show their last digit, so 10 shows "Q:0". The "/" before "L" only separates it
// from a key, and "/E" is appended whatever precedes it, so an unlocked, keyless group without
// data gives "/E".
QString group_label_suffix(const group_record& group) {
  const int key = to_int(group[groupdata::quick_key]);
  const bool has_key = key >= 1 && key <= 10;
  const bool locked = group[groupdata::lockout] == u"1";
  QString suffix;
  if (has_key) suffix = q_text + QString::number(key % 10);
  if (locked) suffix += has_key ? QStringLiteral("/L") : QStringLiteral("L");
  if (group[groupdata::has_data] == u"0") suffix += QStringLiteral("/E");
  return suffix;
}

QString group_label(const group_record& group, int room, const text_width& width) {
  const QString& name = group[groupdata::name];
  const QString suffix = group_label_suffix(group);
  if (suffix.isEmpty()) return name;
  return name + QString(label_blanks(room, name, width), u' ') + suffix;
}

std::vector<int> order_by_name(const scanner_model& model) {
  std::vector<int> order = model.systems();
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return model.slot(a).sys[sysdata::name].compare(model.slot(b).sys[sysdata::name], Qt::CaseInsensitive) < 0;
  });
  return order;
}

std::vector<int> order_by_quick_key(const scanner_model& model, bool uniden) {
  std::vector<int> values;  // field 2 values in the order wanted
  // With uniden, each ten of field values runs 2..10 and then 1, which puts keys 1..9 before 0,
  // then 11..19 before 10. Each value scans the whole register, so systems sharing a key keep
  // their register order.
  if (uniden) {
    for (int t = 0; t <= 9; ++t) {
      for (int v = 10 * t + 2; v <= 10 * t + 10; ++v) values.push_back(v);
      values.push_back(10 * t + 1);
    }
  } else {
    for (int v = 1; v <= 100; ++v) values.push_back(v);
  }
  std::vector<int> order;
  for (int v : values)
    for (int n : model.systems())
      if (to_int(model.slot(n).sys[sysdata::quick_key]) == v) order.push_back(n);
  // Everything else (no key, or a value outside 1..100) keeps its place at the end,
  // so no system ever drops out of the browser.
  for (int n : model.systems())
    if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
  return order;
}

// The digits are the field minus one, so field "5" puts "4" before "FIRE". Blanks go only when the
// result exceeds 16 characters, before the cut: key 12 and "COUNTY FIRE DEPT" give "12COUNTY FIRE
// DEPT" (18), then "12COUNTYFIREDEPT".
QString name_with_quick_key(const QString& name, const QString& quick_key_field) {
  const auto key = system_quick_key(quick_key_field);
  if (!key || name.isEmpty()) return name;
  const QString digits = QString::number(*key);
  if (name.startsWith(digits)) return name;
  QString result = digits + name;
  if (result.size() > max_name_length && result.contains(u' ')) result.remove(u' ');
  return result.left(max_name_length);
}

std::vector<int> copy_quick_keys_into_names(scanner_model& model) {
  std::vector<int> changed;
  for (int n : model.systems()) {
    const system_record& sys = model.slot(n).sys;
    const QString renamed = name_with_quick_key(sys[sysdata::name], sys[sysdata::quick_key]);
    // Unchanged systems are skipped before edit is called, so only renamed slots are opened for
    // editing and reported.
    if (renamed == sys[sysdata::name]) continue;
    model.edit(n)->sys[sysdata::name] = renamed;
    changed.push_back(n);
  }
  return changed;
}

QString clean_name(const QString& text) {
  QString name = text;
  name.remove(u'"');
  name.remove(u',');
  return name.left(max_name_length);
}

bool is_race(const system_slot& s) { return s.sys[sysdata::sys_class] == sys_class::race; }

int free_group_number(const group_records& groups, bool race) {
  // A race system's search stops at race_groups - 1, while groups_in_use goes up to race_groups.
  // Any in-use value other than "1" counts as free.
  const int last = race ? race_groups - 1 : conv_groups;
  for (int g = 1; g <= last; ++g)
    if (groups[g][groupdata::in_use] != u"1") return g;
  return 0;
}

std::vector<int> groups_in_use(const system_slot& s) {
  std::vector<int> out;
  const int last = is_race(s) ? race_groups : conv_groups;
  for (int g = 1; g <= last; ++g)
    if (s.groups[g][groupdata::in_use] == u"1") out.push_back(g);
  return out;
}

// A row counts only when it has values and its first value holds more than blanks.
bool group_has_channels(const group_table& table) {
  return std::any_of(table.rows.begin(), table.rows.end(),
                     [](const QStringList& row) { return !row.isEmpty() && !row[0].trimmed().isEmpty(); });
}

void remove_group(channel_grid& grid, group_records& groups, int g) {
  if (g < 1 || g > int(grid.groups.size()) || g > race_groups) return;
  group_table& table = grid.groups[g - 1];
  table.visible = false;
  // The table is refilled with 20 rows of empty values, each as wide as the grid's kind needs.
  table.rows.assign(20, QStringList(values_for_kind(grid.kind)));
  groups[g] = group_record{};
  // The record is reset to its defaults and explicitly marked "0", so free_group_number finds the
  // group free again.
  groups[g][groupdata::in_use] = QStringLiteral("0");
}

QString delete_group_question(const QString& group_name) {
  return QStringLiteral("This will delete group ") + group_name.trimmed() +
         QStringLiteral(" and its channels.\r\nAre you sure?");
}

// Types 12 and 13 accept any source; otherwise types pair by family (1 and 2, 3 to 7, 8 to 10). A
// group from type 5 pastes into type 3 but not into type 8.
bool paste_group_allowed(int target, int source) {
  if (target == 12 || target == 13) return true;
  const auto family = [](int t) {
    if (t == 1 || t == 2) return 1;
    if (t >= 3 && t <= 7) return 3;
    if (t >= 8 && t <= 10) return 8;
    return t;  // 0 and 11 accept only their own type
  };
  return family(target) == family(source);
}

channel_grid grid_of_slot(const scanner_model& model, int slot) {
  const system_slot& s = model.slot(slot);
  const QChar kind = kind_for_class(s.sys[sysdata::sys_class]);
  // A slot without a store shows the groups its records mark in use.
  if (auto loaded = load_store(model.store_path(slot), kind); loaded.ok()) return std::move(loaded.value);
  channel_grid grid = channel_grid::empty(kind);
  for (int g = 1; g <= int(grid.groups.size()); ++g)
    grid.groups[g - 1].visible = s.groups[g][groupdata::in_use] == u"1";
  return grid;
}

group_clip copy_group(const scanner_model& model, int slot, int g) {
  group_clip clip;
  const system_slot& s = model.slot(slot);
  clip.source_type = type_of(s);
  clip.name = s.groups[g][groupdata::name];
  clip.quick_key = s.groups[g][groupdata::quick_key];
  // The store is read afresh on each copy. A group number outside the grid leaves the clip's table
  // default-constructed, yet it is still marked visible.
  const channel_grid grid = grid_of_slot(model, slot);
  if (g >= 1 && g <= int(grid.groups.size())) clip.table = grid.groups[g - 1];
  clip.table.visible = true;
  return clip;
}

int place_group(channel_grid& grid, group_records& groups, bool race, const QString& name, const QString& quick_key,
                group_table table) {
  const int g = free_group_number(groups, race);
  if (g == 0 || g > int(grid.groups.size())) return 0;
  const int values = values_for_kind(grid.kind);
  if (table.rows.empty()) table.rows.push_back(QStringList());
  // Each row is padded with empty values or trimmed from its end to the kind's width. A table with
  // no rows first gets one empty row.
  for (QStringList& row : table.rows) {
    while (row.size() < values) row << QString();
    while (row.size() > values) row.removeLast();
  }
  if (table.rows.size() > std::size_t(max_lines_per_group)) table.rows.resize(max_lines_per_group);
  table.visible = true;
  grid.groups[g - 1] = std::move(table);
  // Only name, quick key and in-use are written; the record's other fields, such as lockout, keep
  // what they held.
  groups[g][groupdata::name] = name;
  groups[g][groupdata::quick_key] = quick_key;
  groups[g][groupdata::in_use] = QStringLiteral("1");
  return g;
}

// The number is looked up first to build the name, so group 4 becomes "New Group4". place_group
// then finds the same number, since nothing has changed in between.
int add_group(channel_grid& grid, group_records& groups, bool race) {
  const int g = free_group_number(groups, race);
  if (g == 0) return 0;
  return place_group(grid, groups, race, QStringLiteral("New Group") + QString::number(g), QString(),
                     channel_grid::empty(grid.kind).groups[0]);
}

result<int> paste_system(scanner_model& model, int from) {
  if (from < 1 || from > max_slots || !model.in_use(from)) return 0;
  const int to = model.find_free_slot();
  if (to == 0) return 0;
  // The target is cleared before the store copy. A failed copy returns before add_system, so the
  // slot stays cleared and unregistered.
  model.clear_slot(to);
  if (QFileInfo::exists(model.store_path(from)))
    if (const auto copied = copy_store(model.store_path(from), model.store_path(to)); !copied.ok())
      return result<int>::failed(copied);
  const system_slot& a = model.slot(from);
  system_slot& b = model.slot(to);
  // The whole records travel: a copy that dropped the location or the call
  // sign would silently lose what the user entered.
  b.sys = a.sys;
  b.trs = a.trs;
  b.groups = a.groups;
  b.trkfr = a.trkfr;
  model.add_system(to);
  return to;
}

}  // namespace kav
