// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scanner window tests share: a program folder with scripted
// answers to the program's questions, and the fake scanner on its device.
#include <QTemporaryDir>
#include <ostream>

#include "app/scripted_dialogs.h"
#include "link/fake_scanner.h"
#include "link/port_choice.h"
#include "model/workspace.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kav::test {

struct comm_fixture {
  QTemporaryDir dir;
  scripted_dialogs script;
  workspace ws{script, dir.path()};
  fake_scanner fake;
  link_target target() const { return {fake.device, fake.baud, {}, {}}; }
};

}  // namespace kav::test
