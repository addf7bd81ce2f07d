// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/scanner_memory.h"

using namespace kav;

namespace {

QString ask(scanner_memory& m, const QString& line) { return m.answer(line).value_or("<none>"); }

}  // namespace

// Before PRG the memory answers SCT with NG. After PRG it counts zero systems, SIH reports -1 for
// an empty list, reading a missing system gives ERR and an unknown word gets a bare "ERR". After
// EPG, CSY is refused with NG again. After POF even MDL goes unanswered.
TEST(scanner_memory, program_mode_guards_the_memory_commands) {
  scanner_memory m;
  const struct {
    const char* line;
    const char* reply;
  } steps[] = {
      {"MDL", "MDL,USC230\r"}, {"SCT", "SCT,NG\r"},     {"KEY,H,P", "KEY,OK\r"},   {"PRG", "PRG,OK\r"},
      {"SCT", "SCT,0\r"},      {"SIH", "SIH,-1\r"},     {"SIN, 101", "SIN,ERR\r"}, {"XYZ", "ERR\r"},
      {"EPG", "EPG,OK\r"},     {"CSY,CNV", "CSY,NG\r"}, {"POF", "POF,OK\r"},       {"MDL", "<none>"},
  };
  // Each failure is tagged with the command that caused it, so one bad step in the table is easy
  // to find.
  for (const auto& s : steps) EXPECT_EQ(ask(m, s.line), s.reply) << s.line;
}

// Numbers are handed out in one sequence from 101 across systems, groups and channels: system 101,
// group 102, channels 103 and 104, group 105 and the race system 106. Read-backs end in link
// fields, with -1 where there is none. SIN ends in the next system, the first group and the last
// group. GIN ends in the previous group, the next group, the parent system and the first and last
// channel. CIN ends in the previous channel, the next channel and the parent group.
TEST(scanner_memory, builds_and_walks_chains) {
  scanner_memory m;
  m.answer("PRG");
  const struct {
    const char* line;
    const char* reply;
  } steps[] = {
      {"CSY,CNV", "CSY,101\r"},
      {"SIN,101,Fire,3,2,0,1,2,0,0", "SIN,OK\r"},
      {"AGC,101", "AGC,102\r"},
      {"GIN,102,North,1,0", "GIN,OK\r"},
      {"ACC,102", "ACC,103\r"},
      {"CIN,103,Dispatch,01544300,0,FM,64,0,0,1,0,0", "CIN,OK\r"},
      {"ACC,102", "ACC,104\r"},
      {"CIN,104,Tac,01545000,500,NFM,0,0,1,0,1,1", "CIN,OK\r"},
      {"AGC,101", "AGC,105\r"},
      {"CSY,RACE", "CSY,106\r"},
      {"SCT", "SCT,2\r"},
      {"SIH", "SIH,101\r"},
      {"SIN, 101", "SIN,CNV,Fire,3,2,0,1,2,0,0,0,106,102,105\r"},
      {"SIN, 106", "SIN,RACE,,.,2,0,0,2,0,0,0,-1,-1,-1\r"},
      {"GIN, 102", "GIN,C,North,1,0,-1,105,101,103,104\r"},
      {"GIN, 105", "GIN,C,,.,0,102,-1,101,-1,-1\r"},
      {"CIN, 103", "CIN,Dispatch,01544300,0,FM,64,0,0,1,0,0,-1,104,102\r"},
      {"CIN, 104", "CIN,Tac,01545000,500,NFM,0,0,1,0,1,1,103,-1,102\r"},
      {"CIN,104,Bad,154,0,FM,0,0,0,0,0,0", "CIN,ERR\r"},
      {"ACC,101", "ACC,ERR\r"},
      {"AGT,101", "AGT,ERR\r"},
      {"QGL, 101", "QGL,1111111111\r"},
      {"QGL,101,1212111111", "QGL,OK\r"},
      {"QGL, 101", "QGL,1212111111\r"},
      {"DSY,101", "DSY,OK\r"},
      {"DSY,101", "DSY,ERR\r"},
      {"SIH", "SIH,106\r"},
  };
  // Deleting 101 took its groups and channels with it, so only the race system still holds memory.
  for (const auto& s : steps) EXPECT_EQ(ask(m, s.line), s.reply) << s.line;
  // Of the seven entries created, only system 106 is still counted.
  EXPECT_EQ(m.used(), 1);
}

