// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/csv_channels.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "model/data/records.h"
#include "model/data/reference_tables.h"
#include "model/formats/uasd_reader.h"
#include "model/rules/channel_table_rules.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// The first line of every export, above the header line.
const QString export_title = QStringLiteral("Tevor,Export Data USC230");
constexpr int exported_conv_columns = 11;  // every column but the comment
constexpr int exported_trunk_columns = 5;

QString quoted(const QString& v) { return u'"' + v + u'"'; }

// Header words people use for each field, compared without case.
const std::map<QString, channel_field>& header_words() {
  // Built once on first use; the keys are lower case because header_field lowers the cell before
  // the lookup.
  static const std::map<QString, channel_field> words = [] {
    std::map<QString, channel_field> m;
    const auto add = [&](channel_field f, std::initializer_list<const char*> list) {
      for (const char* w : list) m[QString::fromLatin1(w)] = f;
    };
    add(channel_field::row_number, {"#", "no", "no.", "ch", "row"});
    add(channel_field::frequency, {"frequency", "freq", "frequency (mhz)", "freq (mhz)", "frequency mhz", "mhz",
                                   "output", "rx freq", "rx frequency"});
    add(channel_field::name, {"name", "tag", "alpha tag", "alpha", "description", "tag/name", "label", "channel name"});
    add(channel_field::lockout, {"l/out", "l/o", "lockout", "lo"});
    add(channel_field::tone, {"ctcss/dcs", "subtone", "tone", "ctcss", "dcs", "pl", "pl tone", "pl/dpl", "tone/nac"});
    add(channel_field::tone_lockout, {"tone l/out", "tone l/o", "subtone l/o"});
    add(channel_field::attenuator, {"att", "attenuator", "attenuator on/off"});
    add(channel_field::alert, {"alert"});
    add(channel_field::alert_level, {"alert level"});
    add(channel_field::step, {"step"});
    add(channel_field::mode, {"mode", "modulation"});
    add(channel_field::priority, {"priority", "pri"});
    add(channel_field::comment, {"comment", "comments", "comments:", "notes", "note"});
    add(channel_field::repeater_tone, {"rtonefreq"});
    add(channel_field::squelch_tone, {"ctonefreq"});
    add(channel_field::dcs_code, {"dtcscode"});
    return m;
  }();
  return words;
}

std::optional<channel_field> header_field(const QString& cell) {
  const auto& words = header_words();
  // Trimming and lowering let " Freq (MHz)" find the frequency field.
  const auto it = words.find(cell.trimmed().toLower());
  if (it == words.end()) return std::nullopt;
  return it->second;
}

bool is_tone_text(const QString& cell) {
  // Accepts, after trimming and upper-casing, a value of the CTCSS or DCS lists, a coded form such
  // as D023N or C1000, anything starting PL or DPL, and CSQ.
  static const QRegularExpression coded(QStringLiteral("^(D\\d{3}[NI]?|C\\d{3,4})$"));
  const QString t = cell.trimmed().toUpper();
  if (t.isEmpty()) return false;
  if (ctcss_tones().contains(t) || dcs_codes().contains(t)) return true;
  return coded.match(t).hasMatch() || t.startsWith(u"PL") || t.startsWith(u"DPL") || t == u"CSQ";
}

bool is_frequency_text(const QString& cell) {
  // Two to four digits, a point or comma and more digits, not a tone, and 25..1300 once the comma
  // is a point: "146,520" passes as 146.52.
  static const QRegularExpression number(QStringLiteral("^\\d{2,4}[.,]\\d+$"));
  const QString t = cell.trimmed();
  if (!number.match(t).hasMatch() || is_tone_text(t)) return false;
  const double v = leading_value(QString(t).replace(u',', u'.'));
  return v >= 25 && v <= 1300;
}

bool is_mode_text(const QString& cell) {
  static const QStringList modes{"AM", "FM", "NFM", "WFM", "AUTO"};
  return modes.contains(cell.trimmed().toUpper());
}

bool is_text(const QString& cell) {
  // "Police" counts as text; "FM" is a mode and "PL 100" a tone, so neither does.
  return std::any_of(cell.begin(), cell.end(), [](QChar c) { return c.isLetter(); }) && !is_mode_text(cell) &&
         !is_tone_text(cell);
}

bool is_whole_number(const QString& cell) {
  bool ok = false;
  cell.trimmed().toInt(&ok);
  return ok;
}

QString on_off(const QString& v) {
  static const QStringList on{"on", "yes", "y", "1", "true", "x", "lockout", "l/o"};
  // Anything not in the list, including an empty cell, gives Off.
  return on.contains(v.trimmed().toLower()) ? QStringLiteral("On") : QStringLiteral("Off");
}

