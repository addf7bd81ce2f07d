// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>

#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/formats/system_file.h"
#include "session_fixture.h"

using namespace kav;
using namespace kav::test;

namespace {

// Adds read helpers to session_test. start_line records how many lines the scanner had received
// before the read, so lines_from(start_line) gives only the read's own commands.
struct read_test : session_test {
  // Reads the given rows and waits until the session has closed.
  bool read_rows(const std::vector<int>& rows, bool add = false) {
    if (!connect_now()) return false;
    start_line = int(scanner.received().size());
    session->read(rows, add);
    return wait_closed();
  }
  QStringList store(int slot) {
    const auto lines = read_lines(home.model.store_path(slot));
    return lines.ok() ? lines.value : QStringList{"<none>"};
  }
  // Reads the first system of `fake` into `into` in a session of its own; what it reports.
  transfer_report read_first(fake_scanner& fake, test_home& into) {
    // Uses the fixture's timing, options and questions with another fake and home, so the
    // fixture's own scanner and model stay untouched.
    comm_session s(fake, into.model, timing, options(), questions);
    s.connect_to_scanner();
    EXPECT_TRUE(run_until([&] { return s.state() == comm_session::phase::connected; }));
    s.read({1}, false);
    EXPECT_TRUE(run_until([&] { return s.state() == comm_session::phase::closed; }));
    return s.report();
  }
  int start_line = 0;
};

QString n(int v) { return QString::number(v); }

}  // namespace

// One system with a two-channel group and an empty group. The expected commands must match down to
// the space: the first GIN has no space after its comma, while the later GIN and every CIN have
// one, and two EPG end the read. The empty group still gets one empty CHN line and a count of 1.
TEST_F(read_test, conventional_system_with_a_channel_group_and_an_empty_group) {
  const int s = scanner.memory.add_system("CNV", "Fire");
  const int ga = scanner.memory.add_group(s, "A");
  scanner_memory::channel c1;
  c1.name = "Disp";
  c1.freq = "01544300";
  c1.tone = "64";
  c1.step = "1250";
  c1.mod = "FM";
  c1.priority = "1";
  const int ch1 = scanner.memory.add_channel(ga, c1);
  scanner_memory::channel c2;
  c2.name = "Tac";
  c2.freq = "04625625";
  c2.tone = "127";
  c2.lockout = "1";
  const int ch2 = scanner.memory.add_channel(ga, c2);
  const int gb = scanner.memory.add_group(s, "B");
  QStringList names;
  QObject::connect(session.get(), &comm_session::channel_name_read, [&](const QString& x) { names.append(x); });
  ASSERT_TRUE(read_rows({1}));
  EXPECT_EQ(lines_from(start_line),
            QStringList({"GIN," + n(ga), "CIN, " + n(ch1), "CIN, " + n(ch2), "GIN, " + n(gb), "EPG", "EPG"}));
  // The header line carries twenty "10" values, and the second line holds the channel count of
  // each group. After them comes one CHN line per channel: the frequency gets its decimal point,
  // lockout 1 reads as On, tone 127 as Search, and an unset step and mode as Auto.
  const QStringList st = store(1);
  ASSERT_EQ(st.size(), 5);
  EXPECT_EQ(st[0], "C,\"10\",\"10\"" + QString(",\"10\"").repeated(18));
  // The counts are 2 for group A and 1 for the empty group B.
  EXPECT_EQ(st[1], "C,\"2\",\"1\"" + QString(",\"\"").repeated(18));
  EXPECT_EQ(st[2], R"(CHN,"0154.4300","Disp","Off","67.0","Off","Off","Off","","12.5","FM","PRI","")");
  EXPECT_EQ(st[3], R"(CHN,"0462.5625","Tac","On","Search","Off","Off","Off","","Auto","Auto","","")");
  EXPECT_EQ(st[4], "CHN,,,,,,,,,,,,");
  EXPECT_EQ(names, QStringList({"Disp", "Tac"}));
  // The transfer into the model.
  ASSERT_EQ(home.model.systems(), std::vector<int>{1});
  const system_slot& slot = home.model.slot(1);
  EXPECT_EQ(slot.sys[sysdata::name], "Fire");
  EXPECT_EQ(slot.sys[sysdata::quick_key], "0");
  EXPECT_EQ(slot.sys[sysdata::type], "0");
  EXPECT_EQ(slot.sys[sysdata::sys_class], "1");
  EXPECT_EQ(slot.sys[sysdata::alert], "");
  EXPECT_EQ(slot.sys[sysdata::apco_threshold], "");
  // A read system gets all ten group quick keys set to '1'.
  EXPECT_EQ(slot.sys[sysdata::group_qkeys], "1111111111");
  EXPECT_EQ(slot.trs[7], "1");
  EXPECT_EQ(slot.trs[10], "000.0");
  EXPECT_EQ(slot.trs[1], "0");
  EXPECT_EQ(slot.groups[1][groupdata::name], "A");
  EXPECT_EQ(slot.groups[1][groupdata::channel_count], "2");
  EXPECT_EQ(slot.groups[2][groupdata::channel_count], "1");
  EXPECT_EQ(slot.groups[2][groupdata::in_use], "1");
  // Group 3 was never read, so its in-use field stays empty.
  EXPECT_EQ(slot.groups[3][groupdata::in_use], "");
  // The read also leaves the readdata.txt trace in the home folder.
  EXPECT_TRUE(QFile::exists(home.paths.file("readdata.txt")));
}

