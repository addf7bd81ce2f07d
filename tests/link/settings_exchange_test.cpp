// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "link/converters.h"
#include "link/fake_scanner.h"
#include "link/settings_exchange.h"
#include "link_fixture.h"
#include "model/rules/value_rules.h"

using namespace kav;
using kav::test::run_until;

namespace {

// Declared ahead so the fixture's constructor can fill the fake scanner before the exchange is
// made; its body follows the fixture.
void factory_settings(scanner_memory& m);

// Each test gets a fake scanner loaded with factory values and an exchange bound to it; the
// lambdas record every signal, so after the event loop has run a test can check the outcome,
// messages, statuses, progress figures and firmware.
struct settings_link : ::testing::Test {
  settings_link() {
    kav::test::app();
    factory_settings(scanner.memory);
    make_engine();
  }
  // The exchange keeps the intervals it is made with: a test that changes
  // `timing` makes it again.
  void make_engine() {
    engine = std::make_unique<settings_exchange>(scanner, timing);
    engine->set_target(scanner.device, scanner.baud);
    // result stays -1 until finished fires, then holds 1 or 0; wait() relies on that sentinel.
    QObject::connect(engine.get(), &wide_exchange::finished, [this](bool ok) { result = ok ? 1 : 0; });
    QObject::connect(engine.get(), &wide_exchange::message, [this](const QString& m) { messages.append(m); });
    QObject::connect(engine.get(), &wide_exchange::status, [this](const QString& m) { statuses.append(m); });
    QObject::connect(engine.get(), &wide_exchange::progress, [this](int p) { progress.append(p); });
    QObject::connect(engine.get(), &settings_exchange::firmware_read, [this](const QString& f) { firmware = f; });
  }
  // Runs the event loop until finished has fired; false when run_until gives up first, which
  // callers treat as a hang.
  bool wait() {
    const bool ended = run_until([&] { return result >= 0; });
    return ended;
  }
  // result is reset before starting so that a finished value left from an earlier operation cannot
  // end the wait at once; the && skips waiting when the exchange refuses to start.
  bool read(const scanner_settings& current = {}) {
    result = -1;
    return engine->read(current) && wait();
  }
  bool send(const scanner_settings& s) {
    result = -1;
    return engine->send(s) && wait();
  }

  // Zero intervals let the exchange move on without pauses; tests that need paced replies set
  // fields here and then call make_engine again.
  link_timing timing = link_timing::zero();
  fake_scanner scanner;
  std::unique_ptr<settings_exchange> engine;
  int result = -1;
  QStringList messages, statuses;
  QList<int> progress;
  QString firmware;
};

// A scanner that holds a value for every setting, as a real one does.
void factory_settings(scanner_memory& m) {
  m.settings["SCO"] = QStringList{"AUTO", "AUTO", "0", "2", "0", "0", "0", "0", "0"};
  m.settings["CLC"] = QStringList{"0", "0", "A", "00000"};
  m.settings["CSG"] = QStringList{"0000000000"};
  m.settings["BLT"] = QStringList{"IF"};
  m.settings["BSV"] = QStringList{"0"};
  m.settings["KBP"] = QStringList{"1"};
  m.settings["PRI"] = QStringList{"0"};
  m.settings["OMS"] = QStringList{"Welcome", "USC230"};
  // The ten ranges are stored under CSP0 to CSP9, each with an empty tag.
  for (int n = 0; n <= 9; ++n)
    m.settings[QStringLiteral("CSP%1").arg(n)] =
        QStringList{QString(), "00250000", "09600000", "AUTO", "AUTO", "0", "2", "0"};
}

// Every query of a read, in the order the fake scanner must receive them: entry to program mode,
// the general queries, the ten ranges numbered 1 to 9 and then 0, and EPG to leave.
QStringList read_lines() {
  return {"KEY,H,P", "PRG",   "CSG",   "SCO",   "MDL",   "VER",   "BLT",   "BSV",   "KBP",   "PRI",   "OMS", "CLC",
          "CSP,1",   "CSP,2", "CSP,3", "CSP,4", "CSP,5", "CSP,6", "CSP,7", "CSP,8", "CSP,9", "CSP,0", "EPG"};
}

// Settings as a user might leave them in the window.
scanner_settings sample() {
  scanner_settings s;
  s.close_call = 1;
  s.close_call_override = true;
  s.alert_mode = 2;
  s.bands = {true, true, false, false, true, false, false};
  // Row 0 has its start above its end and a tag holding a comma and quotes, so the send test can
  // check the swap and the character replacement; row 6 has an empty end.
  s.ranges[0] = {true, "460", "450", "Biz, \"UHF\"", 2, 3, true, false, 4};
  s.ranges[3] = {false, "118", "137", "Air", 1, 4, false, true, 0};
  s.ranges[6] = {true, "150", "", "No end", 0, 0, false, false, 0};
  s.ranges[9] = {true, "851.0125", "869", "Ten", 3, 2, true, true, 5};
  s.opening_message = {"Hello", ""};
  s.backlight = 3;
  s.contrast = 12;
  s.priority = 1;
  s.battery_saver = true;
  s.search_delay = 3;
  s.max_auto_store = "99";
  s.search_mode = 4;
  s.search_step = 6;
  s.search_att = true;
  s.sub_tone_search = true;
  s.repeater_find = true;
  return s;
}

}  // namespace

