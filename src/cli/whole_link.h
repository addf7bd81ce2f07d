// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a backup or restore of the whole scanner to its end, with its
// progress and messages on stderr.
#include <functional>

#include "cli/command.h"
#include "link/whole_scanner.h"

namespace kav::cli {

// Starts with `start` and waits for the end; a stop signal ends the running
// part as closing a window does. Every problem is printed as
// "kavctl COMMAND: ...", then what the scanner holds when a restore failed.
// True when everything went through.
bool run_whole(whole_scanner& whole, const QString& command, const std::function<void()>& start, io& io);

}  // namespace kav::cli
