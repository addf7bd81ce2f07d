// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QRegularExpression>

#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "session_fixture.h"

using namespace kav;
using namespace kav::test;

namespace {

// Channel rows in the store's CHN format. The send tests check how they come out: ch1 becomes
// "CIN,...,Disp,01544300,750,FM,64,0,0,1,0,0". ch2, with "On" in its fourth column, becomes a
// locked-out channel.
const QString ch1 = R"(CHN,"154.4300","Disp","Off","67.0","Off","Off","Off","","12.5","FM","PRI","x")";
const QString ch2 = R"(CHN,"462.5625","Tac","On","","Off","On","On","","Auto","Auto","","")";
// The QSL line a send ends with when every system quick key is left at 1.
const QString qsl = "QSL" + QString(",1111111111").repeated(10);

// Fixture for the send tests. make_system only reorders its arguments for kav::test::make_system.
struct send_test : session_test {
  void make_system(int slot, const QString& name, const QString& cls, const QStringList& lines) {
    kav::test::make_system(home.model, slot, name, lines, cls);
  }

  // Records how many lines the fake scanner had received before the send, so
  // lines_from(start_line) returns only this send's traffic. It then waits for the session to
  // close, and returns false if connecting or closing fails.
  bool send_now(const std::vector<int>& slot_list, comm_session::clear_mode mode = comm_session::clear_mode::none) {
    if (!connect_now()) return false;
    start_line = int(scanner.received().size());
    session->send(slot_list, mode);
    return wait_closed();
  }
  int start_line = 0;
};

}  // namespace

// A send checks the model, enters program mode and reads memory before each system. It creates the
// system, a default group "Group1" and one channel per row, then sends group quick keys, the QSL
// line and EPG. Numbers follow the scanner's replies: 101, 102, 103, 104.
TEST_F(send_test, conventional_system_goes_out_byte_for_byte) {
  make_system(1, "Fire", sys_class::conventional, {ch1, ch2});
  ASSERT_TRUE(send_now({1}));
  const QStringList expected{"MDL",
                             "PRG",
                             "MEM",
                             "CSY,CNV",
                             "SIN,101,Fire,.,2,0,0,2,0,0",
                             "AGC,101",
                             "GIN,102,Group1,.,0",
                             "ACC,102",
                             "CIN,103,Disp,01544300,750,FM,64,0,0,1,0,0",
                             "ACC,102",
                             "CIN,104,Tac,04625625,0,AUTO,,0,1,0,1,1",
                             "QGL,101,1111111111",
                             qsl,
                             "EPG"};
  EXPECT_EQ(lines_from(start_line), expected);
  EXPECT_TRUE(messages.isEmpty());
  const auto* sys = scanner.memory.find_system(101);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->name, "Fire");
  EXPECT_EQ(scanner.memory.find_channel(104)->lockout, "1");
  // The send also writes senddata.txt under the home paths.
  EXPECT_TRUE(QFile::exists(home.paths.file("senddata.txt")));
}

// A group whose channels cannot be read goes out empty, and the send says so.
TEST_F(send_test, a_channel_store_that_cannot_be_read_is_a_problem_of_the_send) {
  // Putting a directory where the channel store file was makes reading it fail while the system
  // itself still exists.
  make_system(1, "Fire", sys_class::conventional, {ch1, ch2});
  ASSERT_TRUE(QFile::remove(home.model.store_path(1)));
  ASSERT_TRUE(QDir().mkpath(home.model.store_path(1)));
  ASSERT_TRUE(send_now({1}));
  EXPECT_TRUE(scanner.received().filter("CIN,").isEmpty());
  const transfer_report& r = session->report();
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_TRUE(r.problems[0].text().startsWith("System \"Fire\", group 1 \"Group1\": channels not sent: cannot read " +
                                              home.model.store_path(1) + ": "))
      << r.problems[0].text().toStdString();
  ASSERT_EQ(r.systems.size(), 1u);
  EXPECT_EQ(r.systems[0].how, transfer_outcome::state::partial);
}