TEST_F(settings_link, read_sends_these_lines_in_order_and_closes_the_port) {
  // Values differ from factory_settings, so each expectation below can only pass if the read took
  // it from the scanner's reply.
  scanner.memory.settings["SCO"] = QStringList{"833", "NFM", "1", "4", "0", "1", "0", "1", "55"};
  scanner.memory.settings["CLC"] = QStringList{"2", "1", "L", "01010"};
  scanner.memory.settings["CSG"] = QStringList{"0000011111"};
  scanner.memory.settings["BLT"] = QStringList{"KY"};
  scanner.memory.settings["BSV"] = QStringList{"1"};
  scanner.memory.settings["KBP"] = QStringList{"1"};
  scanner.memory.settings["PRI"] = QStringList{"2"};
  scanner.memory.settings["OMS"] = QStringList{"Line 1", "Line 2"};
  scanner.memory.settings["CSP0"] = QStringList{"Ten", "04060000", "04200000", "1250", "AM", "1", "3", "1"};
  for (int n = 1; n <= 9; ++n)
    scanner.memory.settings[QStringLiteral("CSP%1").arg(n)] =
        QStringList{QStringLiteral("R%1").arg(n), "01500000", "01600000", "0", "FM", "0", "2", "0"};
  scanner.memory.firmware = "Version 1.02.03";

  ASSERT_TRUE(read());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(scanner.received(), read_lines());
  EXPECT_FALSE(scanner.is_open());
  EXPECT_FALSE(scanner.memory.program_mode());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(firmware, "Version 1.02.03");
  EXPECT_TRUE(engine->rejected().isEmpty());
  // Fifteen figures for a read; the last ten are steps of four from 60 to 100.
  const QList<int> figures{0, 10, 15, 20, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100};
  EXPECT_EQ(progress, figures);

  const scanner_settings& s = engine->settings();
  EXPECT_EQ(s.model, "USC230");
  EXPECT_EQ(s.search_step, 4);
  EXPECT_EQ(s.search_mode, 3);
  EXPECT_EQ(s.search_delay, 4);
  EXPECT_TRUE(s.pager_screen);
  EXPECT_FALSE(s.sub_tone_search);
  EXPECT_EQ(s.max_auto_store, "55");
  EXPECT_EQ(s.close_call, 2);
  EXPECT_EQ(s.alert_mode, 2);
  EXPECT_TRUE(s.bands[1] && s.bands[3] && !s.bands[0]);
  EXPECT_TRUE(s.ranges[4].enabled);
  EXPECT_FALSE(s.ranges[5].enabled);
  EXPECT_EQ(s.backlight, 3);
  EXPECT_EQ(s.priority, 2);
  EXPECT_EQ(s.opening_message[1], "Line 2");
  // CSP0 fills the last row, index 9: its wire start "04060000" comes back as "0406.0000", four
  // digits, a point and four more.
  EXPECT_EQ(s.ranges[9].tag, "Ten");
  EXPECT_EQ(s.ranges[9].start, "0406.0000");
  EXPECT_EQ(s.ranges[9].step, 6);
  // CSP3 lands in row index 2, so row i holds range number i + 1 for the first nine rows.
  EXPECT_EQ(s.ranges[2].tag, "R3");
  EXPECT_EQ(s.ranges[2].mode, 2);
}

