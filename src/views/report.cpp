// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/report.h"

#include <QDate>
#include <QLocale>

#include "model/data/reference_tables.h"
#include "model/data/scanner_model.h"

namespace kav {

// Builds a text line from the given cells. With no cells it is an empty line, because `what`
// defaults to text and `twips` stays 0.
report_line report_line::text(std::vector<std::pair<int, QString>> cells) {
  report_line l;
  l.cells = std::move(cells);
  return l;
}

// Builds a horizontal rule. The painter draws it from the left margin to `short_of_width` twips
// short of the paper width, then moves down 60 twips. `report_text` prints it as 40 dashes
// whatever the shortfall.
report_line report_line::rule(int short_of_width) {
  report_line l;
  l.what = kind::rule;
  l.twips = short_of_width;
  return l;
}

// Builds a vertical gap that only the painter uses: it moves down `twips_down` twips and prints
// nothing. `report_text` skips it.
report_line report_line::step(int twips_down) {
  report_line l;
  l.what = kind::step;
  l.twips = twips_down;
  return l;
}

namespace {

// Channel lists open a new report page before rows 1, 51, 101 and so on. The painter can still
// split one report page over several device pages when it runs past the bottom.
constexpr int rows_per_page = 50;

// Builds a line with one text at column 1, as used for titles and settings.
report_line at1(const QString& text) { return report_line::text({{1, text}}); }

// `at` is the character column where the cell prints. `value` is 1-based, so value 9 reads
// `row.value(8)`.
struct column {
  int at;
  int value;  // channel line value 1..N
};

// Conventional and race lists print all values but "Alert Level" (8) and "Comments:" (12).
const std::vector<std::pair<int, QString>> conv_headings = {
    {7, "Frequency"}, {21, "Name"},  {52, "L/Out"}, {60, "CTCSS"}, {70, "C L/Out"},
    {79, "Att"},      {88, "Alert"}, {97, "Step"},  {105, "Mode"}, {111, "Pri"}};
// Pairs entry by entry with `conv_headings`. Because values 8 and 12 are skipped, the "Step"
// heading at column 97 sits over value 9.
const std::vector<column> conv_columns = {{7, 1},  {21, 2}, {52, 3}, {60, 4},   {70, 5},
                                          {79, 6}, {88, 7}, {97, 9}, {105, 10}, {111, 11}};
const std::vector<std::pair<int, QString>> trunk_headings = {
    {7, "Trunk ID"}, {21, "Name"}, {52, "L/Out"}, {60, "Alert"}, {69, "Al.Lvl"}};
const std::vector<column> trunk_columns = {{7, 1}, {21, 2}, {52, 3}, {60, 4}, {68, 5}};

// A conventional row counts when its frequency is a number above 0; a trunk row when it has any ID.
bool row_has_channel(const QStringList& row, bool trunk) {
  // `QStringList::value` returns an empty string for a missing index, so an empty row counts as no
  // channel.
  const QString first = row.value(0).trimmed();
  if (trunk) return !first.isEmpty();
  bool ok = false;
  // "151.0000" parses to 151 and counts as a channel. "0", "abc" and an empty text fail the test
  // and print as "--".
  const double v = first.toDouble(&ok);
  return ok && v > 0;
}

// Scans backwards for the last row whose first value is non-empty. An empty table, or one whose
// first values are all empty, still gives 1, so every channel list has at least one row and one
// page.
int last_printed_row(const group_table& table) {
  for (int r = int(table.rows.size()); r >= 1; --r)
    if (!table.rows[r - 1].value(0).isEmpty()) return r;
  return 1;
}

// Only the exact text "1" is on. For example, `on_off("1", "Attenuator: ")` gives "Attenuator:
// On", while "0" or an empty value gives the `off` text.
QString on_off(const QString& v, const QString& label, const QString& off = QStringLiteral("Off")) {
  return label + (v == u"1" ? QStringLiteral("On") : off);
}

// Closes a settings block with a rule at the default shortfall, followed by an empty line.
void block_end(report_page& p) {
  p.lines.push_back(report_line::rule());
  p.lines.push_back(report_line::text());
}

}  // namespace

// Formats the date in the default locale's short format, so the text differs with the system's
// locale.
QString today_text() { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }

QString report_title(const QString& date_text) { return QStringLiteral("Quintavo for Uniden USC230 - ") + date_text; }

// A type that is not a number converts to 0 through `toInt` before the short name is looked up.
QString report_system_line(const system_record& sys) {
  return QStringLiteral("System: ") + sys[sysdata::name] + QStringLiteral(" / ") +
         system_type_short_name(sys[sysdata::type].toInt());
}

// Each page opens with seven lines: title, system, group name, a blank line, the headings, a
// 100-twip step and a rule. The rows follow, with a blank line after every tenth.
report_document channel_list_report(const system_slot& s, QChar kind, const group_table& table, int g, int rows_shown,
                                    const QString& date_text) {
  // Only 'T' selects the trunk layout; every other kind uses the conventional columns.
  const bool trunk = kind == u'T';
  const auto& headings = trunk ? trunk_headings : conv_headings;
  const auto& columns = trunk ? trunk_columns : conv_columns;
  report_document doc;
  // Rows after `last` are left out. Rows before it print even when they hold no channel.
  const int last = last_printed_row(table);
  for (int r = 1; r <= last; ++r) {
    // (r - 1) % 50 is 0 for r = 1, 51, 101, so each of those rows starts a new page.
    if ((r - 1) % rows_per_page == 0) {
      report_page page;
      // Groups in the slot count from 1 while `g` counts from 0, hence `g + 1`.
      page.lines = {at1(report_title(date_text)),
                    at1(report_system_line(s.sys)),
                    at1(QStringLiteral("Group: ") + s.groups[g + 1][groupdata::name]),
                    report_line::text(),
                    report_line::text(headings),
                    report_line::step(100),
                    report_line::rule()};
      doc.pages.push_back(std::move(page));
    }
    // Numbering runs on across groups. For example, g = 2, rows_shown = 50 and r = 3 print "103:
    // ".
    std::vector<std::pair<int, QString>> cells = {{1, QString::number(g * rows_shown + r) + QStringLiteral(": ")}};
    // The guard matters when the table is empty: `last` is still 1, and that row gets an empty
    // list.
    const QStringList row = r <= int(table.rows.size()) ? table.rows[r - 1] : QStringList();
    if (row_has_channel(row, trunk)) {
      // Values missing from a short row print as empty texts.
      for (const column& c : columns) cells.emplace_back(c.at, row.value(c.value - 1));
    } else {
      // A row without a channel shows only "--" at column 8 after its number.
      cells.emplace_back(8, QStringLiteral("--"));
    }
    auto& lines = doc.pages.back().lines;
    lines.push_back(report_line::text(std::move(cells)));
    // Row 50 also gets its blank line, at the end of its page.
    if (r % 10 == 0) lines.push_back(report_line::text());
  }
  return doc;
}

// `g` stays the grid index even when earlier groups are hidden, so numbering and group names match
// the editor's tabs.
std::vector<report_document> all_groups_reports(const system_slot& s, const channel_grid& grid, int rows_shown,
                                                const QString& date_text) {
  std::vector<report_document> docs;
  for (int g = 0; g < int(grid.groups.size()); ++g)
    if (grid.groups[g].visible)
      docs.push_back(channel_list_report(s, grid.kind, grid.groups[g], g, rows_shown, date_text));
  return docs;
}

// Produces one page of blocks separated by `block_end`. The numeric system type decides which
// trunk lines and blocks appear.
report_document trunk_settings_report(const system_slot& s, const QString& date_text) {
  const system_record& sys = s.sys;
  const trunk_record& trs = s.trs;
  const int type = sys[sysdata::type].toInt();
  report_page p;
  p.lines.push_back(at1(report_title(date_text)));
  p.lines.push_back(at1(report_system_line(sys)));
  const int key = sys[sysdata::quick_key].toInt();
  // The quick key is stored one above the key shown: a stored 4 prints "3". A stored 0 or a
  // non-numeric value leaves the line out.
  if (key >= 1) p.lines.push_back(at1(QStringLiteral("System quickkey: ") + QString::number(key - 1)));
  p.lines.push_back(at1(QStringLiteral("System website: ") + sys[sysdata::website]));
  block_end(p);

  p.lines.push_back(at1(QStringLiteral("Channel delay time: ") + sys[sysdata::delay]));
  p.lines.push_back(at1(QStringLiteral("System hold time: ") + sys[sysdata::hold_time]));
  p.lines.push_back(at1(on_off(sys[sysdata::attenuator], QStringLiteral("Attenuator: "))));
  p.lines.push_back(at1(on_off(sys[sysdata::data_skip], QStringLiteral("Dataskip: "))));
  p.lines.push_back(at1(on_off(sys[sysdata::lockout], QStringLiteral("Lockout System: "))));
  block_end(p);

  // In the trunk record "1" stands for the first of each pair of choices.
  p.lines.push_back(at1(trs[1] == u"1" ? QStringLiteral("ID Scan mode") : QStringLiteral("ID Search mode")));
  if (type >= 2 && type <= 7) {
    p.lines.push_back(at1(on_off(trs[2], QStringLiteral("Status bit "))));
    p.lines.push_back(at1(trs[3] == u"1" ? QStringLiteral("Endcode: detect") : QStringLiteral("Endcode: ignore")));
  }
  // Icall and Control Channel Only print a lowercase "off" instead of the default "Off".
  p.lines.push_back(at1(on_off(trs[5], QStringLiteral("Icall: "), QStringLiteral("off"))));
  if (type == 8 || type == 9)
    p.lines.push_back(
        at1(trs[4] == u"1" ? QStringLiteral("Ecacs format: AFS") : QStringLiteral("Ecacs format: Decimal")));
  p.lines.push_back(at1(on_off(trs[6], QStringLiteral("Control Channel Only: "), QStringLiteral("off"))));
  block_end(p);

  if (type == 1 || type == 2) {
    p.lines.push_back(at1(QStringLiteral("Fleetmap: ") + trs[7]));
    p.lines.push_back(at1(QStringLiteral("Custom Fleetmap: ") + trs[8]));
    block_end(p);
  }
  if (type == 6 || type == 7) {
    p.lines.push_back(at1(QStringLiteral("VHF/UHF base offset:")));
    // Prints three rows of three values at columns 1, 20 and 30. For b = 0 these are `trs[9..11]`,
    // for b = 1 `trs[12..14]`, and for b = 2 `trs[15..17]`.
    for (int b = 0; b < 3; ++b)
      p.lines.push_back(report_line::text({{1, trs[9 + 3 * b]}, {20, trs[10 + 3 * b]}, {30, trs[11 + 3 * b]}}));
    block_end(p);
  }
  p.lines.push_back(at1(QStringLiteral("Trunk Frequencies:")));
  for (int r = 1; r <= trkfr_rows; ++r) {
    const trkfr_row& row = s.trkfr[r];
    // A frequency row prints only when value 1 is set. Value 3 leads at column 1, then value 1 at
    // column 10 and value 2 at column 30.
    if (!row[1].isEmpty()) p.lines.push_back(report_line::text({{1, row[3]}, {10, row[1]}, {30, row[2]}}));
  }
  report_document doc;
  doc.pages.push_back(std::move(p));
  return doc;
}

report_document system_keys_report(const scanner_model& m, const QString& date_text) {
  report_page p;
  p.lines = {at1(report_title(date_text)), report_line::text()};
  // Each key gets a heading, a rule, and then the names of the slots stored with that key.
  for (int key : system_keys_used(m)) {
    p.lines.insert(p.lines.end(), {at1(QStringLiteral("Quickkey: ") + QString::number(key)), report_line::text(),
                                   report_line::rule(), report_line::text()});
    for (int n = 1; n <= max_slots; ++n) {
      const system_record& sys = m.slot(n).sys;
      // The stored key is the shown key plus one, so key 0 matches a stored "1". Slots with blank
      // names are skipped.
      if (!sys[sysdata::name].trimmed().isEmpty() && sys[sysdata::quick_key].toInt() == key + 1)
        p.lines.push_back(at1(sys[sysdata::name]));
    }
    p.lines.push_back(report_line::text());
  }
  report_document doc;
  doc.pages.push_back(std::move(p));
  return doc;
}

report_document group_keys_report(const system_slot& s, const qkey_lists& lists, const QString& date_text) {
  report_page p;
  const int key = s.sys[sysdata::quick_key].toInt();
  p.lines = {at1(report_title(date_text)), report_line::text(), at1(group_view_entry(s.sys[sysdata::name])),
             at1(QStringLiteral("System QuickKey: ") + (key >= 1 ? QString::number(key - 1) : QString())),
             report_line::rule()};
  // Lists with no items print nothing. The list index prints as (list + 1) % 10, so list 0 shows
  // as QuicKey 1 and list 9 as QuicKey 0.
  for (int list = 0; list < no_key_list; ++list) {
    if (lists[list].empty()) continue;
    p.lines.insert(
        p.lines.end(),
        {report_line::text(), at1(QStringLiteral("QuicKey ") + QString::number((list + 1) % 10) + QStringLiteral(" :")),
         report_line::rule(10000), report_line::text()});
    for (const qkey_item& item : lists[list]) p.lines.push_back(at1(item.text));
  }
  p.lines.push_back(report_line::text());
  report_document doc;
  doc.pages.push_back(std::move(p));
  return doc;
}

QString print_problem_text(int group, int error_number, const QString& error_text) {
  return QStringLiteral("Problem in printerroutine bank: ") + QString::number(group) + QStringLiteral(" Err = ") +
         QString::number(error_number) + QStringLiteral(" Error: ") + error_text;
}

QString report_text(const report_document& doc) {
  QStringList out;
  for (std::size_t p = 0; p < doc.pages.size(); ++p) {
    // Puts a form-feed line between pages but none before the first.
    if (p > 0) out << QStringLiteral("\f");
    for (const report_line& l : doc.pages[p].lines) {
      if (l.what == report_line::kind::step) continue;
      if (l.what == report_line::kind::rule) {
        out << QString(40, u'-');
        continue;
      }
      QString line;
      for (const auto& [at, text] : l.cells) {
        // The padding brings the line up to column `at`. For at = 7 on the 3-character line "1: ",
        // pad is 3, so the text starts at index 6, which is column 7.
        int pad = at - 1 - int(line.size());
        // A text that runs up to or past the next column still keeps one blank before it.
        if (pad <= 0) pad = line.isEmpty() || line.endsWith(u' ') ? 0 : 1;
        line += QString(pad, u' ') + text;
      }
      while (line.endsWith(u' ')) line.chop(1);
      out << line;
    }
  }
  // Every line, the last one included, ends with a newline.
  return out.join(u'\n') + u'\n';
}

}  // namespace kav