// Race groups are named "Car1". A trunk system gets AGT instead of AGC, and its group is 106
// because the scanner created 105 as the frequency group. The ID "12/3a" goes out as 123. With
// send_qkeys off, the quick key 4 set on slot 1 does not appear: the SIN line carries "." and no
// QSL line is sent. With switch_off on, POF goes out before EPG.
TEST_F(send_test, race_and_trunk_systems) {
  make_system(1, "Speedway", sys_class::race, {ch1});
  home.model.slot(1).sys[sysdata::quick_key] = "4";
  make_system(2, "County", sys_class::trunk, {R"(CHN,"12/3a","Police","On","Off","","","")"});
  session = std::make_unique<comm_session>(
      scanner, home.model, timing,
      [&] {
        auto o = options();
        o.send_qkeys = false;
        o.switch_off = true;
        return o;
      }(),
      questions);
  ASSERT_TRUE(send_now({1, 2}));
  const QStringList expected{"MDL",
                             "PRG",
                             "MEM",
                             "CSY,RACE",
                             "SIN,101,Speedway,.,2,0,0,2,0,0",
                             "AGC,101",
                             "GIN,102,Car1,.,0",
                             "ACC,102",
                             "CIN,103,Disp,01544300,750,FM,64,0,0,1,0,0",
                             "QGL,101,1111111111",
                             "PRG",
                             "MEM",
                             "CSY,M82S",
                             "SIN,104,County,.,2,0,0,2,0,0",
                             "AGT,104",
                             "GIN,106,Group1,.,0",
                             "ACT,106",
                             "TIN,107,Police,123,1,0",
                             "QGL,104,1111111111",
                             "POF",
                             "EPG"};  // the scanner is off by then; program mode is left all the same
  EXPECT_EQ(lines_from(start_line), expected);
}

// Clearing everything asks once, deletes the old system and reads the scanner's list again before
// creating anything. That list read includes "SIN, -1" once the scanner is empty, so afterwards
// only "Fire" is left.
TEST_F(send_test, clear_all_first_deletes_then_lists_again_then_sends) {
  const int old = add_conventional("Old", {1});
  make_system(1, "Fire", sys_class::conventional, {});
  ASSERT_TRUE(send_now({1}, comm_session::clear_mode::all));
  EXPECT_EQ(questions.asked, 1);
  const QStringList sent = lines_from(start_line);
  const QStringList head{"MDL", "PRG",     "MEM",    "PRG", QStringLiteral("DSY,%1").arg(old),
                         "MDL", "KEY,H,P", "PRG",    "SCT", "PRG",
                         "SIH", "PRG",     "MEM",    "VER", "SIN, -1",
                         "PRG", "MEM",     "CSY,CNV"};
  EXPECT_EQ(sent.mid(0, head.size()), head);
  EXPECT_EQ(scanner.memory.system_order().size(), 1u);
  EXPECT_EQ(scanner.memory.find_system(scanner.memory.system_order()[0])->name, "Fire");
}

// Name matching ignores surrounding spaces but not case. " Fire " matches and "fire" does not, so
// rows 1 and 3 are found. They are deleted from the bottom up: c before a. The deletions are
// logged in overwrite.log.
TEST_F(send_test, overwrite_deletes_every_system_with_a_same_name) {
  const int a = add_conventional("Fire", {1});
  const int b = add_conventional("Other", {1});
  const int c = add_conventional(" Fire ", {1});
  const int d = add_conventional("fire", {1});
  make_system(1, "Fire", sys_class::conventional, {ch1});
  make_system(2, "New", sys_class::conventional, {ch1});
  ASSERT_TRUE(connect_now());
  EXPECT_EQ(session->rows_named_like({1, 2}), (std::vector<int>{1, 3}));
  start_line = int(scanner.received().size());
  session->send({1, 2}, comm_session::clear_mode::same_names);
  ASSERT_TRUE(wait_closed());
  const QStringList dsy = lines_from(start_line).filter("DSY");
  EXPECT_EQ(dsy, QStringList({QStringLiteral("DSY,%1").arg(c), QStringLiteral("DSY,%1").arg(a)}));
  EXPECT_NE(scanner.memory.find_system(b), nullptr);
  EXPECT_NE(scanner.memory.find_system(d), nullptr);
  EXPECT_EQ(scanner.memory.system_order().size(), 4u);  // Other, fire, and the two sent
  EXPECT_EQ(questions.asked, 1);
  EXPECT_TRUE(QFile::exists(home.paths.temp_file("overwrite.log")));
}

