// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/system_loader.h"

#include <QFileInfo>

#include "model/data/scanner_model.h"
#include "model/formats/system_file.h"
#include "model/formats/uasd_reader.h"

namespace kav::cli {

// Existence is checked first, so a missing path gets not_found_text. An empty result means the
// path is worth trying.
QString unreadable_reason(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return not_found_text(path);
  if (!info.isFile() || !info.isReadable()) return path + QStringLiteral(": cannot be read");
  return {};
}

// Names that are not UASD go to add_system_from_file. A UASD file needs a free slot first (0 means
// none). A failed store frees both the slot and its channel store; an import that found no system
// only clears the slot. A success keeps the import's problems.
result<int> load_system(scanner_model& model, const QString& path) {
  if (const QString reason = unreadable_reason(path); !reason.isEmpty()) return result<int>::failed({}, reason);
  if (!is_uasd_name(path)) return add_system_from_file(model, path);
  const int slot = model.find_free_slot();
  if (slot == 0) return result<int>::failed({}, QStringLiteral("No free system slot"));
  const uasd_result r = import_uasd(model, slot, path);
  if (r.store_failed) {
    unload_system(model, slot);
    return result<int>::failed({}, store_failed_text(model, path));
  }
  if (!r.added) {
    model.clear_slot(slot);
    return result<int>::failed({}, path + QStringLiteral(": no system in this UASD file (no \"SystemCT\" line)"));
  }
  result<int> loaded(slot);
  loaded.problems = r.problems;
  return loaded;
}

// Both steps are needed to make the slot free again for the next file.
void unload_system(scanner_model& model, int slot) {
  model.remove_system(slot);
  model.clear_slot(slot);
}

}  // namespace kav::cli
