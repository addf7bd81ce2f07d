// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command.h"

namespace kav::cli {

// This build always gives a core application, even for a command whose lays_out_pages() is true.
std::unique_ptr<QCoreApplication> make_application(int& argc, char** argv) {
  return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace kav::cli
