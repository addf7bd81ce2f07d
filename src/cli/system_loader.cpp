// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/system_loader.h"

#include <QFileInfo>

#include "model/data/scanner_model.h"
#include "model/formats/system_file.h"
#include "model/formats/uasd_reader.h"

namespace kav::cli {

QString unreadable_reason(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return not_found_text(path);
  if (!info.isFile() || !info.isReadable()) return path + QStringLiteral(": cannot be read");
  return {};
}

loaded_system load_system(scanner_model& model, const QString& path) {
  loaded_system result;
  result.error = unreadable_reason(path);
  if (!result.error.isEmpty()) return result;
  if (is_uasd_name(path)) {
    const int slot = model.find_free_slot();
    if (slot == 0) {
      result.error = QStringLiteral("No free system slot");
      return result;
    }
    const uasd_result r = import_uasd(model, slot, path);
    if (r.store_failed) {
      unload_system(model, slot);
      result.error = store_failed_text(model, path);
      return result;
    }
    if (!r.added) {
      model.clear_slot(slot);
      result.error = path + QStringLiteral(": no system in this UASD file (no \"SystemCT\" line)");
      return result;
    }
    result.slot = slot;
    result.problems = r.problems;
    return result;
  }
  const auto added = add_system_from_file(model, path);
  result.error = added.message();
  result.slot = added.value;
  return result;
}

void unload_system(scanner_model& model, int slot) {
  model.remove_system(slot);
  model.clear_slot(slot);
}

}  // namespace kav::cli
