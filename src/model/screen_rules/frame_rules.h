// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rules of the main window that need no window: product identity, captions,
// geometry in twips, and the names the file dialogs return.
#include <QString>

#include "kav_version.h"
#include "model/settings/settings_store.h"

namespace kav {

namespace product {
inline const QString label = QStringLiteral("KAV230 LT");
inline const QString scanner_name = QStringLiteral("Uniden USC230");
inline const QString scanner_model = QStringLiteral("USC230");
inline const QString version = QStringLiteral(KAV_VERSION);
}  // namespace product

// "KAV230 LT software for Uniden USC230": the caption at start-up.
QString start_caption();
// With a profile: "KAV230 LT for Uniden USC230 - Profile: " + path; without: "KAV230 LT for Uniden USC230".
QString profile_caption(const QString& profile_path);

constexpr int twips_per_inch = 1440;
int twips_to_px(int twips, double dpi);
int px_to_twips(int px, double dpi);

// The splitter's left edge may stay at or right of 1000 twips and left of the window width less 1000.
int clamp_splitter(int left_twips, int window_width_twips);

enum class window_state { normal, minimised, maximised };
struct window_placement {
  window_state state = window_state::maximised;
  window_geometry geometry;  // twips
};
// Stored state "0" and "2" are used as stored, anything else is normal; a
// position outside (0, screen - 500) becomes 100; a size of 1000 or less keeps the default.
window_placement place_window(int stored_state, const window_geometry& stored, int screen_width_twips,
                              int screen_height_twips);

// The CSV mapper's stored place, each value on its own: a left or top only
// inside (0, screen - 1000), a width or height only above 1000; any other
// value keeps its default.
window_geometry place_csv_mapper(const window_geometry& stored, int screen_width_twips, int screen_height_twips);

// A chosen save name without ".mem"/".MEM" gets ".mem" appended.
QString with_mem_extension(const QString& path);
// A chosen save name without ".pfl"/".PFL" gets ".pfl" appended.
QString with_pfl_extension(const QString& path);
// As with_pfl_extension, and a bare ".pfl" file name becomes "246profile.pfl".
QString profile_creator_path(const QString& path);

// "Caption|*.ext|Caption|*.*" as a file dialog filter: "Caption (*.ext);;Caption (*)".
QString dialog_filter(const QString& program_filter);

}  // namespace kav
