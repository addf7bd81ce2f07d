// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running one exchange of the scanner-wide commands (settings, lockouts,
// quick keys) to its end, with its status lines on stderr.
#include <functional>

#include "cli/command.h"
#include "link/wide_exchange.h"

namespace kav::cli {

struct exchange_outcome {
  bool ok = false;      // the exchange finished well
  int interrupted = 0;  // the signal (SIGINT, SIGTERM, SIGHUP) that stopped it, else 0
};

// Starts the exchange with `start` (false: it did not start) and waits for its
// end; then program mode is left and the port closed, whatever happened. A
// stop signal ends the exchange the same way. The last status line says how it
// ended; a failure is printed as "kavctl COMMAND: ...".
exchange_outcome run_exchange(wide_exchange& exchange, const QString& command, const std::function<bool()>& start,
                              io& io);

}  // namespace kav::cli