// A value of a fixed list, matched without case (and "5" for "5.0" in numeric lists).
std::optional<QString> from_list(const QStringList& list, const QString& v) {
  // Items are tried in list order, first by text without case, then by number, so "5.0" finds an
  // item "5" and the list's spelling is returned.
  const QString t = v.trimmed();
  for (const auto& item : list) {
    if (item.compare(t, Qt::CaseInsensitive) == 0) return item;
    bool a = false, b = false;
    const double x = item.toDouble(&a), y = t.toDouble(&b);
    if (a && b && x == y) return item;
  }
  return std::nullopt;
}

struct row_values {
  QStringList values;     // a conventional channel line's 12 values
  problem_list problems;  // without their place
  // False when the row has no usable frequency; the caller then drops or blanks it.
  bool usable = false;
};

// Where each field is in a row, found once per table.
class field_columns {
 public:
  explicit field_columns(const std::vector<channel_field>& columns) {
    // -1 means no column; when a field is named in two columns the first one wins.
    index_.fill(-1);
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (index_[std::size_t(columns[c])] < 0) index_[std::size_t(columns[c])] = int(c);
  }
  bool has(channel_field f) const { return index_[std::size_t(f)] >= 0; }
  // The field's cell; empty when the table has no such column or the row is short.
  QString cell(const QStringList& cells, channel_field f) const { return cells.value(index_[std::size_t(f)]); }

 private:
  std::array<int, std::size_t(channel_field::dcs_code) + 1> index_;
};

// The tone of a row: from the tone column, or from the column its tone mode names.
QString tone_of(const QStringList& cells, const field_columns& at, const std::function<void(const QString&)>& changed) {
  // Without a tone-mode column the tone cell is used as is; with one, its value picks the repeater
  // tone, squelch tone or DCS code column, and "none", "off" or empty give no tone.
  if (!at.has(channel_field::tone_mode)) return at.cell(cells, channel_field::tone).trimmed();
  const QString mode = at.cell(cells, channel_field::tone_mode).trimmed();
  const auto is = [&](const char* m) { return mode.compare(QLatin1String(m), Qt::CaseInsensitive) == 0; };
  if (mode.isEmpty() || is("none") || is("off")) return {};
  if (is("tone")) return at.cell(cells, channel_field::repeater_tone).trimmed();
  if (is("tsql")) return at.cell(cells, channel_field::squelch_tone).trimmed();
  if (is("dtcs")) {
    const QString code = at.cell(cells, channel_field::dcs_code).trimmed();
    // The code is padded with zeros to three digits: "23" becomes "D023".
    return code.isEmpty() ? code : u'D' + code.rightJustified(3, u'0');
  }
  changed(QStringLiteral("tone mode \"%1\" not understood; tone left empty").arg(mode.left(30)));
  return {};
}

