// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/rules/channel_entry_rules.h"

using namespace kav;

namespace {

// entry_fixture gives each case a band plan whose rule 1 is enabled for 76.0000–87.9500 with mode
// "1". Its defaults have every use flag set and every value zero. The loops construct a fresh
// fixture per case, so changes to plan or copy_name never carry into the next case.
struct entry_fixture {
  band_plan plan;
  default_data defaults;
  // The option lambda in ctx captures this, so it reads copy_name at call time, and setting the
  // field after a context is built still takes effect.
  bool copy_name = false;
  entry_fixture() {
    defaults.use.fill(true);  // as with no defdata.ini
    defaults.value.fill(0);
    auto& r = plan.rule(1);
    r.enabled = "1";
    r.from = "76.0000";
    r.to = "87.9500";
    r.mode = "1";  // FM
    r.step = "0";
  }
  entry_context ctx(table_mode mode = table_mode::conventional, const QString& trunk_type = "0") {
    // The option test answers true only for flag 9 and only while copy_name is set. plan and
    // defaults go in as pointers, so a context must not outlive its fixture.
    return {mode, [this](int f) { return f == 9 && copy_name; }, &plan, &defaults, trunk_type};
  }
  // The row has 12 empty cells, with only index 0 (frequency) and index 9 (mode) filled. The
  // checks can then see which cells the completion functions write.
  static QStringList row(const QString& freq, const QString& mode = "") {
    QStringList r(12);
    r[0] = freq;
    r[9] = mode;
    return r;
  }
};

}  // namespace

TEST(channel_entry_rules, frequencies_by_path) {
  struct freq_case {
    const char* what;
    bool typed;  // straight into the cell, else through the edit box
    table_mode mode;
    QString input, mode_before, frequency, mode_after;
  };
  const auto conv = table_mode::conventional;
  const freq_case cases[] = {
      {"box with a comma", false, conv, "154,5", "", "154.5000", "Auto"},
      {"typed, in a band plan rule", true, conv, "80", "NFM", "80.0000", "FM"},
      {"box skips the band plan", false, conv, "80", "NFM", "80.0000", "NFM"},
      {"race, typed, in a band plan rule", true, table_mode::race, "80", "NFM", "80.0000", "FM"},
      {"typed outside the rules", true, conv, "154.43", "", "154.4300", "Auto"},
  };
  for (const auto& c : cases) {
    entry_fixture f;
    // A typed case puts the input straight into the frequency cell. A box case starts with an
    // empty cell and passes the input separately.
    QStringList r = entry_fixture::row(c.typed ? c.input : "", c.mode_before);
    if (c.typed) {
      EXPECT_TRUE(complete_typed_frequency(r, f.ctx(c.mode))) << c.what;
    } else {
      complete_box_frequency(r, c.input, f.ctx(c.mode));
    }
    // 80 lies inside rule 1. The typed path changes NFM to FM, but the box path keeps NFM, so only
    // typed entry consults the band plan. In race mode the rule still applies.
    EXPECT_EQ(r[0], c.frequency) << c.what;
    EXPECT_EQ(r[9], c.mode_after) << c.what;
    // Whichever path is taken, column 9 becomes Auto and columns 3, 5, 6 and 7 become Off. The
    // name stays empty because copy_name is false here.
    EXPECT_EQ(r[8], "Auto") << c.what;
    for (int i : {2, 4, 5, 6}) EXPECT_EQ(r[i], "Off") << c.what << " column " << i + 1;
    EXPECT_EQ(r[1], "") << c.what;
  }
}

TEST(channel_entry_rules, name_from_frequency_and_zero_values) {
  entry_fixture f;
  f.copy_name = true;
  QStringList r = entry_fixture::row("");
  // With flag 9 on, an empty name is filled from the normalised frequency plus " MHz", while a
  // name already present ("Fire") is kept.
  complete_box_frequency(r, "154,5", f.ctx());
  EXPECT_EQ(r[1], "154.5000 MHz");
  r = entry_fixture::row("");
  r[1] = "Fire";
  complete_box_frequency(r, "154.5", f.ctx());
  EXPECT_EQ(r[1], "Fire");
  r = entry_fixture::row("0");
  // A typed "0" is rejected with false and an empty box entry does nothing; in both cases the row
  // is compared whole to show that no cell was touched.
  EXPECT_FALSE(complete_typed_frequency(r, f.ctx()));
  EXPECT_EQ(r, entry_fixture::row("0"));
  r = entry_fixture::row("");
  complete_box_frequency(r, "", f.ctx());
  EXPECT_EQ(r, entry_fixture::row(""));
}