// A folder named readdata.txt makes the trace unwritable. The failure is reported in one message
// that starts with the path, and the system still reaches the model.
TEST_F(read_test, a_trace_file_that_cannot_be_written_is_said_once_and_the_read_goes_on) {
  const int s = scanner.memory.add_system("CNV", "Fire");
  scanner.memory.add_group(s, "A");
  ASSERT_TRUE(QDir().mkpath(home.paths.file("readdata.txt")));
  QStringList messages;
  QObject::connect(session.get(), &comm_session::message, [&](const QString& m) { messages << m; });
  ASSERT_TRUE(read_rows({1}));
  EXPECT_EQ(home.model.slot(1).sys[sysdata::name], "Fire");
  EXPECT_EQ(messages.filter("readdata.txt").size(), 1) << messages.join('|').toStdString();
  EXPECT_TRUE(messages.filter("readdata.txt")
                  .value(0)
                  .startsWith("The diagnostic file " + home.paths.file("readdata.txt") + " could not be written ("));
}

// Each case adds one system with one group, whose keys are set through SIN and GIN edits in the
// fake memory before the read. As the cases show, a system key digit is stored one higher and "."
// is stored as 0. Group key 0 becomes 10, "." becomes 0 and 7 stays 7. The trailing 1 of each GIN
// is read as the group's lockout.
TEST_F(read_test, system_and_group_quick_keys_read_into_the_model) {
  const struct {
    const char* system_key;
    const char* system_field;
    const char* group_key;
    const char* group_field;
  } cases[] = {{".", "0", "0", "10"}, {"3", "4", ".", "0"}, {"0", "1", "7", "7"}};
  for (const auto& c : cases) {
    const int s = scanner.memory.add_system("CNV", "S");
    const int g = scanner.memory.add_group(s, "G");
    scanner.memory.answer("PRG");
    scanner.memory.answer(QStringLiteral("SIN,%1,S,%2,2,0,0,2,0,0").arg(s).arg(c.system_key));
    scanner.memory.answer(QStringLiteral("GIN,%1,G,%2,1").arg(g).arg(c.group_key));
  }
  ASSERT_TRUE(read_rows({1, 2, 3}));
  int slot = 1;
  for (const auto& c : cases) {
    EXPECT_EQ(home.model.slot(slot).sys[sysdata::quick_key], c.system_field) << slot;
    EXPECT_EQ(home.model.slot(slot).groups[1][groupdata::quick_key], c.group_field) << slot;
    EXPECT_EQ(home.model.slot(slot).groups[1][groupdata::lockout], "1") << slot;
    ++slot;
  }
}

// A race system with groups of 1, 0 and 2 channels, and a conventional system without groups. The
// race store has an R header of 99 values and counts of 1, 1 and 2, where the empty group counts 1
// for its empty line, followed by 4 CHN lines. The groupless system gets twenty "0" counts and has
// group 1 marked not in use.
TEST_F(read_test, race_system_and_system_without_groups) {
  const int r = add_conventional("Speedway", {1, 0, 2}, "RACE");
  const int e = scanner.memory.add_system("CNV", "Empty");
  ASSERT_TRUE(read_rows({1, 2}));
  const QStringList race = store(1);
  ASSERT_EQ(race.size(), 2 + 4);
  EXPECT_TRUE(race[0].startsWith(R"(R,"10","10","10","10")"));
  EXPECT_EQ(race[0].count(u','), 99);
  EXPECT_EQ(race[1], R"(R,"1","1","2")" + QString(",\"\"").repeated(96));
  EXPECT_EQ(home.model.slot(1).sys[sysdata::type], "12");
  EXPECT_EQ(home.model.slot(1).sys[sysdata::sys_class], "3");
  const QStringList empty = store(2);
  ASSERT_GE(empty.size(), 2);
  EXPECT_EQ(empty[1], "C" + QString(",\"0\"").repeated(20));
  EXPECT_EQ(home.model.slot(2).groups[1][groupdata::in_use], "0");
  const auto* race_sys = scanner.memory.find_system(r);
  const auto& g = race_sys->groups;
  const auto* g1 = scanner.memory.find_group(g[0]);
  const auto* g3 = scanner.memory.find_group(g[2]);
  EXPECT_EQ(lines_from(start_line),
            QStringList({"GIN," + n(g[0]), "CIN, " + n(g1->members[0]), "GIN, " + n(g[1]), "GIN, " + n(g[2]),
                         "CIN, " + n(g3->members[0]), "CIN, " + n(g3->members[1]), "EPG", "EPG"}));
  (void)e;  // a system without groups is read without a request
}