// Field 12 of a SIN read-back is the system's first group. For a trunk system that is a frequency
// group, whose next-group field leads to the first ID group and whose first-channel field leads to
// the first trunk frequency.
TEST(scanner_memory, trunk_system_has_a_frequency_group_leading_to_its_id_groups) {
  scanner_memory m;
  m.answer("PRG");
  const int s = m.add_system("M82S", "County");
  ASSERT_GT(s, 0);
  const int f1 = m.add_trunk_frequency(s, {"08510125", "1"});
  m.add_trunk_frequency(s, {"08520125", "0"});
  const int g = m.add_group(s, "Police");
  m.add_id(g, {"Disp", "1234", "0", "1", "3"});
  const QString sin = ask(m, QStringLiteral("SIN, %1").arg(s));
  // Chopping the trailing "\r" before splitting keeps the last field numeric.
  const QStringList f = sin.chopped(1).split(u',');
  ASSERT_EQ(f.size(), 14);
  const int freq_group = f[12].toInt();
  const QStringList gin = ask(m, QStringLiteral("GIN, %1").arg(freq_group)).chopped(1).split(u',');
  EXPECT_EQ(gin[6].toInt(), g);   // next group: the first ID group
  EXPECT_EQ(gin[8].toInt(), f1);  // first trunk frequency
  // The second trunk frequency took the next number, so the first one links forward to f1 + 1 and
  // back to -1.
  EXPECT_EQ(ask(m, QStringLiteral("TFQ, %1").arg(f1)), QStringLiteral("TFQ,08510125,1,-1,%1\r").arg(f1 + 1));
  // AGC is the conventional group command and is refused on a trunk system.
  EXPECT_EQ(ask(m, QStringLiteral("AGC,%1").arg(s)), "AGC,ERR\r");
  const QString act = ask(m, QStringLiteral("ACT,%1").arg(g));
  EXPECT_TRUE(act.startsWith("ACT,"));
  // The new ID number is cut out of "ACT,<n>\r" by dropping the four-character prefix and the
  // trailing "\r".
  EXPECT_EQ(ask(m, QStringLiteral("TIN,%1,Tac,55,1,0").arg(act.mid(4).chopped(1))), "TIN,OK\r");
}

// With room for three entries, the system, its group and one channel fill the memory. Further
// creates answer -1 rather than ERR, and MEM answers 100 once every entry is taken.
TEST(scanner_memory, runs_out_of_memory) {
  scanner_memory m(3);
  m.answer("PRG");
  EXPECT_EQ(ask(m, "CSY,CNV"), "CSY,101\r");
  EXPECT_EQ(ask(m, "AGC,101"), "AGC,102\r");
  EXPECT_EQ(ask(m, "ACC,102"), "ACC,103\r");
  EXPECT_EQ(ask(m, "ACC,102"), "ACC,-1\r");
  EXPECT_EQ(ask(m, "CSY,CNV"), "CSY,-1\r");
  EXPECT_EQ(ask(m, "MEM"), "MEM,100\r");
  // An unknown system type is refused with ERR, which tells it apart from the -1 of a full memory.
  EXPECT_EQ(ask(m, "CSY,XYZ"), "CSY,ERR\r");
}

// Settings are stored as the fields of the last set, and a read-back returns only as many fields
// as that set carried. The lockout list is walked with GLF after GLF,START and ends in -1.
TEST(scanner_memory, settings_lockouts_and_system_quick_keys) {
  scanner_memory m;
  m.answer("PRG");
  const struct {
    const char* line;
    const char* reply;
  } steps[] = {
      {"CLC,1,0,A,11000", "CLC,OK\r"},
      {"CLC", "CLC,1,0,A,11000\r"},
      {"CSP,3,01080000,01360000", "CSP,OK\r"},
      {"CSP,3", "CSP,01080000,01360000\r"},
      {"CSP,4", "CSP,Range 4,02160000,02250000,AUTO,AUTO,0,2,0\r"},
      {"CSP,4,,02170000", "CSP,OK\r"},  // a field sent empty keeps its value
      {"CSP,4", "CSP,Range 4,02170000\r"},
      {"BLT", "BLT,IF\r"},
      {"CSG", "CSG,1111111111\r"},
      {"XYZ1", "ERR\r"},
      {"LOF,01544300", "LOF,OK\r"},
      {"LOF,04625625", "LOF,OK\r"},
      {"ULF,01544300", "ULF,OK\r"},
      {"LOF,123", "LOF,ERR\r"},
      {"GLF,START", "GLF,OK\r"},
      {"GLF", "GLF,04625625\r"},
      {"GLF", "GLF,-1\r"},
      {"QSL,2111111111,1,1,1,1,1,1,1,1,1", "QSL,OK\r"},
      {"QSL",
       "QSL,2111111111,1111111111,1111111111,1111111111,1111111111,1111111111,1111111111,"
       "1111111111,1111111111,1111111111\r"},
  };
  for (const auto& s : steps) EXPECT_EQ(ask(m, s.line), s.reply) << s.line;
}

// Every reply must still end in "\r" and contain ERR. The last line is two bytes read as Latin-1.
TEST(scanner_memory, damaged_commands_get_error_replies) {
  scanner_memory m;
  m.answer("PRG");
  const char* lines[] = {"",        ",",   "SIN", "SIN,",  "SIN,abc", "GIN,,,,", "CIN,-5",  "TIN,99999999999",
                         "TFQ,1,2", "DSY", "AGC", "ACC,x", "QGL",     "CSP",     "\xff\xfe"};
  for (const char* l : lines) {
    const QString r = ask(m, QString::fromLatin1(l));
    EXPECT_TRUE(r.endsWith(u'\r')) << l;
    EXPECT_TRUE(r.contains("ERR")) << l << " -> " << r.toStdString();
  }
  // No damaged command may allocate memory.
  EXPECT_EQ(m.used(), 0);
}
