// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/result.h"

#include <algorithm>

namespace kav {

QString problem::text() const { return where.isEmpty() ? what : where + QStringLiteral(": ") + what; }

bool problem_report::dropped_any() const {
  return std::any_of(problems.begin(), problems.end(), [](const problem& p) { return p.dropped; });
}

void problem_report::add(QString where, QString what, bool dropped) {
  problems.push_back({std::move(where), std::move(what), dropped});
}

// The step's problems go after those already held, in their order and with their dropped flags.
void problem_report::add(const problem_report& step) {
  problems.insert(problems.end(), step.problems.begin(), step.problems.end());
}

QStringList problem_report::texts() const {
  QStringList out;
  out.reserve(int(problems.size()));
  for (const auto& p : problems) out << p.text();
  return out;
}

QString problem_report::message() const { return texts().join(u'\n'); }

// Unlike message, each place is left out, so a caller that names the place itself does not show it
// twice.
QString problem_report::what() const {
  QStringList out;
  out.reserve(int(problems.size()));
  for (const auto& p : problems) out << p.what;
  return out.join(u'\n');
}

}  // namespace kav
