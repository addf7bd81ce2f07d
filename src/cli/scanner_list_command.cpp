// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl list: the systems stored in the scanner.
#include "cli/command.h"
#include "cli/scanner_link.h"
#include "link/serial_port.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

class list_command : public command {
 public:
  QString name() const override { return QStringLiteral("list"); }
  QString summary() const override { return QStringLiteral("List the systems stored in the scanner."); }
  void describe(QCommandLineParser& p) const override { add_link_options(p); }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    const auto target = chosen_link(ws, args, QStringLiteral("list"), io);
    if (!target) return failed;
    serial_port port;
    const link_timing timing = link_timing_for(ws, args);
    // The session gets refuse_questions as its question handler.
    refuse_questions nothing_is_erased;
    comm_session session(port, ws.model(), timing, session_options_for(*target), nothing_is_erased);
    // The firmware read here is kept in the settings, which run_command writes after the command.
    remember_firmware(session, ws.settings());
    const session_outcome outcome = run_session(
        session, [&] { session.close(); }, io);
    if (!outcome.connected) return failed;
    int row = 0;
    // Rows go to stdout numbered from 1, tab-separated as number, name, label.
    for (const scanner_entry& e : session.scanner_list()) io.out << ++row << '\t' << e.name << '\t' << e.label << '\n';
    // The rows are printed even when a shortfall text follows; the text goes to stderr and makes
    // the exit code failed.
    if (session.list_shortfall().isEmpty()) return ok;
    io.err << "kavctl list: " << session.list_shortfall() << '\n';
    return failed;
  }
};

registration<list_command> reg;

}  // namespace
}  // namespace kav::cli