TEST_F(settings_link, send_sends_these_lines_in_order) {
  ASSERT_TRUE(send(sample()));
  EXPECT_EQ(result, 1);
  // Contrast 12 goes out as CNT,13; row 0's start and end are swapped so the lower "450" leads,
  // and its comma and quotes become underscores; the empty second message line goes as "_"; row 6,
  // with no end, is not sent, while row 3 is sent though disabled.
  const QStringList expected{
      "KEY,H,P",
      "PRG",
      "SCO,1250,WFM,1,3,0,0,1,1,99",
      "CLC,1,1,L,11001",
      "CNT,13",
      "CSG,0001000000",
      "OMS,Hello,_",
      "BLT,KY",
      "BSV,1",
      "KBP,0",
      "PRI,1",
      "CSP,1,Biz_ _UHF_,04500000,04600000,750,FM,1,4,0",
      "CSP,4,Air,01180000,01370000,833,AM,0,0,1",
      "CSP,0,Ten,08510125,08690000,625,NFM,1,5,1",
      "CSP,1",  // the ranges sent, read back
      "CSP,4",
      "CSP,0",
      "EPG",
  };
  EXPECT_EQ(scanner.received(), expected);
  EXPECT_FALSE(scanner.is_open());
  // The window shows the tidied values.
  EXPECT_EQ(engine->settings().ranges[0].start, "450.0000");
  // The swap shows here too: start holds the lower value and end the higher, both padded to four
  // decimals.
  EXPECT_EQ(engine->settings().ranges[0].end, "460.0000");
  EXPECT_EQ(engine->settings().opening_message[1], "_");
  EXPECT_EQ(progress.last(), 100);
}

TEST_F(settings_link, send_then_read_gives_the_same_settings) {
  ASSERT_TRUE(send(sample()));
  // Snapshot of what the first send wrote, compared against the scanner after the second send.
  const auto stored = scanner.memory.settings;
  ASSERT_TRUE(read());
  EXPECT_EQ(result, 1);
  scanner_settings back = engine->settings();
  // Sending what was read writes the scanner's settings unchanged.
  back.contrast = sample().contrast;  // the scanner has no query for the contrast
  scanner.memory.settings.clear();
  factory_settings(scanner.memory);  // fields sent empty keep what the scanner holds
  // Resending the values read back must reproduce the snapshot exactly.
  ASSERT_TRUE(send(back));
  EXPECT_EQ(scanner.memory.settings, stored);

  // tidy_for_send gives the values the send actually wrote, such as the swapped row 0, so the
  // read-back is compared with those rather than with sample() itself.
  const scanner_settings sent = tidy_for_send(sample());
  const scanner_settings& got = engine->settings();
  EXPECT_EQ(got.close_call, sent.close_call);
  EXPECT_EQ(got.alert_mode, sent.alert_mode);
  EXPECT_EQ(got.search_step, sent.search_step);
  EXPECT_EQ(got.sub_tone_search, sent.sub_tone_search);
  EXPECT_EQ(got.pager_screen, sent.pager_screen);
  EXPECT_EQ(got.repeater_find, sent.repeater_find);
  EXPECT_EQ(got.opening_message, sent.opening_message);
  for (int i : {0, 3, 9}) {
    EXPECT_EQ(got.ranges[i].enabled, sent.ranges[i].enabled) << i;
    EXPECT_EQ(got.ranges[i].tag, sent.ranges[i].tag) << i;
    EXPECT_EQ(got.ranges[i].step, sent.ranges[i].step) << i;
    EXPECT_EQ(got.ranges[i].mode, sent.ranges[i].mode) << i;
    EXPECT_EQ(got.ranges[i].delay, sent.ranges[i].delay) << i;
    // Starts are compared after four_four on both sides, not as raw text.
    EXPECT_EQ(four_four(got.ranges[i].start), four_four(sent.ranges[i].start)) << i;
  }
}

// Each case runs a read and then a send on one exchange: a silent or switched-off scanner still
// gets the program-mode entry and EPG and fails with "Scanner not connected.", while a busy or
// absent port fails before any line is written.
TEST_F(settings_link, a_scanner_that_does_not_answer_is_not_connected) {
  struct {
    const char* name;
    std::function<void(fake_scanner&)> setup;
    QStringList lines;
    const char* message;
  } cases[] = {
      {"silent", [](fake_scanner& f) { f.silent = true; }, {"KEY,H,P", "PRG", "EPG"}, "Scanner not connected."},
      {"switched off",
       [](fake_scanner& f) { f.memory.answer("POF"); },
       {"KEY,H,P", "PRG", "EPG"},
       "Scanner not connected."},
      {"busy port", [](fake_scanner& f) { f.busy_devices.append(f.device); }, {}, "Error, comport not available"},
      {"absent port", [](fake_scanner& f) { f.absent_devices.append(f.device); }, {}, "Error, comport not available"},
  };
  for (auto& c : cases) {
    // A fresh fake scanner and exchange per case, so one case's setup cannot carry into the next.
    fake_scanner f;
    c.setup(f);
    settings_exchange e(f, timing);
    e.set_target(f.device, f.baud);
    int ended = -1;
    QStringList shown;
    QObject::connect(&e, &wide_exchange::finished, [&](bool ok) { ended = ok; });
    QObject::connect(&e, &wide_exchange::message, [&](const QString& m) { shown.append(m); });
    for (bool reading : {true, false}) {
      ended = -1;
      shown.clear();
      // Cleared so that each operation's lines are checked on their own.
      f.clear_received();
      // Both calls must accept the request; the failure is reported only through finished and
      // message.
      ASSERT_TRUE(reading ? e.read({}) : e.send(sample())) << c.name;
      ASSERT_TRUE(run_until([&] { return ended >= 0; })) << c.name;
      EXPECT_EQ(ended, 0) << c.name;
      EXPECT_EQ(shown, QStringList{c.message}) << c.name;
      EXPECT_EQ(f.received(), c.lines) << c.name;
    }
  }
}

