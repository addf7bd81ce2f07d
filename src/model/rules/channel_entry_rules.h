// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What completing a cell with Enter does to its row: the frequency, trunk ID
// and tone rules, the band plan and the default channel data.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "model/rules/band_plan.h"
#include "model/rules/channel_table_rules.h"
#include "model/settings/default_data.h"

namespace kav {

struct entry_context {
  table_mode mode = table_mode::conventional;
  option_test option;
  const band_plan* plan = nullptr;
  const default_data* defaults = nullptr;
  QString trunk_type;  // system record field 10
};

// A frequency typed straight into the cell (row[0] holds the typed text).
// Returns false when the text reads as 0 and nothing was changed.
bool complete_typed_frequency(QStringList& row, const entry_context& ctx);
// The frequency edit box's text written into the row (no band plan).
void complete_box_frequency(QStringList& row, const QString& box_text, const entry_context& ctx);
// A trunk ID (typed or from the box) into the row.
void complete_trunk_id(QStringList& row, const QString& text, const entry_context& ctx);

struct tone_entry {
  QString value;
  bool changed = false;  // snapped to another value: the cell is shown light yellow
};
tone_entry complete_tone(const QString& typed);

// The tone suggestion labels for a text typed into a CTCSS/DCS cell: five
// tones around the first tone that begins with the text, three DCS codes
// around the first code that begins with it (blank when the text has a point).
// Labels whose position falls below a table keep their previous text.
struct tone_suggestions {
  std::array<QString, 5> tones;
  std::array<QString, 3> codes;
};
tone_suggestions suggest_tones(const QString& typed, const tone_suggestions& previous);

// "Check Table using Bandplan" on rows; conventional layout only.
void apply_band_plan(std::vector<QStringList>& rows, const band_plan& plan);

}  // namespace kav
