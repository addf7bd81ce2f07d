// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl print FILE -o OUT.pdf: the channel lists of a system, or with --trunk
// its settings report, as a PDF file.
#include "cli/command.h"
#include "cli/system_loader.h"
#include "model/screen_rules/browser_rules.h"
#include "model/workspace.h"
#include "views/report.h"
#include "views/report_painter.h"

namespace kav::cli {
namespace {

class print_command : public command {
 public:
  QString name() const override { return QStringLiteral("print"); }
  QString summary() const override {
    return QStringLiteral("Print the channel lists (or a trunk system's settings) of a system file to PDF.");
  }
  bool lays_out_pages() const override { return true; }
  void describe(QCommandLineParser& p) const override {
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The .mem or .usd file."));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                 QStringLiteral("The PDF file to write."),
                 QStringLiteral("OUT")});
    p.addOption({QStringLiteral("trunk"), QStringLiteral("Print the settings report of a trunk system.")});
    p.addOption({QStringLiteral("group"), QStringLiteral("Print only group N (1..99)."), QStringLiteral("N")});
  }

  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    // Exactly one FILE and -o are both required; anything else is a usage error.
    if (args.positionalArguments().size() != 1 || !args.isSet(QStringLiteral("output"))) {
      io.err << "kavctl print: give exactly one FILE and -o OUT.pdf\n";
      return usage_error;
    }
    const QString out = args.value(QStringLiteral("output"));
    // The output is checked before the system is loaded, so a bad path fails early.
    if (!can_write_file(out, name(), io)) return failed;
    scanner_model& model = ws.model();
    const auto loaded = load_system(model, args.positionalArguments().front());
    // A slot number of 0 means the file could not be loaded.
    if (loaded.value == 0) {
      io.err << "kavctl print: " << loaded.message() << '\n';
      return failed;
    }
    const system_slot& s = model.slot(loaded.value);
    const QString date = today_text();
    const channel_grid grid = grid_of_slot(model, loaded.value);

    std::vector<report_document> docs;
    if (args.isSet(QStringLiteral("trunk"))) {
      // --trunk on a system of another class fails before any document is built.
      if (s.sys[sysdata::sys_class] != sys_class::trunk) {
        io.err << "kavctl print: " << s.sys[sysdata::name] << " is not a trunk system\n";
        return failed;
      }
      docs.push_back(trunk_settings_report(s, date));
    } else {
      // Channels are numbered by the rows of the group the editor opens on: the first one shown.
      int rows_shown = 20;
      for (const group_table& g : grid.groups)
        if (g.visible) {
          rows_shown = int(g.rows.size());
          break;
        }
      if (args.isSet(QStringLiteral("group"))) {
        bool ok = false;
        // --group is 1-based and converted to an index. For example, "3" gives index 2, while "0"
        // gives -1 and is rejected below, as is any text toInt cannot read.
        const int group = args.value(QStringLiteral("group")).toInt(&ok) - 1;
        // The group must exist in the grid and be visible, which is what "in use" means in the
        // message.
        if (!ok || group < 0 || group >= int(grid.groups.size()) || !grid.groups[group].visible) {
          io.err << "kavctl print: " << s.sys[sysdata::name] << " has no group " << args.value(QStringLiteral("group"))
                 << " in use\n";
          return usage_error;
        }
        docs.push_back(channel_list_report(s, grid.kind, grid.groups[group], group, rows_shown, date));
      } else {
        docs = all_groups_reports(s, grid, rows_shown, date);
      }
      // With --group one document is always added, so this empty case can come only from
      // all_groups_reports.
      if (docs.empty()) {
        io.err << "kavctl print: " << s.sys[sysdata::name] << " has no group in use; nothing printed\n";
        return failed;
      }
    }

    // On success, written.value is the number of pages written.
    const result<int> written = write_pdf(out, s.sys[sysdata::name], docs);
    if (!written.ok()) {
      // Every problem is reported on its own line, each saying the PDF was not written.
      for (const problem& p : written.problems) io.err << "kavctl print: " << p.text() << "; the PDF was not written\n";
      return failed;
    }
    // Status goes to stderr: the PDF itself may be going to stdout.
    io.err << out << ": " << written.value << (written.value == 1 ? " page\n" : " pages\n");
    return ok;
  }
};

registration<print_command> reg;

}  // namespace
}  // namespace kav::cli