row_values channel_of(const QStringList& cells, const field_columns& at) {
  // The rules' value lists, built once rather than per row.
  static const QStringList alert_levels = alert_level_list();
  static const QStringList steps = step_list();
  static const QStringList modes = toggle_list(field_kind::mode, table_mode::conventional);

  row_values out;
  // Twelve slots by index: 0 frequency, 1 name, 2 lockout, 3 tone, 4 tone lockout, 5 attenuator, 6
  // alert, 7 alert level, 8 step, 9 mode, 10 priority, 11 comment.
  out.values = QStringList(conv_values, QString());
  const auto cell_of = [&](channel_field f) { return at.cell(cells, f); };
  auto& v = out.values;
  const QString frequency = cell_of(channel_field::frequency).trimmed();
  // A comma decimal separator is read as a point: "146,52" becomes "146.52".
  const QString typed = QString(frequency).replace(u',', u'.');
  if (frequency.isEmpty()) {
    out.problems.push_back({{}, QStringLiteral("no frequency; row not imported")});
    return out;
  }
  const double typed_value = leading_value(typed);
  // The negated test rejects NaN, zero and negatives; with an infinite or empty frequency these
  // are the only cases that leave the row unusable.
  if (!(typed_value > 0) || !std::isfinite(typed_value)) {
    out.problems.push_back(
        {{}, QStringLiteral("frequency \"%1\" not understood; row not imported").arg(frequency.left(30))});
    return out;
  }
  // Problems from here on carry a third value of false, and the row stays usable.
  const auto changed = [&](const QString& what) { out.problems.push_back({{}, what, false}); };
  v[0] = normalise_frequency(typed);
  // A frequency that normalise_frequency moves by more than 1e-6 is reported with both values.
  if (std::abs(leading_value(v[0]) - typed_value) > 1e-6)
    changed(QStringLiteral("frequency %1 is not one the scanner takes; stored as %2").arg(frequency, v[0]));
  out.usable = true;

  const QString name = cell_of(channel_field::name);
  v[1] = text_filter(name.trimmed()).left(text_limit(field_kind::name));
  v[11] = text_filter(cell_of(channel_field::comment).trimmed()).left(text_limit(field_kind::comment));
  v[2] = on_off(cell_of(channel_field::lockout));
  v[4] = on_off(cell_of(channel_field::tone_lockout));
  v[5] = on_off(cell_of(channel_field::attenuator));
  const QString alert = cell_of(channel_field::alert).trimmed();
  // Any on word gives On; otherwise alert_text decides, so a number can be kept.
  v[6] = on_off(alert) == u"On" ? QStringLiteral("On") : alert_text(alert);  // a number counts too

  const QString tone = tone_of(cells, at, changed);
  const QString upper = tone.toUpper();
  // Search keeps its spelling, while empty, NONE and CSQ clear the slot; a tone with no digit is
  // reported and left empty.
  if (upper == u"SEARCH") v[3] = QStringLiteral("Search");
  else if (upper.isEmpty() || upper == u"NONE" || upper == u"CSQ") v[3].clear();
  else if (!std::any_of(tone.begin(), tone.end(), [](QChar c) { return c.isDigit(); }))
    changed(QStringLiteral("tone \"%1\" not understood; left empty").arg(tone.left(30)));
  else {
    static const QRegularExpression prefix(QStringLiteral("^(DPL|PL|DCS|CTCSS)\\s*"));
    QString t = upper;
    // After a leading DPL, PL, DCS or CTCSS word is removed, a D-form is cut to four characters
    // and a C-form without a point to five for uasd_tone; "PL 100.0" reaches versub as "100.0".
    t.remove(prefix);
    if (t.startsWith(u'D') || (t.startsWith(u'C') && !t.contains(u'.')))
      t = uasd_tone(t.left(t.startsWith(u'D') ? 4 : 5));
    v[3] = versub(t);
    if (std::abs(leading_value(v[3]) - leading_value(t)) > 1e-6)
      changed(QStringLiteral("tone %1 is not in the tables; stored as %2").arg(tone, v[3]));
  }

  const auto listed = [&](channel_field f, const QStringList& list, int index, const char* what) {
    const QString text = cell_of(f);
    // An empty cell leaves the slot empty without a report; an unknown value is reported and also
    // left empty.
    if (text.trimmed().isEmpty()) return;
    if (auto item = from_list(list, text)) v[index] = *item;
    else changed(QStringLiteral("%1 \"%2\" not known; left empty").arg(QLatin1String(what), text.left(30)));
  };
  listed(channel_field::alert_level, alert_levels, 7, "alert level");
  listed(channel_field::step, steps, 8, "step");
  listed(channel_field::mode, modes, 9, "mode");
  static const QStringList priority_on{"pri", "on", "yes", "y", "1", "true", "p"};
  // Priority words give PRI; anything else, an empty cell included, leaves the slot empty.
  v[10] =
      priority_on.contains(cell_of(channel_field::priority).trimmed().toLower()) ? QStringLiteral("PRI") : QString();
  return out;
}

}  // namespace

QStringList export_csv_lines(const channel_grid& grid, std::optional<int> group) {
  // The grid's kind picks the trunk or conventional layout, which sets the captions, the column
  // count and the empty-row placeholder.
  const table_mode mode = mode_for_kind(grid.kind);
  const bool trunk = mode == table_mode::trunk;
  const int exported = trunk ? exported_trunk_columns : exported_conv_columns;
  QStringList header{QStringLiteral("#")};
  const auto& columns = table_columns(mode);
  for (int c = 0; c < exported && c < int(columns.size()); ++c) header << columns[c].caption;
  QStringList lines{export_title, header.join(u',')};
  const QString empty = trunk ? QStringLiteral("Empty,,,") : QStringLiteral("Empty,,,,,,,,,,,");
  for (int g = 0; g < int(grid.groups.size()); ++g) {
    const group_table& table = grid.groups[g];
    // With a group index only that group is written, visible or not; without one, every visible
    // group is.
    if (group ? g != *group : !table.visible) continue;
    for (int r = 0; r < int(table.rows.size()); ++r) {
      const QStringList& row = table.rows[r];
      const QString first = row.value(0);
      // A conventional row is filled only when its first value leads with a number above zero; a
      // trunk row when its first value is not empty.
      const bool filled = trunk ? !first.isEmpty() : leading_value(first) > 0;
      if (!filled) {
        // An unfilled row keeps its place as a line starting Empty, which add_csv_groups reads
        // back as an empty row.
        lines << empty;
        continue;
      }
      QStringList values;
      for (int c = 0; c < exported; ++c) values << quoted(row.value(c));
      // Row numbers count from 1 within each group, so they restart per group, which lets
      // add_csv_groups split the groups again.
      lines << QString::number(r + 1) + u',' + values.join(u',');
    }
  }
  return lines;
}

