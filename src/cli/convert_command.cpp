// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl convert IN -o OUT.mem...: any accepted system file or a UASD file,
// written as a current system file; several in one run. What a UASD import left out is listed,
// and then the exit code is 1.
#include <QDir>
#include <QFileInfo>

#include "cli/command.h"
#include "cli/system_loader.h"
#include "model/data/scanner_model.h"
#include "model/formats/system_file.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

class convert_command : public command {
 public:
  QString name() const override { return QStringLiteral("convert"); }
  QString summary() const override {
    return QStringLiteral("Write a system file of any version, or a UASD file, as a current system file.");
  }
  void describe(QCommandLineParser& p) const override {
    p.addPositionalArgument(QStringLiteral("IN..."), QStringLiteral("The .mem or .usd files to read."));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                 QStringLiteral("The system file to write, once for each IN in their order; or, for several IN, "
                                "one existing folder that gets each as NAME.mem."),
                 QStringLiteral("OUT.mem")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList ins = args.positionalArguments();
    QStringList outs = args.values(QStringLiteral("output"));
    if (ins.size() > 1 && outs.size() == 1 && QFileInfo(outs.front()).isDir()) {
      const QDir folder(outs.front());
      outs.clear();
      for (const QString& in : ins) outs << folder.filePath(QFileInfo(in).completeBaseName() + QStringLiteral(".mem"));
    }
    if (ins.isEmpty() || ins.size() != outs.size() || outs.contains(QString())) {
      io.err << "kavctl convert: give one input file and -o OUT.mem\n";
      return usage_error;
    }
    int code = ok;
    for (qsizetype i = 0; i < ins.size(); ++i)
      if (!convert(ws.model(), ins[i], outs[i], io)) code = failed;
    return code;
  }

 private:
  // Converts one file; false when it was not written or a UASD import left something out.
  static bool convert(scanner_model& model, const QString& in, const QString& out, io& io) {
    const auto loaded = load_system(model, in);
    if (loaded.value == 0) {
      io.err << "kavctl convert: " << loaded.message() << "; nothing written\n";
      return false;
    }
    const auto written = write_system_file(model, loaded.value, out, true);
    unload_system(model, loaded.value);
    if (!written.ok()) {
      io.err << "kavctl convert: " << written.value << " could not be written: " << written.what() << '\n';
      return false;
    }
    bool dropped = false;
    for (const auto& p : loaded.problems) {
      io.err << "kavctl convert: " << p.text() << '\n';
      dropped = dropped || p.dropped;
    }
    io.err << "Wrote " << written.value << '\n';
    return !dropped;
  }
};

registration<convert_command> reg;

}  // namespace
}  // namespace kav::cli