// Each case uses a fresh fake holding one system "Old". Declining asks for no DSY at all, and the
// session stays connected with a clean report. A failed deletion ends the session after EPG, with
// nothing created and three problems reported.
TEST_F(send_test, refused_or_failed_deletion_sends_nothing_and_a_failure_ends_the_session) {
  struct {
    const char* name;
    bool answer;
    const char* dsy_reply;  // nullptr: no reply at all
    const char* problem;    // nullptr: the send is declined, the session stays connected
  } cases[] = {{"declined", false, "DSY,OK", nullptr},
               {"DSY,ERR", true, "DSY,ERR", "System \"Old\": not erased (scanner reply: DSY,ERR)"},
               {"DSY,NG", true, "DSY,NG", "System \"Old\": not erased (scanner reply: DSY,NG)"},
               {"lost", true, nullptr, "System \"Old\": not erased (scanner reply: no reply)"}};
  make_system(1, "Fire", sys_class::conventional, {ch1});
  for (const auto& c : cases) {
    fake_scanner fake;
    fake.memory.add_system("CNV", "Old");
    // An empty forced reply means the scanner stays silent for DSY.
    fake.force_always("DSY", c.dsy_reply ? c.dsy_reply : "");
    yes_no q;
    q.answer = c.answer;
    comm_session s(fake, home.model, timing, options(), q);
    QStringList said;
    int declined = 0;
    QObject::connect(&s, &comm_session::message, [&](const QString& m) { said.append(m); });
    QObject::connect(&s, &comm_session::send_declined, [&] { ++declined; });
    s.connect_to_scanner();
    ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::connected; })) << c.name;
    s.send({1}, comm_session::clear_mode::all);
    if (!c.problem) {
      ASSERT_TRUE(run_until([&] { return declined > 0; }, 2000)) << c.name;
      EXPECT_EQ(s.state(), comm_session::phase::connected) << c.name;
      EXPECT_TRUE(s.report().ok());
      EXPECT_TRUE(fake.received().filter("DSY").isEmpty());
      continue;
    }
    ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::closed; }, 3000)) << c.name;
    ASSERT_EQ(said.size(), 1) << c.name;
    EXPECT_TRUE(said[0].startsWith("Error Erasing System Old")) << c.name;
    EXPECT_EQ(fake.received().last(), "EPG") << c.name;
    EXPECT_TRUE(fake.received().filter("CSY").isEmpty()) << c.name;
    ASSERT_EQ(s.report().problems.size(), 3u) << c.name;
    EXPECT_EQ(s.report().problems[0].text(), c.problem);
    EXPECT_EQ(s.report().problems[1].text(), "System \"Fire\": not sent");
    EXPECT_EQ(s.report().problems[2].text(), "system quick-key status not sent");
    EXPECT_EQ(s.report().holdings("complete", "in part", "not at all"), "not at all: \"Fire\"");
  }
}

