// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "link/fake_scanner.h"
#include "link/lockout_exchange.h"
#include "link_fixture.h"

using namespace kav;
using kav::test::run_until;

namespace {

// app() comes first so the exchange has an event loop. The scanner holds three lockouts as 8-digit
// strings.
struct lockouts : ::testing::Test {
  lockouts() {
    kav::test::app();
    timing.assembly_limit = 100;
    scanner.memory.lockouts = {"01624000", "04600000", "08510125"};
    make_engine();
  }
  // The exchange keeps the intervals it is made with: a test that changes
  // `timing` makes it again.
  void make_engine() {
    engine = std::make_unique<lockout_exchange>(scanner, timing);
    // Sets the port the exchange opens on each operation.
    engine->set_target(scanner.device, scanner.baud);
    // Sets result to 1 or 0 when an operation finishes. -1 means still running.
    QObject::connect(engine.get(), &wide_exchange::finished, [this](bool ok) { result = ok ? 1 : 0; });
    QObject::connect(engine.get(), &wide_exchange::message, [this](const QString& m) { messages.append(m); });
    QObject::connect(engine.get(), &lockout_exchange::beep, [this] { ++beeps; });
    QObject::connect(engine.get(), &lockout_exchange::entry_added,
                     [this](const QString& key, const QString& f) { added.append(key + u' ' + f); });
  }
  // Calls the operation through the member pointer. A false return means it did not start, and &&
  // then skips the wait.
  bool run(bool (lockout_exchange::*op)()) {
    result = -1;
    return ((*engine).*op)() && run_until([&] { return result >= 0; });
  }
  QStringList frequencies() const {
    QStringList out;
    // Frequencies as the list formats them, four digits before and four after the point.
    for (const auto& e : engine->list().entries()) out.append(e.frequency());
    return out;
  }

  // No pauses, so exchanges finish quickly. Tests that test timing set their own values and
  // rebuild the engine.
  link_timing timing = link_timing::zero();
  fake_scanner scanner;
  std::unique_ptr<lockout_exchange> engine;
  int result = -1;
  int beeps = 0;
  QStringList messages, added;
};

// The connection check sent before each phase of an exchange: once for a read, and before
// unlocking, locking and reading back.
const QStringList check{"KEY,H,P", "PRG"};

}  // namespace

// A typed frequency becomes 8 digits plus "#" and a counter of successful adds, e.g. "162.4" gives
// "01624000#0". Blank input adds nothing and takes no number. A repeated frequency gets a new key,
// and "1500" is stored as 1300.0000.
TEST(lockout_list, typed_frequencies_become_entries) {
  lockout_list l;
  const struct {
    const char* typed;
    bool added;
    const char* key;
    const char* frequency;
  } cases[] = {
      {"162.4", true, "01624000#0", "0162.4000"},    {"", false, "", ""}, {"  ", false, "", ""},
      {"154.0123", true, "01540100#1", "0154.0100"},  // moved down to the 5 kHz grid
      {"162.4", true, "01624000#2", "0162.4000"},     // the same frequency again gets its own key
      {"1500", true, "13000000#3", "1300.0000"},
  };
  for (const auto& c : cases) {
    const std::size_t before = l.entries().size();
    EXPECT_EQ(l.add_typed(c.typed), c.added) << c.typed;
    if (!c.added) {
      EXPECT_EQ(l.entries().size(), before) << c.typed;
      continue;
    }
    EXPECT_EQ(l.entries().back().key, c.key) << c.typed;
    EXPECT_EQ(l.entries().back().frequency(), c.frequency) << c.typed;
  }
  // Seven digits, nine digits, a non-digit, a sign and empty input are each refused.
  for (const char* bad : {"1624000", "016240000", "0162400x", "-1", ""}) EXPECT_FALSE(l.add_digits(bad)) << bad;
  l.mark_all(true);
  for (const auto& e : l.entries()) EXPECT_TRUE(e.marked);
  l.mark_all(false);
  for (const auto& e : l.entries()) EXPECT_FALSE(e.marked);
}

TEST_F(lockouts, read_walks_the_list_until_minus_one) {
  engine->list().add_typed("300");  // the read empties the list first
  ASSERT_TRUE(run(&lockout_exchange::read));
  EXPECT_EQ(result, 1);
  // GLF,START and then one GLF per entry, plus one more whose reply ends the list: four for three
  // entries.
  EXPECT_EQ(scanner.received(), (check + QStringList{"GLF,START", "GLF", "GLF", "GLF", "GLF"}));
  EXPECT_EQ(frequencies(), (QStringList{"0162.4000", "0460.0000", "0851.0125"}));
  // Keys carry the order of reading, #0 to #2.
  EXPECT_EQ(added, (QStringList{"01624000#0 0162.4000", "04600000#1 0460.0000", "08510125#2 0851.0125"}));
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(scanner.is_open());  // the window keeps its port until it closes

  bool closed = false;
  // Closing ends program mode with "EPG" and then releases the port.
  engine->close([&] { closed = true; });
  ASSERT_TRUE(run_until([&] { return closed; }));
  EXPECT_EQ(scanner.received().last(), "EPG");
  EXPECT_FALSE(scanner.is_open());
}

