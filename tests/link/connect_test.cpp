// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_fixture.h"

using namespace kav;
using namespace kav::test;

namespace {
using connect_test = session_test;
}

// Three systems go into the fake scanner's memory: two conventional ones, one of them with the
// "RACE" word, and one made with the "M82S" word. The received commands show the order that
// connect follows: a fixed nine-command preamble, then one SIN per system index in list order,
// then one QGL per index, then a single QSL. Each list_row emission is recorded as "row name
// label" so that numbering and labels can be checked.
TEST_F(connect_test, connect_sends_the_preamble_and_walks_the_list) {
  const int a = add_conventional("Fire", {1});
  const int b = add_conventional("Speedway", {}, "RACE");
  const int c = scanner.memory.add_system("M82S", "County");
  QStringList rows;
  QObject::connect(session.get(), &comm_session::list_row, [&](int row, const QString& name, const QString& label) {
    rows.append(QStringLiteral("%1 %2 %3").arg(row).arg(name, label));
  });
  QString firmware;
  int memory = -1;
  QObject::connect(session.get(), &comm_session::firmware, [&](const QString& f) { firmware = f; });
  QObject::connect(session.get(), &comm_session::memory_used, [&](int m) { memory = m; });
  ASSERT_TRUE(connect_now());
  const QStringList expected{"MDL",
                             "KEY,H,P",
                             "PRG",
                             "SCT",
                             "PRG",
                             "SIH",
                             "PRG",
                             "MEM",
                             "VER",
                             QStringLiteral("SIN, %1").arg(a),
                             QStringLiteral("SIN, %1").arg(b),
                             QStringLiteral("SIN, %1").arg(c),
                             QStringLiteral("QGL, %1").arg(a),
                             QStringLiteral("QGL, %1").arg(b),
                             QStringLiteral("QGL, %1").arg(c),
                             "QSL"};
  EXPECT_EQ(scanner.received(), expected);
  // Rows are numbered from 1 in scanner order. The label follows the type word, so "RACE" shows
  // "Race" and "M82S" shows "Mot. Type2 - 800".
  EXPECT_EQ(rows, QStringList({"1 Fire Conv.", "2 Speedway Race", "3 County Mot. Type2 - 800"}));
  EXPECT_EQ(firmware, scanner.memory.firmware);
  EXPECT_EQ(memory, 0);
  ASSERT_EQ(session->scanner_list().size(), 3u);
  // Only the "M82S" system has kind 1, and only the "RACE" system carries the race flag.
  EXPECT_EQ(session->scanner_list()[2].kind, 1);
  EXPECT_TRUE(session->scanner_list()[1].race);
  // Field 10 of a listed record holds that system's QGL status string, as the forced reply in the
  // quick-key test below also shows.
  EXPECT_EQ(session->scanner_list()[0].record[10], "1111111111");
  // A clean connect leaves no user message behind.
  EXPECT_TRUE(messages.isEmpty());
}

// With no systems, the walk stops at the first SIN, which asks for index -1, and no QGL or QSL
// follows.
TEST_F(connect_test, empty_scanner_is_connected_without_quick_key_phase) {
  ASSERT_TRUE(connect_now());
  // mid(9) skips the nine preamble commands, leaving just that single SIN.
  EXPECT_EQ(scanner.received().mid(9), QStringList{"SIN, -1"});
  EXPECT_TRUE(session->scanner_list().empty());
}

