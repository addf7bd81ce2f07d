// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl info FILE...: a readable summary of each system file or UASD file.
#include <algorithm>

#include "cli/command.h"
#include "cli/system_loader.h"
#include "model/base/fields.h"
#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/data/reference_tables.h"
#include "model/formats/system_file.h"
#include "model/formats/uasd_reader.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// Any class code other than the three known ones, an empty one included, prints as "unknown"; the
// raw code is printed beside it either way.
QString class_name(const QString& cls) {
  if (cls == sys_class::conventional) return QStringLiteral("conventional");
  if (cls == sys_class::trunk) return QStringLiteral("trunk");
  if (cls == sys_class::race) return QStringLiteral("race");
  return QStringLiteral("unknown");
}

// Stored as key + 1; "0" or empty is none.
QString quick_key_text(const QString& stored) {
  bool ok = false;
  const int v = stored.toInt(&ok);
  // The stored value is one more than the key. For example, "1" prints key 0 and "10" prints key
  // 9, while "0", "11", an empty text or a non-number all print "none" because toInt fails or the
  // value falls outside 1..10.
  return ok && v >= 1 && v <= 10 ? QString::number(v - 1) : QStringLiteral("none");
}

// Prints the summary of one system; false when its channels could not be counted.
bool print_summary(const system_slot& s, const result<std::vector<int>>& counted, const QString& path, bool named,
                   io& io) {
  if (named) io.out << "File:        " << path << '\n';
  const QString cls = s.sys[sysdata::sys_class];
  bool numeric = false;
  // numeric guards the name lookup: a type that is not a number is still printed as stored, but
  // without a name in parentheses.
  const int type = s.sys[sysdata::type].toInt(&numeric);
  io.out << "Name:        " << s.sys[sysdata::name] << '\n' << "Type:        " << s.sys[sysdata::type];
  if (numeric && !system_type_name(type).isEmpty()) io.out << " (" << system_type_name(type) << ')';
  io.out << '\n'
         << "Class:       " << cls << " (" << class_name(cls) << ")\n"
         << "Quick key:   " << quick_key_text(s.sys[sysdata::quick_key]) << '\n';

  io.out << "Groups in use:\n";
  int in_use = 0;
  // counted.value holds one count per group, with index g for group g + 1, which is why s.groups
  // is read at g + 1. A negative count marks a group not in use. For example, {3, -1, 1} lists
  // group 1 with "3 channels" and group 3 with "1 channel".
  for (std::size_t g = 0; g < counted.value.size(); ++g) {
    const int channels = counted.value[g];
    if (channels < 0) continue;
    ++in_use;
    io.out << "  " << QString::number(g + 1).rightJustified(2) << "  "
           << s.groups[g + 1][groupdata::name].leftJustified(16) << "  " << channels
           << (channels == 1 ? " channel\n" : " channels\n");
  }
  if (in_use == 0) io.out << "  (none)\n";
  int rows = 0;
  // Trunk frequency rows run from 1 to trkfr_rows, and a row counts only when its first column is
  // filled.
  for (int r = 1; r <= trkfr_rows; ++r)
    if (!s.trkfr[r][1].isEmpty()) ++rows;
  io.out << "Trunk frequencies: " << rows << '\n';
  if (named) io.out << '\n';
  // The summary is printed before the count's failure is checked, so what was read still shows.
  // The false return then lets the caller set the exit code.
  if (!counted.ok()) {
    io.err << "kavctl info: the channels could not be read: " << counted.message() << '\n';
    return false;
  }
  return true;
}

// A system file is read in memory; a UASD file is imported into a slot of
// `model`, whose channel store is in the working folder.
bool summarise(scanner_model* model, const QString& path, bool named, io& io) {
  // A UASD file needs a slot of the model. model is null only when run_without_program_folder
  // found no UASD name, so this branch always has a model.
  if (is_uasd_name(path)) {
    const auto loaded = load_system(*model, path);
    // A slot number of 0 means the load failed, and its message gives the reason.
    if (loaded.value == 0) {
      io.err << "kavctl info: " << loaded.message() << '\n';
      return false;
    }
    const system_slot& s = model->slot(loaded.value);
    const bool counted = print_summary(
        s, count_channels(model->store_path(loaded.value), kind_for_class(s.sys[sysdata::sys_class])), path, named, io);
    // The slot is given back once the summary is printed, so each UASD file holds a slot only for
    // its own summary.
    unload_system(*model, loaded.value);
    return counted;
  }
  // An empty reason means the path can be read; any other text is the error shown.
  if (const QString reason = unreadable_reason(path); !reason.isEmpty()) {
    io.err << "kavctl info: " << reason << '\n';
    return false;
  }
  const auto read = read_system_content(path);
  if (!read.ok()) {
    io.err << "kavctl info: " << read.message() << '\n';
    return false;
  }
  const system_slot& s = read.value.records;
  // A system file's channels come from the content read with it, so no slot or channel store is
  // involved.
  return print_summary(s, count_channels(read.value.channels, path, kind_for_class(s.sys[sysdata::sys_class])), path,
                       named, io);
}

int summarise_all(scanner_model* model, const QCommandLineParser& args, io& io) {
  const QStringList paths = args.positionalArguments();
  if (paths.isEmpty()) {
    io.err << "kavctl info: give one or more FILEs\n";
    return usage_error;
  }
  // Every file is summarised even after one fails; any single failure makes the whole run return
  // failed.
  int code = ok;
  for (const QString& path : paths) {
    if (!summarise(model, path, paths.size() > 1, io)) code = failed;
    // Flushing after each file puts that file's summary out before the next file's error lines on
    // stderr.
    io.out.flush();
  }
  return code;
}

class info_command : public command {
 public:
  QString name() const override { return QStringLiteral("info"); }
  QString summary() const override { return QStringLiteral("Summarise a system file (.mem) or a UASD file (.usd)."); }
  void describe(QCommandLineParser& p) const override {
    p.addPositionalArgument(QStringLiteral("FILE..."),
                            QStringLiteral("The .mem or .usd files; with more than one, each summary opens with "
                                           "its file's name and a blank line ends it."));
  }

  // System files alone are read without the program folder.
  std::optional<int> run_without_program_folder(const QCommandLineParser& args, io& io) const override {
    const QStringList paths = args.positionalArguments();
    // When any FILE is a UASD file this returns an empty optional, because those files need the
    // workspace's model. When all are system files, they are summarised here with a null model.
    if (std::any_of(paths.begin(), paths.end(), is_uasd_name)) return {};
    return summarise_all(nullptr, args, io);
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    return summarise_all(&ws.model(), args, io);
  }
};

registration<info_command> reg;

}  // namespace
}  // namespace kav::cli