TEST(channel_entry_rules, trunk_ids_and_tones) {
  entry_fixture f;
  QStringList r(7);
  // Trunk type "3" converts "i12" into the numeric ID in column 1 and sets columns 3 and 4 to Off.
  // An empty entry leaves all seven cells empty.
  complete_trunk_id(r, "i12", f.ctx(table_mode::trunk, "3"));
  EXPECT_EQ(r[0], "700012");
  EXPECT_EQ(r[2], "Off");
  EXPECT_EQ(r[3], "Off");
  QStringList empty(7);
  complete_trunk_id(empty, "", f.ctx(table_mode::trunk, "3"));
  EXPECT_EQ(empty, QStringList(7));

  struct tone_case {
    QString typed, value;
    bool changed;
  };
  // complete_tone returns the value to store and whether it differs from what was typed. "100.0",
  // "023" and "0" pass through unchanged, while "101.0" is moved to "100.0".
  const tone_case tones[] = {{"100", "074", true},
                             {"100.0", "100.0", false},
                             {"101.0", "100.0", true},
                             {"023", "023", false},
                             {"0", "0", false}};
  for (const auto& t : tones) {
    const auto e = complete_tone(t.typed);
    EXPECT_EQ(e.value, t.value) << t.typed.toStdString();
    EXPECT_EQ(e.changed, t.changed) << t.typed.toStdString();
  }
}

TEST(channel_entry_rules, band_plan_over_rows_last_rule_wins) {
  entry_fixture f;
  // Rule 2 (80–85, mode "3") overlaps rule 1. 82.0000 falls in both and gets AM, so the later rule
  // wins. 77.0000 is only in rule 1 and gets FM. 154.0000 and the empty frequency keep NFM.
  auto& r2 = f.plan.rule(2);
  r2.enabled = "1";
  r2.from = "80.0000";
  r2.to = "85.0000";
  r2.mode = "3";  // AM
  r2.step = "0";
  std::vector<QStringList> rows{entry_fixture::row("82.0000", "NFM"), entry_fixture::row("77.0000", "NFM"),
                                entry_fixture::row("154.0000", "NFM"), entry_fixture::row("", "NFM")};
  apply_band_plan(rows, f.plan);
  EXPECT_EQ(rows[0][9], "AM");
  EXPECT_EQ(rows[1][9], "FM");
  EXPECT_EQ(rows[2][9], "NFM");
  EXPECT_EQ(rows[3][9], "NFM");
}

TEST(channel_entry_rules, tone_suggestions_around_the_first_match) {
  tone_suggestions before;
  // The placeholder letters show, per case, whether suggest_tones replaced a list or kept the
  // previous one.
  before.tones = {"a", "b", "c", "d", "e"};
  before.codes = {"x", "y", "z"};
  struct suggestion_case {
    QString typed;
    std::array<QString, 5> tones;
    std::array<QString, 3> codes;
  };
  const suggestion_case cases[] = {
      {"10", {"94.8", "97.4", "100.0", "103.5", "107.2"}, {"x", "y", "z"}},  // no DCS code begins with 10
      {"100.", {"94.8", "97.4", "100.0", "103.5", "107.2"}, {"", "", ""}},   // a point blanks the codes
      {"6", {"a", "0", "67.0", "69.3", "71.9"}, {"565", "606", "612"}},      // below the table: kept
      {"254", {"241.8", "250.3", "254.1", "0", ""}, {"x", "y", "z"}},        // no code match: kept
      {"02", {"a", "b", "c", "d", "e"}, {"x", "023", "025"}},
  };
  for (const auto& c : cases) {
    const auto got = suggest_tones(c.typed, before);
    EXPECT_EQ(got.tones, c.tones) << c.typed.toStdString();
    EXPECT_EQ(got.codes, c.codes) << c.typed.toStdString();
  }
}
