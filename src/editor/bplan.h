// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band plan window "Software Bandplan:": ten user rules that choose Mode
// (and Step) of a conventional channel by its frequency, beside the scanner's
// own band plan for reference.
#include <QDialog>
#include <array>

#include "model/rules/band_plan.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kav {

class user_dialogs;

class bplan : public QDialog {
  Q_OBJECT
 public:
  // `file` is the bplan.dat the rules are written to on Apply; a failed write is told through `dialogs`.
  bplan(band_plan& plan, QString file, user_dialogs& dialogs, QWidget* parent = nullptr);

  // Stores the lines into the rules and rewrites the file; the lines then show
  // what was stored (normalised, ordered, unticked).
  void apply();

 private:
  struct rule_row {
    QCheckBox* ticked;
    QLineEdit* from;
    QLineEdit* to;
    QComboBox* mode;
    QComboBox* step;
  };
  QWidget* build_rules();
  QWidget* build_reference();
  void show_lines(const band_lines& lines);

  band_plan& plan_;
  QString file_;
  user_dialogs& dialogs_;
  std::array<rule_row, band_rule_count> rows_{};
};

}  // namespace kav