TEST_F(settings_link, rejected_queries_keep_the_values_shown) {
  scanner_settings current = sample();
  // The first SCO and CLC queries get error replies, and so do the first two CSP queries, which
  // are CSP,1 and CSP,2.
  scanner.force("SCO", "SCO,NG");
  scanner.force("CLC", "CLC,ERR");
  scanner.force("CSP", "CSP,ERR", 2);
  ASSERT_TRUE(read(current));
  EXPECT_EQ(result, 0);
  // rejected() lists the failed queries by name, in the order sent; the other queries still
  // succeed, yet result is 0.
  EXPECT_EQ(engine->rejected(), (QStringList{"SCO", "CLC", "CSP,1", "CSP,2"}));
  EXPECT_EQ(scanner.received(), read_lines());  // the read goes on to the end
  const scanner_settings& s = engine->settings();
  // Fields fed by rejected queries keep the values passed to read(); rows 0 and 1 are the ones
  // CSP,1 and CSP,2 fill.
  EXPECT_EQ(s.search_mode, current.search_mode);
  EXPECT_EQ(s.search_att, current.search_att);
  EXPECT_EQ(s.max_auto_store, current.max_auto_store);
  EXPECT_EQ(s.close_call, current.close_call);
  EXPECT_EQ(s.ranges[0], current.ranges[0]);
  EXPECT_EQ(s.ranges[1], current.ranges[1]);
  // MDL was answered, so the model still comes from the scanner.
  EXPECT_EQ(s.model, "USC230");
  // The status text joins the rejected names with spaces.
  EXPECT_TRUE(statuses.last().contains("SCO CLC CSP,1 CSP,2")) << statuses.last().toStdString();
}

TEST_F(settings_link, silence_in_the_middle_of_a_read_and_of_a_send) {
  // The scanner answers its first six lines, KEY,H,P through VER, and nothing after.
  scanner.silent_after = 6;  // from "BLT" on
  ASSERT_TRUE(read(sample()));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(scanner.received(), read_lines());
  // Each value that went unanswered keeps what read() was given, as the next two checks show.
  EXPECT_EQ(engine->rejected().size(), 16);  // "BLT" to "CLC" and the ten ranges
  EXPECT_EQ(engine->settings().backlight, sample().backlight);
  EXPECT_EQ(engine->settings().ranges[9], sample().ranges[9]);

  scanner.clear_received();
  scanner.silent_after = 3;  // only the send's "SCO" is answered
  ASSERT_TRUE(send(sample()));
  EXPECT_EQ(result, 0);
  // On a send, rejected() holds whole lines such as this CLC line, not just query names; CLC is
  // the first line after the three answered ones.
  EXPECT_EQ(engine->rejected().first(), "CLC,1,1,L,11001");
  // EPG is still sent after the failures.
  EXPECT_EQ(scanner.received().last(), "EPG");
}

// While a read runs, further read or send calls return false and add no lines to the scanner.
TEST_F(settings_link, one_operation_at_a_time) {
  result = -1;
  ASSERT_TRUE(engine->read({}));
  EXPECT_TRUE(engine->busy());
  EXPECT_FALSE(engine->send(sample()));
  EXPECT_FALSE(engine->read({}));
  ASSERT_TRUE(wait());
  EXPECT_FALSE(engine->busy());
  // Only the first read's queries reach the scanner.
  EXPECT_EQ(scanner.received(), read_lines());
}