TEST_F(lockouts, a_frequency_the_scanner_refuses_fails_the_add_and_the_send) {
  // The same refusal is checked for both add and send through a member pointer.
  for (auto op : {&lockout_exchange::add_to_scanner, &lockout_exchange::send}) {
    fake_scanner f;
    f.memory.lockouts = {"04600000"};
    // Only the next LOF is refused, and that is 162.4's.
    f.force("LOF", "LOF,ERR");
    lockout_exchange e(f, timing);
    e.set_target(f.device, f.baud);
    e.list().add_typed("162.4");
    e.list().add_typed("460");
    int ended = -1;
    QString last_status;
    QObject::connect(&e, &wide_exchange::finished, [&](bool ok) { ended = ok; });
    QObject::connect(&e, &wide_exchange::status, [&](const QString& s) { last_status = s; });
    ASSERT_TRUE((e.*op)());
    ASSERT_TRUE(run_until([&] { return ended >= 0; }));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(e.rejected(), QStringList{"LOF,01624000"});
    EXPECT_TRUE(last_status.contains("not accepted by the scanner: LOF,01624000")) << last_status.toStdString();
    // After the refusal the list is replaced by the read back, so only the scanner's entry
    // remains.
    ASSERT_EQ(e.list().entries().size(), 1u);  // the list read back is the scanner's
    EXPECT_EQ(e.list().entries()[0].frequency(), "0460.0000");
  }
}

TEST_F(lockouts, a_late_reply_is_not_taken_for_the_next_frequency) {
  // Every reply comes after the pause that follows "LOF,": without dropping it,
  // the read-back would take "LOF,OK" for the answer to its first "GLF".
  timing.settings_pause = 40;  // the connection check sees the replies
  timing.lockout_pause = 10;
  timing.lockout_gap = 40;
  timing.lockout_limit = 500;
  make_engine();
  // Replies arrive 25 ms late, after the 10 ms lockout pause.
  scanner.reply_delay_ms = 25;
  scanner.memory.lockouts.clear();
  engine->list().add_typed("162.4");
  ASSERT_TRUE(run(&lockout_exchange::add_to_scanner));
  EXPECT_EQ(result, 1) << engine->rejected().join(' ').toStdString();
  EXPECT_EQ(frequencies(), QStringList{"0162.4000"});
}

// An empty scanner list still gives the single beep of a finished read.
TEST_F(lockouts, an_empty_list_beeps_once) {
  scanner.memory.lockouts.clear();
  engine->list().add_typed("300");
  ASSERT_TRUE(run(&lockout_exchange::read));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(engine->list().entries().empty());
  EXPECT_EQ(beeps, 1);
}

// Entry 1 (0460.0000) is marked, so the send unlocks all three scanner entries, locks only the two
// unmarked ones and reads back two plus the end.
TEST_F(lockouts, send_unlocks_all_locks_the_unmarked_and_reads_back) {
  ASSERT_TRUE(run(&lockout_exchange::read));
  engine->list().set_marked(1, true);
  scanner.clear_received();
  ASSERT_TRUE(run(&lockout_exchange::send));
  EXPECT_EQ(result, 1);
  const QStringList expected = check + QStringList{"ULF,01624000", "ULF,04600000", "ULF,08510125"} + check +
                               QStringList{"LOF,01624000", "LOF,08510125"} + check +
                               QStringList{"GLF,START", "GLF", "GLF", "GLF"};
  EXPECT_EQ(scanner.received(), expected);
  EXPECT_EQ(frequencies(), (QStringList{"0162.4000", "0851.0125"}));
  EXPECT_EQ(scanner.memory.lockouts, (QStringList{"01624000", "08510125"}));
}

// Entry 2 (406) is marked and not sent. 162.4 is sent even though the scanner already holds it,
// and nothing is unlocked. The read back walks four entries plus the end, with the new one last.
TEST_F(lockouts, add_locks_new_entries_and_never_removes_one) {
  engine->list().add_typed("162.4");
  engine->list().add_typed("155.55");
  engine->list().add_typed("406");
  engine->list().set_marked(2, true);
  ASSERT_TRUE(run(&lockout_exchange::add_to_scanner));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(scanner.received(), (check + QStringList{"LOF,01624000", "LOF,01555500"} + check +
                                 QStringList{"GLF,START", "GLF", "GLF", "GLF", "GLF", "GLF"}));
  EXPECT_EQ(frequencies(), (QStringList{"0162.4000", "0460.0000", "0851.0125", "0155.5500"}));
}