QString export_file_name(const QString& chosen) {
  // Either spelling of the extension is accepted anywhere in the name; otherwise ".CSV" is
  // appended.
  if (chosen.contains(u".CSV") || chosen.contains(u".csv")) return chosen;
  return chosen + QStringLiteral(".CSV");
}

QStringList channel_field_names() {
  // Index i names channel_field(i); parse_channel_fields and channel_field_name rely on this
  // order.
  return {"skip",         "row",     "freq",      "name",          "lockout",      "tone",
          "tone-lockout", "att",     "alert",     "alert-level",   "step",         "mode",
          "priority",     "comment", "tone-mode", "repeater-tone", "squelch-tone", "dcs-code"};
}

QString channel_field_name(channel_field f) { return channel_field_names().value(int(f)); }

result<std::vector<channel_field>> parse_channel_fields(const QString& list) {
  using fields = result<std::vector<channel_field>>;
  std::vector<channel_field> out;
  const QStringList names = channel_field_names();
  for (const QString& part : list.split(u',')) {
    const QString n = part.trimmed().toLower();
    // An empty part takes index 0, the first name, so "row,freq,,name" gives row, frequency, that
    // field and name.
    const auto i = n.isEmpty() ? 0 : names.indexOf(n);
    if (i < 0)
      return fields::failed({},
                            QStringLiteral("unknown column \"%1\" (known: %2)").arg(part.trimmed(), names.join(u' ')));
    const auto f = channel_field(i);
    // Fields other than ignore may appear only once; the parse fails on an unknown name, a repeat
    // or no freq column.
    if (f != channel_field::ignore && std::find(out.begin(), out.end(), f) != out.end())
      return fields::failed({}, QStringLiteral("column \"%1\" is named twice").arg(n));
    out.push_back(f);
  }
  if (std::find(out.begin(), out.end(), channel_field::frequency) == out.end())
    return fields::failed({}, QStringLiteral("no column is \"freq\""));
  return out;
}

column_guess guess_channel_fields(const csv_table& table) {
  column_guess guess;
  std::size_t width = 0;
  // The guess has one entry per column of the widest row; narrower rows just have fewer cells.
  for (const auto& row : table.rows) width = std::max(width, std::size_t(row.cells.size()));
  guess.columns.assign(width, channel_field::ignore);

  // A header row among the first rows names the columns.
  const int look = std::min<int>(5, int(table.rows.size()));
  for (int r = 0; r < look; ++r) {
    const QStringList& cells = table.rows[r].cells;
    std::vector<channel_field> named(width, channel_field::ignore);
    int found = 0;
    for (int c = 0; c < int(cells.size()); ++c) {
      const auto f = header_field(cells[c]);
      if (!f || std::find(named.begin(), named.end(), *f) != named.end()) continue;
      named[c] = *f;
      ++found;
    }
    const bool has_key = std::find(named.begin(), named.end(), channel_field::frequency) != named.end();
    const bool tones_apart = std::any_of(named.begin(), named.end(), [](channel_field f) {
      return f == channel_field::repeater_tone || f == channel_field::squelch_tone || f == channel_field::dcs_code;
    });
    // With separate repeater, squelch or DCS columns, a "tone" header names the tone-mode column
    // that tone_of reads to choose among them.
    if (tones_apart) std::replace(named.begin(), named.end(), channel_field::tone, channel_field::tone_mode);
    if (found >= 2 && has_key) {
      guess.columns = named;
      guess.header_rows = r + 1;
      return guess;
    }
  }

  // Otherwise the cells of the first rows decide.
  struct counts {
    int frequency = 0, tone = 0, mode = 0, text = 0, whole = 0, filled = 0;
  };
  std::vector<counts> per(width);
  // At most the first 100 rows are sampled; each non-empty cell adds to its column's filled count
  // and to every test it passes.
  const int sample = std::min<int>(100, int(table.rows.size()));
  for (int r = 0; r < sample; ++r) {
    const QStringList& cells = table.rows[r].cells;
    for (int c = 0; c < int(cells.size()); ++c) {
      const QString& v = cells[c];
      if (v.trimmed().isEmpty()) continue;
      auto& k = per[c];
      ++k.filled;
      k.frequency += is_frequency_text(v);
      k.tone += is_tone_text(v);
      k.mode += is_mode_text(v);
      k.text += is_text(v);
      k.whole += is_whole_number(v);
    }
  }
  // A column qualifies when still unassigned and its count reaches share × filled, so 40 of 80
  // filled cells meet 0.5; the highest count wins, with ties going to the leftmost.
  const auto best = [&](int counts::*member, channel_field f, double share) {
    int pick = -1;
    for (int c = 0; c < int(width); ++c) {
      if (guess.columns[c] != channel_field::ignore) continue;
      const auto& k = per[c];
      if (k.filled == 0 || k.*member < share * k.filled) continue;
      if (pick < 0 || k.*member > per[pick].*member) pick = c;
    }
    if (pick >= 0) guess.columns[pick] = f;
  };
  // Order matters: each pick removes its column from the later searches, so frequency is settled
  // before name.
  best(&counts::frequency, channel_field::frequency, 0.5);
  best(&counts::mode, channel_field::mode, 0.5);
  best(&counts::tone, channel_field::tone, 0.3);
  best(&counts::text, channel_field::name, 0.5);
  // A still unassigned first column holding only whole numbers becomes the row number.
  if (width > 0 && guess.columns[0] == channel_field::ignore && per[0].filled > 0 && per[0].whole == per[0].filled)
    guess.columns[0] = channel_field::row_number;
  return guess;
}