// Frequencies are read first through the system's frequency group, then the IDs of each ID group.
// The store keeps only the ID lines, and the frequencies go to the trkfr rows, where the
// eight-digit 08510125 becomes 0851.0125.
TEST_F(read_test, trunk_system_reads_frequencies_then_ids) {
  const int s = scanner.memory.add_system("M82S", "County");
  const int f1 = scanner.memory.add_trunk_frequency(s, {"08510125", "1"});
  const int f2 = scanner.memory.add_trunk_frequency(s, {"0852", "0"});
  const int g = scanner.memory.add_group(s, "Police");
  const int id1 = scanner.memory.add_id(g, {"Disp", "1234", "1", "0", "0"});
  const int id2 = scanner.memory.add_id(g, {"Tac", "1250", "0", "1", "5"});
  const int freq_group = scanner.memory.find_system(s)->frequency_group;
  ASSERT_TRUE(read_rows({1}));
  EXPECT_EQ(lines_from(start_line), QStringList({"GIN, " + n(freq_group), "TFQ, " + n(f1), "TFQ, " + n(f2),
                                                 "GIN," + n(g), "TIN, " + n(id1), "TIN, " + n(id2), "EPG", "EPG"}));
  const QStringList st = store(1);
  ASSERT_EQ(st.size(), 4);
  EXPECT_EQ(st[1], R"(T,"2")" + QString(",\"\"").repeated(19));
  EXPECT_EQ(st[2], R"(CHN,"1234","Disp","On","Off","Auto","","")");
  EXPECT_EQ(st[3], R"(CHN,"1250","Tac","Off","On","5","","")");
  const system_slot& slot = home.model.slot(1);
  EXPECT_EQ(slot.sys[sysdata::type], "3");
  EXPECT_EQ(slot.sys[sysdata::sys_class], "2");
  EXPECT_EQ(slot.trkfr[1][1], "0851.0125");
  EXPECT_EQ(slot.trkfr[1][3], "1");
  EXPECT_EQ(slot.trkfr[2][1], "");  // a frequency of another length leaves its row empty
  EXPECT_EQ(slot.trkfr[3][1], "");
}

