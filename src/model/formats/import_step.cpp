// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/formats/import_step.h"

#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/data/scanner_model.h"

namespace kav {
namespace {

constexpr int name_length = 16;

// Stored values never hold double quotes: they are the separators of every file the program writes.
QString stored_name(const QString& text) {
  // Quotes are removed before the cut, so a quoted name keeps 16 real characters: Fire "North"
  // Dispatch is stored as Fire North Dispa.
  QString v = text;
  v.remove(u'"');
  return v.left(name_length);
}

// Example: 1 gives "1 channel", and 3 gives "3 channels".
QString count_text(qsizetype n, const char* one, const char* many) {
  return QString::number(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
}

}  // namespace

// Parse problems lead the list. An out-of-range slot returns here with one more problem, and
// nothing is cleared or written.
import_result import_into_slot(scanner_model& model, int slot, const import_system& data) {
  import_result result;
  result.slot = slot;
  result.problems = data.problems;
  if (slot < 1 || slot > max_slots) {
    result.problems.push_back({QString(), QStringLiteral("no system slot %1").arg(slot)});
    return result;
  }
  // Deletes the old store and empties the records first, so nothing of an earlier system survives
  // in the slot.
  model.clear_slot(slot);
  system_slot& s = model.slot(slot);

  s.sys[sysdata::name] = stored_name(data.name);
  s.sys[sysdata::quick_key] = data.quick_key;
  s.sys[sysdata::type] = data.type_code;
  s.sys[sysdata::sys_class] = data.sys_class;
  // Fields not taken from the data get fixed values. Fields named neither here nor above stay
  // empty after the clear.
  const std::pair<int, const char*> fixed[] = {
      {sysdata::lockout, "0"},    {sysdata::hold_time, "2"},   {sysdata::delay, "2"},
      {sysdata::attenuator, "0"}, {sysdata::data_skip, "0"},   {sysdata::alert, "0"},
      {sysdata::reserved9, "0"},  {sysdata::reserved13, "10"}, {sysdata::group_qkeys, "1111111111"},
      {sysdata::trunk_mode, "0"}, {sysdata::apco_mode, "0"},   {sysdata::apco_threshold, "8"}};
  for (const auto& [f, v] : fixed) s.sys[f] = QString::fromLatin1(v);
  for (int f : {2, 3, 4, 6}) s.trs[f] = QStringLiteral("1");

  const int group_count = int(data.groups.size());
  // Group records stop at 99 even for conventional and trunk systems. The channels, further down,
  // stop at 20 groups.
  for (int g = 1; g <= std::min(group_count, race_groups); ++g) {
    auto& rec = s.groups[g];
    rec[groupdata::name] = stored_name(data.groups[g - 1].name);
    rec[groupdata::channel_count] = QStringLiteral("10");
    rec[groupdata::quick_key] = QString();
    rec[groupdata::lockout] = QStringLiteral("0");
    rec[groupdata::in_use] = QStringLiteral("1");
  }
  // Each group past the 99th gets one problem, and all its channels count as left out.
  for (int g = race_groups + 1; g <= group_count; ++g) {
    const auto& group = data.groups[g - 1];
    result.left_out += int(group.channels.size());
    result.problems.push_back(
        {group.where, QStringLiteral("group \"%1\" not imported: a system holds at most %2 groups (%3)")
                          .arg(group.name)
                          .arg(race_groups)
                          .arg(count_text(qsizetype(group.channels.size()), "channel", "channels"))});
  }

  int row = 0;
  // The row counter keeps rising past 200, so each frequency beyond the table gets its own
  // problem. Only columns 1 and 3 of a row are filled.
  for (const auto& f : data.trunk_frequencies) {
    if (++row > trkfr_rows) {
      result.problems.push_back({f.where, QStringLiteral("trunk frequency %1 not imported: a system holds at most %2")
                                              .arg(f.frequency)
                                              .arg(trkfr_rows)});
      continue;
    }
    s.trkfr[row][1] = f.frequency;
    s.trkfr[row][3] = f.lcn;
  }

  // Only type "0" gives a conventional store. Any other code, the empty one included, gives a
  // trunk store of 7 values per line.
  const QChar kind = data.type_code == u"0" ? u'C' : u'T';
  const int values = values_for_kind(kind);
  // A channel whose value count fits the store passes with an empty reason. A 7-value line in a
  // conventional store, or a 12-value line in a trunk store, is named as the other kind.
  const auto wrong_kind = [&](const import_channel& c) {
    if (c.values.size() == values) return QString();
    if (kind == u'C' && c.values.size() == trunk_values)
      return QStringLiteral("talk-group ID \"%1\" not imported: the system is conventional").arg(c.values.value(1));
    if (kind == u'T' && c.values.size() == conv_values)
      return QStringLiteral("channel \"%1\" not imported: the system is a trunk system").arg(c.values.value(1));
    return QStringLiteral("channel not imported: %1 values where a channel line holds %2")
        .arg(c.values.size())
        .arg(values);
  };
  // Every loose channel gets its own problem and counts as left out.
  for (const auto& c : data.loose_channels)
    result.problems.push_back(
        {c.where, QStringLiteral("channel \"%1\" not imported: it comes before any group").arg(c.values.value(1))});
  result.left_out += int(data.loose_channels.size());

  QStringList store{count_line(kind, std::vector<int>(conv_groups, max_lines_per_group)), QString()};
  std::vector<int> counts(conv_groups);
  for (int g = 1; g <= group_count; ++g) {
    if (g > race_groups) break;  // listed above with their channels
    const auto& group = data.groups[g - 1];
    // Channels refused for the group's place or size share one line: a file of
    // 100 000 rows must not give 99 800 lines that say the same.
    std::vector<const import_channel*> refused;
    int kept = 0;
    for (const auto& c : group.channels) {
      const QString why = wrong_kind(c);
      // Wrong-kind channels are reported one by one, even in groups past 20, because this check
      // runs before the place check.
      if (!why.isEmpty()) {
        result.problems.push_back({c.where, why});
        ++result.left_out;
        continue;
      }
      // Groups 21..99 have records but no room in the store, so every fitting channel of theirs is
      // refused.
      if (g > conv_groups || kept >= max_lines_per_group) {
        refused.push_back(&c);
        continue;
      }
      ++kept;
      // Only lines whose first value is non-empty count as channels, but a line with an empty
      // first value is still stored.
      if (!c.values.value(0).isEmpty()) ++result.channels;
      store.append(quoted_line(QStringLiteral("CHN"), c.values));
    }
    if (!refused.empty()) {
      const import_channel& first = *refused.front();
      QString what = QStringLiteral("channel \"%1\"").arg(first.values.value(1));
      if (refused.size() > 1)
        what += QStringLiteral(" and %1 after it (to %2)").arg(refused.size() - 1).arg(refused.back()->where);
      what += g > conv_groups ? QStringLiteral(" not imported: group %1 \"%2\" is past the %3th")
                                    .arg(g)
                                    .arg(group.name)
                                    .arg(conv_groups)
                              : QStringLiteral(" not imported: group \"%1\" already holds %2 channels")
                                    .arg(group.name)
                                    .arg(max_lines_per_group);
      result.problems.push_back({first.where, what});
      result.left_out += int(refused.size());
    }
    // Counts stay 0 for empty groups and are never set past group 20.
    if (g <= conv_groups) counts[g - 1] = kept;
  }
  store[1] = count_line(kind, counts);
  // With spare rows, each group gets its channels plus the spare rows, capped at 200. 35 channels
  // with 10 spare give 45; 195 give 200.
  if (data.spare_rows > 0) {
    std::vector<int> rows(counts);
    for (int& r : rows) r = std::min(r + data.spare_rows, max_lines_per_group);
    store[0] = count_line(kind, rows);
  }
  // A failed write still leaves the records in the slot and is reported only through the result.
  const auto stored = write_scratch_file(model.store_path(slot), crlf_bytes(store));
  result.store_failed = !stored.ok();
  result.store_error = stored.what();
  if (result.store_failed)
    result.problems.push_back({QString(), QStringLiteral("the channels could not be stored: ") + result.store_error});

  result.name = s.sys[sysdata::name];
  // Without a system record the slot keeps its records and store but is not registered, so no view
  // shows it.
  if (data.found) {
    model.add_system(slot);
    result.added = true;
  }
  return result;
}

}  // namespace kav
