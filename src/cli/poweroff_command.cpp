// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl poweroff: switches the scanner off ("POF"), as the communication
// window does after a read or send with "Switch Scanner Off" ticked.
#include <QEventLoop>

#include "cli/command.h"
#include "cli/scanner_link.h"
#include "link/link_io.h"
#include "link/serial_port.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

class poweroff_command : public command {
 public:
  QString name() const override { return QStringLiteral("poweroff"); }
  QString summary() const override { return QStringLiteral("Switch the scanner off."); }
  void describe(QCommandLineParser& p) const override {
    p.setApplicationDescription(QStringLiteral(
        "kavctl poweroff   leaves program mode and switches the scanner off. Exits with 1 when the scanner\n"
        "                  does not confirm it."));
    add_link_options(p);
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    if (!args.positionalArguments().isEmpty()) {
      io.err << "kavctl poweroff: takes no arguments\n";
      return usage_error;
    }
    const auto target = chosen_link(ws, args, name(), io);
    if (!target) return failed;
    serial_port port;
    // The port is opened here directly, because this command talks through link_io with no
    // exchange object to open it.
    if (!port.open(target->device, target->baud).ok()) {
      io.err << "kavctl poweroff: Serial port is not available or used by other software.\n";
      return failed;
    }
    const link_timing timing = link_timing_for(ws, args);
    link_io link(port, timing);
    QEventLoop loop;
    QString reply;
    // POF is queued only from the EPG reply's callback, so EPG always reaches the scanner first;
    // the EPG reply itself is not looked at.
    link.query(QStringLiteral("EPG"), timing.epg_pause, [&](const QString&) {
      link.query(QStringLiteral("POF"), timing.epg_pause, [&](const QString& r) {
        reply = r;
        loop.quit();
      });
    });
    // exec() blocks until the POF callback quits the loop.
    loop.exec();
    port.close();
    // Success rests only on the reply containing "POF", so an empty or different reply counts as
    // unconfirmed.
    if (!reply.contains(QStringLiteral("POF"))) {
      io.err << "kavctl poweroff: the scanner did not confirm POF\n";
      return failed;
    }
    io.err << "Scanner switched off\n";
    return ok;
  }
};

registration<poweroff_command> reg;

}  // namespace
}  // namespace kav::cli