// With add set, B and E go to the free slots 2 and 4, while slots 1 and 3 keep their new systems.
// systems() lists 1 and 3 before the slots the read filled.
TEST_F(read_test, added_systems_take_the_free_slots) {
  for (const char* name : {"A", "B", "C", "D", "E"}) add_conventional(name, {1});
  EXPECT_TRUE(home.model.create_new_system("New System ", 10, 1, sys_class::conventional).ok());
  EXPECT_TRUE(home.model.create_new_system("New System ", 10, 3, sys_class::conventional).ok());
  ASSERT_TRUE(read_rows({2, 5}, true));
  EXPECT_EQ(home.model.systems(), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(home.model.slot(2).sys[sysdata::name], "B");
  EXPECT_EQ(home.model.slot(4).sys[sysdata::name], "E");
  EXPECT_EQ(home.model.slot(1).sys[sysdata::name], "New System 1");
}

// Without add, the read replaces every system, so slot 2 is emptied even though the read brings
// only one system.
TEST_F(read_test, replacing_read_clears_the_model) {
  add_conventional("A", {1});
  EXPECT_TRUE(home.model.create_new_system("New System ", 10, 1, sys_class::conventional).ok());
  EXPECT_TRUE(home.model.create_new_system("New System ", 10, 2, sys_class::conventional).ok());
  ASSERT_TRUE(read_rows({1}));
  EXPECT_EQ(home.model.systems(), std::vector<int>{1});
  EXPECT_EQ(home.model.slot(1).sys[sysdata::name], "A");
  EXPECT_EQ(home.model.slot(2).sys[sysdata::name], "");
}

// The session holds its own copy of the timing. The owner is overwritten with defaults and
// destroyed before the read, yet timing() still equals the fixture's timing and the read
// completes.
TEST_F(read_test, a_session_reads_on_its_own_timing_after_its_owner_rewrites_and_drops_it) {
  add_conventional("A", {2});
  auto owner = std::make_unique<link_timing>(timing);
  session = std::make_unique<comm_session>(scanner, home.model, *owner, options(), questions);
  // The owner's next window takes the program's own intervals; then the owner goes.
  *owner = link_timing{};
  owner.reset();
  EXPECT_EQ(session->timing(), timing);
  ASSERT_TRUE(read_rows({1}));
  ASSERT_EQ(home.model.systems(), std::vector<int>{1});
  EXPECT_EQ(home.model.slot(1).sys[sysdata::name], "A");
  EXPECT_EQ(home.model.slot(1).groups[1][groupdata::channel_count], "2");
  EXPECT_TRUE(session->report().ok());
}

// force_nth counts from 0, so the second CIN of the system fails. The third channel of group 1 is
// never asked for, and group 2 is read as usual. The names Ch1 then Ch4 show that channel
// numbering runs across the whole system. The failure goes to the report only, not to messages.
TEST_F(read_test, channel_error_skips_the_rest_of_the_group_and_keeps_numbering) {
  const int s = add_conventional("Fire", {3, 1});
  const auto* sys = scanner.memory.find_system(s);
  const auto* g1 = scanner.memory.find_group(sys->groups[0]);
  const auto* g2 = scanner.memory.find_group(sys->groups[1]);
  scanner.force_nth("CIN", 1, "CIN,ERR");  // the second channel of group 1
  ASSERT_TRUE(read_rows({1}));
  EXPECT_EQ(lines_from(start_line),
            QStringList({"GIN," + n(sys->groups[0]), "CIN, " + n(g1->members[0]), "CIN, " + n(g1->members[1]),
                         "GIN, " + n(sys->groups[1]), "CIN, " + n(g2->members[0]), "EPG", "EPG"}));
  const QStringList st = store(1);
  EXPECT_EQ(st[1], "C,\"1\",\"1\"" + QString(",\"\"").repeated(18));
  ASSERT_EQ(st.size(), 4);
  EXPECT_TRUE(st[2].contains("Ch1"));
  EXPECT_TRUE(st[3].contains("Ch4"));
  EXPECT_EQ(home.model.slot(1).groups[2][groupdata::name], "G2");
  EXPECT_TRUE(messages.isEmpty());
  ASSERT_EQ(session->report().problems.size(), 1u);
  EXPECT_EQ(session->report().problems[0].channel, 2);
}

// A failed first channel still leaves one empty CHN line and a count of 1, so the group keeps its
// place.
TEST_F(read_test, channel_error_on_the_first_channel_keeps_an_empty_line) {
  const int s = add_conventional("Fire", {2, 1});
  (void)s;
  scanner.force_nth("CIN", 0, "CIN,ERR");
  ASSERT_TRUE(read_rows({1}));
  const QStringList st = store(1);
  EXPECT_EQ(st[1], "C,\"1\",\"1\"" + QString(",\"\"").repeated(18));
  EXPECT_EQ(st[2], "CHN,,,,,,,,,,,,");
  EXPECT_TRUE(st[3].contains("Ch3"));
}

// The session repeats the unanswered request until the fixture counts a stall, and close then
// keeps what was read.
TEST_F(read_test, silence_during_a_read_repeats_then_stands_still_and_closing_keeps_data) {
  add_conventional("A", {2});
  add_conventional("B", {3});
  ASSERT_TRUE(connect_now());
  // Silent from the third channel request of system B on.
  const std::size_t before = scanner.received().size();
  scanner.silent_after = before + 2 + 1 + 1 + 2;  // A: GIN, 2 CIN; B: GIN, then two CIN
  session->read({1, 2}, false);
  ASSERT_TRUE(run_until([&] { return stalls > 0; }, 4000));
  const QStringList sent = lines_from(before);
  ASSERT_GE(sent.size(), 6);
  // The stalled request is sent again rather than the next one.
  EXPECT_EQ(sent.mid(sent.size() - 6), QStringList(6, sent.last()));
  EXPECT_TRUE(sent.last().startsWith("CIN, "));
  session->close();
  ASSERT_TRUE(wait_closed());
  EXPECT_EQ(home.model.systems(), (std::vector<int>{1, 2}));
  EXPECT_EQ(home.model.slot(2).sys[sysdata::name], "B");
  EXPECT_EQ(home.model.slot(2).groups[1][groupdata::name], "G1");
  EXPECT_EQ(store(1).size(), 4);
  // The interrupted system keeps what was read of it, marked as partial.
  const QStringList st = store(2);
  ASSERT_EQ(st.size(), 4);
  // System B stored only group 1 with its two channels.
  EXPECT_EQ(st[1], "C,\"2\"" + QString(",\"\"").repeated(19));
  const transfer_report& r = session->report();
  ASSERT_EQ(r.systems.size(), 2u);
  EXPECT_EQ(r.systems[0].how, transfer_outcome::state::complete);
  EXPECT_EQ(r.systems[1].how, transfer_outcome::state::partial);
  ASSERT_EQ(r.problems.size(), 1u);
  // The problem names the group and the number of channels read before the silence.
  EXPECT_EQ(r.problems[0].text(), "System \"B\": read interrupted in group 1 after 2 channel(s); the rest is missing");
}

// Channels read but not stored are not lost in silence: the read says so and the system is partial.
TEST_F(read_test, a_channel_store_that_cannot_be_written_is_a_problem_of_the_read) {
  add_conventional("A", {2});
  ASSERT_TRUE(QDir().mkpath(home.model.store_path(1)));  // a folder where the store should go
  // The store path is a folder, so writing the store fails. The system is partial, and the problem
  // gives the path followed by the system's own error text.
  ASSERT_TRUE(read_rows({1}));
  const transfer_report& r = session->report();
  ASSERT_EQ(r.systems.size(), 1u);
  EXPECT_EQ(r.systems[0].how, transfer_outcome::state::partial);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_TRUE(r.problems[0].text().startsWith(
      "System \"A\": the channels could not be stored: " + home.model.store_path(1) + ": "))
      << r.problems[0].text().toStdString();
}

// Each case forces one reply in a two-system scanner whose second system, Fire, has groups of 3
// and 1 channels. A failed channel ends its group, and a failed group ends the system. The counts
// line shows what was kept: for example, GIN,-1 on the second group leaves only group 1 with its 3
// channels.
TEST_F(read_test, refused_reads_are_reported_and_the_system_is_partial) {
  const struct {
    const char* word;
    int nth;
    const char* reply;
    QString problem;
    QString counts;  // line 2 of the store
  } cases[] = {
      {"CIN", 1, "CIN,ERR",
       "System \"Fire\", group 1 \"G1\", channel 2: missing from read (CIN,ERR); so are the group's later channels",
       "C,\"1\",\"1\"" + QString(",\"\"").repeated(18)},
      {"GIN", 0, "GIN,ERR", "System \"Fire\", group 1: missing from read (GIN,ERR); so are the system's later groups",
       "C" + QString(",\"\"").repeated(20)},
      {"CIN", 1, "CIN,NG",
       "System \"Fire\", group 1 \"G1\", channel 2: missing from read (CIN,NG); so are the group's later channels",
       "C,\"1\",\"1\"" + QString(",\"\"").repeated(18)},
      {"GIN", 1, "GIN,-1", "System \"Fire\", group 2: missing from read (GIN,-1); so are the system's later groups",
       "C,\"3\"" + QString(",\"\"").repeated(19)},
  };
  for (const auto& c : cases) {
    // A fresh home and fake for each case, so forced replies and stores do not carry over between
    // cases.
    test_home h;
    fake_scanner fake;
    fake.memory.add_system("CNV", "Other");
    const int s = fake.memory.add_system("CNV", "Fire");
    for (int g = 0; g < 2; ++g) {
      const int gi = fake.memory.add_group(s, QStringLiteral("G%1").arg(g + 1));
      for (int ch = 0; ch < 3 - 2 * g; ++ch) fake.memory.add_channel(gi, scanner_memory::channel{"C", "01550000"});
    }
    comm_session s2(fake, h.model, timing, options(), questions);
    s2.connect_to_scanner();
    ASSERT_TRUE(run_until([&] { return s2.state() == comm_session::phase::connected; })) << c.word;
    fake.force_nth(c.word, c.nth, c.reply);
    s2.read({1, 2}, false);
    ASSERT_TRUE(run_until([&] { return s2.state() == comm_session::phase::closed; })) << c.word;
    const transfer_report& r = s2.report();
    ASSERT_EQ(r.problems.size(), 1u) << c.word;
    EXPECT_EQ(r.problems[0].text(), c.problem);
    // As a problem like a file's: the place up to the failure, and the item counts as left out.
    const problem as_file_problem = r.problems[0].as_problem();
    // as_problem takes the text before the first ": " as the place and the raw failure as the
    // reason, and it marks the items as dropped.
    EXPECT_EQ(as_file_problem.where, c.problem.left(c.problem.indexOf(": ")));
    EXPECT_EQ(as_file_problem.what, r.problems[0].failure);
    EXPECT_TRUE(as_file_problem.dropped);
    EXPECT_EQ(r.problems[0].slot, 2);
    ASSERT_EQ(r.systems.size(), 2u);
    EXPECT_EQ(r.systems[0].how, transfer_outcome::state::complete);
    EXPECT_EQ(r.systems[1].how, transfer_outcome::state::partial);
    // summary_for_slot gives the same text without the leading system name.
    EXPECT_EQ(r.summary_for_slot(2), c.problem.mid(QStringLiteral("System \"Fire\", ").size()));
    const QStringList st = read_lines(h.model.store_path(2)).value;
    ASSERT_GE(st.size(), 2);
    EXPECT_EQ(st[1], c.counts) << c.word;
  }
}

// Group 1 holds 205 channels. The first 200 are stored, each of the other five becomes its own
// problem naming the channel and its frequency, and group 2's lines follow straight after,
// starting with Ch206.
TEST_F(read_test, a_group_over_200_channels_keeps_200_and_names_the_rest) {
  const int s = add_conventional("Big", {205, 2});
  ASSERT_TRUE(read_rows({1}));
  const QStringList st = store(1);
  ASSERT_EQ(st.size(), 2 + 200 + 2);
  EXPECT_EQ(st[1], "C,\"200\",\"2\"" + QString(",\"\"").repeated(18));
  EXPECT_TRUE(st[2 + 199].contains("\"Ch200\""));
  EXPECT_TRUE(st[2 + 200].contains("\"Ch206\""));  // group 2 starts where it belongs
  EXPECT_EQ(home.model.slot(1).groups[1][groupdata::channel_count], "200");
  QStringList got;
  for (const auto& p : session->report().problems) got << p.text();
  ASSERT_EQ(got.size(), 5);
  EXPECT_EQ(got[0], "System \"Big\", group 1 \"G1\", channel 201 \"Ch201 0157.5125\": over 200 channels: dropped");
  EXPECT_TRUE(got[4].contains("channel 205 \"Ch205 "));
  EXPECT_EQ(session->report().systems[0].how, transfer_outcome::state::partial);
  (void)s;
}

// Replies come in five pieces 2 ms apart. One reply lacks its line end, which gives a loop
// timeout, and the request is sent again. Three channels therefore take four CIN requests, and all
// three reach the store: header, counts and three lines.
TEST_F(read_test, pieces_and_a_loop_timeout_during_a_read) {
  add_conventional("A", {3});
  ASSERT_TRUE(connect_now());
  scanner.pieces = 5;
  scanner.piece_gap_ms = 2;
  scanner.force_nth("CIN", 1, "CIN,Ch2,01550250", false);  // no line end: a loop timeout
  const std::size_t before = scanner.received().size();
  session->read({1}, false);
  ASSERT_TRUE(wait_closed());
  EXPECT_TRUE(messages.contains("loop timeout"));
  const QStringList sent = lines_from(before);
  EXPECT_EQ(sent.filter("CIN, ").size(), 4);  // the broken reply's request was repeated
  EXPECT_EQ(store(1).size(), 5);
}

// The port goes after five more lines: A's GIN and two CIN, then B's GIN and first CIN. Only one
// message is shown, and B keeps its group and first channel.
TEST_F(read_test, port_unplugged_in_the_middle_of_a_read_keeps_what_was_read) {
  add_conventional("A", {2});
  add_conventional("B", {3});
  ASSERT_TRUE(connect_now());
  scanner.unplug_after = int(scanner.received().size()) + 5;
  session->read({1, 2}, false);
  ASSERT_TRUE(wait_closed());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("The connection to the scanner was lost"));
  EXPECT_EQ(home.model.systems(), (std::vector<int>{1, 2}));
  EXPECT_EQ(store(1).size(), 4);
  EXPECT_EQ(store(2).size(), 3);  // B: its group and first channel
  EXPECT_EQ(session->report().systems[1].how, transfer_outcome::state::partial);
  EXPECT_TRUE(session->report().summary_for_slot(2).startsWith("read interrupted in group 1 after 1 channel(s)"));
}

