// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/systems/system_tools.h"

#include <algorithm>

#include "model/data/channel_store.h"
#include "model/data/scanner_model.h"
#include "model/rules/value_rules.h"
#include "model/settings/settings_store.h"

namespace kav {
namespace {

// The value from leading_value is cut to an int and clamped into 0..most, so with most 255 a value
// of 300 gives "255" and -4 gives "0".
QString clamped_seconds(const QString& text, int most) {
  const double v = leading_value(text);
  return QString::number(std::clamp(int(v), 0, most));
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The stored text must parse as an int in 0..count-1, or fallback is returned. The default handed
// to get carries an appended 'x' so that it can never parse, and a missing key also ends at
// fallback. With count 13, a stored "13" gives fallback.
int stored_position(const settings_store& store, const QString& key, int fallback, int count) {
  bool ok = false;
  const int v = store.get(key, QString::number(fallback) + u'x').toInt(&ok);
  return ok && v >= 0 && v < count ? v : fallback;
}

}  // namespace

// ---- Change System Settings --------------------------------------------------------------

void apply_system_settings(system_record& sys, const system_settings_change& change) {
  // Each optional is tested on its own, so any mix of the four fields can be written in one call.
  if (change.hold) sys[sysdata::hold_time] = clamped_seconds(*change.hold, 255);
  if (change.delay) sys[sysdata::delay] = clamped_seconds(*change.delay, 5);
  if (change.data_skip) sys[sysdata::data_skip] = flag(*change.data_skip);
  if (change.lockout) sys[sysdata::lockout] = flag(*change.lockout);
}

void apply_system_settings(scanner_model& model, const system_settings_change& change, const QObject* origin) {
  // Every slot is written, whether in use or not, before any notification goes out, and only
  // systems listed by model.systems() are announced.
  for (int n = 1; n <= max_slots; ++n) apply_system_settings(model.slot(n).sys, change);
  for (int n : model.systems()) model.notify_changed(n, origin);
}

// ---- System Creator -----------------------------------------------------------------------

QStringList creator_types() {
  return {"Conventional",
          "Motorola Type 1 Standard",
          "Motorola Type 1 Splinter",
          "Motorola Type 2 800 MHz Standard",
          "Motorola Type 2 800 MHz Splinter",
          "Motorola Type 2 900 MHz",
          "Motorola Type 2 VHF",
          "Motorola Type 2 UHF",
          "Edacs Wide",
          "Edacs Narrow",
          "Edacs SCT",
          "LT",
          "RACE"};
}

const QList<int>& creator_channel_counts() {
  // Built once on first call and returned by reference. load_creator_choice indexes this list and
  // store_creator_choice searches it with indexOf, so both work on the same order.
  static const QList<int> counts{10, 20, 50, 100, 200};
  return counts;
}

const QList<int>& creator_system_counts() {
  static const QList<int> counts{1, 2, 3, 4, 10, 50, 200};
  return counts;
}

int creator_type_code(int position) {
  // The list names EDACS wide before narrow; their codes are the other way round.
  static const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12};
  // A position outside the table gives code 0. Position 8 ("Edacs Wide") gives 9 and position 9
  // gives 8.
  return position >= 0 && position < int(std::size(codes)) ? codes[position] : 0;
}

QChar creator_kind(int position) {
  const int code = creator_type_code(position);
  // Code 0 gives 'C', code 12 gives 'R' and every other code gives 'T'. A bad position maps to
  // code 0 and so gives 'C'.
  return code == 0 ? u'C' : code == 12 ? u'R' : u'T';
}

QString creator_count_caption(int position) {
  // Positions 0 and 1 (Conventional, Motorola Type 1 Standard) count channels; every later
  // position counts IDs.
  return position >= 2 ? QStringLiteral("ID's/Group") : QStringLiteral("Channels/Group");
}

// Position 0 is never too large. A total equal to max_lines_per_group still passes.
bool creator_total_too_large(int position, int total) { return position != 0 && total > max_lines_per_group; }

creator_choice load_creator_choice(const settings_store& store) {
  creator_choice c;
  // Groups are stored 0-based, so default position 9 gives 10 groups. The channel default is
  // position 1, which is 20 per group.
  c.type = stored_position(store, QStringLiteral("f_newsys1"), 0, int(creator_types().size()));
  c.groups = stored_position(store, QStringLiteral("f_newsys2"), 9, race_groups) + 1;
  c.channels = creator_channel_counts()[stored_position(store, QStringLiteral("f_newsys3"), 1,
                                                        int(creator_channel_counts().size()))];
  return c;
}

void store_creator_choice(settings_store& store, const creator_choice& choice) {
  store.put(QStringLiteral("f_newsys1"), QString::number(choice.type));
  store.put(QStringLiteral("f_newsys2"), QString::number(choice.groups - 1));
  // A channel count missing from the list gives indexOf -1 and is stored as position 0. The name
  // and the systems count are not stored.
  store.put(QStringLiteral("f_newsys3"),
            QString::number(std::max<qsizetype>(0, creator_channel_counts().indexOf(choice.channels))));
}

void fill_created_system(system_slot& slot, const creator_choice& choice, int k) {
  slot.clear();
  const QChar kind = creator_kind(choice.type);
  // The same clamp is used in create_systems, so the group records and the store agree on the
  // group count.
  const int groups = std::clamp(choice.groups, 1, groups_for_kind(kind));
  system_record& s = slot.sys;
  // One system keeps the name as typed; several are told apart by their number.
  s[sysdata::name] = choice.systems == 1 ? choice.name : choice.name + QString::number(k);
  // System 150 gets quick key "50" and system 100 gets "0".
  s[sysdata::quick_key] = QString::number(k % 100);
  s[sysdata::hold_time] = QStringLiteral("2");
  s[sysdata::delay] = QStringLiteral("2");
  s[sysdata::type] = QString::number(creator_type_code(choice.type));
  s[sysdata::sys_class] = kind == u'C' ? sys_class::conventional : kind == u'R' ? sys_class::race : sys_class::trunk;
  s[sysdata::group_qkeys] = QStringLiteral("1111111111");
  s[sysdata::apco_mode] = QStringLiteral("0");
  s[sysdata::apco_threshold] = QStringLiteral("8");
  for (int g = 1; g <= race_groups; ++g) {
    group_record& r = slot.groups[g];
    if (g > groups) {
      r[groupdata::in_use] = QStringLiteral("0");
      continue;
    }
    // System 3, group 4 is named "Group 3 4".
    r[groupdata::name] = QStringLiteral("Group %1 %2").arg(k).arg(g);
    // Keys 1..9 and 0 in turn; key 0 is stored as "10" ("0" would mean none).
    r[groupdata::quick_key] = g % 10 == 0 ? QStringLiteral("10") : QString::number(g % 10);
    r[groupdata::in_use] = QStringLiteral("1");
  }
}

result<> create_systems(scanner_model& model, const creator_choice& choice) {
  // The list is copied because remove_system changes what systems() returns. Every system is
  // removed before any slot is cleared.
  const std::vector<int> open = model.systems();
  for (int n : open) model.remove_system(n);
  for (int n : open) model.clear_slot(n);
  const QChar kind = creator_kind(choice.type);
  const int groups = std::clamp(choice.groups, 1, groups_for_kind(kind));
  result<> created;
  // Creation stops at max_slots. A failed store is collected in created and the loop goes on.
  for (int k = 1; k <= std::min(choice.systems, max_slots); ++k) {
    fill_created_system(model.slot(k), choice, k);
    // The system is made all the same: the editor shows it empty and writes its store when it is saved.
    created.add(create_empty_store(model.store_path(k), choice.channels, groups, kind));
    model.add_system(k);
  }
  return created;
}

}  // namespace kav
