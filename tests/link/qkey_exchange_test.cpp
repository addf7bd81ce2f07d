// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/fake_scanner.h"
#include "link/qkey_exchange.h"
#include "link_fixture.h"

using namespace kav;
using kav::test::run_until;

namespace {

// Runs a qkey_exchange against a fake scanner with zero timing. finished sets result to 1 or 0, so
// -1 means the exchange is still running. Every message is collected in messages.
struct qkeys : ::testing::Test {
  qkeys() {
    kav::test::app();
    engine.set_target(scanner.device, scanner.baud);
    QObject::connect(&engine, &wide_exchange::finished, [this](bool ok) { result = ok ? 1 : 0; });
    QObject::connect(&engine, &wide_exchange::message, [this](const QString& m) { messages.append(m); });
  }
  // Resets result first so that the previous exchange's value does not end the wait at once. It is
  // true only if the engine took the request and finished was signalled before run_until gave up.
  bool read(const QString& current) {
    result = -1;
    return engine.read(current) && run_until([&] { return result >= 0; });
  }
  bool send(const QString& status) {
    result = -1;
    return engine.send(status) && run_until([&] { return result >= 0; });
  }

  link_timing timing = link_timing::zero();
  fake_scanner scanner;
  // Declared after scanner and timing because it is built from them, and members are constructed
  // in declaration order.
  qkey_exchange engine{scanner, timing};
  int result = -1;
  QStringList messages;
};

// Cuts a 100-character status into ten 10-character blocks joined by commas, the form the QSL
// command and reply carry.
QString blocks(const QString& s) {
  QStringList out;
  for (int i = 0; i < 10; ++i) out.append(s.mid(i * 10, 10));
  return out.join(u',');
}

// i * 7 % 3 runs 0, 1, 2, 0, and so on (0, 7, 14 and 21 give 0, 1, 2 and 0), so all three status
// characters appear in every block.
QString pattern() {
  QString s;
  for (int i = 0; i < 100; ++i) s += QChar(u'0' + (i * 7 % 3));
  return s;
}

}  // namespace

TEST(qkey_status, boxes_and_status) {
  std::array<bool, qkey_boxes> boxes{};
  boxes[0] = boxes[2] = true;  // keys 1 and 3
  // A ticked box gives '1' and an unticked one '2' in the first ten places, and the other 90
  // places are '1'.
  EXPECT_EQ(qkey_status_from_boxes(boxes), "1212222222" + QString(90, u'1'));
  boxes.fill(true);
  EXPECT_EQ(qkey_status_from_boxes(boxes), QString(100, u'1'));

  const QString s = "0122101xx1";
  const std::array<bool, qkey_boxes> ticked{false, true, false, false, true, false, true, false, false, true};
  const std::array<bool, qkey_boxes> green{false, false, true, true, false, false, false, false, false, false};
  // qkey_ticked marks the '1' places and qkey_green the '2' places; any other character, such as
  // 'x', is neither.
  EXPECT_EQ(qkey_ticked(s), ticked);
  EXPECT_EQ(qkey_green(s), green);
  EXPECT_EQ(qkey_ticked(""), (std::array<bool, qkey_boxes>{}));

  const struct {
    const char* in;
    QString out;
  } sizes[] = {{"", QString(100, u'1')}, {"20", "20" + QString(98, u'1')}};
  // full_qkey_status pads a short status with '1' up to 100 characters and cuts a longer one at
  // 100.
  for (const auto& c : sizes) EXPECT_EQ(full_qkey_status(c.in), c.out) << c.in;
  EXPECT_EQ(full_qkey_status(QString(150, u'2')), QString(100, u'2'));
}

