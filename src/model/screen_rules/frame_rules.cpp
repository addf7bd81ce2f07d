// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/screen_rules/frame_rules.h"

#include <QFileInfo>
#include <cmath>

namespace kav {

QString start_caption() { return product::label + QStringLiteral(" software for ") + product::scanner_name; }

QString profile_caption(const QString& profile_path) {
  QString caption = product::label + QStringLiteral(" for Uniden ") + product::scanner_model;
  if (!profile_path.isEmpty()) caption += QStringLiteral(" - Profile: ") + profile_path;
  return caption;
}

// 1440 twips make an inch, so 1440 twips at 96 dpi give 96 px. px_to_twips gives 0 for a dpi of 0
// or less.
int twips_to_px(int twips, double dpi) { return int(std::lround(twips * dpi / twips_per_inch)); }
int px_to_twips(int px, double dpi) { return dpi > 0 ? int(std::lround(px * twips_per_inch / dpi)) : 0; }

// The upper bound is applied first, so in a window narrower than 2001 twips the lower bound wins.
// For example, width 1500 gives a high of 499, and left ends at 1000.
int clamp_splitter(int left, int window_width) {
  const int low = 1000;
  const int high = window_width - 1000 - 1;
  if (left > high) left = high;
  return left < low ? low : left;
}

window_placement place_window(int stored_state, const window_geometry& stored, int screen_w, int screen_h) {
  window_placement p;
  // Only a stored state of 2 gives maximised; any other value, 0 included, gives normal. A width
  // or height of 1000 or less keeps window_placement's default geometry.
  p.state = stored_state == 2 ? window_state::maximised : window_state::normal;
  const auto inside = [](int v, int screen) { return v > 0 && v < screen - 500; };
  p.geometry.left = inside(stored.left, screen_w) ? stored.left : 100;
  p.geometry.top = inside(stored.top, screen_h) ? stored.top : 100;
  if (stored.width > 1000) p.geometry.width = stored.width;
  if (stored.height > 1000) p.geometry.height = stored.height;
  return p;
}

window_geometry place_csv_mapper(const window_geometry& stored, int screen_w, int screen_h) {
  const window_geometry d;
  // The margin here is 1000 twips rather than place_window's 500, and each rejected value falls
  // back to a default-constructed window_geometry.
  const auto inside = [](int v, int screen) { return v > 0 && v < screen - 1000; };
  return {inside(stored.left, screen_w) ? stored.left : d.left, inside(stored.top, screen_h) ? stored.top : d.top,
          stored.width > 1000 ? stored.width : d.width, stored.height > 1000 ? stored.height : d.height};
}

QString with_mem_extension(const QString& path) {
  // The extension may appear anywhere in the path, so "a.mem.bak" comes back unchanged.
  if (path.contains(u".mem") || path.contains(u".MEM")) return path;
  return path + QStringLiteral(".mem");
}

QString with_pfl_extension(const QString& path) {
  if (path.contains(u".pfl") || path.contains(u".PFL")) return path;
  return path + QStringLiteral(".pfl");
}

QString profile_creator_path(const QString& path) {
  const QFileInfo info(path);
  if (info.fileName().compare(u".pfl", Qt::CaseInsensitive) == 0)
    return info.path() + QStringLiteral("/246profile.pfl");
  return with_pfl_extension(path);
}

QString dialog_filter(const QString& program_filter) {
  // Captions and patterns alternate, and a trailing caption without a pattern is dropped.
  // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
  const QStringList parts = program_filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    pattern.replace(u';', u' ');
    filters << parts[i] + QStringLiteral(" (") + pattern + u')';
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace kav
