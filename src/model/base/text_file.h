// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing the program's plain text files: Windows-1252, CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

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

// The bytes of a file, or the problem of opening it.
result<QByteArray> read_bytes(const QString& path);

// Cuts bytes into lines as read_lines does, without decoding them.
class byte_lines {
 public:
  explicit byte_lines(QByteArrayView bytes) : bytes_(bytes) {}
  bool at_end() const { return pos_ >= bytes_.size(); }
  // Offset of the next line in the bytes.
  qsizetype position() const { return pos_; }
  // The next line without its line end; empty past the end.
  QByteArrayView next();

 private:
  QByteArrayView bytes_;
  qsizetype pos_ = 0;
};

// Appends every line of `bytes` to `out` with CR LF after it, as
// crlf_bytes(split_lines(...)) would, but without decoding the text.
void append_crlf_lines(QByteArray& out, QByteArrayView bytes);

// Writes a scratch file of this instance's working folder: nobody else reads
// it and it is gone at exit, so nothing is synced. A failed write or close (a
// full disk) is still reported, and the old file is kept whole.
result<> write_scratch_file(const QString& path, const QByteArray& content);

// Replaces the file only once the new content is completely written and
// committed, so a failed save leaves the previous file as it was. A target
// that is a device or a pipe is written to directly. A failure is one problem:
// the path and the system's reason.
result<> save_file(const QString& path, const QByteArray& content);
result<> save_lines(const QString& path, const QStringList& lines);

// Saves several files as save_file saves each, but writes every new file
// before any is synced and syncs them all before any replaces its old file,
// so the file system can commit them together. One result per file, in order.
struct file_to_save {
  QString path;
  QByteArray content;
};
std::vector<result<>> save_files(const std::vector<file_to_save>& files);

// What the user is told when a save failed: "<what> NOT SAVED! Error while saving: <reason>".
QString not_saved_message(const QString& what, const QString& reason);

}  // namespace kav
