// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/systems/system_diff.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "model/data/scanner_model.h"
#include "model/rules/channel_table_rules.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// How two texts of a field are brought to what they mean before comparing.
enum class rule { exact, number, frequency, off_default, alert, priority, step, auto_word, enabled_keys };

// Case is ignored, so "AUTO" and "auto" count as well.
bool is_auto(const QString& v) { return v.compare(u"Auto", Qt::CaseInsensitive) == 0; }

// Each rule maps a text to one canonical form, and two values are equal exactly when their forms
// match.
QString meaning(rule r, const QString& v) {
  switch (r) {
    case rule::exact: return v;
    case rule::number: {
      const QString t = v.trimmed();
      // For example, " 02 " gives "2" and "" gives "0"; text that is no number, such as "abc", is
      // returned untrimmed as it came.
      if (t.isEmpty()) return QStringLiteral("0");
      bool ok = false;
      const qlonglong n = t.toLongLong(&ok);
      return ok ? QString::number(n) : v;
    }
    case rule::frequency: {
      // Only plain decimals such as "154.43" or ".5" pass through four_four; any other text is
      // compared raw.
      static const QRegularExpression decimal(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
      const QString t = v.trimmed();
      return decimal.match(t).hasMatch() ? four_four(t) : v;
    }
    case rule::off_default: return v.isEmpty() ? QStringLiteral("Off") : v;
    case rule::alert: {
      // "3" gives "On", while "-1" stays "-1" because it is not positive.
      if (v.isEmpty() || v == u"Off" || v == u"0") return QStringLiteral("Off");
      bool ok = false;
      const int n = v.toInt(&ok);
      return v == u"On" || (ok && n > 0) ? QStringLiteral("On") : v;
    }
    case rule::priority:
      if (v.isEmpty() || v == u"Off") return QStringLiteral("Off");
      return v == u"On" || v == u"Pri" || v == u"PRI" ? QStringLiteral("On") : v;
    case rule::step:
      if (v.isEmpty() || is_auto(v)) return QStringLiteral("Auto");
      // Only "100" gains a decimal, so other step values such as "5" and "5.0" still differ.
      return v == u"100" ? QStringLiteral("100.0") : v;
    case rule::auto_word: return is_auto(v) ? QStringLiteral("Auto") : v;
    case rule::enabled_keys: {
      // The result always has ten characters: "101" gives "1010000000", "x1" gives "0100000000",
      // and characters past the tenth are ignored.
      QString keys(10, u'0');
      for (int i = 0; i < 10 && i < v.size(); ++i)
        if (v[i] == u'1') keys[i] = u'1';
      return keys;
    }
  }
  // Reached only for a value of r outside the enumerators.
  return v;
}

// index selects the value in the record's list; name becomes difference.field.
struct field_spec {
  int index;
  const char* name;
  rule r;
  bool on_scanner;  // sent to the scanner and read back
};

// The order here is the order in which system differences are reported; entries with on_scanner
// false are compared only outside scanner scope.
constexpr field_spec system_fields[] = {
    {sysdata::name, "System Name", rule::exact, true},
    {sysdata::quick_key, "Quick Key", rule::number, true},
    {sysdata::lockout, "Lockout", rule::number, true},
    {sysdata::hold_time, "Hold Time", rule::number, true},
    {sysdata::delay, "Channel Delay", rule::number, true},
    {sysdata::attenuator, "Attenuator", rule::number, true},
    {sysdata::data_skip, "Data Skip", rule::number, true},
    {sysdata::alert, "Alert", rule::number, true},
    {sysdata::reserved9, "Reserved 9", rule::exact, false},
    {sysdata::type, "System Type", rule::number, true},
    {sysdata::sys_class, "System Class", rule::exact, true},
    {sysdata::website, "Website", rule::exact, false},
    {sysdata::reserved13, "Reserved 13", rule::exact, false},
    {sysdata::group_qkeys, "Group Quick Keys", rule::enabled_keys, true},
    {sysdata::trunk_mode, "Trunk Mode", rule::exact, false},
    {sysdata::apco_mode, "APCO Threshold Mode", rule::number, false},
    {sysdata::apco_threshold, "APCO Threshold", rule::number, false},
    {sysdata::location, "Location", rule::exact, false},
    {sysdata::callsign, "FCC Call Sign", rule::exact, false},
    {sysdata::reserved20, "Reserved 20", rule::exact, false},
};

// Indexed by parameter number minus one, so the table must keep trsdata::count entries in the
// record's order.
constexpr const char* trunk_parameter_names[trsdata::count] = {
    "ID Scan/Search",       "Status Bit",       "End Code",         "AFS/Decimal",      "I-Call",
    "Control Channel Only", "Fleet Map",        "Custom Fleet Map", "Base 1 Frequency", "Base 1 Step",
    "Base 1 Offset",        "Base 2 Frequency", "Base 2 Step",      "Base 2 Offset",    "Base 3 Frequency",
    "Base 3 Step",          "Base 3 Offset",    "Alert Tone",       "Alert Level",      "Reserved"};

// Indices 1 to 5 of a trunk frequency row, compared row by row for every row in file and slot
// scope.
constexpr field_spec trunk_frequency_fields[] = {
    {1, "Frequency", rule::frequency, false}, {2, "Name", rule::exact, false},    {3, "LCN", rule::exact, false},
    {4, "Value 4", rule::exact, false},       {5, "Value 5", rule::exact, false},
};

// What a read of a trunk frequency gives: the frequency, and its second value as the LCN.
constexpr field_spec trunk_frequency_read_fields[] = {
    {1, "Frequency", rule::frequency, true},
    {3, "LCN", rule::number, true},
};

// Channel Count is compared only outside scanner scope.
constexpr field_spec group_fields[] = {
    {groupdata::name, "Name", rule::exact, true},
    {groupdata::channel_count, "Channel Count", rule::number, false},
    {groupdata::quick_key, "Quick Key", rule::number, true},
    {groupdata::lockout, "Lockout", rule::number, true},
};

struct column {
  QString name;
  rule r;
  bool on_scanner;
};

// The channel columns of a layout, named as the group editor shows them.
std::vector<column> columns_for(QChar kind) {
  // A caption such as "Alert:" becomes "Alert", so that same-named columns of different layouts
  // can be matched in channels.
  const table_mode mode = mode_for_kind(kind);
  std::vector<column> out;
  for (const column_spec& c : table_columns(mode)) {
    QString name = c.caption;
    if (name.endsWith(u':')) name.chop(1);
    rule r = rule::exact;
    switch (c.kind) {
      case field_kind::frequency: r = rule::frequency; break;
      // The on/off column named Alert takes the numeric alert rule; every other on/off column only
      // maps "" to "Off".
      case field_kind::on_off: r = name == u"Alert" ? rule::alert : rule::off_default; break;
      case field_kind::priority: r = rule::priority; break;
      case field_kind::step: r = rule::step; break;
      case field_kind::mode:
      case field_kind::alert_level: r = rule::auto_word; break;
      default: break;
    }
    // Alert Level and Comments are never sent; neither is a trunk line's Priority.
    const bool sent = c.kind != field_kind::alert_level && c.kind != field_kind::comment &&
                      !(mode == table_mode::trunk && c.kind == field_kind::priority);
    out.push_back({name, r, sent});
  }
  return out;
}

// Scanner scope keeps only fields marked on_scanner; file and slot scope keep all of them.
bool in_scope(bool on_scanner, diff_scope scope) { return on_scanner || scope != diff_scope::scanner; }

QChar kind_of(const system_snapshot& s) {
  // With no groups loaded the layout kind follows the system class; otherwise the store's own kind
  // wins.
  return s.channels.groups.empty() ? kind_for_class(s.records.sys[sysdata::sys_class]) : s.channels.kind;
}

// Group numbers in use: marked in the group record, or with lines in the store.
std::vector<int> groups_in_use(const system_snapshot& s) {
  std::vector<int> out;
  const int groups = groups_for_kind(kind_of(s));
  for (int g = 1; g <= groups; ++g) {
    // Group records are indexed from 1 and store groups from 0, hence g - 1; a group counts if
    // either side of this test holds.
    const bool marked = s.records.groups[g][groupdata::in_use] == u"1";
    const bool stored = g <= int(s.channels.groups.size()) && s.channels.groups[g - 1].visible;
    if (marked || stored) out.push_back(g);
  }
  return out;
}

const std::vector<QStringList>& rows_of(const system_snapshot& s, int g) {
  static const std::vector<QStringList> none;
  // A group past the end of the store gets a static empty list, so the returned reference stays
  // valid.
  return g <= int(s.channels.groups.size()) ? s.channels.groups[g - 1].rows : none;
}

// The rows compared, by index: up to the last row that holds anything; on the
// scanner only the rows the send writes (those with a frequency or ID).
std::vector<int> compared_rows(const std::vector<QStringList>& rows, QChar kind, diff_scope scope) {
  std::vector<int> out;
  if (scope == diff_scope::scanner) {
    for (int r = 0; r < int(rows.size()); ++r) {
      const QString first = rows[r].value(0);
      // A trunk row is sent when its ID filter is not blank, any other row when its leading value
      // is non-zero; rows that are not sent leave gaps, and pairing follows position among the
      // sent rows.
      const bool sent = kind == u'T' ? !trunk_id_filter(first).trimmed().isEmpty() : leading_value(first) != 0;
      if (sent) out.push_back(r);
    }
    return out;
  }
  // Empty rows before the last filled one are kept, so positions match row numbers: with rows 0
  // and 3 filled, rows 0 to 3 are compared.
  int last = -1;
  for (int r = 0; r < int(rows.size()); ++r)
    for (const QString& v : rows[r])
      if (!v.isEmpty()) last = r;
  for (int r = 0; r <= last; ++r) out.push_back(r);
  return out;
}

// The label is the first column, else the name in quotes, else nothing.
QString channel_label(const QStringList& row) {
  if (!row.value(0).isEmpty()) return row.value(0);
  if (!row.value(1).isEmpty()) return u'"' + row.value(1) + u'"';
  return {};
}

// here_ holds the current location (trunk row, group, channel) and is copied into each reported
// difference, so each loop must reset its part when it ends.
class differ {
 public:
  differ(const system_snapshot& a, const system_snapshot& b, diff_scope scope, const read_back_form& read_back,
         std::vector<difference>& out)
      : a_(a), b_(b), scope_(scope), read_back_(read_back), out_(out) {
    // A's name labels every difference, including those of B's side.
    here_.system = a.records.sys[sysdata::name];
  }

  void run() {
    for (const field_spec& f : system_fields)
      if (in_scope(f.on_scanner, scope_))
        value(QString::fromLatin1(f.name), f.r, a_.records.sys[f.index], b_.records.sys[f.index]);
    if (scope_ != diff_scope::scanner) {
      for (int i = 1; i <= trsdata::count; ++i)
        value(QStringLiteral("Trunk Parameter %1 (%2)").arg(i).arg(QLatin1String(trunk_parameter_names[i - 1])),
              rule::exact, a_.records.trs[i], b_.records.trs[i]);
      // Trunk frequency rows are numbered from 1 and all of them are compared, filled or not.
      for (int row = 1; row <= trkfr_rows; ++row) {
        here_.trunk_row = row;
        for (const field_spec& f : trunk_frequency_fields)
          value(trunk_field(row, f), f.r, a_.records.trkfr[row][f.index], b_.records.trkfr[row][f.index]);
      }
      here_.trunk_row = 0;
    } else {
      trunk_frequencies_as_read();
    }
    if (scope_ == diff_scope::slot) {
      value(QStringLiteral("File Name"), rule::exact, a_.records.file_name, b_.records.file_name);
      value(QStringLiteral("Quick Saved"), rule::exact, a_.records.quick_saved, b_.records.quick_saved);
    }
    groups();
  }

 private:
  void value(const QString& field, rule r, const QString& a, const QString& b) {
    if (meaning(r, a) != meaning(r, b)) report(field, a, b);
  }

  static QString trunk_field(int row, const field_spec& f) {
    return QStringLiteral("Trunk Frequency %1 %2").arg(row).arg(QLatin1String(f.name));
  }

  // A trunk system's frequencies as a read fills them: the rows that hold a
  // frequency, paired in order, by frequency and LCN (a read brings back no
  // name). A row on one side only is one line, named by the row it has there.
  void trunk_frequencies_as_read() {
    if (a_.records.sys[sysdata::sys_class] != sys_class::trunk ||
        b_.records.sys[sysdata::sys_class] != sys_class::trunk)
      return;
    const std::vector<int> ra = trunk_frequency_rows(a_.records), rb = trunk_frequency_rows(b_.records);
    const trkfr_row none{};
    // With A's frequencies in rows 2 and 5 and B's in row 3, row 2 is compared with row 3 by
    // frequency and LCN, and row 5 is compared by frequency alone against an empty row.
    for (std::size_t i = 0; i < std::max(ra.size(), rb.size()); ++i) {
      const bool in_a = i < ra.size(), in_b = i < rb.size();
      const trkfr_row& x = in_a ? a_.records.trkfr[ra[i]] : none;
      const trkfr_row& y = in_b ? b_.records.trkfr[rb[i]] : none;
      here_.trunk_row = in_a ? ra[i] : rb[i];
      for (const field_spec& f : trunk_frequency_read_fields)
        if (f.index == 1 || (in_a && in_b)) value(trunk_field(here_.trunk_row, f), f.r, x[f.index], y[f.index]);
    }
    here_.trunk_row = 0;
  }

  void report(const QString& field, const QString& a, const QString& b) {
    difference d = here_;
    d.field = field;
    d.a = a;
    d.b = b;
    out_.push_back(d);
  }

  void one_side(diff_kind kind) {
    difference d = here_;
    d.kind = kind;
    out_.push_back(d);
  }

  void groups() {
    // Groups pair by position among those in use, not by number: if A uses 1 and 3 and B uses 1
    // and 2, A's group 3 meets B's group 2 and is labelled with A's number and name.
    const std::vector<int> ga = groups_in_use(a_), gb = groups_in_use(b_);
    const std::size_t n = std::max(ga.size(), gb.size());
    for (std::size_t i = 0; i < n; ++i) {
      const bool in_a = i < ga.size();
      const system_snapshot& s = in_a ? a_ : b_;
      const int g = in_a ? ga[i] : gb[i];
      here_.group = g;
      here_.group_name = s.records.groups[g][groupdata::name];
      // A surplus group on the longer side is reported once, without its channels.
      if (!in_a || i >= gb.size()) {
        one_side(in_a ? diff_kind::only_in_a : diff_kind::only_in_b);
      } else {
        for (const field_spec& f : group_fields)
          if (in_scope(f.on_scanner, scope_))
            value(QString::fromLatin1(f.name), f.r, a_.records.groups[g][f.index], b_.records.groups[gb[i]][f.index]);
        channels(g, gb[i]);
      }
    }
    here_.group = 0;
    here_.group_name.clear();
  }

  void channels(int ga, int gb) {
    const QChar ka = kind_of(a_), kb = kind_of(b_);
    const std::vector<column> ca = columns_for(ka), cb = columns_for(kb);
    const auto& rows_a = rows_of(a_, ga);
    const auto& rows_b = rows_of(b_, gb);
    const std::vector<int> ra = compared_rows(rows_a, ka, scope_), rb = compared_rows(rows_b, kb, scope_);
    const std::size_t n = std::max(ra.size(), rb.size());
    for (std::size_t i = 0; i < n; ++i) {
      const bool in_a = i < ra.size();
      const QStringList& row = in_a ? rows_a[ra[i]] : rows_b[rb[i]];
      // Channel numbers are the 1-based row on the side that holds the row.
      here_.channel = (in_a ? ra[i] : rb[i]) + 1;
      here_.channel_label = channel_label(row);
      if (!in_a || i >= rb.size()) {
        one_side(in_a ? diff_kind::only_in_a : diff_kind::only_in_b);
        continue;
      }
      const QStringList& other = rows_b[rb[i]];
      // Read-back forms are used only in scanner scope and only when a function was given;
      // otherwise the stored rows are compared.
      const bool as_read = scope_ == diff_scope::scanner && read_back_;
      const QStringList read_a = as_read ? read_back_(row, ka) : row;
      const QStringList read_b = as_read ? read_back_(other, kb) : other;
      for (int c = 0; c < int(ca.size()); ++c) {
        if (!in_scope(ca[c].on_scanner, scope_)) continue;
        // Layouts of different kinds share the first column and the columns of the same name.
        int cbi = c == 0 ? 0 : -1;
        for (int k = 1; cbi < 0 && k < int(cb.size()); ++k)
          if (cb[k].name == ca[c].name) cbi = k;
        if (cbi < 0) continue;
        // Both forms must differ: a value that reads back otherwise only because
        // of another column (a step chosen by the frequency) is not a difference of its own.
        const rule r = ca[c].r;
        if (meaning(r, read_a.value(c)) != meaning(r, read_b.value(cbi)) &&
            meaning(r, row.value(c)) != meaning(r, other.value(cbi)))
          report(ca[c].name, row.value(c), other.value(cbi));
      }
    }
    here_.channel = 0;
    here_.channel_label.clear();
  }

  const system_snapshot& a_;
  const system_snapshot& b_;
  diff_scope scope_;
  const read_back_form& read_back_;
  std::vector<difference>& out_;
  difference here_;
};

}  // namespace