// Every slot below max_slots is taken beforehand, which leaves only the last slot, 200, free. A
// goes there, B finds no slot, and the read stops with one message.
TEST_F(read_test, no_free_slot_stops_the_read_and_keeps_what_was_read) {
  add_conventional("A", {1});
  add_conventional("B", {1});
  for (int slot = 1; slot < max_slots; ++slot) home.model.add_system(slot);
  ASSERT_TRUE(read_rows({1, 2}, true));
  EXPECT_EQ(messages,
            QStringList{"No free system slot is left: the read stops here. The systems read so far are kept."});
  EXPECT_TRUE(home.model.in_use(200));
  EXPECT_EQ(home.model.slot(200).sys[sysdata::name], "A");
  EXPECT_EQ(int(home.model.systems().size()), max_slots);
}

// A connect during a read is ignored: no MDL goes out and both systems arrive.
TEST_F(read_test, connect_during_a_read_is_ignored) {
  add_conventional("A", {3});
  add_conventional("B", {2});
  ASSERT_TRUE(connect_now());
  const qsizetype before = scanner.received().size();
  session->read({1, 2}, false);
  ASSERT_TRUE(run_until([&] { return scanner.received().size() > before + 2; }));
  session->connect_to_scanner();
  ASSERT_TRUE(wait_closed());
  EXPECT_TRUE(lines_from(before).filter("MDL").isEmpty());
  EXPECT_EQ(home.model.systems(), (std::vector<int>{1, 2}));
  EXPECT_EQ(home.model.slot(2).sys[sysdata::name], "B");
}

