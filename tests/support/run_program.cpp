// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/run_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace kav::test {

// Both paths are fixed when the tests are built.
QString kavctl_path() { return QStringLiteral(KAVCTL_PATH); }
QString desktop_program_path() { return QStringLiteral(KAV230LT_PATH); }

run_result run_program(const QString& program, const QStringList& args, const run_options& options) {
  QProcess p;
  p.setProcessEnvironment(options.environment);
  if (options.shell.isEmpty()) p.start(program, args);
  else p.start(QStringLiteral("bash"), QStringList{"-c", options.shell + "; exec \"$0\" \"$@\"", program} + args);
  // A program that does not start within 10 s gives code -1, with the error in err.
  if (!p.waitForStarted(10000)) return {-1, {}, program + QStringLiteral(": ") + p.errorString()};
  p.write(options.input);
  p.closeWriteChannel();
  QElapsedTimer clock;
  clock.start();
  // Polls every 10 ms and runs this process's events in between. Past limit_ms the program is
  // killed, which reports a crash exit and so gives code -1.
  while (!p.waitForFinished(10) && p.state() != QProcess::NotRunning) {
    if (clock.elapsed() > options.limit_ms) {
      p.kill();
      p.waitForFinished();
      break;
    }
    QCoreApplication::processEvents();
  }
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

run_result run_kavctl(QStringList args, const QString& home, const run_options& options) {
  return run_program(kavctl_path(), args << QStringLiteral("--home") << home, options);
}

}  // namespace kav::test
