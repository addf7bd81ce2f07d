// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/formats/uasd_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/records.h"
#include "model/data/reference_tables.h"
#include "model/data/scanner_model.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// Stored values never hold double quotes: they are the separators of every file the program writes.
QString unquoted(const QString& field) {
  QString v = field;
  v.remove(u'"');
  return v;
}

// Names are cut after trimming, so the first 16 visible characters stay: "  Main Street Fire Dept
// " becomes "Main Street Fire".
constexpr int name_length = 16;
QString channel_name_of(const QString& field) { return unquoted(field).trimmed().left(name_length); }

QString value_of(const QString& field) { return unquoted(field).trimmed(); }

// A missing field reads as empty, so a line with fewer commas than expected gives empty values
// instead of failing.
QString field(const QStringList& fields, int n) { return n < fields.size() ? fields[n] : QString(); }

// Only the exact upper-case word "AUTO" is rewritten; any other text, including "auto", passes
// unchanged.
QString auto_text(const QString& v) { return v == u"AUTO" ? QStringLiteral("Auto") : v; }

}  // namespace

// Tests run in order: a "D" prefix keeps the three characters after it, a "C" prefix puts a point
// before the last digit in four- and five-character words, and anything else, including a "C" word
// of another length, is returned as it came.
QString uasd_tone(const QString& v) {
  if (v == u"SEARCH") return QStringLiteral("Search");
  if (v == u"NONE") return {};
  if (v.startsWith(u'D')) return v.mid(1, 3);
  if (v.startsWith(u'C') && v.size() == 4) return v.mid(1, 2) + u'.' + v.mid(3, 1);
  if (v.startsWith(u'C') && v.size() == 5) return v.mid(1, 3) + u'.' + v.mid(4, 1);
  return v;
}

// Only one to eight plain digits are accepted: "1550000" is padded to "01550000" and split after
// four digits into "0155.0000", while "", "12a" or nine digits give an empty frequency.
QString uasd_frequency(const QString& field) {
  const QString digits = value_of(field);
  if (digits.isEmpty() || digits.size() > 8) return {};
  for (QChar c : digits)
    if (c < u'0' || c > u'9') return {};
  const QString d = digits.rightJustified(8, u'0');
  return d.left(4) + u'.' + d.mid(4);
}

bool is_uasd_name(const QString& path) {
  return QFileInfo(path).suffix().compare(QStringLiteral("usd"), Qt::CaseInsensitive) == 0;
}

