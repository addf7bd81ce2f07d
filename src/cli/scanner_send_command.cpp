// kavctl send FILE.mem...: writes systems into the scanner.
#include "cli/command.h"
#include "cli/scanner_link.h"
#include "cli/system_loader.h"
#include "link/serial_port.h"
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
  QString summary() const override { return QStringLiteral("Send system files (.mem) to the scanner."); }
  void describe(QCommandLineParser& p) const override {
    add_link_options(p);
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("System files to send, in this order."),
                            QStringLiteral("FILE..."));
    p.addOption({QStringLiteral("clear-all"), QStringLiteral("Erase every system in the scanner first.")});
    p.addOption({QStringLiteral("overwrite"), QStringLiteral("Erase the scanner's systems with the same names first.")});
    p.addOption({QStringLiteral("quickkeys"), QStringLiteral("Also send the system quick-key status.")});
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
    std::vector<int> slot_list;
    for (const QString& f : files) {
      const loaded_system loaded = load_system(ws.model(), f);
      if (loaded.slot == 0) {
        io.err << "kavctl send: " << loaded.error << '\n';
        return failed;
      }
      ws.model().add_system(loaded.slot);
      slot_list.push_back(loaded.slot);
    }
    const auto target = chosen_link(ws, args, QStringLiteral("send"), io);
    if (!target) return failed;
    const comm_session::clear_mode mode = args.isSet(QStringLiteral("clear-all"))   ? comm_session::clear_mode::all
                                          : args.isSet(QStringLiteral("overwrite")) ? comm_session::clear_mode::same_names
                                                                                    : comm_session::clear_mode::none;
    serial_port port;
    const link_timing timing = link_timing_for(ws);
    session_options options = session_options_for(*target);
    options.send_qkeys = args.isSet(QStringLiteral("quickkeys"));
    comm_session session(port, ws.model(), timing, options);
    told questions(io);
    session.set_questions(&questions);
    bool finished = false;
    QObject::connect(&session, &comm_session::finished, [&] { finished = true; });
    const session_outcome outcome = run_session(session, [&] { session.send(slot_list, mode); }, io);
    if (!outcome.connected || outcome.stalled || !outcome.messages.isEmpty() || !finished) return failed;
    io.out << "sent " << slot_list.size() << (slot_list.size() == 1 ? " system\n" : " systems\n");
    return ok;
  }
};

registration<send_command> reg;

}  // namespace
}  // namespace kav::cli
