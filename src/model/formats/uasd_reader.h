// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Import of UASD database files (".usd"): one system per file with its
// groups, channels or talk-group IDs and trunk frequencies.
#include <QString>
#include <functional>
#include <vector>

#include "model/formats/import_step.h"

namespace kav {

using uasd_result = import_result;

// The records of a UASD file's lines, with problems named by line number.
import_system parse_uasd(const QStringList& lines);

// Fills `slot` from the file: the slot is cleared first, then its records and
// channel store are written. The slot is registered only when the file holds
// a "SystemCT" line; a file that cannot be read leaves the records at their
// defaults and the slot free. What was left out is listed by line number.
uasd_result import_uasd(scanner_model& model, int slot, const QString& path);

// Imports every "*.usd" file of a folder, sorted by name, each into the next
// free slot (which becomes the current system); stops when no slot is free.
// `on_imported` runs after each file, so a window can show the system.
std::vector<uasd_result> import_uasd_folder(scanner_model& model, const QString& folder,
                                            const std::function<void(const uasd_result&)>& on_imported = {});

// A file is a UASD file when its extension is ".usd" (in any case); a ".usd"
// elsewhere in the name (y.usd.mem) does not count.
bool is_uasd_name(const QString& path);

// The value rules of the import, on their own (type words: type_from_uasd_word).
// "SEARCH", "NONE", "D023", "C670", "C1000" -> "Search", "", "023", "67.0", "100.0".
QString uasd_tone(const QString& field);
// Eight digits in units of 100 Hz -> "dddd.dddd"; shorter digit strings are
// padded with leading zeros; anything else gives an empty frequency.
QString uasd_frequency(const QString& field);

}  // namespace kav
