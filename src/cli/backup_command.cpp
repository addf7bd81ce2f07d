// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl backup -o DIR: everything the scanner holds into one folder.
#include <QDir>

#include "cli/command.h"
#include "cli/scanner_link.h"
#include "cli/whole_link.h"
#include "link/serial_port.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// The subcommand registered under "backup"; it takes no positional arguments and writes everything
// into the folder given with -o.
class backup_command : public command {
 public:
  QString name() const override { return QStringLiteral("backup"); }
  QString summary() const override {
    return QStringLiteral("Back up the whole scanner into a folder: systems, quick keys, settings, global lockouts.");
  }
  void describe(QCommandLineParser& p) const override {
    p.setApplicationDescription(QStringLiteral(
        "kavctl backup -o DIR   reads every system (system files and the profile scanner.pfl with the system\n"
        "                       quick-key status), the scanner-wide settings (scanner.cgf), the global lockout\n"
        "                       list (lockouts.txt) and writes manifest.txt. kavctl restore DIR puts it back.\n"
        "Exits with 1 when a part could not be read; the parts read are still written."));
    add_link_options(p);
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                 QStringLiteral("Folder for the backup."),
                 QStringLiteral("DIR")});
  }

  // The checks run in order: usage (exit 2), then making the folder and probing it (exit 1), then
  // choosing the link. A wrong or unwritable folder therefore fails before the serial port is used
  // or anything is read from the scanner.
  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    // Any positional argument is a usage error, so a folder given without -o is refused rather
    // than ignored.
    if (!args.isSet(QStringLiteral("output")) || !args.positionalArguments().isEmpty()) {
      io.err << "kavctl backup: give the output folder with -o DIR\n";
      return usage_error;
    }
    const QString dir = args.value(QStringLiteral("output"));
    // QDir::mkpath also returns true when the folder already exists, so backing up into an
    // existing folder is allowed.
    if (!QDir().mkpath(dir)) {
      io.err << "kavctl backup: cannot create " << dir << '\n';
      return failed;
    }
    // Found out now, not after the whole scanner has been read.
    if (!can_write_into(dir, name(), io)) return failed;
    // An empty result means chosen_link could not settle on a link; it is taken as a failure, and
    // the folder stays empty apart from the removed probe.
    const auto target = chosen_link(ws, args, name(), io);
    if (!target) return failed;
    serial_port port;
    refuse_questions nothing_is_erased;
    // whole_scanner gets the port, the home folder of the workspace, the link timing from the
    // arguments and the session options of the chosen link.
    whole_scanner whole(port, ws.paths().home(), link_timing_for(ws, args), session_options_for(*target),
                        nothing_is_erased);
    // The folder is made absolute, so a relative -o is resolved once against the current directory
    // before the backup starts.
    const bool ok = run_whole(
        whole, name(), [&] { whole.backup(QDir(dir).absolutePath()); }, io);
    // The files are listed even when run_whole reports a failure, so the parts that were read and
    // written are still named on stdout.
    for (const QString& f : whole.result().files) io.out << f << '\n';
    // It is spelled cli::ok because the local bool ok hides the exit-code constant.
    return ok ? cli::ok : failed;
  }
};

// Constructing this object during static initialisation pushes a backup_command into registry().
registration<backup_command> reg;

}  // namespace
}  // namespace kav::cli
