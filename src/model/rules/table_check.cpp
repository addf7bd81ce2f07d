// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/table_check.h"

#include "model/data/reference_tables.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

bool is_motorola_type(const QString& trunk_type) {
  bool ok = false;
  const int t = trunk_type.trimmed().toInt(&ok);
  // Types 1..7 and 13 count; a text that is not a whole number does not.
  return ok && ((t >= 1 && t <= 7) || t == 13);
}

void clear_row(QStringList& row) {
  for (auto& v : row) v.clear();
}

void check_field(QStringList& row, int column, table_mode mode, const QString& trunk_type) {
  // The column is 1-based, and v is a reference into the row.
  QString& v = row[column - 1];
  switch (column_kind(mode, column)) {
    case field_kind::frequency: v = normalise_frequency(v); break;
    case field_kind::trunk_id:
      // For a Motorola type, a six-character ID with a leading zero loses that zero before
      // filtering, so "012345" becomes "12345".
      if (is_motorola_type(trunk_type) && v.size() == 6 && v.startsWith(u'0')) v.remove(0, 1);
      v = trunk_id_filter(v.trimmed());
      break;
    case field_kind::name:
      v = text_filter(v).left(16);
      // A car's channels carry their frequency as name.
      if (mode == table_mode::race) v = row[0] + QStringLiteral("MHz");
      break;
    case field_kind::on_off:
      // An alert read from the scanner ("1") or a UASD file ("ON") is on.
      if (table_columns(mode)[column - 1].caption == u"Alert") v = alert_text(v);
      else if (v != u"Off" && v != u"On") v = QStringLiteral("Off");
      break;
    case field_kind::alert_level: {
      bool ok = false;
      const int level = v.toInt(&ok);
      // Only "Auto" or a whole number 1..15 stays, so "0" and "16" become "Auto".
      if (v != u"Auto" && !(ok && level >= 1 && level <= 15)) v = QStringLiteral("Auto");
      break;
    }
    case field_kind::tone:
      if (!is_table_tone(v)) {
        v.clear();
        const int tone_lockout = 5;
        // A tone that the table does not accept is cleared, and column 5 (tone lockout) is
        // switched off with it.
        row[tone_lockout - 1] = QStringLiteral("Off");
      }
      break;
    case field_kind::step:
      // An empty step also reads as 0 and becomes "Auto".
      if (leading_value(v) == 0 && v != u"Auto") v = QStringLiteral("Auto");
      break;
    case field_kind::mode: {
      const QString l = v.toLower();
      // The test ignores case, so "NFM" stays and "USB" becomes "Auto".
      if (!l.contains(u"am") && !l.contains(u"fm") && !l.contains(u"wfm") && !l.contains(u"auto"))
        v = QStringLiteral("Auto");
      break;
    }
    case field_kind::comment: v = text_filter(v).left(32); break;
    default: break;
  }
}

// Every position other than 1 means "Off".
QString on_off(int position) { return position == 1 ? QStringLiteral("On") : QStringLiteral("Off"); }
QString level(int position) { return position == 0 ? QStringLiteral("Auto") : QString::number(position); }

}  // namespace

bool row_is_empty(const QStringList& row, table_mode mode) {
  // A row with no values counts as empty in every mode.
  if (row.isEmpty()) return true;
  if (mode == table_mode::trunk) return row[0].isEmpty();
  return leading_value(row[0]) == 0;
}

int check_group_rows(std::vector<QStringList>& rows, table_mode mode, const QString& trunk_type) {
  const int values = column_count(mode);
  int last = 0;
  for (int r = 0; r < int(rows.size()); ++r) {
    QStringList& row = rows[r];
    while (row.size() < values) row.append(QString());
    const bool empty =
        mode == table_mode::trunk ? row[0].isEmpty() || row[0].contains(u'.') : leading_value(row[0]) == 0;
    if (empty) clear_row(row);
    else last = r + 1;
  }
  // Only rows up to the last used one are checked, so empty rows at the tail are left cleared and
  // unchecked.
  for (int r = 0; r < last; ++r) {
    QStringList& row = rows[r];
    // Trunk IDs that begin with a letter (I-calls) read as 0 and are left alone.
    if (leading_value(row[0]) == 0) continue;
    for (int c = 1; c <= values; ++c) check_field(row, c, mode, trunk_type);
  }
  return last;
}

void fill_default_data(QStringList& row, table_mode mode, const default_data& d, const QString& trunk_type) {
  while (row.size() < column_count(mode)) row.append(QString());
  using item = default_data::item;
  const auto put = [&](item k, int column, const QString& text) {
    // Only the items whose use flag is set overwrite their column.
    if (d.use[k]) row[column - 1] = text;
  };
  if (mode == table_mode::trunk) {
    put(item::trunk_lockout, 3, on_off(d.value[item::trunk_lockout]));
    put(item::trunk_alert, 4, on_off(d.value[item::trunk_alert]));
    put(item::trunk_alert_level, 5, level(d.value[item::trunk_alert_level]));
    bool ok = false;
    const int type = trunk_type.toInt(&ok);
    const double v = leading_value(row[0]);
    // For trunk types 3..7, an empty column 7 gets the ID's remainder modulo 16. For example, ID
    // 1234 gives remainder 2, and the comment "1232+2=" is followed by talkgroup_status_name(2). A
    // remainder of 0 writes nothing.
    if (ok && type >= 3 && type <= 7 && row[6].isEmpty() && v > 0 && v < 1e9) {
      const qint64 id = qint64(v);
      const int r = int(id % 16);
      if (r != 0) row[6] = QString::number(id - r) + u'+' + QString::number(r) + u'=' + talkgroup_status_name(r);
    }
    return;
  }
  put(item::lockout, 3, on_off(d.value[item::lockout]));
  put(item::tone_lockout, 5, on_off(d.value[item::tone_lockout]));
  put(item::attenuator, 6, on_off(d.value[item::attenuator]));
  put(item::alert, 7, on_off(d.value[item::alert]));
  put(item::alert_level, 8, level(d.value[item::alert_level]));
}

}  // namespace kav
