// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/converters.h"
#include "link/read_back.h"
#include "link/scanner_memory.h"
#include "model/base/fields.h"

using namespace kav;

namespace {

// Gives the values of a CHN line without its leading word, as value_reader splits them.
QStringList values_of(const QString& line) {
  value_reader in(line);
  in.next();  // "CHN"
  QStringList out;
  while (!in.at_end()) out << in.next();
  return out;
}

// The line as the fake scanner gives it back after the send's commands.
QStringList through_scanner(const QStringList& values, bool trunk) {
  // Plays one line through a fresh scanner memory: program mode, then a new system, group and
  // channel or ID. Each new number is taken from the reply, then the converted line is stored and
  // read back.
  scanner_memory m;
  m.answer("PRG");
  // mid(4) skips the reply word and its comma, such as "CSY,", and leaves the new number.
  const int sys = m.answer(trunk ? "CSY,M82S" : "CSY,CNV")->mid(4).toInt();
  const int grp = m.answer(QStringLiteral("%1,%2").arg(trunk ? "AGT" : "AGC").arg(sys))->mid(4).toInt();
  const QString word = trunk ? "TIN" : "CIN";
  const int ch = m.answer(QStringLiteral("%1,%2").arg(trunk ? "ACT" : "ACC").arg(grp))->mid(4).toInt();
  const QString line = quoted_line("CHN", values);
  const QString sent = trunk ? convert_id(line) : convert_channel(line);
  EXPECT_EQ(m.answer(QStringLiteral("%1,%2,%3").arg(word).arg(ch).arg(sent)), word + ",OK\r");
  const QString reply = *m.answer(QStringLiteral("%1,%2").arg(word).arg(ch));
  return values_of(trunk ? id_line_from_reply(reply) : channel_line_from_reply(reply));
}

}  // namespace

// Each case is checked three ways: against the expected line, against a real round trip through
// the fake memory, and by a second pass that must change nothing. In the first case "154.43"
// becomes "0154.4300", the empty step becomes "7.5", "Pri" becomes "PRI" and the last value is
// cleared. In the second case the name is cut to 16 characters, the tone 66.6 is cleared and WFM
// becomes Auto.
TEST(read_back, channel_lines_come_back_as_the_scanner_stores_them) {
  const struct {
    const char* what;
    QStringList in, out;
  } cases[] = {
      {"the step follows the frequency",
       {"154.43", "Engine 1", "", "67.0", "Off", "Off", "Off", "3", "", "FM", "Pri", "main"},
       {"0154.4300", "Engine 1", "Off", "67.0", "Off", "Off", "Off", "", "7.5", "FM", "PRI", ""}},
      {"modes and tones the scanner has not",
       {"0460.0250", "A name of twenty ch", "On", "66.6", "On", "On", "On", "", "12.5", "WFM", "Off", ""},
       {"0460.0250", "A name of twenty", "On", "", "On", "On", "On", "", "12.5", "Auto", "", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(channel_read_back(c.in, u'C'), c.out) << c.what;
    EXPECT_EQ(channel_read_back(c.in, u'C'), through_scanner(c.in, false)) << c.what;
    EXPECT_EQ(channel_read_back(c.out, u'C'), c.out) << c.what;
  }
  const QStringList id{"1234", "Dispatch", "On", "On", "5", "On", "note"};
  // ID lines keep their first four values and clear the rest, so the round trip is compared on
  // those four only.
  EXPECT_EQ(channel_read_back(id, u'T'), (QStringList{"1234", "Dispatch", "On", "On", "", "", ""}));
  const QStringList id_back = through_scanner(id, true);
  EXPECT_EQ(channel_read_back(id, u'T').mid(0, 4), id_back.mid(0, 4));

  // Lines the send skips come back as they are.
  const QStringList unsent{"", "Spare", "On", "", "", "", "", "", "", "", "", "x"};
  // Both lines have an empty first value.
  EXPECT_EQ(channel_read_back(unsent, u'C'), unsent);
  const QStringList no_id{"", "Spare", "On", "", "", "", "x"};
  EXPECT_EQ(channel_read_back(no_id, u'T'), no_id);
}
