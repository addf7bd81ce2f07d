// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfer_report.h"

#include <algorithm>

namespace kav {

namespace {

// Builds the group and channel part of a place. A zero number leaves that part out, and an empty
// name drops the quoted name; for the channel, a name of only spaces counts as empty. For group 2
// "Tac" and channel 0 it gives: group 2 "Tac".
QString where(const transfer_problem& p) {
  QStringList parts;
  if (p.group > 0)
    parts << QStringLiteral("group %1").arg(p.group) +
                 (p.group_name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(p.group_name));
  if (p.channel > 0)
    parts << QStringLiteral("channel %1").arg(p.channel) +
                 (p.channel_name.trimmed().isEmpty() ? QString()
                                                     : QStringLiteral(" \"%1\"").arg(p.channel_name.trimmed()));
  return parts.join(QStringLiteral(", "));
}

}  // namespace

problem transfer_problem::as_problem() const {
  // Only a null system name leaves out the "System" part; an empty but non-null name still gives
  // System "".
  QString place = system.isNull() ? QString() : QStringLiteral("System \"%1\"").arg(system);
  const QString w = where(*this);
  if (!w.isEmpty()) place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + w;
  return {place, failure, true};
}

bool transfer_report::only_keypad_left() const {
  // An empty list gives false here, although all_of alone would give true on it.
  return !problems.empty() &&
         std::all_of(problems.begin(), problems.end(), [](const transfer_problem& p) { return p.keypad_only; });
}

// Returns the first outcome with that slot, or null when there is none. The pointer stays valid
// only while systems is not changed.
const transfer_outcome* transfer_report::outcome_for_slot(int slot) const {
  for (const transfer_outcome& o : systems)
    if (o.slot == slot) return &o;
  return nullptr;
}

QString transfer_report::summary_for_slot(int slot) const {
  QStringList parts;
  for (const transfer_problem& p : problems) {
    if (p.slot != slot) continue;
    const QString w = where(p);
    parts << (w.isEmpty() ? p.failure : w + QStringLiteral(": ") + p.failure);
  }
  return parts.join(QStringLiteral("; "));
}

QString transfer_report::holdings(const QString& complete, const QString& partial, const QString& none) const {
  QStringList by_state[3];
  // Indexes by the enum's value, so the order complete, partial, none in transfer_outcome::state
  // must match the order of the three labels below.
  for (const transfer_outcome& o : systems) by_state[int(o.how)] << QStringLiteral("\"%1\"").arg(o.name);
  const QString label[3] = {complete, partial, none};
  QStringList parts;
  for (int i = 0; i < 3; ++i)
    if (!by_state[i].isEmpty()) parts << label[i] + QStringLiteral(": ") + by_state[i].join(QStringLiteral(", "));
  return parts.join(QStringLiteral("; "));
}

}  // namespace kav
