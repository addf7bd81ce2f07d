// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "link/fake_scanner.h"
#include "link/link_io.h"
#include "link/link_timing.h"
#include "link/reply.h"
#include "link_fixture.h"
#include "model/base/fields.h"

using namespace kav;
using kav::test::run_until;

namespace {

// Notes when each command went out and when the last reply ended.
class stamping_scanner : public fake_scanner {
 public:
  // Starting the clock at construction gives every write and read stamp the same origin.
  stamping_scanner() { clock.start(); }
  void write(const QByteArray& bytes) override {
    // Nanoseconds are turned into fractional milliseconds, so delays of one or two milliseconds
    // can be compared without rounding.
    written_ms.push_back(clock.nsecsElapsed() / 1e6);
    fake_scanner::write(bytes);
  }
  QByteArray read_all() override {
    QByteArray b = fake_scanner::read_all();
    // Only a read whose bytes end in CR marks the end of a reply; the time of the latest one is
    // kept, and it stays -1 until a full reply has been read.
    if (b.endsWith('\r')) reply_end_ms = clock.nsecsElapsed() / 1e6;
    return b;
  }
  QElapsedTimer clock;
  std::vector<double> written_ms;
  double reply_end_ms = -1;
};

struct transport : ::testing::Test {
  transport() {
    kav::test::app();
    scanner.memory.answer("PRG");
    EXPECT_TRUE(scanner.open(scanner.device, 115200).ok());
  }
  // Every other timing value comes from link_timing::zero(); the pause test depends on max_pause
  // being 50 and the failure test on the 300 ms watchdog.
  link_timing timing = [] {
    link_timing t = link_timing::zero();
    t.watchdog = 300;
    t.assembly_limit = 400;
    t.max_pause = 50;
    return t;
  }();
  stamping_scanner scanner;
  // Members are built in declaration order, so timing and scanner exist before io takes references
  // to them.
  link_io io{scanner, timing};
};

}  // namespace

TEST(reply, single_value_takes_field_one_of_two) {
  const struct {
    const char* reply;
    const char* value;
    int number;
  } cases[] = {
      {"SCT,12\r", "12\r", 12},  {"SCT,NG\r", "NG\r", 0},  {"", "", 0},
      {"SIN,CNV,Fire\r", "", 0}, {"SIH,-1\r", "-1\r", -1}, {"MEM,\r", "\r", 0},
  };
  // The value of "SCT,12\r" is "12\r" with its CR kept; a reply with a third field, such as the
  // SIN one, gives an empty value; and a field that is not a number, such as NG, gives 0.
  for (const auto& c : cases) {
    EXPECT_EQ(single_value(c.reply), c.value) << c.reply;
    EXPECT_EQ(single_number(c.reply), c.number) << c.reply;
  }
}

TEST(reply, reply_field_of_a_system_reply) {
  const QString r = QStringLiteral("SIN,CNV,Fire,.,2\r");
  EXPECT_EQ(reply_field(r, 1), "CNV");
  EXPECT_EQ(reply_field(r, 3), ".");
  EXPECT_EQ(reply_field(r, 4), "2");
  // Unlike single_value, reply_field drops the trailing CR ("2", not "2\r"), and an index past the
  // last field gives an empty string.
  EXPECT_EQ(reply_field(r, 9), "");
}

TEST(reply, number_after_the_word) {
  EXPECT_EQ(number_after("AGC,345\r", "AGC"), 345);
  EXPECT_EQ(number_after("AGC,ERR\r", "AGC"), 0);
  EXPECT_EQ(number_after("junk", "AGC"), 0);
  // The word is found even after leading junk, and a reply without the word, or with no number
  // after it, gives 0.
  EXPECT_EQ(number_after("xxAGC,7\r", "AGC"), 7);
}

