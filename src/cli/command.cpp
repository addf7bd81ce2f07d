// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kav::cli {

// A function-local static is built on first use, so every registration object in any file can push
// into it, whatever order the files are initialised in.
command_list& registry() {
  static command_list commands;
  return commands;
}

// Index 0 is the program name. Example: kavctl --home /x diff a b gives 3, since "/x" is skipped
// as the value of --home.
int command_index(const QStringList& args) {
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == u"--home") {
      ++i;
      continue;
    }
    if (!args[i].startsWith(u'-')) return i;
  }
  return -1;
}

bool can_write_into(const QString& folder, const QString& command, io& io) {
  // Qt replaces the X characters with a unique suffix. The temporary file is removed when probe
  // goes out of scope, so a successful check leaves nothing behind.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kavctl-probe-XXXXXX")));
  if (probe.open()) return true;
  io.err << "kavctl " << command << ": cannot write into " << folder << ": " << probe.errorString() << '\n';
  return false;
}

bool can_write_file(const QString& path, const QString& command, io& io) {
  const QFileInfo info(path);
  if (info.isDir()) {
    io.err << "kavctl " << command << ": cannot write " << path << ": it is a folder\n";
    return false;
  }
  // An existing device or pipe is accepted as it is, without probing its folder.
  if (info.exists() && !info.isFile()) return true;
  return can_write_into(info.absolutePath(), command, io);
}

}  // namespace kav::cli
