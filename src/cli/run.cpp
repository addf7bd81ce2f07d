// SPDX-License-Identifier: GPL-3.0-or-later
// A run of kavctl or of one of its helper programs: parses the command line
// and runs the command of the registry it names.
#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <csignal>

#include "cli/command.h"
#include "model/screen_rules/frame_rules.h"
#include "model/workspace.h"

namespace {

using kav::cli::registry;

void print_overview(QTextStream& s, const kav::cli::listing& elsewhere) {
  s << "Usage: kavctl [--home DIR] COMMAND [options]\n"
    << "       kavctl --help | --version\n\n"
    << "Commands of KAV230 LT, the programming tool for the USC230 scanner:\n";
  std::vector<std::pair<QString, QString>> sorted;
  for (const auto& c : registry()) sorted.emplace_back(c->name(), c->summary());
  if (elsewhere) {
    const auto more = elsewhere();
    sorted.insert(sorted.end(), more.begin(), more.end());
  }
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [name, summary] : sorted) s << "  " << name.leftJustified(12) << summary << '\n';
  s << "\nkavctl COMMAND --help shows the options of a command.\n"
    << "--home DIR (or KAV230_HOME) sets the program folder; the default is the per-user data folder.\n";
}

}  // namespace

namespace kav::cli {

int run_command(int argc, char** argv, const listing& elsewhere) {
  // A write past the file-size limit then fails with its reason instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::unique_ptr<QCoreApplication> app = kav::cli::make_application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kavctl"));
  QCoreApplication::setApplicationVersion(kav::product::version);
  QTextStream out(stdout), err(stderr);
  kav::cli::io io{out, err};

  QStringList args = app->arguments();
  const int index = kav::cli::command_index(args);
  if (index < 0) {
    if (args.contains(QStringLiteral("--version")) || args.contains(QStringLiteral("-v"))) {
      out << "kavctl " << kav::product::version << '\n';
      return kav::cli::ok;
    }
    const bool asked = args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
    if (args.contains(QStringLiteral("--commands"))) {
      // For kavctl's overview: the commands of this program, one "name<TAB>summary" a line.
      for (const auto& c : registry()) out << c->name() << '\t' << c->summary() << '\n';
      return kav::cli::ok;
    }
    print_overview(asked ? out : err, elsewhere);
    return asked ? kav::cli::ok : kav::cli::usage_error;
  }
  const QString name = args.takeAt(index);
  const kav::cli::command* command = nullptr;
  for (const auto& c : registry())
    if (c->name() == name) command = c.get();
  if (!command) {
    err << "kavctl: unknown command \"" << name << "\"\n\n";
    print_overview(err, elsewhere);
    return kav::cli::usage_error;
  }

  QCommandLineParser parser;
  parser.setApplicationDescription(command->summary());
  parser.addHelpOption();
  const QCommandLineOption home({QStringLiteral("home")}, QStringLiteral("Program folder to use."),
                                QStringLiteral("DIR"));
  parser.addOption(home);
  command->describe(parser);
  if (!parser.parse(args)) {
    err << "kavctl " << name << ": " << parser.errorText() << '\n';
    return kav::cli::usage_error;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    // The usage line names the command instead of the program's path.
    out << parser.helpText().replace(args.first() + QStringLiteral(" [options]"),
                                     QStringLiteral("kavctl ") + name + QStringLiteral(" [options]"));
    return kav::cli::ok;
  }
  if (const std::optional<int> code = command->run_without_program_folder(parser, io)) return *code;
  // kavctl asks nobody: its flags decide beforehand, and what the model tells goes to stderr.
  kav::unattended_dialogs dialogs(err);
  kav::workspace ws(dialogs, parser.value(home));
  if (!ws.paths().problem().isEmpty()) {
    err << "kavctl: " << ws.paths().problem() << "; nothing done\n";
    return kav::cli::failed;
  }
  int code = command->run(ws, parser, io);
  // What a command stored in the settings (the scanner's firmware) is written once, here.
  if (const auto written = ws.settings().sync(); !written.ok()) {
    err << "kavctl " << name << ": cannot write " << written.message() << '\n';
    if (code == kav::cli::ok) code = kav::cli::failed;
  }
  ws.model().clear_everything();
  return code;
}

}  // namespace kav::cli
