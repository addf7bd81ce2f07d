// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl diff A B: the differences between two system files, or two sets of
// systems (folders of system files, profiles) paired by system name.
#include <QDir>
#include <QFileInfo>

#include "cli/command.h"
#include "cli/system_loader.h"
#include "link/read_back.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "model/systems/system_diff.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

struct side {
  bool is_set = false;  // a folder or a profile, paired by name
  std::vector<system_snapshot> systems;
  QString error;
};

// The system files a path stands for: a folder's *.mem files in name order,
// the files a profile lists, or the file itself.
QStringList files_of(const QString& path, bool& is_set, QString& error) {
  const QFileInfo info(path);
  if (!info.exists()) {
    error = not_found_text(path);
    return {};
  }
  if (info.isDir()) {
    is_set = true;
    if (!info.isReadable()) error = path + QStringLiteral(": cannot be read");
    QStringList files;
    const QDir dir(path);
    for (const QString& name : dir.entryList({QStringLiteral("*.mem")}, QDir::Files, QDir::Name))
      files << dir.filePath(name);
    return files;
  }
  if (info.suffix().compare(u"pfl", Qt::CaseInsensitive) == 0) {
    is_set = true;
    if (!info.isReadable()) error = path + QStringLiteral(": cannot be read");
    return profile_system_lines(path);
  }
  return {path};
}

// Each system is read into a slot, kept as a snapshot and its slot freed, so
// no number of systems runs out of slots.
side load_side(scanner_model& model, const QString& path) {
  side s;
  const QStringList files = files_of(path, s.is_set, s.error);
  for (const QString& file : files) {
    if (!s.error.isEmpty()) break;
    const loaded_system loaded = load_system(model, file);
    if (loaded.slot == 0) {
      s.error = loaded.error;
      break;
    }
    s.systems.push_back(take_snapshot(model, loaded.slot));
    model.remove_system(loaded.slot);
    model.clear_slot(loaded.slot);
  }
  return s;
}

class diff_command : public command {
 public:
  QString name() const override { return QStringLiteral("diff"); }
  QString summary() const override {
    return QStringLiteral("Compare two system files, folders or profiles (exit 0 equal, 1 different).");
  }
  void describe(QCommandLineParser& p) const override {
    p.addPositionalArgument(
        QStringLiteral("A"),
        QStringLiteral("A system file (.mem, .usd), a folder (its *.mem files) or a profile (.pfl)."));
    p.addPositionalArgument(
        QStringLiteral("B"),
        QStringLiteral("The same for the other side. Two files are compared as they are; otherwise systems are "
                       "paired by name and a system of one side only is listed as \"only in A\" or \"only in B\". "
                       "Each difference is one line: SYSTEM / group N \"NAME\" / channel N (FREQUENCY): FIELD "
                       "\"value in A\" != \"value in B\". Nothing is printed when they are equal."));
    p.addOption({QStringLiteral("scanner"),
                 QStringLiteral("Compare only what the scanner stores, each channel as a send would store it "
                                "(e.g. a library against a fresh read).")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList paths = args.positionalArguments();
    if (paths.size() != 2) {
      io.err << "kavctl diff: give two files, folders or profiles A and B\n";
      return usage_error;
    }
    const side a = load_side(ws.model(), paths[0]);
    const side b = a.error.isEmpty() ? load_side(ws.model(), paths[1]) : side{};
    for (const QString& error : {a.error, b.error}) {
      if (!error.isEmpty()) {
        io.err << "kavctl diff: " << error << '\n';
        return failed;
      }
    }
    const diff_scope scope = args.isSet(QStringLiteral("scanner")) ? diff_scope::scanner : diff_scope::file;
    const std::vector<difference> diffs =
        a.is_set || b.is_set ? compare_system_sets(a.systems, b.systems, scope, channel_read_back)
                             : compare_systems(a.systems.front(), b.systems.front(), scope, channel_read_back);
    for (const difference& d : diffs) io.out << difference_text(d) << '\n';
    io.err << (diffs.empty() ? QStringLiteral("equal")
                             : QString::number(diffs.size()) +
                                   (diffs.size() == 1 ? QStringLiteral(" difference") : QStringLiteral(" differences")))
           << '\n';
    return diffs.empty() ? ok : failed;
  }
};

registration<diff_command> reg;

}  // namespace
}  // namespace kav::cli
