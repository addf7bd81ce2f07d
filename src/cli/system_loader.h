// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening one system file of any accepted kind (system file of any version,
// or a UASD file) into a free slot, with the message a user needs on failure.
#include <QString>

#include "model/base/result.h"

namespace kav {
class scanner_model;
namespace cli {

// Opens a system file or a UASD file into a free slot: the value is the slot,
// 0 when nothing was loaded, and then the problem says why. A UASD file that
// was loaded may come with problems too: what its import left out or changed.
result<int> load_system(scanner_model& model, const QString& path);

// Why `path` cannot be opened as a system: missing, not a plain file or not
// readable; empty when it can be tried.
QString unreadable_reason(const QString& path);

// Frees the slot of a loaded system and its channel store, so a run over many files needs one slot.
void unload_system(scanner_model& model, int slot);

}  // namespace cli
}  // namespace kav
