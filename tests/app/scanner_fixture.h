// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window whose door to the scanner talks to the in-process fake
// scanner, with short intervals.
#include "app/scanner_commands.h"
#include "app_fixture.h"
#include "link/fake_scanner.h"

namespace kav::test {

struct scanner_fixture : app_fixture {
  fake_scanner scanner;
  link_timing timing = [] {
    link_timing t = link_timing::zero();
    t.watchdog = t.assembly_limit = t.read_timeout = t.csy_wait = t.agc_wait = 400;
    t.max_pause = 50;
    return t;
  }();

  void SetUp() override {
    app_fixture::SetUp();
    ws->link.device = scanner.device;
    window->scanner().use_port(scanner, timing);
  }
};

}  // namespace kav::test
