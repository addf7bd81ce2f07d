// kavctl send FILE.mem... | PROFILE.pfl: writes systems into the scanner.
#include "cli/command.h"
#include "cli/scanner_link.h"
#include "cli/system_loader.h"
#include "link/serial_port.h"
#include "model/profile.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// Deletion inside a send was asked for on the command line: say so and go on.
struct told : link_questions {
  explicit told(io& i) : io_(i) {}
  bool confirm(const QString&, const QString& text) override {
    io_.err << text << " (yes: asked for on the command line)\n";
    return true;
  }
  io& io_;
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
    p.addOption({QStringLiteral("overwrite"), QStringLiteral("Erase the scanner's systems with the same names first.")});
    p.addOption({QStringLiteral("quickkeys"),
                 QStringLiteral("Also send the system quick-key status (that of the profile given).")});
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
    const bool profile = files[0].endsWith(QStringLiteral(".pfl"), Qt::CaseInsensitive);
    if (profile && files.size() > 1) {
      io.err << "kavctl send: give one profile, or system files\n";
      return usage_error;
    }
    const bool qkeys = args.isSet(QStringLiteral("quickkeys"));
    if (qkeys && !profile) {
      // System files carry no system quick-key status; a made-up one would overwrite the scanner's.
      io.err << "kavctl send: --quickkeys sends the system quick-key status of a profile; give a profile (.pfl)\n";
      return usage_error;
    }
    std::vector<int> slot_list;
    if (profile) {
      const profile_read_result r = read_profile(ws.model(), files[0]);
      if (!r.found) {
        io.err << "kavctl send: cannot read " << files[0] << '\n';
        return failed;
      }
      if (!r.messages.isEmpty()) {
        for (const QString& m : r.messages) io.err << "kavctl send: " << m << '\n';
        return failed;
      }
      if (qkeys && !r.qkey_status_read) {
        io.err << "kavctl send: " << files[0] << " holds no system quick-key status; leave out --quickkeys\n";
        return failed;
      }
      slot_list = r.filled;
      if (slot_list.empty()) {
        io.err << "kavctl send: " << files[0] << " lists no systems\n";
        return failed;
      }
    } else {
      for (const QString& f : files) {
        const loaded_system loaded = load_system(ws.model(), f);
        if (loaded.slot == 0) {
          io.err << "kavctl send: " << loaded.error << '\n';
          return failed;
        }
        ws.model().add_system(loaded.slot);
        slot_list.push_back(loaded.slot);
      }
    }
    const auto target = chosen_link(ws, args, QStringLiteral("send"), io);
    if (!target) return failed;
    const comm_session::clear_mode mode = args.isSet(QStringLiteral("clear-all"))   ? comm_session::clear_mode::all
                                          : args.isSet(QStringLiteral("overwrite")) ? comm_session::clear_mode::same_names
                                                                                    : comm_session::clear_mode::none;
    serial_port port;
    const link_timing timing = link_timing_for(ws);
    session_options options = session_options_for(*target);
    options.send_qkeys = qkeys;
    comm_session session(port, ws.model(), timing, options);
    remember_firmware(session, ws.settings());
    told questions(io);
    session.set_questions(&questions);
    bool finished = false;
    QObject::connect(&session, &comm_session::finished, [&] { finished = true; });
    const session_outcome outcome = run_session(session, [&] { session.send(slot_list, mode); }, io);
    const transfer_report& report = session.report();
    if (outcome.connected && !outcome.stalled && !outcome.declined && finished && report.ok() &&
        outcome.messages.isEmpty()) {
      io.out << "sent " << slot_list.size() << (slot_list.size() == 1 ? " system\n" : " systems\n");
      return ok;
    }
    print_problems(report, QStringLiteral("send"), io);
    if (outcome.connected)
      io.err << "Of the systems to send, the scanner holds now "
             << report.holdings(QStringLiteral("complete"), QStringLiteral("in part"), QStringLiteral("not at all"))
             << '\n';
    return failed;
  }
};

registration<send_command> reg;

}  // namespace
}  // namespace kav::cli
