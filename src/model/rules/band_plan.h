// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The software band plan: ten user rules that choose Mode and Step of a
// conventional channel by its frequency, kept in "bplan.dat".
#include <QString>
#include <QStringList>
#include <array>

#include "model/base/result.h"

namespace kav {

constexpr int band_rule_count = 10;
inline const QString band_plan_file_name = QStringLiteral("bplan.dat");

// Mode and Step texts by rule index.
inline const QStringList band_modes = {"Auto", "FM", "NFM", "AM"};
inline const QStringList band_steps = {"Auto", "5.0",  "6.25", "7.5",  "10.0", "12.5",
                                       "15.0", "20.0", "25.0", "50.0", "100.0"};

// Indexes of the Step and Mode values in a conventional or race channel row.
constexpr int row_step_index = 8;
constexpr int row_mode_index = 9;

struct band_rule {
  QString enabled;  // "1" enabled, anything else disabled
  QString from;
  QString to;
  QString mode;  // index into band_modes
  QString step;  // index into band_steps

  bool is_enabled() const { return enabled == QLatin1String("1"); }
  QString line() const;  // "1,76.0000,87.9500,0,0"
  bool operator==(const band_rule&) const = default;
};

// One line of the band plan window.
struct band_line {
  bool ticked = false;
  QString from;
  QString to;
  int mode = 0;  // drop-down positions
  int step = 0;
  bool operator==(const band_line&) const = default;
};

using band_lines = std::array<band_line, band_rule_count>;

class band_plan {
 public:
  // Rules 1..10 from the file, one line each; a missing file or missing lines
  // leave the rules empty (disabled).
  void load(const QString& path);
  // Rewrites the file from the rules, or says why it could not.
  result<> save(const QString& path) const;

  // Sets Mode and Step of a channel row by the last enabled rule whose range
  // holds the frequency. A frequency of value 0 changes nothing; an index
  // outside the tables leaves its cell as it is.
  void apply(const QString& frequency, QStringList& row) const;

  // The window's lines as the rules stand.
  band_lines window_lines() const;
  // The window's Apply: normalises and orders From/To, unticks lines that
  // choose nothing, stores the ticked lines into the rules and disables the
  // others. Returns the lines to write to the file.
  QStringList apply_window(band_lines& lines);

  const std::array<band_rule, band_rule_count>& rules() const { return rules_; }
  band_rule& rule(int number) { return rules_.at(std::size_t(number - 1)); }  // 1..10

 private:
  std::array<band_rule, band_rule_count> rules_;
};

}  // namespace kav