// Each case builds its own fake and session, so the fault is in place before connect. A wrong
// model or a silent scanner ends closed after MDL and EPG. An absent or busy port ends idle with
// nothing sent. An empty SIH reply given twice ends idle after the full preamble and one repeated
// SIH.
TEST_F(connect_test, failures_before_the_list) {
  struct {
    const char* name;
    std::function<void(fake_scanner&)> setup;
    const char* message;
    comm_session::phase end;
    QStringList sent;
  } cases[] = {
      {"other model",
       [](fake_scanner& f) { f.memory.model = "BC246T"; },
       "No USC230 detected. Check scanner is connected and switched on.",
       comm_session::phase::closed,
       {"MDL", "EPG"}},
      {"scanner off",
       [](fake_scanner& f) { f.silent = true; },
       "No USC230 detected. Check scanner is connected and switched on.",
       comm_session::phase::closed,
       {"MDL", "EPG"}},
      {"port absent",
       [](fake_scanner& f) { f.absent_devices.append(f.device); },
       "Serial port is not available or used by other software.",
       comm_session::phase::idle,
       {}},
      {"port busy",
       [](fake_scanner& f) { f.busy_devices.append(f.device); },
       "Serial port is not available or used by other software.",
       comm_session::phase::idle,
       {}},
      {"no first index, asked twice",
       [](fake_scanner& f) { f.force("SIH", "", 2); },
       "No communication:\n- check scanner is switched ON\n- check cable is properly connected\n- check a baudrate "
       "is selected in the scanner\n\nSelect USC230 _ Rs232 setup to setup serial communication parameters.\n",
       comm_session::phase::idle,
       {"MDL", "KEY,H,P", "PRG", "SCT", "PRG", "SIH", "PRG", "MEM", "VER", "SIH"}},
  };
  for (auto& c : cases) {
    fake_scanner fake;
    c.setup(fake);
    comm_session s(fake, home.model, timing, options(), questions);
    QStringList said;
    QObject::connect(&s, &comm_session::message, [&](const QString& m) { said.append(m); });
    s.connect_to_scanner();
    // The case name is streamed so that a failure points at its row; 2000 is the wait limit passed
    // to run_until.
    ASSERT_TRUE(run_until([&] { return s.state() == c.end; }, 2000)) << c.name;
    // Each failure yields exactly one message.
    EXPECT_EQ(said, QStringList{c.message}) << c.name;
    EXPECT_EQ(fake.received(), c.sent) << c.name;
  }
}

// silent_after set to 9 makes the fake stop answering from the tenth command, which is the first
// SIN. The session sends that SIN six times in all, the first try and five repeats. It then raises
// stalled and stays in the listing phase instead of closing.
TEST_F(connect_test, silent_list_walk_repeats_five_times_then_stands_still) {
  // Only the silent requests are event-driven here, so a short watchdog cannot fire before a reply.
  timing.watchdog = 100;
  // The session is rebuilt here so that it is made with the shortened watchdog.
  make_session();
  const int a = add_conventional("Fire", {1});
  scanner.silent_after = 9;  // from the first "SIN, " on
  session->connect_to_scanner();
  ASSERT_TRUE(run_until([&] { return stalls > 0; }, 3000));
  // Waiting three more watchdog periods after the stall shows that no further SIN goes out.
  run_for(3 * timing.watchdog);
  const QStringList sent = lines_from(9);
  EXPECT_EQ(sent, QStringList(6, QStringLiteral("SIN, %1").arg(a)));
  EXPECT_EQ(session->state(), comm_session::phase::listing);
  session->close();
  ASSERT_TRUE(wait_closed());
  // Closing a stalled walk still ends the exchange with EPG.
  EXPECT_EQ(scanner.received().last(), "EPG");
}

// The fake splits each reply into four pieces 3 ms apart, so the session has to join them before
// parsing. The first SIN reply is forced to lack its next index, so index a is asked again before
// the walk moves on to b.
TEST_F(connect_test, list_replies_in_pieces_and_a_reply_without_next_index) {
  const int a = add_conventional("Fire", {1});
  const int b = add_conventional("Police", {1});
  // These are set before make_session so that the rebuilt session uses them.
  timing.program_pause = timing.mdl_query = timing.ver_query = timing.qsl_query = 40;
  make_session();
  scanner.pieces = 4;
  scanner.piece_gap_ms = 3;
  scanner.force("SIN", "SIN,CNV,Fire");  // no next index: asked again
  ASSERT_TRUE(connect_now());
  ASSERT_EQ(session->scanner_list().size(), 2u);
  EXPECT_EQ(session->scanner_list()[1].name, "Police");
  // After the preamble come a, then a again for the incomplete reply, then b.
  EXPECT_EQ(scanner.received().mid(9, 3),
            QStringList({QStringLiteral("SIN, %1").arg(a), QStringLiteral("SIN, %1").arg(a),
                         QStringLiteral("SIN, %1").arg(b)}));
}

