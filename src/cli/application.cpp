// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>

#include "cli/command.h"

namespace kav::cli {

std::unique_ptr<QCoreApplication> make_application(int& argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const int index = command_index(args);
  bool pages = false;
  for (const auto& c : registry())
    if (index >= 0 && c->name() == args[index]) pages = c->lays_out_pages();
  if (!pages) return std::make_unique<QCoreApplication>(argc, argv);
  // Fonts come from a GUI application; the offscreen platform needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace kav::cli
