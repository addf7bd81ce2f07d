// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/settings/name_history.h"

#include <algorithm>

#include "model/base/text_file.h"

namespace kav {

void name_history::load(const QString& path) {
  names_.clear();
  const auto lines = read_lines(path);
  if (!lines.ok()) return;
  // The first 3500 lines are kept as read, blanks and repeats included, and then sorted.
  names_ = lines.value.mid(0, max_names);
  std::sort(names_.begin(), names_.end());
}

result<> name_history::save(const QString& path) const { return save_lines(path, names_); }

bool name_history::contains(const QString& name) const {
  const QString t = name.trimmed();
  return std::any_of(names_.begin(), names_.end(), [&t](const QString& n) { return n.trimmed() == t; });
}

bool name_history::add(const QString& name) {
  const QString t = name.trimmed();
  if (t.isEmpty() || names_.size() >= max_names || contains(t)) return false;
  // Inserting at the lower bound keeps the list sorted, so suggestions come out in order.
  names_.insert(std::lower_bound(names_.begin(), names_.end(), t), t);
  return true;
}

QStringList name_history::suggestions(const QString& typed) const {
  const QString t = typed.trimmed();
  if (t.isEmpty()) return {};
  QStringList out;
  for (const QString& n : names_)
    if (n.startsWith(t)) out.append(n);
  return out;
}

}  // namespace kav
