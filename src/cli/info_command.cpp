// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl info FILE...: a readable summary of each system file or UASD file.
#include "cli/command.h"
#include "cli/system_loader.h"
#include "model/base/fields.h"
#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/data/reference_tables.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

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
  return ok && v >= 1 && v <= 10 ? QString::number(v - 1) : QStringLiteral("none");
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

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList paths = args.positionalArguments();
    if (paths.isEmpty()) {
      io.err << "kavctl info: give one or more FILEs\n";
      return usage_error;
    }
    int code = ok;
    for (const QString& path : paths) {
      if (!summarise(ws.model(), path, paths.size() > 1, io)) code = failed;
      io.out.flush();
    }
    return code;
  }

 private:
  // Prints one file's summary; false when it could not be read. The slot is freed for the next file.
  static bool summarise(scanner_model& model, const QString& path, bool named, io& io) {
    const loaded_system loaded = load_system(model, path);
    if (loaded.slot == 0) {
      io.err << "kavctl info: " << loaded.error << '\n';
      return false;
    }
    if (named) io.out << "File:        " << path << '\n';
    const system_slot& s = model.slot(loaded.slot);
    const QString cls = s.sys[sysdata::sys_class];
    bool numeric = false;
    const int type = s.sys[sysdata::type].toInt(&numeric);
    io.out << "Name:        " << s.sys[sysdata::name] << '\n' << "Type:        " << s.sys[sysdata::type];
    if (numeric && !system_type_name(type).isEmpty()) io.out << " (" << system_type_name(type) << ')';
    io.out << '\n'
           << "Class:       " << cls << " (" << class_name(cls) << ")\n"
           << "Quick key:   " << quick_key_text(s.sys[sysdata::quick_key]) << '\n';

    const auto counted = count_channels(model.store_path(loaded.slot), kind_for_class(cls));
    io.out << "Groups in use:\n";
    int in_use = 0;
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
    for (int r = 1; r <= trkfr_rows; ++r)
      if (!s.trkfr[r][1].isEmpty()) ++rows;
    io.out << "Trunk frequencies: " << rows << '\n';
    if (named) io.out << '\n';
    unload_system(model, loaded.slot);
    if (!counted.ok()) {
      io.err << "kavctl info: the channels could not be read: " << counted.message() << '\n';
      return false;
    }
    return true;
  }
};

registration<info_command> reg;

}  // namespace
}  // namespace kav::cli
