// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl quickkeys read | send: the on/off status of the scanner's system quick keys.
#include "cli/command.h"
#include "cli/scanner_link.h"
#include "cli/wide_link.h"
#include "link/qkey_exchange.h"
#include "link/serial_port.h"
#include "model/base/text_file.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// The status given by the user: blanks, commas and line ends are dropped. Ten
// characters are the keys 1..9 and 0, "1" on and anything else off, as the
// window stores its boxes; a hundred are sent as they are. Empty when invalid.
QString parse_status(QString text) {
  // Commas are removed first and every whitespace character is dropped next, so the status may be
  // split over lines, spaces or commas.
  text.remove(u',');
  QString clean;
  for (QChar c : text)
    if (!c.isSpace()) clean += c;
  // Ten characters are the key boxes. Each must be 0, 1 or 2, and only "1" ticks a box. For
  // example, "1000000002" ticks key 1 alone, and qkey_status_from_boxes then builds the status
  // that is sent.
  if (clean.size() == qkey_boxes) {
    std::array<bool, qkey_boxes> boxes{};
    for (int b = 0; b < qkey_boxes; ++b) {
      if (clean[b] != u'0' && clean[b] != u'1' && clean[b] != u'2') return {};
      boxes[b] = clean[b] == u'1';
    }
    return qkey_status_from_boxes(boxes);
  }
  // Any length other than the two accepted ones gives an empty result, which run() reports as
  // invalid.
  if (clean.size() != qkey_status_size) return {};
  for (QChar c : clean)
    if (c != u'0' && c != u'1' && c != u'2') return {};
  // The full-length status is sent exactly as typed, once each character is checked to be 0, 1 or
  // 2.
  return clean;
}

class quickkeys_command : public command {
 public:
  QString name() const override { return QStringLiteral("quickkeys"); }
  QString summary() const override {
    return QStringLiteral("Read or send the status of the scanner's system quick keys.");
  }
  void describe(QCommandLineParser& p) const override {
    p.setApplicationDescription(QStringLiteral(
        "kavctl quickkeys read              prints the status: 100 characters on one line, one per system\n"
        "                                   quick key in the scanner's order (keys 1..9 and 0 first), \"1\" on,\n"
        "                                   \"0\" or \"2\" off (\"2\": off, with systems assigned).\n"
        "kavctl quickkeys send STATUS       sends a status of 100 characters of 0, 1 and 2 (blanks and commas\n"
        "kavctl quickkeys send --file FILE  are ignored), or of 10 characters for the keys 1..9 and 0, \"1\" on,\n"
        "                                   anything else off, with the other 90 on."));
    add_link_options(p);
    p.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("read or send"));
    p.addPositionalArgument(QStringLiteral("STATUS"), QStringLiteral("The status to send."),
                            QStringLiteral("[STATUS]"));
    p.addOption({QStringLiteral("file"), QStringLiteral("Read the status to send from FILE."), QStringLiteral("FILE")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList pos = args.positionalArguments();
    const QString action = pos.value(0);
    const bool from_file = args.isSet(QStringLiteral("file"));
    QString status;
    // read takes no STATUS and no --file. This branch is empty on purpose: status stays empty, and
    // that later selects reading.
    if (action == u"read" && pos.size() == 1 && !from_file) {
    } else if (action == u"send" && pos.size() == (from_file ? 1 : 2)) {
      QString text = pos.value(1);
      if (from_file) {
        const auto read = read_text(args.value(QStringLiteral("file")));
        if (!read.ok()) {
          io.err << "kavctl quickkeys: cannot read " << args.value(QStringLiteral("file")) << '\n';
          return failed;
        }
        // The file's text is used in place of the missing positional STATUS.
        text = read.value;
      }
      status = parse_status(text);
      if (status.isEmpty()) {
        io.err << "kavctl quickkeys: the status needs 100 (or 10) characters of 0, 1 and 2\n";
        return usage_error;
      }
    } else {
      io.err << "kavctl quickkeys: use \"quickkeys read\" or \"quickkeys send STATUS|--file FILE\"\n";
      return usage_error;
    }

    const auto target = chosen_link(ws, args, QStringLiteral("quickkeys"), io);
    if (!target) return failed;
    serial_port port;
    const link_timing timing = link_timing_for(ws, args);
    qkey_exchange exchange(port, timing);
    exchange.set_target(target->device, target->baud);
    // An empty status means read, because a send with an empty status already returned a usage
    // error above.
    const bool reading = status.isEmpty();
    const bool ok = run_exchange(
                        exchange, name(),
                        [&] { return reading ? exchange.read(ws.model().qkey_status()) : exchange.send(status); }, io)
                        .ok;
    if (!ok) return failed;
    // Only a read prints anything on stdout: the status as the exchange holds it.
    if (reading) io.out << exchange.qkeys() << '\n';
    return cli::ok;
  }
};

registration<quickkeys_command> reg;

}  // namespace
}  // namespace kav::cli
