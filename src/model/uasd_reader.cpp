/*
 * Imports a UASD text file into one slot of the model. The leading tag of each line decides
 * whether it fills the system record, a group record, a trunk frequency row or a pending channel
 * entry. Channel entries are held until the end. Then fixed system settings are filled in, and the
 * entries that match the system's kind are written, with per-group counts, as the slot's channel
 * store. import_uasd_folder repeats this for each .usd file of a folder, each into the next free
 * slot.
 */
#include "model/uasd_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "model/channel_store.h"
#include "model/fields.h"
#include "model/records.h"
#include "model/reference_tables.h"
#include "model/scanner_model.h"
#include "model/text_file.h"
#include "model/value_rules.h"

namespace kav {
namespace {

constexpr int name_length = 16;

// Stored values never hold double quotes: they are the separators of every file the program writes.
QString unquoted(const QString& field) {
  QString v = field;
  v.remove(u'"');
  return v;
}

// name_of keeps surrounding spaces within the 16 characters. channel_name_of trims first, so
// spaces do not use up the length.
QString name_of(const QString& field) { return unquoted(field).left(name_length); }
QString channel_name_of(const QString& field) { return unquoted(field).trimmed().left(name_length); }

QString value_of(const QString& field) { return unquoted(field).trimmed(); }

// A field beyond the end of a short line reads as empty.
QString field(const QStringList& fields, int n) { return n < fields.size() ? fields[n] : QString(); }

QString auto_text(const QString& v) { return v == u"AUTO" ? QStringLiteral("Auto") : v; }

struct channel_entry {
  int group;
  bool trunk;  // a talk-group ID line (7 values) rather than a channel line (12)
  QString line;
};

}  // namespace

// "D023" gives "023", "C670" gives "67.0", "C1318" gives "131.8" and "NONE" gives an empty string.
// Anything else passes unchanged.
QString uasd_tone(const QString& v) {
  if (v == u"SEARCH") return QStringLiteral("Search");
  if (v == u"NONE") return {};
  if (v.startsWith(u'D')) return v.mid(1, 3);
  if (v.startsWith(u'C') && v.size() == 4) return v.mid(1, 2) + u'.' + v.mid(3, 1);
  if (v.startsWith(u'C') && v.size() == 5) return v.mid(1, 3) + u'.' + v.mid(4, 1);
  return v;
}

// "8515625" is padded to "08515625" and gives "0851.5625". A non-digit or more than 8 digits gives
// an empty string.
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

uasd_result import_uasd(scanner_model& model, int slot, const QString& path) {
  uasd_result result;
  result.slot = slot;
  // A bad slot returns before anything is cleared, with added still false.
  if (slot < 1 || slot > max_slots) return result;
  model.clear_slot(slot);
  system_slot& s = model.slot(slot);

  // An unreadable file gives no lines: the slot is cleared and given an empty store but is not
  // added. Because the text is decoded as CP-1252, the UTF-8 mark's three bytes arrive as three
  // characters.
  QStringList lines = read_lines(path).value_or(QStringList());
  // A byte order mark must not hide the tag of the first line.
  if (!lines.isEmpty() && lines[0].startsWith(QStringLiteral("\u00EF\u00BB\u00BF"))) lines[0].remove(0, 3);

  int group = 0;
  int row = 0;
  bool system_seen = false;
  std::vector<channel_entry> entries;

  for (const QString& line : lines) {
    if (line.startsWith(u"SystemCT")) {
      const auto unq = [&](int n) { return line_field(line, n, 0); };
      system_seen = true;
      s.sys[sysdata::group_qkeys] = QStringLiteral("1111111111");
      const auto type = type_from_uasd_word(unq(1)).value_or(uasd_type{});
      s.sys[sysdata::type] = type.type_code;
      s.sys[sysdata::sys_class] = type.sys_class;
      const QString key = unq(3);
      bool ok = false;
      const int k = key.toInt(&ok);
      // The key "." becomes "0" and a digit 1..9 becomes 2..10. Any other key leaves the cleared
      // value.
      if (key == u".") s.sys[sysdata::quick_key] = QStringLiteral("0");
      else if (ok && k >= 1 && k <= 9) s.sys[sysdata::quick_key] = QString::number(k + 1);
      s.sys[sysdata::name] = name_of(unq(2));
    } else if (line.startsWith(u"CGroup") || line.startsWith(u"TGroup")) {
      // Groups are counted from 1. Entries take the current count, so channels before the first
      // group carry 0 and are dropped later. The counter keeps rising past race_groups.
      ++group;
      if (group > race_groups) continue;  // beyond every group record
      auto& g = s.groups[group];
      g[groupdata::name] = name_of(line_field(line, 1, 0));
      g[groupdata::channel_count] = QStringLiteral("10");
      g[groupdata::quick_key] = QString();
      g[groupdata::lockout] = QStringLiteral("0");
      g[groupdata::in_use] = QStringLiteral("1");
    } else if (line.startsWith(u"LCN,")) {
      // LCN rows past trkfr_rows are skipped. Column 1 takes the frequency and column 3 the LCN
      // value.
      if (++row > trkfr_rows) continue;
      const QStringList f = line.split(u',');
      s.trkfr[row][1] = uasd_frequency(field(f, 2));
      s.trkfr[row][3] = value_of(field(f, 1));
    } else if (line.startsWith(u"TGID,")) {
      const QStringList f = line.split(u',');
      const QStringList values{
          value_of(field(f, 2)),
          channel_name_of(field(f, 1)),
          value_of(field(f, 3)) == u"LOCKOUT" ? QStringLiteral("On") : QStringLiteral("Off"),
          alert_text(value_of(field(f, 4))),
          auto_text(value_of(field(f, 5))),
          QString(),
          QString(),
      };
      // Talk-group lines become 7-value CHN lines: ID, name, lockout, alert, the auto_text value
      // and two empty values.
      entries.push_back({group, true, quoted_line(QStringLiteral("CHN"), values)});
    } else if (line.startsWith(u"Channel,")) {
      const QStringList f = line.split(u',');
      const QStringList values{
          uasd_frequency(field(f, 2)),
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
      };
      // Channel lines take file fields 2, 1, 7, 5, 8, 10, 11 and 4 into the 12 values; the rest
      // stay empty.
      entries.push_back({group, false, quoted_line(QStringLiteral("CHN"), values)});
    }
  }

  const std::pair<int, const char*> fixed[] = {
      {sysdata::lockout, "0"},        {sysdata::hold_time, "2"},    {sysdata::delay, "2"},
      {sysdata::attenuator, "0"},     {sysdata::data_skip, "0"},    {sysdata::alert, "0"},
      {sysdata::reserved9, "0"},      {sysdata::reserved13, "10"},  {sysdata::group_qkeys, "1111111111"},
      {sysdata::trunk_mode, "0"},     {sysdata::apco_mode, "0"},    {sysdata::apco_threshold, "8"}};
  // These are written after the loop, so they override what the SystemCT line set, group_qkeys
  // included.
  for (const auto& [f, v] : fixed) s.sys[f] = QString::fromLatin1(v);
  for (int f : {2, 3, 4, 6}) s.trs[f] = QStringLiteral("1");

  // Only lines of the store's own layout are kept: a line with the wrong
  // number of values would shift every value after it. Lines before the first
  // group and of groups past the twentieth are never loaded, and a group keeps
  // at most the 200 lines the loader reads.
  const QChar kind = s.sys[sysdata::type] == u"0" ? u'C' : u'T';
  const std::vector<int> rows(conv_groups, max_lines_per_group);  // every group gets 200 grid rows
  std::vector<int> counts(conv_groups);
  QStringList store{count_line(kind, rows), QString()};  // line 2 is filled below
  for (const auto& e : entries) {
    // An entry is kept only if its group is in 1..conv_groups, its kind matches and its group
    // still holds fewer than max_lines_per_group lines.
    if (e.group < 1 || e.group > conv_groups || e.trunk != (kind == u'T')) continue;
    if (counts[e.group - 1] >= max_lines_per_group) continue;
    ++counts[e.group - 1];
    store.append(e.line);
  }
  store[1] = count_line(kind, counts);
  // A failed write is only reported; the system is still added when a SystemCT line was seen.
  result.store_failed = !save_lines(model.store_path(slot), store);

  result.name = s.sys[sysdata::name];
  if (system_seen) {
    model.add_system(slot);
    result.added = true;
  }
  return result;
}

std::vector<uasd_result> import_uasd_folder(scanner_model& model, const QString& folder,
                                            const std::function<void(const uasd_result&)>& on_imported) {
  std::vector<uasd_result> results;
  const QDir dir(folder);
  const QStringList files =
      dir.entryList({QStringLiteral("*.usd")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    // The files are taken in name order. A return of 0 means no slot is free, and the rest of the
    // files are left unimported. current_system ends at the last imported slot.
    const int slot = model.find_free_slot();
    if (slot == 0) break;
    model.current_system = slot;
    results.push_back(import_uasd(model, slot, dir.filePath(name)));
    if (on_imported) on_imported(results.back());
  }
  return results;
}

}  // namespace kav
