// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a program to its end as a user runs it, with what it printed; the
// programs of this build are found where the build put them.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kav::test {

QString kavctl_path();
QString desktop_program_path();

struct run_result {
  int code = -1;  // -1: it did not start, crashed or was stopped at the time limit
  QString out, err;
};

struct run_options {
  QByteArray input;  // standard input, closed after it
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QString shell;  // a line bash runs before the program, such as a lowered file-size limit
  int limit_ms = 120000;
};

// This process's event loop goes on meanwhile, so a service of the test (the
// fake web service) can answer the program.
run_result run_program(const QString& program, const QStringList& args, const run_options& options = {});

// kavctl with `--home home` added.
run_result run_kavctl(QStringList args, const QString& home, const run_options& options = {});

}  // namespace kav::test