TEST_F(settings_link, paced_replies_in_pieces) {
  // Replies arrive in pieces within the query pause, as from a real line.
  timing.settings_pause = 30;
  timing.short_pause = 30;
  make_engine();
  // Each reply arrives in three pieces 3 ms apart, about 9 ms in all, inside the 30 ms pause.
  scanner.pieces = 3;
  scanner.piece_gap_ms = 3;
  ASSERT_TRUE(send(sample()));
  EXPECT_EQ(result, 1);
  ASSERT_TRUE(read());
  EXPECT_EQ(result, 1) << engine->rejected().join(" ").toStdString();
  // The step read back equals what the send wrote.
  EXPECT_EQ(engine->settings().search_step, tidy_for_send(sample()).search_step);
}

TEST_F(settings_link, a_reply_belongs_to_the_request_that_asked_for_it) {
  // Replies that come later than the pause after each query: each must still
  // land in its own setting, and one that never comes must not take the next.
  timing.settings_pause = 20;
  timing.short_pause = 10;
  timing.wide_reply_limit = 300;
  // Each range gets its own start: range 0 gets "01000000", range 1 "02000000", and so on.
  auto start = [](int n) { return QStringLiteral("0%1000000").arg(n + 1); };
  for (int n = 0; n <= 9; ++n)
    scanner.memory.settings[QStringLiteral("CSP%1").arg(n)] =
        QStringList{QStringLiteral("R%1").arg(n), start(n), "09600000", "AUTO", "FM", "0", "2", "0"};
  const struct {
    const char* name;
    int delay;
    int silent_range;  // the row whose "CSP" is never answered; 0 none
    QStringList rejected;
  } cases[] = {
      {"on time", 0, 0, {}},
      {"late", 30, 0, {}},
      {"late, one never answered", 30, 2, {"CSP,2"}},
  };
  for (const auto& c : cases) {
    fake_scanner f;
    f.memory.settings = scanner.memory.settings;
    f.reply_delay_ms = c.delay;
    // force_nth takes the zero-based CSP query, so silent_range 2 leaves the second one, CSP,2,
    // without an answer.
    if (c.silent_range) f.force_nth("CSP", c.silent_range - 1, "", false);
    settings_exchange e(f, timing);
    e.set_target(f.device, f.baud);
    int ended = -1;
    QObject::connect(&e, &wide_exchange::finished, [&](bool ok) { ended = ok; });
    const scanner_settings current = sample();
    ASSERT_TRUE(e.read(current)) << c.name;
    ASSERT_TRUE(run_until([&] { return ended >= 0; })) << c.name;
    EXPECT_EQ(e.rejected(), c.rejected) << c.name;
    // finished reports success only when no query was rejected.
    EXPECT_EQ(ended, c.rejected.isEmpty() ? 1 : 0) << c.name;
    // A missing reply does not stop the read: every query is still sent.
    EXPECT_EQ(f.received(), read_lines()) << c.name;
    const scanner_settings& s = e.settings();
    EXPECT_EQ(s.model, "USC230") << c.name;
    EXPECT_EQ(s.opening_message[0], "Welcome") << c.name;
    // Each row's tag and start must come from its own reply, which shows that a late reply was not
    // stored in the following row.
    for (int row = 1; row <= range_count; ++row) {
      const search_range& r = s.ranges[row - 1];
      if (row == c.silent_range) {
        EXPECT_EQ(r, current.ranges[row - 1]) << c.name;  // stays as it was
        continue;
      }
      EXPECT_EQ(r.tag, QStringLiteral("R%1").arg(range_number(row))) << c.name << " row " << row;
      // range_number maps a row to the CSP number it is queried with, the same number used to fill
      // the scanner.
      EXPECT_EQ(r.start, frequency_from_wire(start(range_number(row)))) << c.name;
    }
  }
}

TEST_F(settings_link, stop_leaves_program_mode_and_fails) {
  // A 10 ms pause keeps the operation running long enough for stop to arrive midway.
  timing.settings_pause = 10;
  make_engine();
  for (bool reading : {true, false}) {
    scanner.clear_received();
    result = -1;
    ASSERT_TRUE(reading ? engine->read({}) : engine->send(sample()));
    // Waits until five lines have gone out, so that stop lands inside the operation.
    ASSERT_TRUE(run_until([&] { return scanner.received().size() >= 5; }));
    engine->stop("interrupted by SIGINT");
    ASSERT_TRUE(wait());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(statuses.last(), "interrupted by SIGINT");
    EXPECT_EQ(scanner.received().last(), "EPG");
    // Fewer than ten lines: the remaining queries were skipped and EPG was sent instead.
    EXPECT_LT(scanner.received().size(), 10);
    EXPECT_FALSE(scanner.is_open());
    EXPECT_FALSE(scanner.memory.program_mode());
    EXPECT_FALSE(engine->busy());
  }
}
