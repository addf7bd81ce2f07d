#pragma once
// The system file (".mem"): one system's records, channel store and trunk
// frequencies. Reading accepts every earlier version and upgrades it.
#include <QString>
#include <vector>

namespace kav {

class scanner_model;

inline constexpr char16_t incompatible_text[] = u"File not compatible, or saved in newer format";

// not_a_file: the path is a folder, a pipe or a device. store_failed: the
// slot's channel store could not be written to the working folder.
enum class read_status { ok, missing, not_a_file, incompatible, store_failed };

// Reads a system file into `slot` (which the caller found free) and its
// channel store. The slot is not registered; see add_system_from_file.
read_status read_system_file(scanner_model& model, int slot, const QString& path);

struct write_result {
  bool ok = true;
  QString path;     // the path actually written (a bare extension becomes "dar246" + it)
  QString reason;   // the system's reason for a failure
  QString message;  // the failure message for the user; empty on success or in silent mode
};

// Writes the system of `slot` to `path`. The new file replaces the old one
// only once it is completely written. Unless silent, a failure also appends
// a record to the failure log and writes an emergency copy, both in the
// program's emergency folder.
write_result write_system_file(const scanner_model& model, int slot, const QString& path, bool silent);

// Writes several systems as write_system_file does each, all files written
// before any is synced and renamed (see save_files). One result per system.
struct system_to_write {
  int slot = 0;
  QString path;
};
std::vector<write_result> write_system_files(const scanner_model& model, const std::vector<system_to_write>& systems,
                                             bool silent);

// The file bytes a system would be written as.
QByteArray system_file_bytes(const scanner_model& model, int slot);

struct add_result {
  read_status status = read_status::missing;
  int slot = 0;  // the slot filled; 0 when nothing was added
  bool no_free_slot = false;
};

// Finds a free slot, reads the file into it, stores the path as its file
// name, normalises the type code and registers the slot. Nothing is added
// when no slot is free, the file is missing or it is refused.
add_result add_system_from_file(scanner_model& model, const QString& path);

// The "Not found: " message for a missing file.
QString not_found_text(const QString& path);

// The message for a path that exists but is no plain file: a folder, a pipe or a device.
QString not_a_file_text(const QString& path);

// The message for a file whose channels could not be written to the working folder.
QString store_failed_text(const scanner_model& model, const QString& path);

}  // namespace kav
