// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl convert IN -o OUT.mem: any accepted system file or a UASD file,
// written as a current system file. What a UASD import left out is listed,
// and then the exit code is 1.
#include "cli/command.h"
#include "cli/system_loader.h"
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
    p.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The .mem or .usd file to read."));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                 QStringLiteral("The system file to write."),
                 QStringLiteral("OUT.mem")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QString out = args.value(QStringLiteral("output"));
    if (args.positionalArguments().size() != 1 || out.isEmpty()) {
      io.err << "kavctl convert: give one input file and -o OUT.mem\n";
      return usage_error;
    }
    const loaded_system loaded = load_system(ws.model(), args.positionalArguments().front());
    if (loaded.slot == 0) {
      io.err << "kavctl convert: " << loaded.error << "; nothing written\n";
      return failed;
    }
    const auto written = write_system_file(ws.model(), loaded.slot, out, true);
    if (!written.ok()) {
      io.err << "kavctl convert: " << written.value << " could not be written: " << written.what() << '\n';
      return failed;
    }
    bool dropped = false;
    for (const auto& p : loaded.problems) {
      io.err << "kavctl convert: " << p.text() << '\n';
      dropped = dropped || p.dropped;
    }
    io.err << "Wrote " << written.value << '\n';
    return dropped ? failed : ok;
  }
};

registration<convert_command> reg;

}  // namespace
}  // namespace kav::cli
