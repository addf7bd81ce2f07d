// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl read -o DIR: reads systems from the scanner into system files and a profile.
#include <QDir>

#include "cli/command.h"
#include "cli/scanner_link.h"
#include "link/serial_port.h"
#include "model/data/records.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// "1,3,5" -> rows; empty on a bad list.
std::vector<int> parse_rows(const QString& text) {
  // Parts are split on commas with empty parts skipped, so "1,,3" gives {1,3}. Any part that is
  // not a whole number of at least 1 (such as "0", "x" or "-2") empties the whole list, and so
  // does text with no numbers at all. The caller treats an empty result as a usage error.
  std::vector<int> rows;
  for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int r = part.trimmed().toInt(&ok);
    if (!ok || r < 1) return {};
    rows.push_back(r);
  }
  return rows;
}

class read_command : public command {
 public:
  QString name() const override { return QStringLiteral("read"); }
  QString summary() const override {
    return QStringLiteral("Read systems from the scanner into system files and the profile scanner.pfl.");
  }
  void describe(QCommandLineParser& p) const override {
    add_link_options(p);
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                 QStringLiteral("Folder for the files."),
                 QStringLiteral("DIR")});
    p.addOption(
        {QStringLiteral("systems"),
         QStringLiteral("Rows of the scanner's list to read, for example 1,3 (see kavctl list); all when left out."),
         QStringLiteral("ROWS")});
    add_switch_off_option(p);
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    if (!args.isSet(QStringLiteral("output"))) {
      io.err << "kavctl read: give the output folder with -o DIR\n";
      return usage_error;
    }
    std::vector<int> rows;
    if (args.isSet(QStringLiteral("systems"))) {
      rows = parse_rows(args.value(QStringLiteral("systems")));
      if (rows.empty()) {
        io.err << "kavctl read: --systems needs row numbers such as 1,3\n";
        return usage_error;
      }
    }
    const QString dir = args.value(QStringLiteral("output"));
    // mkpath also succeeds when the folder already exists, so reading into an existing folder is
    // allowed.
    if (!QDir().mkpath(dir)) {
      io.err << "kavctl read: cannot create " << dir << '\n';
      return failed;
    }
    // Found out now, not after the whole scanner has been read.
    if (!can_write_into(dir, name(), io)) return failed;
    // The link is chosen only after all local checks have passed, so a bad option or an unwritable
    // folder never opens the port.
    const auto target = chosen_link(ws, args, QStringLiteral("read"), io);
    if (!target) return failed;
    serial_port port;
    const link_timing timing = link_timing_for(ws, args);
    session_options options = session_options_for(*target);
    options.switch_off = args.isSet(QStringLiteral("switch-off"));
    refuse_questions nothing_is_erased;
    comm_session session(port, ws.model(), timing, options, nothing_is_erased);
    remember_firmware(session, ws.settings());
    bool missing_rows = false;
    const session_outcome outcome = run_session(
        session,
        [&] {
          // Without --systems, every row of the list the scanner reports is read. A row past the
          // end of that list, such as 7 when there are 5 rows, is named on stderr and makes the
          // exit code failed. The chosen list is passed to the read unchanged.
          const std::vector<int> chosen = rows.empty() ? all_rows(session.scanner_list()) : rows;
          for (int r : chosen)
            if (r > int(session.scanner_list().size())) {
              io.err << "kavctl read: no row " << r << " in the scanner\n";
              missing_rows = true;
            }
          session.read(chosen, false);
        },
        io);
    // Without a connection nothing is written, not even the profile.
    if (!outcome.connected) return failed;

    scanner_model& model = ws.model();
    const transfer_report& report = session.report();
    QStringList written;
    std::vector<int> unwritten;
    for (int slot : model.systems()) {
      // A system read in part never looks like a whole one: its file name says so.
      const transfer_outcome* o = report.outcome_for_slot(slot);
      // A slot with no outcome in the report counts as whole.
      const bool partial = o && o->how != transfer_outcome::state::complete;
      // The last four characters of the helper's name are dropped, so "_partial" and a counter can
      // go in front of the ".mem" added below.
      const QString base = file_name_from_system_name(model.slot(slot).sys[sysdata::name]).chopped(4) +
                           (partial ? QStringLiteral("_partial") : QString());
      QString path = QDir(dir).filePath(base + QStringLiteral(".mem"));
      // Two systems whose names give the same base would share a file. The second one tries
      // base_2.mem, a third base_3.mem, and so on, checked against the paths written so far in
      // this run.
      for (int n = 2; written.contains(path); ++n)
        path = QDir(dir).filePath(QStringLiteral("%1_%2.mem").arg(base).arg(n));
      const auto r = write_system_file(model, slot, path, true);
      if (!r.ok()) {
        // The other systems are still written.
        io.err << "kavctl read: cannot write " << r.message() << '\n';
        unwritten.push_back(slot);
        continue;
      }
      // The slot takes the name that was actually written, including any _partial or counter
      // suffix.
      model.slot(slot).file_name = r.value;
      written.append(r.value);
      if (partial) io.out << "partial: " << r.value << " (" << report.summary_for_slot(slot) << ")\n";
      else io.out << r.value << '\n';
    }
    // The profile lists the files written.
    for (int slot : unwritten) model.remove_system(slot);
    bool without_status = false;
    // No profile is written when not one system file could be written, and also when the model
    // holds no systems.
    if (!written.isEmpty()) {
      // The profile carries the scanner's status, so sending it back keeps the keys as they were.
      without_status = session.scanner_qkey_status().isEmpty();
      if (!without_status) model.set_qkey_status(session.scanner_qkey_status());
      else
        io.err
            << "kavctl read: the scanner did not report its system quick-key status; the profile holds all keys on\n";
      const QString profile = QDir(dir).filePath(QStringLiteral("scanner.pfl"));
      if (const auto written = write_profile(model, profile, QStringLiteral("0"), dir); !written.ok()) {
        io.err << "kavctl read: " << written.message() << '\n';
        return failed;
      }
      io.out << profile << '\n';
    }
    print_problems(report, QStringLiteral("read"), io);
    // Any of these makes the exit code failed even though files may have been written: a stall, a
    // missing row, a system file not written, a profile without quick-key status, a problem in the
    // transfer report or a session message.
    return outcome.stalled || missing_rows || !unwritten.empty() || without_status || !report.ok() ||
                   !outcome.messages.isEmpty()
               ? failed
               : ok;
  }
};

registration<read_command> reg;

}  // namespace
}  // namespace kav::cli
