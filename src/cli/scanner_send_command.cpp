// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl send FILE.mem... | PROFILE.pfl: writes systems into the scanner.
#include "cli/command.h"
#include "cli/scanner_link.h"
#include "cli/system_loader.h"
#include "link/serial_port.h"
#include "model/formats/profile.h"
#include "model/settings/settings_store.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// The erase question is answered by the command line: yes with --clear-all or --overwrite.
struct told : link_questions {
  // erase is true when --clear-all or --overwrite was given (see run). Every question gets that
  // same answer, printed on stderr after the question's text.
  told(io& i, bool erase) : io_(i), erase_(erase) {}
  bool confirm(const QString&, const QString& text) override {
    io_.err << text
            << (erase_ ? " (yes: asked for on the command line)\n" : " (no: not asked for on the command line)\n");
    return erase_;
  }
  io& io_;
  bool erase_;
};

class send_command : public command {
 public:
  QString name() const override { return QStringLiteral("send"); }
  QString summary() const override {
    return QStringLiteral("Send system files (.mem), or the systems of a profile (.pfl), to the scanner.");
  }
  void describe(QCommandLineParser& p) const override {
    add_link_options(p);
    p.addPositionalArgument(QStringLiteral("FILE"),
                            QStringLiteral("System files to send, in this order; or one profile."),
                            QStringLiteral("FILE..."));
    p.addOption({QStringLiteral("clear-all"), QStringLiteral("Erase every system in the scanner first.")});
    p.addOption(
        {QStringLiteral("overwrite"), QStringLiteral("Erase the scanner's systems with the same names first.")});
    p.addOption({QStringLiteral("quickkeys"),
                 QStringLiteral("Also send the system quick-key status (that of the profile given); the default "
                                "with a profile when the setting com_updqkeys is 1.")});
    p.addOption({QStringLiteral("no-quickkeys"), QStringLiteral("Do not send the system quick-key status.")});
    p.addOption({QStringLiteral("no-backup"),
                 QStringLiteral("Erase without first reading the systems to be erased into the backup folder.")});
    p.addOption({QStringLiteral("verify"),
                 QStringLiteral("Read the sent systems back and list every difference from what was sent.")});
    add_switch_off_option(p);
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const QStringList files = args.positionalArguments();
    if (files.isEmpty()) {
      io.err << "kavctl send: give at least one system file\n";
      return usage_error;
    }
    if (args.isSet(QStringLiteral("clear-all")) && args.isSet(QStringLiteral("overwrite"))) {
      io.err << "kavctl send: --clear-all and --overwrite exclude each other\n";
      return usage_error;
    }
    // Only the first name decides, by a case-insensitive ".pfl" ending. A profile must then be the
    // only argument.
    const bool profile = files[0].endsWith(QStringLiteral(".pfl"), Qt::CaseInsensitive);
    if (profile && files.size() > 1) {
      io.err << "kavctl send: give one profile, or system files\n";
      return usage_error;
    }
    if (args.isSet(QStringLiteral("quickkeys")) && args.isSet(QStringLiteral("no-quickkeys"))) {
      io.err << "kavctl send: --quickkeys and --no-quickkeys exclude each other\n";
      return usage_error;
    }
    const bool qkeys_asked = args.isSet(QStringLiteral("quickkeys"));
    if (qkeys_asked && !profile) {
      // System files carry no system quick-key status; a made-up one would overwrite the scanner's.
      io.err << "kavctl send: --quickkeys sends the system quick-key status of a profile; give a profile (.pfl)\n";
      return usage_error;
    }
    bool qkeys = false;
    std::vector<int> slot_list;
    if (profile) {
      // A profile that is not found is reported as unreadable. One that is found but has problems
      // prints each problem and also fails. Both happen before any port is opened.
      const auto read = read_profile(ws.model(), files[0]);
      const profile_contents& r = read.value;
      if (!r.found) {
        io.err << "kavctl send: cannot read " << files[0] << '\n';
        return failed;
      }
      if (!read.ok()) {
        for (const QString& m : read.texts()) io.err << "kavctl send: " << m << '\n';
        return failed;
      }
      // When --quickkeys was asked for, a missing status is an error. When only the setting chose
      // it (below), it is a warning and the send goes on without the status.
      if (qkeys_asked && !r.qkey_status_read) {
        io.err << "kavctl send: " << files[0] << " holds no system quick-key status; leave out --quickkeys\n";
        return failed;
      }
      // Without a choice on the command line, the setting decides, as the box of the window does.
      qkeys = qkeys_asked ||
              (!args.isSet(QStringLiteral("no-quickkeys")) && read_setting(ws.settings(), u"com_updqkeys") == u"1");
      if (qkeys && !r.qkey_status_read) {
        io.err << "kavctl send: " << files[0] << " holds no system quick-key status; it is not sent\n";
        qkeys = false;
      }
      // The slots the profile filled are what is sent, in that order.
      slot_list = r.filled;
      if (slot_list.empty()) {
        io.err << "kavctl send: " << files[0] << " lists no systems\n";
        return failed;
      }
    } else {
      // Each file goes into its own slot in the order given, which is the order sent. The first
      // file that cannot be loaded stops the command before the scanner is contacted.
      for (const QString& f : files) {
        const auto loaded = load_system(ws.model(), f);
        if (loaded.value == 0) {
          io.err << "kavctl send: " << loaded.message() << '\n';
          return failed;
        }
        ws.model().add_system(loaded.value);
        slot_list.push_back(loaded.value);
      }
    }
    const auto target = chosen_link(ws, args, QStringLiteral("send"), io);
    if (!target) return failed;
    // --clear-all erases everything and --overwrite only the scanner's systems whose names match.
    // With neither, nothing is erased. Giving both was refused above.
    const comm_session::clear_mode mode = args.isSet(QStringLiteral("clear-all")) ? comm_session::clear_mode::all
                                          : args.isSet(QStringLiteral("overwrite"))
                                              ? comm_session::clear_mode::same_names
                                              : comm_session::clear_mode::none;
    serial_port port;
    const link_timing timing = link_timing_for(ws, args);
    session_options options = session_options_for(*target);
    options.send_qkeys = qkeys;
    options.switch_off = args.isSet(QStringLiteral("switch-off"));
    // The erase question is answered yes only when one of the two erase options was given, so a
    // plain send never agrees to an erase.
    told questions(io, mode != comm_session::clear_mode::none);
    guarded_send send(port, ws.model(), timing, options, questions);
    guarded_send_request request;
    request.slot_list = slot_list;
    request.clear = mode;
    // A backup is read before erasing unless --no-backup is given. Verifying happens only when
    // asked for.
    request.backup = !args.isSet(QStringLiteral("no-backup"));
    request.verify = args.isSet(QStringLiteral("verify"));
    run_guarded_send(send, request, ws.settings(), io);

    const guarded_send_result& result = send.result();
    // The backup folder is named even when nothing was erased, so the user learns where the
    // systems that were due to be erased are kept.
    if (!result.backup_folder.isEmpty())
      io.out << (result.report.erased.isEmpty() ? "nothing was erased; the systems to be erased are kept in "
                                                : "erased systems kept in ")
             << result.backup_folder << '\n';
    if (!result.stopped.isEmpty()) {
      // Its message has said why.
      io.err << "kavctl send: the scanner is unchanged";
      // When the stop did not come from an interrupt, a hint about --no-backup is added.
      if (!result.interrupted) io.err << "; --no-backup erases without reading the systems first";
      io.err << '\n';
      return failed;
    }
    const transfer_report& report = result.report;
    // One slot prints "sent 1 system" and three slots print "sent 3 systems".
    if (result.sent_in_full()) {
      io.out << "sent " << slot_list.size() << (slot_list.size() == 1 ? " system\n" : " systems\n");
    } else {
      print_problems(report, QStringLiteral("send"), io);
      // What the scanner now holds is printed only when the link was made.
      if (result.connected)
        io.err << "Of the systems to send, the scanner holds now "
               << report.holdings(QStringLiteral("complete"), QStringLiteral("in part"), QStringLiteral("not at all"))
               << '\n';
    }
    // Differences are listed one per indented line. The "verified" line needs both no differences
    // and result.verified, so a verify that could not run prints only its failure.
    if (request.verify) {
      if (!result.verify_failure.isEmpty()) io.err << "kavctl send: not verified: " << result.verify_failure << '\n';
      if (!result.difference_lines.isEmpty()) {
        io.out << result.difference_lines.size()
               << (result.difference_lines.size() == 1 ? " difference" : " differences")
               << " between the sent systems and the scanner:\n";
        for (const QString& line : result.difference_lines) io.out << "  " << line << '\n';
      } else if (result.verified) {
        io.out << "verified: the scanner holds the sent systems as sent\n";
      }
    }
    // The exit code rests on result.ok() alone, not on the lines printed above.
    return result.ok() ? ok : failed;
  }
};

registration<send_command> reg;

}  // namespace
}  // namespace kav::cli
