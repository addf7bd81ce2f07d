#pragma once
// Running one exchange of the scanner-wide commands (settings, lockouts,
// quick keys) to its end, with its status lines and messages on stderr.
#include <functional>

#include "cli/command.h"
#include "link/wide_exchange.h"

namespace kav::cli {

// Starts the exchange with `start` (false: it did not start) and waits for its
// end. True when it finished well.
bool run_exchange(wide_exchange& exchange, const std::function<bool()>& start, io& io);

}  // namespace kav::cli
