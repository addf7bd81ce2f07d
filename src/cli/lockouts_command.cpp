// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl lockouts read | send FILE | add FREQ...: the scanner's global lockout list.
#include <QFile>

#include "cli/command.h"
#include "cli/scanner_link.h"
#include "cli/wide_link.h"
#include "link/lockout_exchange.h"
#include "link/serial_port.h"
#include "model/base/text_file.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

class lockouts_command : public command {
 public:
  QString name() const override { return QStringLiteral("lockouts"); }
  QString summary() const override { return QStringLiteral("Read, send or add to the scanner's global lockout list."); }
  void describe(QCommandLineParser& p) const override {
    p.setApplicationDescription(QStringLiteral(
        "kavctl lockouts read [-o FILE]  prints the scanner's global lockouts, one frequency a line (0162.4000).\n"
        "kavctl lockouts send FILE       FILE (\"-\" for stdin) lists frequencies, one a line, in MHz; a line\n"
        "                                that starts with \"-\" marks its frequency for deletion; blank lines\n"
        "                                and lines starting with \"#\" are skipped. Every listed frequency is\n"
        "                                unlocked, the unmarked ones are locked again, so marked ones leave the\n"
        "                                scanner's list and new ones enter it. Prints the list as it then is.\n"
        "kavctl lockouts add FREQ...     locks the frequencies out; prints the list as it then is.\n"
        "The output of read is a valid FILE for send."));
    add_link_options(p);
    p.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("read, send or add"));
    p.addPositionalArgument(QStringLiteral("ARGS"), QStringLiteral("FILE for send, frequencies for add."),
                            QStringLiteral("[ARGS...]"));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                 QStringLiteral("Write the list to FILE (read)."),
                 QStringLiteral("FILE")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList pos = args.positionalArguments();
    const QString action = pos.value(0);
    const bool output = args.isSet(QStringLiteral("output"));
    lockout_list wanted;
    // operation points at the lockout_exchange member the chosen action runs. All three take no
    // arguments and return bool, so one call below serves every action.
    bool (lockout_exchange::*operation)() = nullptr;
    if (action == u"read" && pos.size() == 1) {
      // The output path is checked before the scanner is reached, so an unwritable file fails
      // without opening a link.
      if (output && !can_write_file(args.value(QStringLiteral("output")), name(), io)) return failed;
      operation = &lockout_exchange::read;
    } else if (action == u"send" && pos.size() == 2 && !output) {
      if (!parse_file(pos[1], wanted, io)) return failed;
      operation = &lockout_exchange::send;
    } else if (action == u"add" && pos.size() >= 2 && !output) {
      for (const QString& f : pos.mid(1)) {
        // Each FREQ must pass both the text check and add_typed. The first one that fails ends the
        // command with a usage error, before any link is opened.
        if (!lockout_frequency_text(f) || !wanted.add_typed(f)) {
          io.err << "kavctl lockouts: not a frequency: " << f << '\n';
          return usage_error;
        }
      }
      operation = &lockout_exchange::add_to_scanner;
    } else {
      io.err
          << "kavctl lockouts: use \"lockouts read [-o FILE]\", \"lockouts send FILE\" or \"lockouts add FREQ...\"\n";
      return usage_error;
    }

    const auto target = chosen_link(ws, args, QStringLiteral("lockouts"), io);
    if (!target) return failed;
    serial_port port;
    const link_timing timing = link_timing_for(ws, args);
    lockout_exchange exchange(port, timing);
    exchange.set_target(target->device, target->baud);
    // The parsed list is put into the exchange before the operation runs; for read it stays empty.
    exchange.list() = wanted;
    // From the moment the list is emptied it holds what the scanner reports.
    bool from_scanner = false;
    // Only the list_cleared signal sets from_scanner. Without it the list still holds just what
    // was parsed, so printing it would show the user's own input as the scanner's list.
    QObject::connect(&exchange, &lockout_exchange::list_cleared, [&] { from_scanner = true; });
    const bool ok = run_exchange(
                        exchange, name(), [&] { return (exchange.*operation)(); }, io)
                        .ok;
    // A failed exchange still prints the list once it was cleared. That is why the closing count
    // can say "as far as the list could be read".
    if (!from_scanner) return failed;
    QStringList lines;
    for (const lockout_entry& e : exchange.list().entries()) lines.append(e.frequency());
    if (output) {
      if (const auto saved = save_lines(args.value(QStringLiteral("output")), lines); !saved.ok()) {
        io.err << "kavctl lockouts: cannot write " << saved.message() << '\n';
        return failed;
      }
    } else {
      for (const QString& l : lines) io.out << l << '\n';
    }
    io.err << lines.size() << (lines.size() == 1 ? " global lockout" : " global lockouts")
           << (ok ? "\n" : " (as far as the list could be read)\n");
    // cli::ok is qualified because the local bool ok hides the exit code of the same name.
    return ok ? cli::ok : failed;
  }

 private:
  // Parses a send FILE into list, one frequency a line: blank and "#" lines are skipped, and a
  // leading "-" marks a line's frequency. For example, "-0162.4000" adds 0162.4000 marked. The
  // first bad line stops parsing and returns false.
  static bool parse_file(const QString& path, lockout_list& list, io& io) {
    QStringList lines;
    if (path == u"-") {
      QFile in;
      if (!in.open(stdin, QIODevice::ReadOnly)) return false;
      // Standard input is taken as Latin-1 and split on '\n'. A '\r' left by CRLF line ends is
      // removed by trimmed() below.
      lines = QString::fromLatin1(in.readAll()).split(u'\n');
    } else {
      const auto read = read_lines(path);
      if (!read.ok()) {
        io.err << "kavctl lockouts: cannot read " << path << '\n';
        return false;
      }
      lines = read.value;
    }
    int number = 0;
    for (QString line : lines) {
      // number counts every line, skipped ones too, so an error names the line's real position in
      // the file.
      ++number;
      line = line.trimmed();
      if (line.isEmpty() || line.startsWith(u'#')) continue;
      const bool marked = line.startsWith(u'-');
      if (marked) line = line.mid(1).trimmed();
      if (!lockout_frequency_text(line) || !list.add_typed(line)) {
        io.err << "kavctl lockouts: " << path << " line " << number << ": not a frequency: " << line << '\n';
        return false;
      }
      // The mark goes on the last entry, the one add_typed has just accepted for this line.
      list.set_marked(list.entries().size() - 1, marked);
    }
    return true;
  }
};

registration<lockouts_command> reg;

}  // namespace
}  // namespace kav::cli
