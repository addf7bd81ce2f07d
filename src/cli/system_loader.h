// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening one system file of any accepted kind (system file of any version,
// or a UASD file) into a free slot, with the message a user needs on failure.
#include <QString>

#include "model/formats/import_step.h"

namespace kav {
class scanner_model;
namespace cli {

struct loaded_system {
  int slot = 0;           // 0 when nothing was loaded
  QString error;          // why nothing was loaded
  problem_list problems;  // what a UASD import left out or changed
};

loaded_system load_system(scanner_model& model, const QString& path);

// Why `path` cannot be opened as a system: missing, not a plain file or not
// readable; empty when it can be tried.
QString unreadable_reason(const QString& path);

// Frees the slot of a loaded system and its channel store, so a run over many files needs one slot.
void unload_system(scanner_model& model, int slot);

}  // namespace cli
}  // namespace kav
