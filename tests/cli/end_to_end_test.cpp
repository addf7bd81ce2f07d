// SPDX-License-Identifier: GPL-3.0-or-later
// Through a real serial port: the simulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include "link/comm_session.h"
#include "link/link_fixture.h"
#include "link/serial_port.h"
#include "model/formats/system_file.h"
#include "support/simulator.h"
#include "support/test_home.h"

using namespace kav;
using namespace kav::test;

namespace {

// Drives a comm_session inside the test process over a real serial port to a simulator running on
// a pseudo-terminal. run_session connects the session's signals, runs the given action once when
// the scanner's list is ready, and spins the event loop until the session is closed or idle. It
// succeeds only if the session reached closed within 60 seconds. The tests read from one
// simulator, send into an empty one, read back and compare the system-file bytes. They also read a
// trunk system, try a missing device, and stop a simulator in the middle of a read.
struct e2e : ::testing::Test {
  e2e() { app(); }

  // Connects to the device and runs `act` once connected; waits until the session closed.
  bool run_session(const QString& device, test_home& home, const std::function<void(comm_session&)>& act,
                   QStringList* said = nullptr) {
    serial_port port;
    session_options o;
    o.device = device;
    refuse_questions reading_only;
    comm_session s(port, home.model, timing, o, reading_only);
    QObject::connect(&s, &comm_session::message, [said](const QString& m) {
      if (said) said->append(m);
    });
    bool acted = false;
    QObject::connect(&s, &comm_session::list_ready, [&] {
      // The acted flag makes sure act runs once, even if list_ready is emitted again during the
      // action.
      if (!acted) {
        acted = true;
        act(s);
      }
    });
    bool ended = false;  // closed, or back to idle after a failed connect
    QObject::connect(&s, &comm_session::phase_changed, [&](comm_session::phase p) {
      // Idle also ends the wait, because a failed connect drops back to idle rather than closed.
      // The return value still requires closed, so that case counts as a failure without waiting
      // the full 60 seconds.
      ended = ended || p == comm_session::phase::closed || p == comm_session::phase::idle;
    });
    s.start();
    return run_until([&] { return ended; }, 60000) && s.state() == comm_session::phase::closed;
  }

  static std::vector<int> all_rows(const comm_session& s) {
    std::vector<int> rows;
    // Rows are numbered from 1, so a list of three systems gives {1, 2, 3}.
    for (std::size_t i = 0; i < s.scanner_list().size(); ++i) rows.push_back(int(i) + 1);
    return rows;
  }

  link_timing timing = link_timing::simulator();
};

}  // namespace

TEST_F(e2e, read_send_into_an_empty_scanner_and_read_again_gives_the_same_files) {
  simulator source({"--no-trunk"});
  ASSERT_FALSE(source.device.isEmpty());

  test_home first;
  QStringList said;
  ASSERT_TRUE(run_session(
      source.device, first, [](comm_session& s) { s.read(all_rows(s), false); }, &said))
      << said.join(u'|').toStdString();
  // A read from a healthy simulator must emit no messages at all.
  EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
  ASSERT_EQ(first.model.systems(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(first.model.slot(1).sys[sysdata::name], "Demo Fire");
  EXPECT_EQ(first.model.slot(3).sys[sysdata::type], "12");

  simulator target({"--empty"});
  ASSERT_FALSE(target.device.isEmpty());
  // The files read into first are sent as they are. clear_mode::none is used because the target
  // starts empty.
  ASSERT_TRUE(run_session(
      target.device, first, [&](comm_session& s) { s.send(first.model.systems(), comm_session::clear_mode::none); },
      &said));
  EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();

  test_home second;
  ASSERT_TRUE(run_session(target.device, second, [](comm_session& s) { s.read(all_rows(s), false); }));
  ASSERT_EQ(second.model.systems(), first.model.systems());
  for (int slot : first.model.systems()) {
    const QByteArray a = system_file_bytes(first.model, slot).value;
    // Both sides must be non-empty, otherwise two failed conversions would compare equal.
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a, system_file_bytes(second.model, slot).value) << slot;
  }
}

TEST_F(e2e, trunk_system_and_a_device_that_is_not_there) {
  simulator source({});
  ASSERT_FALSE(source.device.isEmpty());
  test_home home;
  ASSERT_TRUE(run_session(source.device, home, [](comm_session& s) { s.read({4}, false); }));
  ASSERT_EQ(home.model.systems(), std::vector<int>{1});
  EXPECT_EQ(home.model.slot(1).sys[sysdata::name], "Demo County");
  EXPECT_EQ(home.model.slot(1).trkfr[2][1], "0851.2625");
  EXPECT_EQ(home.model.slot(1).groups[1][groupdata::channel_count], "2");

  serial_port port;
  session_options o;
  o.device = "/dev/ttyKAVmissing";
  refuse_questions reading_only;
  comm_session s(port, home.model, timing, o, reading_only);
  QStringList said;
  QObject::connect(&s, &comm_session::message, [&](const QString& m) { said.append(m); });
  // Only the connect is attempted. A missing device gives exactly one message and leaves the
  // session idle.
  s.connect_to_scanner();
  EXPECT_EQ(said, QStringList{"Serial port is not available or used by other software."});
  EXPECT_EQ(s.state(), comm_session::phase::idle);
}

TEST_F(e2e, scanner_gone_in_the_middle_of_a_read_keeps_what_was_read) {
  auto source = std::make_unique<simulator>(QStringList{"--bulk", "400"});
  ASSERT_FALSE(source->device.isEmpty());
  test_home home;
  serial_port port;
  session_options o;
  o.device = source->device;
  // The 500 watchdog makes the stall show up soon after the simulator goes away, and the stalled
  // handler below then closes the session.
  timing.watchdog = 500;
  refuse_questions reading_only;
  comm_session s(port, home.model, timing, o, reading_only);
  QStringList said;
  QObject::connect(&s, &comm_session::message, [&](const QString& m) { said.append(m); });
  QObject::connect(&s, &comm_session::list_ready, [&] { s.read({1}, false); });
  QObject::connect(&s, &comm_session::stalled, [&] { s.close(); });
  int channels = 0;
  QObject::connect(&s, &comm_session::activity, [&](int) { ++channels; });
  s.start();
  // The session waits for 60 activity signals before the simulator is destroyed, so part of the
  // system is surely read.
  ASSERT_TRUE(run_until([&] { return channels >= 60; }, 20000));
  source.reset();  // the simulator goes away mid-read
  ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::closed; }, 20000));
  ASSERT_EQ(home.model.systems(), std::vector<int>{1});
  EXPECT_EQ(home.model.slot(1).sys[sysdata::name], "Bulk");
  // What was read before the loss stays in the model as system 1.
  EXPECT_EQ(home.model.slot(1).groups[1][groupdata::channel_count], "50");
  ASSERT_FALSE(said.isEmpty());
  EXPECT_TRUE(said[0].startsWith("The connection to the scanner was lost")) << said.join(u'|').toStdString();
}