// Each case forces one broken reply while system B is read: a bare word, unreadable bytes, a line
// of 100000 characters, too many or too few fields, a refusal, or a quoted comma. The read must
// close within 8 seconds, and every stored CHN line must still split into 13 fields.
TEST_F(read_test, damaged_replies_never_hang_or_crash_the_read) {
  const QString junk = QString::fromLatin1("\x01\xff\xfe,,\x80\"\"", 9);
  const QString long_line = "CIN," + QString(100000, u'x');
  const struct {
    const char* word;
    int nth;
    QString reply;
  } cases[] = {
      {"GIN", 0, "GIN"},
      {"GIN", 0, junk},
      {"GIN", 1, "GIN,C,Name,5"},
      {"CIN", 0, "CIN"},
      {"CIN", 1, junk},
      {"CIN", 0, long_line},
      {"CIN", 2, "CIN,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"},
      {"GIN", 1, "GIN,ERR"},
      {"CIN", 0, "CIN,\"quoted,name\",01544300,0,FM,64,0,0,0,0,0,-1,-1"},
  };
  for (const auto& c : cases) {
    test_home h;
    fake_scanner fake;
    fake.memory.add_system("CNV", "A");
    const int s = fake.memory.add_system("CNV", "B");
    for (int g = 0; g < 2; ++g) {
      const int gi = fake.memory.add_group(s, "G");
      for (int ch = 0; ch < 3; ++ch) fake.memory.add_channel(gi, scanner_memory::channel{"C", "01550000"});
    }
    comm_session session2(fake, h.model, timing, options(), questions);
    session2.connect_to_scanner();
    ASSERT_TRUE(run_until([&] { return session2.state() == comm_session::phase::connected; })) << c.word << c.nth;
    fake.force_nth(c.word, c.nth, c.reply);
    session2.read({2}, false);
    ASSERT_TRUE(run_until([&] { return session2.state() == comm_session::phase::closed; }, 8000))
        << c.word << c.nth << " " << c.reply.left(40).toStdString();
    // B goes to slot 1 because it is the only system read.
    ASSERT_EQ(h.model.systems(), std::vector<int>{1});
    const QStringList st = read_lines(h.model.store_path(1)).value;
    ASSERT_GE(st.size(), 2) << c.word << c.nth;
    // The 13 fields are the CHN word and twelve values.
    for (int i = 2; i < st.size(); ++i) EXPECT_EQ(split_reply(st[i]).size(), 13) << st[i].left(80).toStdString();
  }
}

