// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/band_plan.h"

#include <algorithm>
#include <utility>

#include "model/base/text_file.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// Position of an index text in a table; -1 when it is no index of it.
int table_index(const QString& text, const QStringList& table) {
  bool ok = false;
  const int i = text.toInt(&ok);
  return (ok && i >= 0 && i < table.size()) ? i : -1;
}

// The table text is written only when the index is valid and the row has that cell; otherwise the
// cell stays as it is.
void set_cell(QStringList& row, int cell, const QStringList& table, const QString& index) {
  const int i = table_index(index, table);
  if (i >= 0 && cell < row.size()) row[cell] = table[i];
}

}  // namespace

QString band_rule::line() const { return QStringList{enabled, from, to, mode, step}.join(u','); }

void band_plan::load(const QString& path) {
  // Rules are reset first, so a rule with no line stays empty; lines past the tenth are ignored
  // and missing fields read as empty.
  rules_ = {};
  const auto lines = read_lines(path);
  for (int i = 0; i < band_rule_count && i < lines.value.size(); ++i) {
    const QStringList f = lines.value.at(i).split(u',');
    auto field = [&f](int n) { return n < f.size() ? f[n] : QString(); };
    rules_[std::size_t(i)] = {field(0), field(1), field(2), field(3), field(4)};
  }
}

result<> band_plan::save(const QString& path) const {
  QStringList lines;
  for (const auto& r : rules_) lines << r.line();
  return save_lines(path, lines);
}

void band_plan::apply(const QString& frequency, QStringList& row) const {
  const double f = leading_value(frequency);
  if (f == 0) return;
  // Every enabled rule whose inclusive range holds the frequency writes its cells, so later rules
  // override earlier ones: with rule 1 at 76 to 108 in FM and rule 2 at 88 to 90 in AM, 89.5 ends
  // as AM.
  for (const auto& r : rules_) {
    if (!r.is_enabled() || f < leading_value(r.from) || f > leading_value(r.to)) continue;
    set_cell(row, row_mode_index, band_modes, r.mode);
    set_cell(row, row_step_index, band_steps, r.step);
  }
}

band_lines band_plan::window_lines() const {
  band_lines out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto& r = rules_[i];
    // A mode or step index outside its table shows as position 0, the "Auto" entry.
    out[i] = {r.is_enabled(), r.from, r.to, std::max(0, table_index(r.mode, band_modes)),
              std::max(0, table_index(r.step, band_steps))};
  }
  return out;
}

QStringList band_plan::apply_window(band_lines& lines) {
  QStringList file;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto& l = lines[i];
    l.from = normalise_frequency(l.from);
    l.to = normalise_frequency(l.to);
    // Reversed bounds are swapped: From 108 and To 88 become From 88 and To 108.
    if (leading_value(l.from) > leading_value(l.to)) std::swap(l.from, l.to);
    if (l.mode == 0 && l.step == 0) l.ticked = false;
    if (l.from.isEmpty() || l.to.isEmpty()) l.ticked = false;
    auto& r = rules_[i];
    const QString mode = QString::number(l.mode);
    const QString step = QString::number(l.step);
    if (l.ticked) r = {QStringLiteral("1"), l.from, l.to, mode, step};
    else r.enabled = QStringLiteral("0");  // the other fields keep their old values
    // The file line holds the window's values even for an unticked line, whose rule keeps its old
    // range and indexes, so file and rules can differ until the file is loaded again.
    file << QStringList{l.ticked ? QStringLiteral("1") : QStringLiteral("0"), l.from, l.to, mode, step}.join(u',');
  }
  return file;
}

}  // namespace kav
