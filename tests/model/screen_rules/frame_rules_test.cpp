// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/screen_rules/frame_rules.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

TEST(frame_captions, with_and_without_profile) {
  EXPECT_EQ(start_caption(), "KAV230 LT software for Uniden USC230");
  EXPECT_EQ(profile_caption(QStringLiteral("/p/a.pfl")), "KAV230 LT for Uniden USC230 - Profile: /p/a.pfl");
  EXPECT_EQ(profile_caption(QString()), "KAV230 LT for Uniden USC230");
}

// Cases show 1440 twips to the inch: 3000 twips at 96 dpi is 3000 * 96 / 1440 = 200 px, and 1000
// twips at 120 dpi is 83.3, which is expected as 83.
TEST(frame_geometry, twips_and_pixels) {
  struct {
    int twips;
    double dpi;
    int px;
  } cases[] = {{1440, 96, 96}, {3000, 96, 200}, {135, 96, 9}, {0, 120, 0}, {1000, 120, 83}};
  for (const auto& c : cases) EXPECT_EQ(twips_to_px(c.twips, c.dpi), c.px) << c.twips;
  EXPECT_EQ(px_to_twips(200, 96), 3000);
  // A dpi of zero gives 0 rather than a division by zero.
  EXPECT_EQ(px_to_twips(10, 0), 0);
}

// The splitter's left edge stays at least 1000 and at most width - 1001, so 11500 in a width of
// 12000 becomes 10999. When that upper limit falls below 1000, as in a width of 1500, 1000 wins.
TEST(frame_geometry, splitter_limits) {
  struct {
    int left;
    int width;
    int result;
  } cases[] = {{500, 12000, 1000}, {1000, 12000, 1000}, {5000, 12000, 5000}, {11500, 12000, 10999}, {3000, 1500, 1000}};
  for (const auto& c : cases) EXPECT_EQ(clamp_splitter(c.left, c.width), c.result) << c.left;
}

// State 2 gives a maximised window, and 0 and 1 give a normal one. One bad stored value, such as a
// left of 0 or a top of -40, replaces all four with 100, 100, 11640, 8100. A window whose left and
// top reach 27500 and 15500 on a 28000 by 16000 screen is moved to 100, 100 but keeps its size;
// one twip less is kept as stored.
TEST(frame_geometry, window_placement) {
  struct {
    int state;
    window_geometry stored;
    window_state want_state;
    window_geometry want;
  } cases[] = {
      {2, {100, 100, 11640, 8100}, window_state::maximised, {100, 100, 11640, 8100}},
      {0, {2000, 1500, 9000, 7000}, window_state::normal, {2000, 1500, 9000, 7000}},
      {1, {2000, 1500, 9000, 7000}, window_state::normal, {2000, 1500, 9000, 7000}},
      {0, {0, -40, 900, 1000}, window_state::normal, {100, 100, 11640, 8100}},
      {0, {27500, 15500, 9000, 7000}, window_state::normal, {100, 100, 9000, 7000}},  // off screen
      {0, {27499, 15499, 9000, 7000}, window_state::normal, {27499, 15499, 9000, 7000}},
  };
  for (const auto& c : cases) {
    const window_placement p = place_window(c.state, c.stored, 28000, 16000);
    EXPECT_EQ(p.state, c.want_state);
    EXPECT_EQ(p.geometry.left, c.want.left);
    EXPECT_EQ(p.geometry.top, c.want.top);
    EXPECT_EQ(p.geometry.width, c.want.width);
    EXPECT_EQ(p.geometry.height, c.want.height);
  }
}

// Unlike place_window, a bad value here is replaced on its own: a left of 0 becomes 100 and a
// width of 900 becomes 11640, while the top and height stay. The off-screen limit is 1000 twips
// short of the screen's far edges, where the main window's limit is 500.
TEST(frame_geometry, csv_mapper_placement_takes_each_value_on_its_own) {
  struct {
    window_geometry stored;
    window_geometry want;
  } cases[] = {
      {{2000, 1500, 9000, 7000}, {2000, 1500, 9000, 7000}},
      {{0, 1500, 900, 7000}, {100, 1500, 11640, 7000}},
      {{2000, -1, 9000, 1000}, {2000, 100, 9000, 8100}},
      {{27000, 15000, 9000, 7000}, {100, 100, 9000, 7000}},  // off the 28000 x 16000 screen
      {{26999, 14999, 9000, 7000}, {26999, 14999, 9000, 7000}},
  };
  for (const auto& c : cases) {
    const window_geometry g = place_csv_mapper(c.stored, 28000, 16000);
    EXPECT_EQ(g.left, c.want.left) << c.stored.left;
    EXPECT_EQ(g.top, c.want.top) << c.stored.top;
    EXPECT_EQ(g.width, c.want.width) << c.stored.width;
    EXPECT_EQ(g.height, c.want.height) << c.stored.height;
  }
}

// The .mem and .pfl checks ignore case, so a.MEM is kept and p.PFL gets no second .pfl. A name
// that is only .pfl gets 246profile.pfl in the same folder as its creator path.
TEST(frame_files, extensions) {
  struct {
    const char* in;
    const char* mem;
    const char* pfl;
    const char* creator;
  } cases[] = {
      {"/d/Untitled", "/d/Untitled.mem", "/d/Untitled.pfl", "/d/Untitled.pfl"},
      {"/d/a.mem", "/d/a.mem", "/d/a.mem.pfl", "/d/a.mem.pfl"},
      {"/d/a.MEM", "/d/a.MEM", "/d/a.MEM.pfl", "/d/a.MEM.pfl"},
      {"/d/p.PFL", "/d/p.PFL.mem", "/d/p.PFL", "/d/p.PFL"},
      {"/d/.pfl", "/d/.pfl.mem", "/d/.pfl", "/d/246profile.pfl"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(with_mem_extension(c.in), QString::fromLatin1(c.mem));
    EXPECT_EQ(with_pfl_extension(c.in), QString::fromLatin1(c.pfl));
    EXPECT_EQ(profile_creator_path(c.in), QString::fromLatin1(c.creator));
  }
}

// Caption|pattern pairs become Qt filters "caption (patterns)" joined by ";;". A ";" inside a
// pattern turns into a blank, and "*.*" turns into "*".
TEST(frame_files, dialog_filters) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"KAV Profile files|*.pfl", "KAV Profile files (*.pfl)"},
      {"UASD Data Files|*.usd|All Files|*.*", "UASD Data Files (*.usd);;All Files (*)"},
      {"A|*.mem;*.MEM|B", "A (*.mem *.MEM)"},  // a caption without pattern is dropped
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dialog_filter(c.in), QString::fromLatin1(c.out)) << c.in;
}

}  // namespace
}  // namespace kav