TEST(reply, read_timeout_setting) {
  // Each pair is {setting, expected milliseconds}: 3, 6 and 29 are taken as seconds, while 2, 30
  // and -1 fall back to 8000.
  const int cases[][2] = {{2, 8000}, {3, 3000}, {6, 6000}, {29, 29000}, {30, 8000}, {-1, 8000}};
  for (const auto& c : cases) EXPECT_EQ(read_timeout_ms(c[0]), c[1]) << c[0];
}

TEST_F(transport, query_takes_what_arrived_during_the_pause) {
  QString got = "unset";
  io.query("SCT", 20, [&](const QString& r) { got = r; });
  // The "unset" marker tells "no callback yet" apart from the empty string that the silent-scanner
  // case expects.
  ASSERT_TRUE(run_until([&] { return got != "unset"; }));
  EXPECT_EQ(got, "SCT,0\r");
  EXPECT_EQ(scanner.received(), QStringList{"SCT"});
}

TEST_F(transport, query_of_a_silent_scanner_is_empty) {
  scanner.silent = true;
  QString got = "unset";
  io.query("MDL", 10, [&](const QString& r) { got = r; });
  ASSERT_TRUE(run_until([&] { return got != "unset"; }));
  EXPECT_EQ(got, "");
}

TEST_F(transport, send_and_wait_assembles_pieces_until_the_word_and_cr) {
  // The reply arrives in 4 pieces 5 ms apart; the callback must wait for the word and the CR and
  // then report the reply as complete.
  scanner.pieces = 4;
  scanner.piece_gap_ms = 5;
  QString got;
  bool complete = false, done = false;
  io.send_and_wait("CSY,CNV", "CSY", 1000, [&](const QString& r, bool c) {
    got = r;
    complete = c;
    done = true;
  });
  ASSERT_TRUE(run_until([&] { return done; }));
  EXPECT_TRUE(complete);
  EXPECT_EQ(got, "CSY,101\r");
}

TEST_F(transport, send_and_wait_gives_up_after_its_limit) {
  scanner.silent = true;
  bool complete = true, done = false;
  QElapsedTimer clock;
  clock.start();
  io.send_and_wait("CSY,CNV", "CSY", 40, [&](const QString&, bool c) {
    complete = c;
    done = true;
  });
  ASSERT_TRUE(run_until([&] { return done; }));
  EXPECT_FALSE(complete);
  // The limit is 40 ms; checking for at least 39 leaves one millisecond for truncation by the
  // elapsed-time timer.
  EXPECT_GE(clock.elapsed(), 39);
}

TEST_F(transport, pause_is_cut_to_the_longest_pause) {
  bool done = false;
  QElapsedTimer clock;
  clock.start();
  // The upper bound of 700 ms lies well below the requested 1000, which shows that the pause was
  // cut to max_pause.
  io.pause(1000, [&] { done = true; });  // max_pause is 50
  ASSERT_TRUE(run_until([&] { return done; }));
  EXPECT_GE(clock.elapsed(), 49);
  EXPECT_LT(clock.elapsed(), 700);
  done = false;
  // A negative pause must still call back, and within 20 ms.
  io.pause(-3, [&] { done = true; });
  EXPECT_TRUE(run_until([&] { return done; }, 20));
}

TEST_F(transport, request_delivers_a_reply_in_pieces) {
  scanner.pieces = 3;
  QString got;
  io.request(
      "SIH", 0, 300, [&](const QString& r) { got = r; }, [](link_io::failure) { FAIL(); });
  ASSERT_TRUE(run_until([&] { return !got.isEmpty(); }));
  EXPECT_EQ(got, "SIH,-1\r");
}

