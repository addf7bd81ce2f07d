// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a printed report holds, without a printer: channel lists of groups, the
// settings report of a trunk system and the quick-key overviews, as pages of lines whose texts sit at
// character columns. report_painter.h lays them out on a paged device.
#include <QString>
#include <utility>
#include <vector>

#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/screen_rules/qkey_rules.h"

namespace kav {

class scanner_model;

// Page set-up shared by every report, in twips (1/1440 inch).
constexpr int report_left = 1000;
constexpr int report_top = 500;
constexpr int report_rule_short = 2000;  // a rule ends this far short of the page width
constexpr double report_font_points = 8.25;
inline const QString report_font_family = QStringLiteral("Arial");

struct report_line {
  enum class kind { text, rule, step };
  kind what = kind::text;
  std::vector<std::pair<int, QString>> cells;  // (character column from 1, text); none: an empty line
  int twips = 0;                               // rule: how far short of the page width; step: how far down

  static report_line text(std::vector<std::pair<int, QString>> cells = {});
  static report_line rule(int short_of_width = report_rule_short);
  static report_line step(int twips_down);
};

struct report_page {
  std::vector<report_line> lines;
};

// One document sent to the printer at once.
struct report_document {
  std::vector<report_page> pages;
};

// Today's date as the title line shows it.
QString today_text();
QString report_title(const QString& date_text);
QString report_system_line(const system_record& sys);

// Channel list of group g (0-based, as the editor's tabs). `rows_shown` is the
// number of rows of the group the editor shows; it numbers the channels.
report_document channel_list_report(const system_slot& s, QChar kind, const group_table& table, int g, int rows_shown,
                                    const QString& date_text);
// The channel list of every group whose tab is shown, each a document of its own.
std::vector<report_document> all_groups_reports(const system_slot& s, const channel_grid& grid, int rows_shown,
                                                const QString& date_text);
// The settings report of a trunk system.
report_document trunk_settings_report(const system_slot& s, const QString& date_text);

// The quick-key overview of every named system, by system key 0..99.
report_document system_keys_report(const scanner_model& m, const QString& date_text);
// The group quick keys of one system as its view lists them (see qkey_rules.h).
report_document group_keys_report(const system_slot& s, const qkey_lists& lists, const QString& date_text);

// The message of a failed print; `group` counts from 0 as the editor's tabs.
QString print_problem_text(int group, int error_number, const QString& error_text);
// Error number of a printer that cannot be opened or fed a new page.
constexpr int printer_error = 482;

// The report as plain text: texts padded to their columns, a rule as a row of
// dashes, a form feed between pages. Steps leave no trace.
QString report_text(const report_document& doc);

}  // namespace kav