system_snapshot take_snapshot(const scanner_model& model, int slot) {
  system_snapshot s;
  s.records = model.slot(slot);
  const QString path = model.store_path(slot);
  // A slot without a readable store has no channels to compare.
  const QChar stored_kind = read_store_counts(path).value.kind;
  const QChar kind = stored_kind.isNull() ? kind_for_class(s.records.sys[sysdata::sys_class]) : stored_kind;
  if (auto loaded = load_store(path, kind); loaded.ok()) s.channels = std::move(loaded.value);
  else s.channels.kind = kind;
  return s;
}

std::vector<difference> compare_systems(const system_snapshot& a, const system_snapshot& b, diff_scope scope,
                                        const read_back_form& read_back) {
  std::vector<difference> out;
  differ(a, b, scope, read_back, out).run();
  return out;
}

std::vector<system_pair> pair_by_name(const QStringList& a, const QStringList& b) {
  // B's systems of each name in B's order, and how many of them are taken.
  QHash<QString, std::pair<std::vector<int>, std::size_t>> by_name;
  for (int j = 0; j < b.size(); ++j) by_name[b[j].trimmed()].first.push_back(j);
  std::vector<system_pair> pairs;
  std::vector<bool> paired(std::size_t(b.size()), false);
  for (int i = 0; i < a.size(); ++i) {
    const auto found = by_name.find(a[i].trimmed());
    // On a QHash iterator -> reaches the value, so first is the list of B's indices and second the
    // count taken; a name whose systems in B are all taken leaves A's system unpaired.
    if (found == by_name.end() || found->second >= found->first.size()) {
      pairs.push_back({i, -1});
      continue;
    }
    const int j = found->first[found->second++];
    paired[std::size_t(j)] = true;
    pairs.push_back({i, j});
  }
  for (int j = 0; j < b.size(); ++j)
    if (!paired[std::size_t(j)]) pairs.push_back({-1, j});
  return pairs;
}