TEST_F(transport, request_failures_by_kind) {
  struct {
    const char* name;
    bool silent;
    bool truncate;
    link_io::failure expected;
  } cases[] = {
      {"silence", true, false, link_io::failure::watchdog},
      {"reply without its end", false, true, link_io::failure::loop_timeout},
  };
  // Silence with no bytes at all must end as a watchdog failure, while a reply that never reaches
  // its end must end as a loop timeout.
  for (const auto& c : cases) {
    scanner.silent = c.silent;
    scanner.truncate_replies = c.truncate;
    bool failed = false, replied = false;
    link_io::failure kind{};
    io.request(
        "SCT", 0, 100, [&](const QString&) { replied = true; },
        [&](link_io::failure f) {
          failed = true;
          kind = f;
        });
    ASSERT_TRUE(run_until([&] { return failed || replied; }, 1000)) << c.name;
    EXPECT_TRUE(failed) << c.name;
    EXPECT_EQ(kind, c.expected) << c.name;
  }
}

TEST_F(transport, repeat_sends_the_same_request_again) {
  int replies = 0;
  io.request(
      "SIN, 5", 0, 300,
      [&](const QString& r) {
        EXPECT_EQ(r, "SIN,ERR\r");
        // Calling repeat from inside the reply handler sends the same command again, so three
        // replies mean three identical commands.
        if (++replies < 3) io.repeat();
      },
      nullptr);
  ASSERT_TRUE(run_until([&] { return replies == 3; }));
  EXPECT_EQ(scanner.received(), QStringList({"SIN, 5", "SIN, 5", "SIN, 5"}));
}

TEST_F(transport, cancel_calls_nothing_back) {
  bool called = false;
  io.query("SCT", 5, [&](const QString&) { called = true; });
  // Cancelling before the 5 ms pause ends must keep the callback from ever running, even after 30
  // ms, and must leave io idle.
  io.cancel();
  kav::test::run_for(30);
  EXPECT_FALSE(called);
  EXPECT_TRUE(io.idle());
}

TEST_F(transport, request_never_goes_out_before_its_delay_after_the_reply) {
  const struct {
    int delay_ms;
    int pieces;
  } cases[] = {{1, 1}, {3, 3}, {12, 1}, {25, 4}};
  // The delay is counted from the end of the previous reply (its last CR), whether that reply came
  // in one piece or in several.
  for (const auto& c : cases) {
    scanner.pieces = c.pieces;
    scanner.piece_gap_ms = 2;
    bool done = false;
    double reply_end = -1;
    io.request(
        "SIH", 0, 300,
        [&](const QString&) {
          // The end time is read inside the handler, before the next request can bring a new reply
          // and overwrite it.
          reply_end = scanner.reply_end_ms;
          io.request(
              "SCT", c.delay_ms, 300, [&](const QString&) { done = true; }, nullptr);
        },
        nullptr);
    ASSERT_TRUE(run_until([&] { return done; })) << c.delay_ms;
    // The last write recorded is the SCT command, so its distance from the SIH reply's end must be
    // at least the requested delay.
    EXPECT_GE(scanner.written_ms.back() - reply_end, c.delay_ms) << c.delay_ms;
  }
}

TEST_F(transport, work_in_a_reply_handler_does_not_lengthen_the_next_delay) {
  // The handler works as long as the delay; a timer started after it for
  // less than the delay must find the next command already sent.
  std::size_t sent_when_checked = 0;
  io.request(
      "SIH", 0, 300,
      [&](const QString&) {
        // A 60 ms handler against a 60 ms delay: if the delay counts from the reply's end, it has
        // already passed when the handler returns, so SCT goes out at once.
        QThread::msleep(60);
        io.request(
            "SCT", 60, 300, [](const QString&) {}, nullptr);
        // The check runs 40 ms after the handler; if the delay were counted only from the
        // handler's return, SCT would leave at 60 ms and the check would see 1 command, not 2.
        QTimer::singleShot(40, Qt::PreciseTimer, [&] { sent_when_checked = scanner.received().size(); });
      },
      nullptr);
  // The check waits for the timer, since by then the count is at least 1 (the SIH command).
  ASSERT_TRUE(run_until([&] { return sent_when_checked > 0; }));
  EXPECT_EQ(sent_when_checked, 2u);
  EXPECT_EQ(scanner.received(), QStringList({"SIH", "SCT"}));
}
