// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl settings read -o FILE | send FILE: the scanner-wide settings (Close
// Call, search, custom search ranges, display and keys, opening message)
// between the scanner and a settings file.
#include <QFileInfo>

#include "cli/command.h"
#include "cli/scanner_link.h"
#include "cli/wide_link.h"
#include "link/serial_port.h"
#include "link/settings_exchange.h"
#include "link/settings_file.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

class settings_command : public command {
 public:
  QString name() const override { return QStringLiteral("settings"); }
  QString summary() const override {
    return QStringLiteral("Read the scanner-wide settings into a .cgf file, or send a .cgf/.cg2 file.");
  }
  void describe(QCommandLineParser& p) const override {
    p.setApplicationDescription(QStringLiteral(
        "kavctl settings read -o FILE   reads the Close Call, search, custom search, display, key and opening\n"
        "                               message settings into FILE (\".cgf\" is added when the name holds\n"
        "                               no .cgf or .cg2). When FILE exists, the values the scanner does not\n"
        "                               report (contrast, weather, hidden boxes) keep their values from it.\n"
        "kavctl settings send FILE      sends the settings of FILE to the scanner (the weather values of\n"
        "                               the file are not sent).\n"
        "Exits with 1 when the scanner is not reached or does not accept a setting; the commands concerned\n"
        "are named on stderr (a read still writes the file; the values it could not read stay as they were).\n"
        "SIGINT, SIGTERM or SIGHUP stop the exchange: the scanner leaves program mode, nothing is written\n"
        "and the exit code is 1."));
    add_link_options(p);
    p.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("read or send"));
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The settings file to send."),
                            QStringLiteral("[FILE]"));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                 QStringLiteral("File to write (read)."),
                 QStringLiteral("FILE")});
  }

  // Only two forms are accepted: "read" with no file argument and with -o, or "send" with one file
  // and without -o. For example, "settings send a.cgf -o b.cgf" is a usage error.
  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList pos = args.positionalArguments();
    const QString action = pos.value(0);
    if (action == u"read" && pos.size() == 1 && args.isSet(QStringLiteral("output")))
      return read(ws, args, settings_file_name(args.value(QStringLiteral("output"))), io);
    if (action == u"send" && pos.size() == 2 && !args.isSet(QStringLiteral("output")))
      return send(ws, args, pos[1], io);
    io.err << "kavctl settings: use \"settings read -o FILE\" or \"settings send FILE\"\n";
    return usage_error;
  }

 private:
  int read(workspace& ws, const QCommandLineParser& args, const QString& path, io& io) const {
    // Writability is checked before the scanner is contacted, so a whole read is not spent on a
    // file that cannot be written.
    if (!can_write_file(path, name(), io)) return failed;
    const auto target = chosen_link(ws, args, QStringLiteral("settings"), io);
    if (!target) return failed;
    serial_port port;
    const link_timing timing = link_timing_for(ws, args);
    settings_exchange exchange(port, timing);
    exchange.set_target(target->device, target->baud);
    // The firmware the scanner reports is put into the workspace settings under "firmwarescanner".
    QObject::connect(&exchange, &settings_exchange::firmware_read,
                     [&](const QString& firmware) { ws.settings().put(QStringLiteral("firmwarescanner"), firmware); });
    // Values the scanner does not report (contrast, weather, hidden boxes) stay as the file has them.
    scanner_settings current;
    // A missing file starts from default-constructed settings. An existing file that cannot be
    // read stops the command before the scanner is contacted.
    if (QFileInfo(path).isFile()) {
      // Written back without them, the file would lose what the scanner does not report.
      if (const auto loaded = load_settings_file(path, current); !loaded.ok()) {
        io.err << "kavctl settings: cannot read " << loaded.message() << '\n';
        return failed;
      }
    }
    const exchange_outcome r = run_exchange(
        exchange, name(), [&] { return exchange.read(current); }, io);
    // Not reached, or stopped by a signal: the file stays as it was.
    if (!r.ok && (r.interrupted || exchange.rejected().isEmpty())) return failed;
    if (const auto saved = save_settings_file(path, exchange.settings()); !saved.ok()) {
      io.err << "kavctl settings: cannot write " << saved.message() << '\n';
      return failed;
    }
    // Model and firmware go to stderr, so stdout carries only the file path.
    io.err << "Model: " << exchange.settings().model << ", firmware: " << exchange.settings().firmware << '\n';
    io.out << QFileInfo(path).absoluteFilePath() << '\n';
    // The file has been written by now, but refused commands still make the exit code failed.
    return r.ok ? cli::ok : failed;
  }

  int send(workspace& ws, const QCommandLineParser& args, const QString& path, io& io) const {
    scanner_settings s;
    // Any failure to load is reported with the path alone, and the scanner is never contacted.
    if (!QFileInfo(path).isFile() || !load_settings_file(path, s).ok()) {
      io.err << "kavctl settings: cannot read " << path << '\n';
      return failed;
    }
    const auto target = chosen_link(ws, args, QStringLiteral("settings"), io);
    if (!target) return failed;
    serial_port port;
    const link_timing timing = link_timing_for(ws, args);
    settings_exchange exchange(port, timing);
    exchange.set_target(target->device, target->baud);
    // The exit code is the exchange's outcome. run_exchange clears ok on an interrupt, so a
    // stopped send exits failed.
    return run_exchange(
               exchange, name(), [&] { return exchange.send(s); }, io)
                   .ok
               ? cli::ok
               : failed;
  }
};

registration<settings_command> reg;

}  // namespace
}  // namespace kav::cli