// An empty selection is refused with a message and no scanner traffic. A wrong model is found from
// the MDL reply alone. Both emit send_declined and leave the session connected.
TEST_F(send_test, nothing_selected_or_wrong_model) {
  make_system(1, "Fire", sys_class::conventional, {ch1});
  int declined = 0;
  QObject::connect(session.get(), &comm_session::send_declined, [&] { ++declined; });
  ASSERT_TRUE(connect_now());
  session->send({}, comm_session::clear_mode::none);
  EXPECT_EQ(messages, QStringList{"No systems selected."});
  scanner.force("MDL", "MDL,BC246T");
  const int before = int(scanner.received().size());
  session->send({1}, comm_session::clear_mode::none);
  ASSERT_TRUE(run_until([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages[1], "Wrong Scanner Model");
  EXPECT_EQ(declined, 2);
  // Waiting 30 ms lets any stray line arrive before checking that only MDL went out.
  run_for(30);
  EXPECT_EQ(lines_from(before), QStringList{"MDL"});
  EXPECT_EQ(session->state(), comm_session::phase::connected);
}

// Forcing one create word to fail ends the send. The failed command is the last line before EPG.
// No SIN, GIN or CIN is ever addressed to 0, so a failed reply is never used as a number. A failed
// CSY leaves nothing on the scanner, and a later failure leaves the system partial. Every report
// problem is also signalled. ACC,ERR is absent because it is retried, as the five-times test
// shows.
TEST_F(send_test, error_replies_at_each_create_step_end_the_send_and_are_reported) {
  struct {
    const char* word;
    const char* reply;    // nullptr: silence
    const char* message;  // nullptr: none
    const char* last_sent;
    const char* problem;  // the first problem of the report
    transfer_outcome::state holds;
  } cases[] = {
      {"CSY", "CSY,ERR", "Error Creating New System", "CSY,CNV", "System \"Fire\": not created: refused (ERR)",
       transfer_outcome::state::none},
      {"CSY", "CSY,NG", "Error Creating New System, Scanner Not in Program Mode", "CSY,CNV",
       "System \"Fire\": not created: refused (NG)", transfer_outcome::state::none},
      {"CSY", "CSY,-1", "Error Creating New System, No Resources Available", "CSY,CNV",
       "System \"Fire\": not created: no free memory (-1)", transfer_outcome::state::none},
      {"CSY", nullptr, "Error Creating New System, no reply from the scanner", "CSY,CNV",
       "System \"Fire\": not created: no reply", transfer_outcome::state::none},
      {"AGC", "AGC,ERR", "Error Creating New Group", "AGC,101",
       "System \"Fire\", group 1 \"Group1\": not created: refused (ERR)", transfer_outcome::state::partial},
      {"AGC", "AGC,NG", "Error Creating New Group, Scanner Not in Program Mode", "AGC,101",
       "System \"Fire\", group 1 \"Group1\": not created: refused (NG)", transfer_outcome::state::partial},
      {"AGC", "AGC,-1", " Error Creating New Group, No Resources Available (scanner reply: AGC,-1)", "AGC,101",
       "System \"Fire\", group 1 \"Group1\": not created: no free memory (-1)", transfer_outcome::state::partial},
      {"AGC", nullptr, "Error Creating New Group, no reply from the scanner", "AGC,101",
       "System \"Fire\", group 1 \"Group1\": not created: no reply", transfer_outcome::state::partial},
      {"ACC", "ACC,NG", "Error Creating New System, Scanner Not in Program Mode", "ACC,102",
       "System \"Fire\", group 1 \"Group1\", channel 1 \"Disp 0154.4300\": not created: refused (NG)",
       transfer_outcome::state::partial},
      {"ACC", "ACC,-1", "Error Creating New Channel, No Resources Available", "ACC,102",
       "System \"Fire\", group 1 \"Group1\", channel 1 \"Disp 0154.4300\": not created: no free memory (-1)",
       transfer_outcome::state::partial},
      {"ACC", nullptr, nullptr, "ACC,102",
       "System \"Fire\", group 1 \"Group1\", channel 1 \"Disp 0154.4300\": not created: no reply",
       transfer_outcome::state::partial},
  };
  make_system(1, "Fire", sys_class::conventional, {ch1, ch2});
  for (const auto& c : cases) {
    fake_scanner fake;
    fake.force_always(c.word, c.reply ? c.reply : "");  // an empty line: no reply with the word
    comm_session s(fake, home.model, timing, options(), questions);
    QStringList said;
    std::vector<transfer_problem> signalled;
    QObject::connect(&s, &comm_session::message, [&](const QString& m) { said.append(m); });
    QObject::connect(&s, &comm_session::problem, [&](const transfer_problem& p) { signalled.push_back(p); });
    s.connect_to_scanner();
    ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::connected; })) << c.word;
    s.send({1}, comm_session::clear_mode::none);
    ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::closed; })) << c.word;
    EXPECT_EQ(said, c.message ? QStringList{c.message} : QStringList{}) << c.word << (c.reply ? c.reply : "silence");
    const QStringList sent = fake.received();
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent[sent.size() - 2], c.last_sent) << c.word;
    EXPECT_EQ(sent.last(), "EPG");
    EXPECT_TRUE(sent.filter(QRegularExpression("^(CIN|GIN|SIN),0,")).isEmpty()) << c.word;
    ASSERT_FALSE(s.report().ok()) << c.word;
    EXPECT_EQ(s.report().problems[0].text(), c.problem) << c.word;
    EXPECT_EQ(signalled.size(), s.report().problems.size());
    ASSERT_EQ(s.report().systems.size(), 1u);
    EXPECT_EQ(s.report().systems[0].how, c.holds) << c.word;
  }
}