// Each fault ends the read with failure and no beep. Entries read before the fault stay: two under
// silence, none once the replies break.
TEST_F(lockouts, a_read_that_stops_keeps_what_it_read) {
  struct {
    const char* name;
    std::function<void(fake_scanner&)> setup;
    int entries;
  } cases[] = {
      {"silence", [](fake_scanner& f) { f.silent_after = 5; }, 2},
      {"reply never ends", [](fake_scanner& f) { f.truncate_replies = true; }, 0},
      {"not a frequency",
       [](fake_scanner& f) {
         // The first forced reply answers GLF,START, so the second is the first entry's reply.
         f.force("GLF", "GLF,OK");
         f.force("GLF", "GLF,NG");
       },
       0},
      {"short digits",
       [](fake_scanner& f) {
         f.force("GLF", "GLF,OK");
         f.force("GLF", "GLF,12345");
       },
       0},
  };
  for (auto& c : cases) {
    fake_scanner f;
    f.memory.lockouts = scanner.memory.lockouts;
    c.setup(f);
    lockout_exchange e(f, timing);
    e.set_target(f.device, f.baud);
    int ended = -1, beeped = 0;
    QString last_status;
    QObject::connect(&e, &wide_exchange::finished, [&](bool ok) { ended = ok; });
    QObject::connect(&e, &wide_exchange::status, [&](const QString& s) { last_status = s; });
    QObject::connect(&e, &lockout_exchange::beep, [&] { ++beeped; });
    ASSERT_TRUE(e.read()) << c.name;
    ASSERT_TRUE(run_until([&] { return ended >= 0; })) << c.name;
    EXPECT_EQ(ended, 0) << c.name;
    EXPECT_EQ(int(e.list().entries().size()), c.entries) << c.name;
    EXPECT_EQ(beeped, 0) << c.name;
    EXPECT_FALSE(last_status.isEmpty()) << c.name;
  }
}

// The endless list stops at max_entries entries and the read fails.
TEST_F(lockouts, a_scanner_that_never_ends_the_list_is_stopped) {
  scanner.force("GLF", "GLF,OK");
  scanner.force_always("GLF", "GLF,01624000");
  ASSERT_TRUE(run(&lockout_exchange::read));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(int(engine->list().entries().size()), lockout_exchange::max_entries);
}

// For every operation: no reply or a one-character reply means a failed check that is closed with
// EPG. A busy port sends nothing. Each gives exactly one message.
TEST_F(lockouts, connection_check_before_every_exchange) {
  struct {
    const char* name;
    std::function<void(fake_scanner&)> setup;
    QStringList lines;
    const char* message;
  } cases[] = {
      {"silent", [](fake_scanner& f) { f.silent = true; }, check + QStringList{"EPG"}, "Scanner not connected."},
      {"one character",
       [](fake_scanner& f) {
         f.truncate_replies = true;
         f.force("KEY", "");
         f.force("PRG", "x");
       },
       check + QStringList{"EPG"}, "Scanner not connected."},
      {"busy port", [](fake_scanner& f) { f.busy_devices.append(f.device); }, {}, "Error, comport not available"},
  };
  for (auto& c : cases) {
    for (auto op : {&lockout_exchange::read, &lockout_exchange::send, &lockout_exchange::add_to_scanner}) {
      fake_scanner f;
      c.setup(f);
      lockout_exchange e(f, timing);
      e.set_target(f.device, f.baud);
      e.list().add_typed("162.4");
      int ended = -1;
      QStringList shown;
      QObject::connect(&e, &wide_exchange::finished, [&](bool ok) { ended = ok; });
      QObject::connect(&e, &wide_exchange::message, [&](const QString& m) { shown.append(m); });
      ASSERT_TRUE((e.*op)()) << c.name;
      ASSERT_TRUE(run_until([&] { return ended >= 0; })) << c.name;
      EXPECT_EQ(ended, 0) << c.name;
      EXPECT_EQ(shown, QStringList{c.message}) << c.name;
      EXPECT_EQ(f.received(), c.lines) << c.name;
    }
  }
}

// While a read runs, send, add and a second read each refuse to start, and the first read still
// completes with three entries.
TEST_F(lockouts, one_operation_at_a_time) {
  result = -1;
  ASSERT_TRUE(engine->read());
  EXPECT_FALSE(engine->send());
  EXPECT_FALSE(engine->add_to_scanner());
  EXPECT_FALSE(engine->read());
  ASSERT_TRUE(run_until([&] { return result >= 0; }));
  EXPECT_EQ(engine->list().entries().size(), 3u);
}