void add_csv_groups(import_system& data, const csv_table& table, const column_guess& guess, const QString& group_name,
                    const QString& source) {
  const auto number_column = std::find(guess.columns.begin(), guess.columns.end(), channel_field::row_number);
  const bool numbered = number_column != guess.columns.end();
  const int number_index = int(number_column - guess.columns.begin());
  const field_columns at(guess.columns);

  // Rows by position, so that the channels keep their rows; placeholders are empty rows.
  std::vector<std::vector<import_channel>> groups;
  // Empty rows at a group's end, from placeholders or padding, are dropped.
  const auto drop_trailing_empty_rows = [&] {
    if (groups.empty()) return;
    auto& rows = groups.back();
    while (!rows.empty() && rows.back().values.isEmpty()) rows.pop_back();
  };
  const auto start_group = [&] {
    drop_trailing_empty_rows();
    groups.emplace_back();
  };
  for (std::size_t r = std::size_t(guess.header_rows); r < table.rows.size(); ++r) {
    const csv_row& row = table.rows[r];
    const QString where = csv_place(source, row.line);
    const bool blank =
        std::all_of(row.cells.begin(), row.cells.end(), [](const QString& c) { return c.trimmed().isEmpty(); });
    const bool placeholder = row.cells.value(0).trimmed() == u"Empty";
    // The first group starts at the first data row, so data rows that are all blank or unusable
    // still give one group with no channels.
    if (groups.empty()) start_group();
    // Without a number column a blank row is skipped; with one it keeps its row.
    if (blank && !numbered) continue;
    if (placeholder || blank) {
      groups.back().push_back({{}, where});
      continue;
    }
    if (numbered) {
      bool ok = false;
      const int n = row.cells.value(number_index).trimmed().toInt(&ok);
      // A number at or below the current group's size starts a new group, then empty rows pad it
      // so the channel lands at row n: numbers 1, 2, 5 give two empty rows before row 5, and a
      // later 1 starts the next group.
      if (ok && n >= 1 && n <= max_lines_per_group) {
        if (n <= int(groups.back().size())) start_group();
        groups.back().resize(std::size_t(n - 1), import_channel{{}, where});
      }
    }
    row_values v = channel_of(row.cells, at);
    for (auto& p : v.problems) {
      // Each problem gets the row's place before it moves into the import's list.
      p.where = where;
      data.problems.push_back(std::move(p));
    }
    // An unusable row is dropped unless rows are numbered, in which case it stays as an empty row.
    if (!v.usable && !numbered) continue;
    groups.back().push_back({v.usable ? v.values : QStringList(), where});
  }
  drop_trailing_empty_rows();

  const QStringList empty_line(conv_values, QString());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    import_group group;
    // A single group takes group_name as is; several get group_name followed by 1, 2 and so on.
    group.name = groups.size() == 1 ? group_name : QStringLiteral("%1 %2").arg(group_name).arg(g + 1);
    group.where = source;
    for (auto& c : groups[g]) {
      if (c.values.isEmpty()) c.values = empty_line;
      group.channels.push_back(std::move(c));
    }
    data.groups.push_back(std::move(group));
  }
}

}  // namespace kav