difference one_side_only(diff_kind kind, const QString& system) {
  difference d;
  d.kind = kind;
  d.system = system;
  return d;
}

std::vector<difference> compare_system_sets(const std::vector<system_snapshot>& a,
                                            const std::vector<system_snapshot>& b, diff_scope scope,
                                            const read_back_form& read_back) {
  const auto names = [](const std::vector<system_snapshot>& side) {
    QStringList n;
    for (const system_snapshot& s : side) n << s.records.sys[sysdata::name];
    return n;
  };
  std::vector<difference> out;
  // The output follows pair_by_name: A's order first, then B's leftovers, each pair's differences
  // kept together.
  for (const system_pair& p : pair_by_name(names(a), names(b))) {
    if (p.b < 0) {
      out.push_back(one_side_only(diff_kind::only_in_a, a[std::size_t(p.a)].records.sys[sysdata::name]));
    } else if (p.a < 0) {
      out.push_back(one_side_only(diff_kind::only_in_b, b[std::size_t(p.b)].records.sys[sysdata::name]));
    } else {
      const auto pair = compare_systems(a[std::size_t(p.a)], b[std::size_t(p.b)], scope, read_back);
      out.insert(out.end(), pair.begin(), pair.end());
    }
  }
  return out;
}

QString difference_text(const difference& d, const QString& a_side, const QString& b_side) {
  QString text = d.system;
  // The trunk row is not part of the text; group and channel appear only when set.
  if (d.group > 0) text += QStringLiteral(" / group %1 \"%2\"").arg(d.group).arg(d.group_name);
  if (d.channel > 0) {
    text += QStringLiteral(" / channel %1").arg(d.channel);
    if (!d.channel_label.isEmpty()) text += QStringLiteral(" (%1)").arg(d.channel_label);
  }
  switch (d.kind) {
    case diff_kind::only_in_a: return text + QStringLiteral(": only in ") + a_side;
    case diff_kind::only_in_b: return text + QStringLiteral(": only in ") + b_side;
    case diff_kind::value: break;
  }
  // The field is followed by both stored values in quotes, A first.
  return text + QStringLiteral(": %1 \"%2\" != \"%3\"").arg(d.field, d.a, d.b);
}

}  // namespace kav
