// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a read or a send did not do, item by item, and what each system ended
// up as: the session collects it so that the command-line tool and the
// communication window can list every failure and say what the scanner (or
// the program, after a read) holds now.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/base/result.h"

namespace kav {

struct transfer_problem {
  QString system;  // the system's name
  int slot = 0;    // its slot in the program (0: a system the program does not hold)
  int group = 0;   // group number 1.. (0: the system itself)
  QString group_name;
  int channel = 0;       // channel number within the group, 1.. (0: the group itself)
  QString channel_name;  // the channel's name and frequency, or the ID's name and ID
  QString failure;       // "not created: refused (ERR)", "name refused (NG)", "missing from read" ...
  // What failed is taken by the scanner only from its keypad (a trunk
  // system's frequencies): no send could have written it, and the rest of
  // the transfer is not held up by it.
  bool keypad_only = false;

  // The same as a problem of a file, so a list can hold both: the system, group
  // and channel are its place, the failure is what; the item was not transferred.
  problem as_problem() const;
  // One line: System "Fire", group 2 "Tac", channel 3 "Disp 0154.4300": not created: no reply
  QString text() const { return as_problem().text(); }
};

struct transfer_outcome {
  enum class state { complete, partial, none };
  int slot = 0;
  QString name;
  state how = state::none;  // send: created in full, in part, not at all; read: read in full, in part, not at all
};

struct transfer_report {
  std::vector<transfer_problem> problems;
  std::vector<transfer_outcome> systems;  // in the order of the read or send
  QStringList erased;                     // the scanner's systems a send erased first, by name

  bool ok() const { return problems.empty(); }
  // Problems there are, and each is of something only the scanner's keypad can enter.
  bool only_keypad_left() const;
  void clear() {
    problems.clear();
    systems.clear();
    erased.clear();
  }
  const transfer_outcome* outcome_for_slot(int slot) const;
  // The problems of one slot as one line for a file list: "group 1 "A" channel 3: missing from read; ..."
  QString summary_for_slot(int slot) const;
  // "complete: A, B; partial: C; not at all: D" (an empty part is left out)
  QString holdings(const QString& complete, const QString& partial, const QString& none) const;
};

}  // namespace kav
