// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/data/records.h"

namespace kav {

// Any other class text, the empty text of an unset field included, gives 'C'.
QChar kind_for_class(const QString& cls) {
  if (cls == sys_class::trunk) return u'T';
  if (cls == sys_class::race) return u'R';
  return u'C';
}

int groups_for_kind(QChar kind) { return kind == u'R' ? race_groups : conv_groups; }

int values_for_kind(QChar kind) { return kind == u'T' ? trunk_values : conv_values; }

void system_slot::clear() {
  for (auto& v : sys) v.clear();
  for (auto& v : trs) v.clear();
  for (auto& g : groups)
    for (auto& v : g) v.clear();
  for (auto& r : trkfr)
    for (auto& v : r) v.clear();
  file_name.clear();
  quick_saved.clear();
}

std::vector<int> trunk_frequency_rows(const system_slot& s) {
  std::vector<int> rows;
  if (s.sys[sysdata::sys_class] != sys_class::trunk) return rows;
  for (int r = 1; r <= trkfr_rows; ++r)
    if (s.trkfr[r][1].trimmed().toDouble() > 0) rows.push_back(r);
  return rows;
}

}  // namespace kav