// Refused SIN, GIN, CIN or QGL parameters only add problems, and both channels are still created.
// nth counts occurrences from 0, so SIN 1 is the SIN after the list read's "SIN, -1". A refused
// QSL does not affect any system's completeness.
TEST_F(send_test, refused_parameters_are_reported_and_the_send_goes_on) {
  const struct {
    const char* word;
    int nth;  // -1: every time
    const char* reply;
    QStringList problems;
  } cases[] = {
      {"GIN", -1, "GIN,NG", {"System \"Fire\", group 1 \"Group1\": name refused (NG)"}},
      {"CIN",
       -1,
       "CIN,ERR",
       {"System \"Fire\", group 1 \"Group1\", channel 1 \"Disp 0154.4300\": values refused (ERR)",
        "System \"Fire\", group 1 \"Group1\", channel 2 \"Tac 0462.5625\": values refused (ERR)"}},
      {"SIN", 1, "SIN,NG", {"System \"Fire\": parameters refused (NG)"}},  // after the list's "SIN, -1"
      {"QGL", -1, "", {"System \"Fire\": group quick keys no reply"}},
      {"QSL", 0, "QSL,NG", {"system quick-key status refused (NG)"}},
  };
  make_system(1, "Fire", sys_class::conventional, {ch1, ch2});
  for (const auto& c : cases) {
    fake_scanner fake;
    if (c.nth < 0) fake.force_always(c.word, c.reply);
    else fake.force_nth(c.word, c.nth, c.reply);
    comm_session s(fake, home.model, timing, options(), questions);
    s.connect_to_scanner();
    ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::connected; })) << c.word;
    s.send({1}, comm_session::clear_mode::none);
    ASSERT_TRUE(run_until([&] { return s.state() == comm_session::phase::closed; })) << c.word;
    QStringList got;
    for (const auto& p : s.report().problems) got << p.text();
    EXPECT_EQ(got, c.problems) << c.word;
    EXPECT_EQ(fake.received().filter("CIN,").size(), 2) << c.word;  // everything was still sent
    EXPECT_EQ(fake.received().last(), "EPG");
    EXPECT_EQ(s.report().systems[0].how,
              c.word == QStringLiteral("QSL") ? transfer_outcome::state::complete : transfer_outcome::state::partial);
  }
}

// The second AGC fails, so A is complete, B is partial and C is never sent. The end of the send is
// also reported for the group quick keys and the QSL line.
TEST_F(send_test, a_failed_send_says_what_the_scanner_holds) {
  make_system(1, "A", sys_class::conventional, {ch1});
  make_system(2, "B", sys_class::conventional, {ch1});
  make_system(3, "C", sys_class::conventional, {ch1});
  scanner.force_nth("AGC", 1, "AGC,ERR");
  ASSERT_TRUE(send_now({1, 2, 3}));
  EXPECT_EQ(session->report().holdings("complete", "in part", "not at all"),
            "complete: \"A\"; in part: \"B\"; not at all: \"C\"");
  QStringList got;
  for (const auto& p : session->report().problems) got << p.text();
  EXPECT_EQ(got, QStringList({"System \"B\", group 1 \"Group1\": not created: refused (ERR)",
                              "System \"B\": group quick keys not sent", "System \"C\": not sent",
                              "system quick-key status not sent"}));
}

