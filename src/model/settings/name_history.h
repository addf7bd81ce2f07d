// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel names met so far ("history.txt"): a sorted list of up to 3500
// names that the name box suggests from.
#include <QString>
#include <QStringList>

#include "model/base/result.h"

namespace kav {

class name_history {
 public:
  static constexpr int max_names = 3500;
  static inline const QString file_name = QStringLiteral("history.txt");

  // Reads one name per line, up to 3500 lines; a missing file gives an empty list.
  void load(const QString& path);
  // Written through the checked save: on failure the old file stays.
  result<> save(const QString& path) const;

  // Adds a name that is not listed yet (compared after trimming blanks); false when it was listed or the list is full.
  bool add(const QString& name);
  bool contains(const QString& name) const;
  // Every name that begins with the trimmed text (exact comparison), in the list's order; none for an empty text.
  QStringList suggestions(const QString& typed) const;
  const QStringList& names() const { return names_; }

 private:
  QStringList names_;  // sorted
};

}  // namespace kav
