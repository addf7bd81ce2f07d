// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a fake scanner's memory holds, as lines that compare before and after
// a backup and restore.
#include <QStringList>

#include "link/scanner_memory.h"
#include "link/scanner_settings.h"

namespace kav::test {

// The names of the scanner's systems, in its order.
inline QStringList system_names(const scanner_memory& memory) {
  QStringList names;
  for (int index : memory.system_order()) names.append(memory.find_system(index)->name);
  return names;
}

// Everything the scanner holds, one line per record, without the memory's own indexes.
inline QStringList snapshot(const scanner_memory& m) {
  QStringList out;
  for (int si : m.system_order()) {
    const scanner_memory::system& s = *m.find_system(si);
    out << QStringList{"system",     s.type,  s.name,      s.quick_key, s.hold,       s.lockout,
                       s.attenuator, s.delay, s.data_skip, s.alert,     s.group_qkeys}
               .join(u'|');
    std::vector<int> groups = s.groups;
    if (s.frequency_group >= 0) groups.insert(groups.begin(), s.frequency_group);
    for (int gi : groups) {
      const scanner_memory::group& g = *m.find_group(gi);
      out << QStringList{" group", g.name, g.quick_key, g.lockout, g.frequency_list ? "freqs" : ""}.join(u'|');
      for (int member : g.members) {
        if (const auto* c = m.find_channel(member))
          out << QStringList{"  channel",     c->name,    c->freq,     c->step,       c->mod,  c->tone,
                             c->tone_lockout, c->lockout, c->priority, c->attenuator, c->alert}
                     .join(u'|');
        else if (const auto* t = m.find_id(member))
          out << QStringList{"  id", t->name, t->id, t->lockout, t->alert, t->level}.join(u'|');
        else if (const auto* f = m.find_trunk_frequency(member))
          out << QStringList{"  trunk frequency", f->freq, f->second}.join(u'|');
      }
    }
  }
  out << "qkeys|" + m.system_qkeys << "lockouts|" + m.lockouts.join(u',');
  // The settings as the scanner answers for them, set or not.
  scanner_memory asked = m;
  asked.answer("PRG");  // settings are answered in program mode only
  QStringList queries{"CLC", "SCO", "CSG", "CNT", "OMS", "BLT", "BSV", "KBP", "PRI"};
  for (int r = 1; r <= 10; ++r) queries << QStringLiteral("CSP,%1").arg(r % 10);  // range 10 is the scanner's 0
  for (const QString& q : queries) out << asked.answer(q).value_or("no answer").trimmed();
  return out;
}

// A snapshot as a restore of it leaves the scanner: the contrast, which the
// scanner never reports, goes back as the default, and a blank opening-message
// line travels as "_".
inline QStringList as_restored(QStringList lines) {
  for (QString& line : lines) {
    if (line.startsWith(u"CNT,")) line = cnt_command(scanner_settings{});
    if (!line.startsWith(u"OMS,")) continue;
    QStringList fields = line.split(u',');
    for (qsizetype i = 1; i < fields.size(); ++i)
      if (fields[i].isEmpty()) fields[i] = QStringLiteral("_");
    line = fields.join(u',');
  }
  return lines;
}

// The lines of one snapshot missing from the other, marked "-" and "+".
inline QStringList changes(const QStringList& want, const QStringList& got) {
  QStringList out;
  for (const QString& l : want)
    if (!got.contains(l)) out << "- " + l;
  for (const QString& l : got)
    if (!want.contains(l)) out << "+ " + l;
  return out;
}

}  // namespace kav::test
