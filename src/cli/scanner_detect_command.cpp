// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl detect: finds the port and line speed of the scanner.
#include <QEventLoop>

#include "cli/command.h"
#include "cli/scanner_link.h"
#include "link/detection.h"
#include "link/serial_port.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// Registered by reg below. run needs the program folder: it passes the path of comdetect.txt in
// that folder to the detector, and with --save it rewrites com246.ini there.
class detect_command : public command {
 public:
  QString name() const override { return QStringLiteral("detect"); }
  QString summary() const override { return QStringLiteral("Find the scanner's port and line speed."); }
  void describe(QCommandLineParser& p) const override {
    p.addOption({QStringLiteral("device"), QStringLiteral("Probe only this serial device (as port 1)."),
                 QStringLiteral("PATH")});
    p.addOption({QStringLiteral("save"), QStringLiteral("Store the port and speed found in com246.ini.")});
    add_timing_option(p);
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    if (const QString error = timing_error(args); !error.isEmpty()) {
      io.err << "kavctl detect: " << error << '\n';
      return failed;
    }
    // With --device only that path is probed, as port 1; otherwise the order of serial_devices()
    // gives the port numbers.
    const QStringList devices =
        args.isSet(QStringLiteral("device")) ? QStringList{args.value(QStringLiteral("device"))} : serial_devices();
    // The numbering goes to stderr, so stdout holds only the result; three devices give "port 1:"
    // to "port 3:", and devices past max_port_number get no number.
    for (int n = 1; n <= devices.size() && n <= max_port_number; ++n)
      io.err << "port " << n << ": " << devices[n - 1] << '\n';
    serial_port port;
    const link_timing timing = link_timing_for(ws, args);
    scanner_detector detector(port, timing, devices);
    QEventLoop loop;
    int found_port = 0, found_baud = 0;
    QString text;
    QObject::connect(&detector, &scanner_detector::detected, [&](int p, int b, const QString& m) {
      found_port = p;
      found_baud = b;
      text = m;
      loop.quit();
    });
    QObject::connect(&detector, &scanner_detector::not_detected, [&](const QString& m) {
      text = m;
      loop.quit();
    });
    detector.detect(ws.paths().file(QStringLiteral("comdetect.txt")), QStringLiteral("KAV230 LT"));
    // If detect already emitted its signal before returning, quit() found no running loop, so
    // exec() would never end; text is then set and the wait is skipped.
    if (text.isEmpty()) loop.exec();
    // found_port stays 0 unless detected fired, so 0 means nothing was found.
    if (found_port == 0) {
      io.err << text.trimmed() << '\n';
      return failed;
    }
    io.err << text << '\n';
    // A port number indexes the probed list from 1: port 2 is devices[1].
    io.out << "port " << found_port << ' ' << devices[found_port - 1] << " baud " << found_baud << '\n';
    if (args.isSet(QStringLiteral("save"))) {
      const QString path = ws.paths().file(QStringLiteral("com246.ini"));
      // The refused entries are replaced by what was found.
      link_settings s = link_settings::read(path).value;
      s.port = found_port;
      s.baud = found_baud;
      // The path is stored too, since port 1 here means the --device path, not the first of
      // serial_devices().
      if (args.isSet(QStringLiteral("device"))) s.device = devices[0];
      if (!s.write(path).ok()) {
        io.err << "kavctl detect: cannot write " << path << '\n';
        return failed;
      }
    }
    return ok;
  }
};

registration<detect_command> reg;

}  // namespace
}  // namespace kav::cli