// The scanner's system quick key status comes from its QSL answer while connecting. A refused QSL,
// or a reply with another word, leaves the status empty. Each case uses a new session.
TEST_F(read_test, list_walk_keeps_the_scanners_system_quick_key_status) {
  const QString status = QString("0120012001").repeated(10);
  timing.qsl_query = 30;       // the reply is read once this pause is over
  add_conventional("S", {1});  // an empty scanner is not asked
  const struct {
    const char* qsl_reply;  // empty: the scanner's own answer
    QString expected;
  } cases[] = {{"", status}, {"QSL,ERR", QString()}, {"MDL,USC230", QString()}};
  for (const auto& c : cases) {
    session = std::make_unique<comm_session>(scanner, home.model, timing, options(), questions);
    scanner.memory.system_qkeys = status;
    if (*c.qsl_reply) scanner.force("QSL", c.qsl_reply);
    ASSERT_TRUE(connect_now()) << c.qsl_reply;
    EXPECT_EQ(session->scanner_qkey_status(), c.expected) << c.qsl_reply;
    session->close();
    ASSERT_TRUE(wait_closed());
  }
}

// The second SIN is refused, so only one of the two reported systems is listed. The read of row 1
// still completes, and the shortfall is its one problem.
TEST_F(read_test, a_list_that_misses_systems_makes_the_read_incomplete) {
  add_conventional("Fire", {1});
  add_conventional("Police", {1});
  scanner.force_nth("SIN", 1, "SIN,ERR");
  ASSERT_TRUE(read_rows({1}));
  const transfer_report& r = session->report();
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].text(), "the scanner reports 2 systems; 1 could be listed");
  ASSERT_EQ(r.systems.size(), 1u);
  EXPECT_EQ(r.systems[0].how, transfer_outcome::state::complete);
  EXPECT_EQ(home.model.systems(), std::vector<int>{1});
}

