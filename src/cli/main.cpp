// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl: the command-line tool. Works on the same files and the same scanner
// as the window. The file commands run here; a command that needs the serial
// line, the web or page layout runs in a helper program that takes this
// process's place, so a file command starts without loading those libraries.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "cli/command.h"

namespace {

struct helper {
  const char* program;
  std::vector<const char*> commands;
};

const std::vector<helper>& helpers() {
  static const std::vector<helper> all{
      {"kavctl-scanner",
       {"backup", "detect", "list", "lockouts", "poweroff", "quickkeys", "read", "restore", "send", "settings"}},
      {"kavctl-rr", {"rr"}},
      {"kavctl-print", {"print"}},
  };
  return all;
}

// Beside kavctl in the build tree; in the helper folder once installed.
std::filesystem::path helper_path(const char* program) {
  std::error_code failure;
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe", failure).parent_path();
  const std::filesystem::path beside = here / program;
  if (std::filesystem::exists(beside, failure)) return beside;
  return here / KAVCTL_HELPER_DIR / program;
}

// The commands of every helper program, as each lists them.
std::vector<std::pair<QString, QString>> helper_commands() {
  std::vector<std::pair<QString, QString>> listed;
  for (const helper& h : helpers()) {
    QProcess p;
    p.start(QString::fromStdString(helper_path(h.program).string()), {QStringLiteral("--commands")});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
      listed.emplace_back(line.section(u'\t', 0, 0), line.section(u'\t', 1));
  }
  return listed;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const int index = kav::cli::command_index(args);
  for (const helper& h : helpers()) {
    if (index < 0 || std::find(h.commands.begin(), h.commands.end(), args[index]) == h.commands.end()) continue;
    const std::string path = helper_path(h.program).string();
    ::execv(path.c_str(), argv);
    std::fprintf(stderr, "kavctl: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
    return kav::cli::failed;
  }
  return kav::cli::run_command(argc, argv, helper_commands);
}
