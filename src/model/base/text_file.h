// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing the program's plain text files: Windows-1252, CR LF.
#include <QString>
#include <QStringList>

#include "model/base/result.h"

namespace kav {

// All lines of a file, read tolerantly: CR LF, LF alone or CR alone end a line,
// a missing last line end is fine. When the file cannot be opened, a problem
// names it with the system's reason.
result<QStringList> read_lines(const QString& path);

// Lines of a text, split as read_lines does.
QStringList split_lines(const QString& text);

// The text of a file, as one string (line ends kept), or the problem of opening it.
result<QString> read_text(const QString& path);

// Joins lines with CR LF after each line.
QByteArray crlf_bytes(const QStringList& lines);

// Replaces the file only once the new content is completely written and
// committed, so a failed save leaves the previous file as it was. A target
// that is a device or a pipe is written to directly. A failure is one problem:
// the path and the system's reason.
result<> save_file(const QString& path, const QByteArray& content);
result<> save_lines(const QString& path, const QStringList& lines);

// What the user is told when a save failed: "<what> NOT SAVED! Error while saving: <reason>".
QString not_saved_message(const QString& what, const QString& reason);

}  // namespace kav