// The first SIN reply gets no line end (the last force argument is false), so it never completes.
// The session reports "loop timeout" and asks for the same index once more. With the force used
// up, it lists the system from the second reply.
TEST_F(connect_test, reply_that_never_ends_is_a_loop_timeout) {
  const int a = add_conventional("Fire", {1});
  scanner.force("SIN", "SIN,CNV,Fire,.,2", 1, false);
  ASSERT_TRUE(connect_now());
  EXPECT_EQ(messages, QStringList{"loop timeout"});
  EXPECT_EQ(scanner.received().mid(9, 2), QStringList(2, QStringLiteral("SIN, %1").arg(a)));
  EXPECT_EQ(session->scanner_list().size(), 1u);
}

// The fake unplugs after ten commands, which is the first SIN after the nine-command preamble, so
// the loss happens mid-walk. The session must close by itself and say one message.
TEST_F(connect_test, connection_lost_while_listing_closes_the_session) {
  add_conventional("Fire", {1});
  add_conventional("Police", {1});
  scanner.unplug_after = 10;
  session->connect_to_scanner();
  ASSERT_TRUE(wait_closed());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("The connection to the scanner was lost"));
}

// Each case faults one command (nth counts from 0) and compares how many systems were listed with
// the count that SCT reported. A shortfall is noted only when fewer were listed than reported, or
// when SCT gave no count. So "SCT,1" with two listed yields none, while an error on the second SIN
// leaves 1 of 2 listed. A missing count is described by its reply, or by "no reply" when the
// forced reply was silence.
TEST_F(connect_test, the_list_walk_is_checked_against_the_count_the_scanner_reports) {
  const struct {
    const char* word;
    int nth;  // from 0
    const char* reply;
    int listed;
    const char* shortfall;
  } cases[] = {
      {"", 0, "", 2, ""},
      {"SIN", 1, "SIN,ERR", 1, "the scanner reports 2 systems; 1 could be listed"},
      {"SIN", 0, "SIN,ERR", 0, "the scanner reports 2 systems; 0 could be listed"},
      {"SIH", 0, "SIH,-1", 0, "the scanner reports 2 systems; 0 could be listed"},
      {"SCT", 0, "SCT,ERR", 2, "the scanner did not report its number of systems (SCT,ERR); 2 could be listed"},
      {"SCT", 0, "", 2, "the scanner did not report its number of systems (no reply); 2 could be listed"},
      {"SCT", 0, "SCT,1", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.reply);
    fake_scanner fake;
    add_conventional_to(fake.memory, "Fire", {1});
    add_conventional_to(fake.memory, "Police", {1});
    // An empty word leaves the fake unfaulted. An empty reply is sent without a line end, which
    // amounts to silence.
    if (*c.word) fake.force_nth(c.word, c.nth, c.reply, *c.reply != 0);
    comm_session s(fake, home.model, timing, options(), questions);
    s.connect_to_scanner();
    ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::connected; }));
    EXPECT_EQ(int(s.scanner_list().size()), c.listed);
    EXPECT_EQ(s.list_shortfall(), c.shortfall);
    // Connecting again walks the list anew.
    s.connect_to_scanner();
    ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::connected; }));
    // The forced fault applied only to the nth command of the first walk, so the second walk is
    // clean and its shortfall is empty.
    EXPECT_EQ(s.list_shortfall(), "");
  }
}

// Each pass queues two QGL replies: the refused one for the first system and a status string for
// the second. The refused reply text is kept verbatim in qkeys_failure, including a bare "QGL"
// with no fields. It does not stop the second system from getting its status in record field 10.
TEST_F(connect_test, a_refused_group_quick_key_status_is_noted_for_the_system) {
  add_conventional("Fire", {1});
  add_conventional("Police", {1});
  for (const char* reply : {"QGL,ERR", "QGL,NG", "QGL,-1", "QGL"}) {
    SCOPED_TRACE(reply);
    scanner.force("QGL", reply);
    scanner.force("QGL", "QGL,0120012001");
    // Each pass gets a fresh session; the previous one is closed at the end of the loop.
    make_session();
    ASSERT_TRUE(connect_now());
    ASSERT_EQ(session->scanner_list().size(), 2u);
    EXPECT_EQ(session->scanner_list()[0].qkeys_failure, reply);
    EXPECT_EQ(session->scanner_list()[1].qkeys_failure, "");
    EXPECT_EQ(session->scanner_list()[1].record[10], "0120012001");
    session->close();
    ASSERT_TRUE(wait_closed());
  }
}