// Each block after "QSL," covers the places starting at its position times ten, only as far as its
// own length goes. In "1x1" the 'x' keeps the current '2', which gives "121" followed by '2's. An
// empty reply changes nothing.
TEST(qkey_status, reply_characters_outside_0_1_2_keep_the_current_ones) {
  const QString current(100, u'2');
  const struct {
    QString reply;
    QString status;
  } cases[] = {
      {"QSL," + blocks(QString(100, u'0')) + "\r", QString(100, u'0')},
      {"QSL,1x1\r", "1212" + QString(96, u'2')},
      {"QSL,0000000000,111\r", QString(10, u'0') + "111" + QString(87, u'2')},
      {"QSL,\"0101010101\"\r", "0101010101" + QString(90, u'2')},       // the quotes of a line field go
      {"QSL,00000000000000\r", QString(10, u'0') + QString(90, u'2')},  // a long block gives ten characters
      {"", current},
  };
  for (const auto& c : cases) EXPECT_EQ(qkey_status_from_reply(current, c.reply), c.status) << c.reply.toStdString();
}

// A read wraps QSL between KEY,H,P with PRG before it and EPG after it, and the port is closed
// afterwards.
TEST_F(qkeys, read_asks_qsl_and_closes) {
  scanner.memory.system_qkeys = pattern();
  ASSERT_TRUE(read(QString(100, u'1')));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(scanner.received(), (QStringList{"KEY,H,P", "PRG", "QSL", "EPG"}));
  EXPECT_EQ(engine.qkeys(), pattern());
  EXPECT_FALSE(scanner.is_open());
}

TEST_F(qkeys, send_writes_ten_blocks_and_reads_back_the_same) {
  const QString status = pattern();
  ASSERT_TRUE(send(status));
  EXPECT_EQ(result, 1);
  // The send puts the ten blocks into one QSL command, and reading again returns what the fake
  // memory stored.
  EXPECT_EQ(scanner.received(), (QStringList{"KEY,H,P", "PRG", "QSL," + blocks(status), "EPG"}));
  EXPECT_EQ(scanner.memory.system_qkeys, status);
  EXPECT_FALSE(scanner.is_open());
  ASSERT_TRUE(read(QString(100, u'1')));
  EXPECT_EQ(engine.qkeys(), status);
}

// Refused or wrong replies end with finished(false), and after a read qkeys() still gives the
// status that was passed in.
TEST_F(qkeys, rejected_or_unanswered_qsl) {
  const QString current = "2" + QString(99, u'0');
  for (const char* reply : {"QSL,NG", "QSL,ERR", "ERR"}) {
    scanner.force("QSL", reply);
    ASSERT_TRUE(read(current)) << reply;
    EXPECT_EQ(result, 0) << reply;
    EXPECT_EQ(engine.qkeys(), current) << reply;
    scanner.force("QSL", reply);
    ASSERT_TRUE(send(current)) << reply;
    EXPECT_EQ(result, 0) << reply;
  }
  scanner.clear_received();
  // The scanner answers only the first two lines it receives, so QSL goes unanswered while EPG is
  // still sent before the port closes.
  scanner.silent_after = 2;
  ASSERT_TRUE(read(current));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(engine.qkeys(), current);
  EXPECT_EQ(scanner.received(), (QStringList{"KEY,H,P", "PRG", "QSL", "EPG"}));
}

// A silent scanner stops the exchange before QSL: only the opening lines and EPG are sent, and the
// memory keeps its all-'1' status.
TEST_F(qkeys, not_connected) {
  scanner.silent = true;
  ASSERT_TRUE(send(pattern()));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(messages, QStringList{"Scanner not connected."});
  EXPECT_EQ(scanner.received(), (QStringList{"KEY,H,P", "PRG", "EPG"}));
  EXPECT_FALSE(scanner.is_open());
  EXPECT_EQ(scanner.memory.system_qkeys, QString(100, u'1'));

  fake_scanner busy;
  // A busy device cannot be opened. read still returns true, and the failure comes through message
  // and finished(false) with nothing sent.
  busy.busy_devices.append(busy.device);
  qkey_exchange e(busy, timing);
  e.set_target(busy.device, busy.baud);
  QStringList shown;
  int ended = -1;
  QObject::connect(&e, &wide_exchange::message, [&](const QString& m) { shown.append(m); });
  QObject::connect(&e, &wide_exchange::finished, [&](bool ok) { ended = ok; });
  ASSERT_TRUE(e.read(pattern()));
  ASSERT_TRUE(run_until([&] { return ended >= 0; }));
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(shown, QStringList{"Error, comport not available"});
  EXPECT_TRUE(busy.received().isEmpty());
}
