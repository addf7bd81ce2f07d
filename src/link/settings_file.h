// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Close Call settings file (".cgf", ".cg2"): an INI text with the one
// section "[test]" and one key per value, written in a fixed key order.
#include <QString>
#include <QStringList>

#include "link/scanner_settings.h"
#include "model/base/result.h"

namespace kav {

// The lines of the file, "[test]" first.
QStringList settings_file_lines(const scanner_settings& s);

// Writes the file, replacing an older one only once the new one is complete.
result<> save_settings_file(const QString& path, const scanner_settings& s);

// Reads every key of "[test]" into `s` the way the window loads a file: a
// missing key gives its default, a list position out of range (or no number)
// leaves that value as it was, and "CCMDE" changes the Close Call mode only
// when present. When the file cannot be read, `s` holds what all defaults
// give and the problem names the file and the reason.
result<> load_settings_file(const QString& path, scanner_settings& s);
void apply_settings_lines(const QStringList& lines, scanner_settings& s);

// The file name for a name chosen in a file dialog: ".cgf" is appended when
// the name contains none of ".CGF", ".cgf", ".CG2", ".cg2".
QString settings_file_name(const QString& chosen);

}  // namespace kav
