// SPDX-License-Identifier: GPL-3.0-or-later
// The least a command-line program built on Qt Core does: load the library,
// make the application object and print one line. bench/ratios.sh times it
// beside kavctl and cat, so the start-up that every kavctl command pays before
// its own work is measured on the same machine in the same run.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
  const QCoreApplication app(argc, argv);
  QTextStream(stdout) << "qt_core_only\n";
  return 0;
}
