// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recovery copy an instance keeps in its working folder while systems
// have unsaved changes: the system file of each such system, and a list of
// every open system in browser order with its own file name and, for an
// unsaved one, the name of its copy. It is written plainly, without waiting
// for the disk: a safety net for a crash, not a save.
#include <QByteArray>
#include <QString>
#include <vector>

#include "model/base/result.h"

namespace kav {

class scanner_model;

struct recovery_entry {
  QString file_name;    // the system's own file; empty when it never had one
  QString copy;         // its copy in the recovery folder; empty when its own file holds it
  QString quick_saved;  // as system_slot::quick_saved

  bool unsaved() const { return !copy.isEmpty(); }
};
using recovery_list = std::vector<recovery_entry>;

// Writes one file of the copy: a kill while it is written leaves the previous one whole.
result<> write_recovery_file(const QString& folder, const QString& name, const QByteArray& bytes);
result<> write_recovery_list(const QString& folder, const recovery_list& list);
result<recovery_list> read_recovery_list(const QString& folder);

// What the start-up asks before it restores the list.
QString recovery_question(const recovery_list& list);

// Opens the listed systems after those the model holds, in their order: an
// unsaved one from its copy, keeping its own file name; a saved one from its
// own file. Returns the slots filled; each system that could not be opened is a problem.
result<std::vector<int>> restore_recovery(scanner_model& model, const QString& folder, const recovery_list& list);

}  // namespace kav
