#include "cli/system_loader.h"

#include <QFileInfo>

#include "model/data/scanner_model.h"
#include "model/formats/system_file.h"
#include "model/formats/uasd_reader.h"

namespace kav::cli {

loaded_system load_system(scanner_model& model, const QString& path) {
  loaded_system result;
  const QFileInfo info(path);
  if (!info.exists()) {
    result.error = not_found_text(path);
    return result;
  }
  if (!info.isFile() || !info.isReadable()) {
    result.error = path + QStringLiteral(": cannot be read");
    return result;
  }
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
  const add_result r = add_system_from_file(model, path);
  if (r.no_free_slot) result.error = QStringLiteral("No free system slot");
  else if (r.status == read_status::incompatible)
    result.error = path + QStringLiteral(": ") + QString::fromUtf16(incompatible_text);
  else if (r.status == read_status::missing) result.error = not_found_text(path);
  else if (r.status == read_status::store_failed) result.error = store_failed_text(model, path);
  result.slot = r.slot;
  return result;
}

void unload_system(scanner_model& model, int slot) {
  model.remove_system(slot);
  model.clear_slot(slot);
}

}  // namespace kav::cli
