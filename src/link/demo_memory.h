// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ready-made scanner memories for the simulator, the demo and the benchmarks.
#include "link/scanner_memory.h"

namespace kav {

// A few systems of every kind: conventional ones with groups, quick keys,
// tones and an empty group, a race system and a trunk system.
void fill_demo_memory(scanner_memory& memory, bool with_trunk = true);

// One conventional system "Bulk" holding `channels` channels in groups of 50.
void fill_bulk_memory(scanner_memory& memory, int channels);

}  // namespace kav
