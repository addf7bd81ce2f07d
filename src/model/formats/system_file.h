// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system file (".mem"): one system's records, channel store and trunk
// frequencies. Reading accepts every earlier version and upgrades it.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/base/result.h"
#include "model/data/records.h"

namespace kav {

class scanner_model;

inline constexpr char16_t incompatible_text[] = u"File not compatible, or saved in newer format";

// Reads a system file into `slot` (which the caller found free) and its
// channel store. The slot is not registered; see add_system_from_file. A file
// that cannot be taken is one problem whose text is the user's message: "Not
// found: ", not a plain file, channels not written to the working folder (the
// file named in the text), or incompatible (the file as the problem's place).
result<> read_system_file(scanner_model& model, int slot, const QString& path);

// What read_system_file takes from a file, without a slot or a channel store:
// the records, and the channel section as its store would hold it.
struct system_file_content {
  system_slot records;
  QByteArray channels;
};
result<system_file_content> read_system_content(const QString& path);

// Writes the system of `slot` to `path`; the value is the path actually
// written (a bare extension becomes "dar246" + it). The new file replaces the
// old one only once it is completely written. A failure is one problem: when
// silent, the path and the system's reason; otherwise the message for the
// user, after a record was appended to the failure log and an emergency copy
// written, both in the program's emergency folder.
result<QString> write_system_file(const scanner_model& model, int slot, const QString& path, bool silent);

// Writes several systems as write_system_file writes each, but every file is
// written before any is synced and renamed (see save_files). One result per
// system, in order.
struct system_to_write {
  int slot = 0;
  QString path;
};
std::vector<result<QString>> write_system_files(const scanner_model& model, const std::vector<system_to_write>& systems,
                                                bool silent);

// The file bytes a system would be written as; a problem when its channel
// store exists but cannot be read.
result<QByteArray> system_file_bytes(const scanner_model& model, int slot);
// The same for records and a channel store held elsewhere (what an editor
// holds and has not written back yet); the store's lines may end in any way.
QByteArray system_file_bytes(const system_slot& records, QByteArrayView store);
// The slot's channel store as it is written: its file as it stands, or for a
// slot that never had one, an empty store with the groups its records mark in
// use; a problem when the store exists but cannot be read.
result<QByteArray> stored_channel_bytes(const scanner_model& model, int slot);

// Finds a free slot, reads the file into it, stores the path as its file
// name, normalises the type code and registers the slot; the value is the
// slot filled. Nothing is added when no slot is free, the file is missing or
// it is refused: the value is 0 and the problem ("No free system slot", or
// the one of the read) says why.
result<int> add_system_from_file(scanner_model& model, const QString& path);

// A problem of a system file in a list of files: the file on its own line above
// what was wrong with it, unless the text names the file already.
QString listed_text(const problem& p);

// The "Not found: " message for a missing file.
QString not_found_text(const QString& path);

// The message for a path that exists but is no plain file: a folder, a pipe or a device.
QString not_a_file_text(const QString& path);

// The message for a file whose channels could not be written to the working folder.
QString store_failed_text(const scanner_model& model, const QString& path);

}  // namespace kav
