// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl restore DIR: puts a backup of the whole scanner back.
#include <QDir>
#include <QFileInfo>

#include "cli/command.h"
#include "cli/scanner_link.h"
#include "cli/whole_link.h"
#include "link/serial_port.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// Asking for a restore is asking for the erase: the question is answered yes, and shown.
struct restore_answers : link_questions {
  explicit restore_answers(io& i) : io_(i) {}
  // Always answers yes, and prints the question on stderr so the run shows what was agreed to.
  bool confirm(const QString&, const QString& text) override {
    io_.err << text << " (yes: kavctl restore replaces the scanner's systems)\n";
    return true;
  }
  // A reference held by the answers object, so the io passed in must outlive it.
  io& io_;
};

class restore_command : public command {
 public:
  QString name() const override { return QStringLiteral("restore"); }
  QString summary() const override {
    return QStringLiteral("Restore the whole scanner from a folder made by kavctl backup.");
  }
  void describe(QCommandLineParser& p) const override {
    p.setApplicationDescription(QStringLiteral(
        "kavctl restore DIR   erases the scanner's systems (after reading them into the backup folder of the\n"
        "                     program folder, unless --no-backup), sends the systems and the system quick-key\n"
        "                     status, the settings and the global lockout list of DIR, and reads each part\n"
        "                     back. Every difference is listed and the exit code is 1; a part that fails\n"
        "                     ends the restore, and the last lines say what the scanner holds."));
    add_link_options(p);
    p.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("The folder of the backup."));
    p.addOption({QStringLiteral("no-backup"),
                 QStringLiteral("Erase without first reading the scanner's systems into the backup folder.")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList pos = args.positionalArguments();
    if (pos.size() != 1) {
      io.err << "kavctl restore: give the folder of one backup\n";
      return usage_error;
    }
    // The folder is checked before the link is chosen, so a wrong DIR fails without reaching the
    // scanner.
    if (!QFileInfo(pos[0]).isDir()) {
      io.err << "kavctl restore: no folder " << pos[0] << '\n';
      return failed;
    }
    const auto target = chosen_link(ws, args, name(), io);
    if (!target) return failed;
    serial_port port;
    restore_answers answers(io);
    // The workspace's home path, the timing and the session options from the chosen link all go to
    // whole_scanner, and every question it asks is answered by restore_answers.
    whole_scanner whole(port, ws.paths().home(), link_timing_for(ws, args), session_options_for(*target), answers);
    const bool ok = run_whole(
        whole, name(), [&] { whole.restore(QDir(pos[0]).absolutePath(), !args.isSet(QStringLiteral("no-backup"))); },
        io);
    // This is printed even when the restore failed, so the user always learns where the erased
    // systems were kept.
    if (!whole.result().backup_folder.isEmpty())
      io.out << "erased systems kept in " << whole.result().backup_folder << '\n';
    if (ok) io.out << "restored " << QDir(pos[0]).absolutePath() << '\n';
    // cli::ok is qualified because the local bool ok hides the exit code of the same name.
    return ok ? cli::ok : failed;
  }
};

registration<restore_command> reg;

}  // namespace
}  // namespace kav::cli