import_system parse_uasd(const QStringList& file_lines) {
  import_system data;
  QStringList lines = file_lines;
  // A byte order mark must not hide the tag of the first line.
  if (!lines.isEmpty() && lines[0].startsWith(QStringLiteral("\u00EF\u00BB\u00BF"))) lines[0].remove(0, 3);

  // Numbering counts every line from 1, including lines that match no tag, so "where" names the
  // line as it stands in the file.
  int line_number = 0;
  for (const QString& line : lines) {
    const QString where = QStringLiteral("line %1").arg(++line_number);
    // Channels met before any group line become loose channels; after that each goes into the most
    // recently opened group, so a group holds the channel lines up to the next group line.
    const auto add_channel = [&](QStringList values) {
      import_channel c{std::move(values), where};
      if (data.groups.empty()) data.loose_channels.push_back(std::move(c));
      else data.groups.back().channels.push_back(std::move(c));
    };
    if (line.startsWith(u"SystemCT")) {
      const auto unq = [&](int n) { return line_field(line, n, 0); };
      data.found = true;
      // A system without a type and class could not be shown or sent, and a
      // trunk type cannot be guessed: an unknown word makes it conventional,
      // and talk-group IDs it then cannot hold are listed by the import step.
      auto type = type_from_uasd_word(unq(1));
      if (!type) {
        data.problems.push_back(
            {where, QStringLiteral("unknown system type \"%1\"; the system is taken as conventional").arg(unq(1))});
        type = type_from_uasd_word(QStringLiteral("CNV"));
      }
      data.type_code = type->type_code;
      data.sys_class = type->sys_class;
      // The quick key field: "." becomes "0" and 1 to 9 are stored one higher ("3" becomes "4");
      // any other value leaves quick_key as it was.
      const QString key = unq(3);
      bool ok = false;
      const int k = key.toInt(&ok);
      if (key == u".") data.quick_key = QStringLiteral("0");
      else if (ok && k >= 1 && k <= 9) data.quick_key = QString::number(k + 1);
      data.name = unq(2);
    } else if (line.startsWith(u"CGroup") || line.startsWith(u"TGroup")) {
      // CGroup and TGroup lines are handled alike: each opens a new, empty group named by its
      // first field.
      data.groups.push_back({line_field(line, 1, 0), where, {}});
    } else if (line.startsWith(u"LCN,")) {
      const QStringList f = line.split(u',');
      // An unreadable trunk frequency is reported, but the entry is still added, with an empty
      // frequency and the line as its place.
      const QString frequency = uasd_frequency(field(f, 2));
      if (frequency.isEmpty())
        data.problems.push_back(
            {where, QStringLiteral("trunk frequency \"%1\" not understood").arg(field(f, 2)), false});
      data.trunk_frequencies.push_back({frequency, value_of(field(f, 1)), where});
    } else if (line.startsWith(u"TGID,")) {
      const QStringList f = line.split(u',');
      // Seven values in the order of the trunk table's columns: ID, name, lockout ("LOCKOUT" gives
      // "On"), alert, alert level and two empty cells.
      add_channel({
          value_of(field(f, 2)),
          channel_name_of(field(f, 1)),
          value_of(field(f, 3)) == u"LOCKOUT" ? QStringLiteral("On") : QStringLiteral("Off"),
          alert_text(value_of(field(f, 4))),
          auto_text(value_of(field(f, 5))),
          QString(),
          QString(),
      });
    } else if (line.startsWith(u"Channel,")) {
      const QStringList f = line.split(u',');
      // A bad frequency is quoted in the problem cut to 20 characters, and the channel is still
      // added without a frequency.
      const QString frequency = uasd_frequency(field(f, 2));
      if (frequency.isEmpty())
        data.problems.push_back(
            {where, QStringLiteral("frequency \"%1\" not understood; the channel has none").arg(field(f, 2).left(20)),
             false});
      // Twelve values in the order of the conventional table's columns; line fields 7, 8, 10, 11
      // and 4 supply L/Out, ATT, Alert, Alert Level and Mode, while Tone L/Out, Step, Priority and
      // Comments stay empty.
      add_channel({
          frequency,
          channel_name_of(field(f, 1)),
          value_of(field(f, 7)) == u"LOCKOUT" ? QStringLiteral("On") : QStringLiteral("Off"),
          uasd_tone(value_of(field(f, 5))),
          QString(),
          value_of(field(f, 8)) == u"ON" ? QStringLiteral("On") : QStringLiteral("Off"),
          alert_text(value_of(field(f, 10))),
          auto_text(value_of(field(f, 11))),
          QString(),
          auto_text(value_of(field(f, 4))),
          QString(),
          QString(),
      });
    }
  }
  // Any SystemCT line sets found; without one, the problem has no place because it concerns the
  // whole file.
  if (!data.found)
    data.problems.push_back({QString(), QStringLiteral("no system in this file (no \"SystemCT\" line)")});
  return data;
}

uasd_result import_uasd(scanner_model& model, int slot, const QString& path) {
  const auto lines = read_lines(path);
  // The lines are parsed even when reading failed, and the read failure is put first among the
  // problems, placed by the path.
  import_system data = parse_uasd(lines.value);
  if (!lines.ok()) data.problems.insert(data.problems.begin(), {path, QStringLiteral("cannot be read")});
  return import_into_slot(model, slot, data);
}

std::vector<uasd_result> import_uasd_folder(scanner_model& model, const QString& folder,
                                            const std::function<void(const uasd_result&)>& on_imported) {
  std::vector<uasd_result> results;
  const QDir dir(folder);
  // Only plain files matching "*.usd" are taken, in name order.
  const QStringList files = dir.entryList({QStringLiteral("*.usd")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    // A slot of 0 means none is free: the loop stops there, and the files not reached get no
    // result.
    const int slot = model.find_free_slot();
    if (slot == 0) break;
    // The slot is made current before the import, so it is already current when on_imported runs.
    model.current_system = slot;
    results.push_back(import_uasd(model, slot, dir.filePath(name)));
    if (on_imported) on_imported(results.back());
  }
  return results;
}

}  // namespace kav
