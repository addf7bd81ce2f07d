// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/channel_entry_rules.h"

#include "model/data/reference_tables.h"
#include "model/rules/table_check.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

constexpr int name_index = 1;

// Pads the row with empty cells up to the layout's column count; a longer row is not shortened.
void fit(QStringList& row, table_mode mode) {
  while (row.size() < column_count(mode)) row.append(QString());
}

// Step and Mode sit at indexes 8 and 9, so the row must already be fitted to a conventional or
// race layout.
void auto_step_and_mode(QStringList& row) {
  if (row[row_step_index].isEmpty()) row[row_step_index] = QStringLiteral("Auto");
  if (row[row_mode_index].isEmpty()) row[row_mode_index] = QStringLiteral("Auto");
}

void name_from_frequency(QStringList& row, const entry_context& ctx) {
  // Option 9 names an unnamed channel by its frequency; it runs after normalising, so the name
  // uses the normalised text.
  if (row[name_index].isEmpty() && ctx.option && ctx.option(9)) row[name_index] = row[0] + QStringLiteral(" MHz");
}

void defaults(QStringList& row, const entry_context& ctx) {
  if (ctx.defaults) fill_default_data(row, ctx.mode, *ctx.defaults, ctx.trunk_type);
}

}  // namespace

bool complete_typed_frequency(QStringList& row, const entry_context& ctx) {
  fit(row, ctx.mode);
  const QString typed = row[0];
  if (leading_value(typed) == 0) return false;
  // Auto goes in before the band plan so a matching rule can still replace it; the plan reads the
  // typed text, which is normalised only afterwards.
  auto_step_and_mode(row);
  // Race channels are frequencies like conventional ones; trunk IDs never reach here.
  if (ctx.plan) ctx.plan->apply(typed, row);
  row[0] = normalise_frequency(typed);
  name_from_frequency(row, ctx);
  defaults(row, ctx);
  return true;
}

void complete_box_frequency(QStringList& row, const QString& box_text, const entry_context& ctx) {
  fit(row, ctx.mode);
  row[0] = normalise_frequency(box_text);
  // An emptied box leaves an empty row, without defaults.
  if (row[0].isEmpty()) return;
  name_from_frequency(row, ctx);
  defaults(row, ctx);
  // Here the defaults come first, and Auto only fills a Step or Mode still empty after them.
  auto_step_and_mode(row);
}

void complete_trunk_id(QStringList& row, const QString& text, const entry_context& ctx) {
  fit(row, ctx.mode);
  row[0] = text.isEmpty() ? QString() : verid(text, ctx.trunk_type);
  if (!row[0].isEmpty()) defaults(row, ctx);
}

tone_entry complete_tone(const QString& typed) {
  // A text that reads as 0 is kept as typed and not marked as changed.
  if (leading_value(typed) == 0) return {typed, false};
  const QString snapped = versub(typed);
  return {snapped, snapped != typed};
}

tone_suggestions suggest_tones(const QString& typed, const tone_suggestions& previous) {
  tone_suggestions out = previous;
  const QStringList& tones = ctcss_tones();
  for (int i = 0; i < int(tones.size()); ++i) {
    if (!tones[i].startsWith(typed)) continue;
    const int position = i + 1;  // tones sit at positions 1..50
    // The five labels cover two positions below to two above the match: a match at index 0
    // (position 1) leaves label 0 unchanged and fills the rest from positions 0 to 3.
    for (int k = 0; k < 5; ++k) {
      const int p = position - 2 + k;
      if (p >= 0) out.tones[k] = ctcss_tone(p);
    }
    break;
  }
  if (typed.contains(u'.')) {
    out.codes = {};
    return out;
  }
  const QStringList& codes = dcs_codes();
  for (int j = 0; j < int(codes.size()); ++j) {
    if (!codes[j].startsWith(typed)) continue;
    for (int k = 0; k < 3; ++k) {
      const int p = j - 1 + k;
      if (p >= 0) out.codes[k] = dcs_code(p);
    }
    break;
  }
  return out;
}

void apply_band_plan(std::vector<QStringList>& rows, const band_plan& plan) {
  // Each row is padded to the conventional layout before the plan reads its frequency in cell 0.
  for (auto& row : rows) {
    fit(row, table_mode::conventional);
    plan.apply(row[0], row);
  }
}

}  // namespace kav