// Four forced errors followed by a success give five ACC lines for the first channel and one for
// the second. Five errors in a row abandon the group: no CIN and no QGL are sent, and the
// remaining channel is counted as not sent.
TEST_F(send_test, channel_create_error_is_tried_five_times) {
  make_system(1, "Fire", sys_class::conventional, {ch1, ch2});
  scanner.force("ACC", "ACC,ERR", 4);
  ASSERT_TRUE(send_now({1}));
  EXPECT_EQ(lines_from(start_line).filter("ACC").size(), 6);  // 4 errors + success, then the second channel
  EXPECT_EQ(lines_from(start_line).filter("CIN").size(), 2);
  scanner.memory.clear();
  scanner.clear_received();
  scanner.force_always("ACC", "ACC,ERR");
  session = std::make_unique<comm_session>(scanner, home.model, timing, options(), questions);
  ASSERT_TRUE(send_now({1}));
  EXPECT_EQ(lines_from(start_line).filter("ACC").size(), 5);
  EXPECT_TRUE(lines_from(start_line).filter("CIN").isEmpty());
  EXPECT_TRUE(lines_from(start_line).filter("QGL").isEmpty());
  QStringList got;
  for (const auto& p : session->report().problems) got << p.text();
  EXPECT_EQ(got, QStringList({"System \"Fire\", group 1 \"Group1\", channel 1 \"Disp 0154.4300\": not created: "
                              "refused (ERR) 5 times",
                              "System \"Fire\", group 1 \"Group1\": 1 more channel(s) not sent",
                              "System \"Fire\": group quick keys not sent", "system quick-key status not sent"}));
}

// With room for three entries, the second channel's ACC gets -1, which stops the send with a
// message.
TEST_F(send_test, scanner_memory_runs_out_in_the_middle) {
  make_system(1, "Fire", sys_class::conventional, {ch1, ch2});
  scanner.memory.set_capacity(3);  // system, group, one channel
  ASSERT_TRUE(send_now({1}));
  EXPECT_EQ(messages, QStringList{"Error Creating New Channel, No Resources Available"});
  EXPECT_EQ(lines_from(start_line).filter("CIN").size(), 1);
}

// Systems are deleted highest row first, each after PRG, MEM and PRG, so the rows above are still
// valid. MDL then starts a fresh list read. list_row_removed reports 3 and then 1, and only B
// remains.
TEST_F(send_test, delete_from_the_bottom_up_then_list_again) {
  const int a = add_conventional("A", {1});
  add_conventional("B", {1});
  const int c = add_conventional("C", {1});
  ASSERT_TRUE(connect_now());
  QList<int> removed;
  QObject::connect(session.get(), &comm_session::list_row_removed, [&](int row) { removed.append(row); });
  start_line = int(scanner.received().size());
  session->delete_systems({1, 3});
  ASSERT_TRUE(run_until([&] { return session->state() == comm_session::phase::connected && !removed.isEmpty(); }));
  const QStringList sent = lines_from(start_line);
  const QStringList head{"PRG", "MEM", "PRG", QStringLiteral("DSY,%1").arg(c),
                         "PRG", "MEM", "PRG", QStringLiteral("DSY,%1").arg(a),
                         "MDL"};
  EXPECT_EQ(sent.mid(0, head.size()), head);
  EXPECT_EQ(removed, QList<int>({3, 1}));
  ASSERT_EQ(session->scanner_list().size(), 1u);
  EXPECT_EQ(session->scanner_list()[0].name, "B");
  EXPECT_EQ(questions.asked, 1);
}
