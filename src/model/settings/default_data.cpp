// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/settings/default_data.h"

#include <QStringList>

#include "model/base/fields.h"
#include "model/base/text_file.h"

namespace kav {
namespace {

// A whole number within lo..hi, else 0.
int checked(const QString& text, int lo, int hi) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok && v >= lo && v <= hi ? v : 0;
}

}  // namespace

default_data default_data::read(const QString& path) {
  default_data d;
  const auto text = read_text(path);
  if (!text.ok()) {
    d.use.fill(true);
    return d;
  }
  // Values follow one another as the stored files are read back: at commas or line ends.
  value_reader in(text.value);
  for (auto& u : d.use) u = checked(in.next(), 0, 1) == 1;
  for (auto& v : d.value) v = checked(in.next(), 0, 2);
  return d;
}

result<> default_data::write(const QString& path) const {
  QStringList lines;
  for (bool u : use) lines.append(u ? QStringLiteral("1") : QStringLiteral("0"));
  for (int v : value) lines.append(QString::number(v >= 0 && v <= 2 ? v : 0));
  return save_lines(path, lines);
}

}  // namespace kav