// Each case fails one step of a trunk system's read: a trunk frequency, the frequency group, an
// ID, or the group quick keys (QGL). Each case leaves exactly one problem and the system partial.
TEST_F(read_test, failures_of_the_trunk_and_quick_key_walks_leave_the_system_read_in_part) {
  const struct {
    const char* word;
    int nth;
    const char* reply;
    const char* problem;
  } cases[] = {
      {"TFQ", 1, "TFQ,ERR", "System \"County\": trunk frequency 2 missing from read (TFQ,ERR); so are the later ones"},
      {"TFQ", 0, "TFQ,NG", "System \"County\": trunk frequency 1 missing from read (TFQ,NG); so are the later ones"},
      {"GIN", 0, "GIN,ERR", "System \"County\": trunk frequencies and ID groups missing from read (GIN,ERR)"},
      {"TIN", 0, "TIN,-1",
       "System \"County\", group 1 \"Police\", channel 1: missing from read (TIN,-1); so are the group's later "
       "channels"},
      {"QGL", 0, "QGL,ERR", "System \"County\": group quick keys missing from read (QGL,ERR)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    test_home h;
    fake_scanner fake;
    const int s = fake.memory.add_system("M82S", "County");
    fake.memory.add_trunk_frequency(s, {"08510125", "1"});
    fake.memory.add_trunk_frequency(s, {"08520125", "0"});
    const int g = fake.memory.add_group(s, "Police");
    fake.memory.add_id(g, {"Disp", "1234", "1", "0", "0"});
    fake.force_nth(c.word, c.nth, c.reply);
    const transfer_report r = read_first(fake, h);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].text(), c.problem);
    ASSERT_EQ(r.systems.size(), 1u);
    EXPECT_EQ(r.systems[0].how, transfer_outcome::state::partial);
  }
}

// A folder with content sits where the store should go, both for a system with groups and for one
// without.
TEST_F(read_test, a_channel_store_that_cannot_be_written_leaves_the_system_read_in_part) {
  const struct {
    std::vector<int> channels;  // per group; none: a system without groups
  } cases[] = {{{2, 1}}, {{}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels.size());
    test_home h;
    fake_scanner fake;
    add_conventional_to(fake.memory, "Fire", c.channels);
    // A folder in the store's place, as a full disk would refuse it.
    const QString store = h.model.store_path(1);
    ASSERT_TRUE(QDir().mkpath(store + "/x"));
    const transfer_report r = read_first(fake, h);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_TRUE(r.problems[0].text().startsWith("System \"Fire\": the channels could not be stored: " + store))
        << r.problems[0].text().toStdString();
    ASSERT_EQ(r.systems.size(), 1u);
    EXPECT_EQ(r.systems[0].how, transfer_outcome::state::partial);
    // Its file is not written with channels it does not have.
    const auto w = write_system_file(h.model, 1, h.path("Fire.mem"), true);
    ASSERT_EQ(w.problems.size(), 1u);
    EXPECT_EQ(w.problems[0].where, h.path("Fire.mem"));
    // The write names the .mem file as the place and the store's own error as the reason, and it
    // creates no file.
    EXPECT_TRUE(w.problems[0].what.startsWith(store + ": ")) << w.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(h.path("Fire.mem")));
  }
}
