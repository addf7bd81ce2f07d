// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QRegularExpression>

#include "link/guarded_send.h"
#include "model/base/text_file.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "session_fixture.h"

using namespace kav;
using namespace kav::test;

namespace {

// Two conventional channel records for the home model's "Fire" system. The verify tests depend on
// ch1's name "Disp" and its frequency 154.4300, which appear in the expected difference line.
const QString ch1 = R"(CHN,"154.4300","Disp","Off","67.0","Off","Off","Off","","12.5","FM","PRI","")";
const QString ch2 = R"(CHN,"462.5625","Tac","On","","Off","On","On","","Auto","Auto","","")";
// Fixed start time handed to every guarded send. The backup folder name is built from it: day 13
// and 14:30:05 give "before-send D13_T14_30_05".
const QDateTime when(QDate(2026, 3, 13), QTime(14, 30, 5));

// The scanner starts with "Fire" (channels 2 and 1) and "Harbour" (channel 3), and home slot 1
// holds its own "Fire". Each request for row 1 therefore sends a system whose name the scanner
// already has.
struct guarded_send_test : session_test {
  guarded_send_test() {
    timing.qsl_query = 30;  // the status reply is read once this pause is over
    // A 100-character quick-key status, made of ten copies of one 10-character block. The backup
    // test expects it back in the profile as a "SYSQKEYS#:" line.
    scanner.memory.system_qkeys = QString("0120012001").repeated(10);
    // Added in this order, so scanner_names() starts as {"Fire", "Harbour"}.
    add_conventional("Fire", {2, 1});
    add_conventional("Harbour", {3});
    make_system(home.model, 1, "Fire", {ch1, ch2});
  }

  // The file bytes of the scanner's systems as a plain read gives them, by file name.
  std::map<QString, QByteArray> read_as_files(const std::vector<int>& rows) {
    // A separate home, so the reference read fills a model other than home.model, which the
    // guarded send uses.
    test_home other;
    refuse_questions reading_only;
    comm_session reader(scanner, other.model, timing, options(), reading_only);
    reader.connect_to_scanner();
    // A read is started only once the session has reached connected; closed marks the end of the
    // read.
    EXPECT_TRUE(run_until([&] { return reader.state() == comm_session::phase::connected; }));
    reader.read(rows, false);
    EXPECT_TRUE(run_until([&] { return reader.state() == comm_session::phase::closed; }));
    std::map<QString, QByteArray> files;
    // Keyed by the file name made from each system's name, so two read systems with the same name
    // would leave one entry.
    for (int slot : other.model.systems())
      files[file_name_from_system_name(other.model.slot(slot).sys[sysdata::name])] =
          system_file_bytes(other.model, slot).value;
    return files;
  }

  // Each call replaces sender, which destroys the previous guarded_send. Use the returned
  // reference before the next run.
  const guarded_send_result& run(const guarded_send_request& r, bool switch_off = false) {
    session_options o = options();
    o.switch_off = switch_off;
    sender = std::make_unique<guarded_send>(scanner, home.model, timing, o, questions);
    // Every emitted message is kept, so tests can check that the stop text was also told to the
    // user.
    QObject::connect(sender.get(), &guarded_send::message, [this](const QString& m) { said.append(m); });
    sender->start(r, when);
    // 15000 ms rather than the default 5000, because backup, send and read back each run their own
    // session.
    EXPECT_TRUE(run_until([&] { return sender->current_stage() == guarded_send::stage::done; }, 15000));
    return sender->result();
  }

  // Names in the scanner's memory order; appended systems come last.
  QStringList scanner_names() const { return system_names(scanner.memory); }

  std::unique_ptr<guarded_send> sender;
  QStringList said;
};

}  // namespace

// Each case resets the scanner and sends home slot 1. With all and backup, both rows are kept and
// only the sent "Fire" remains. With same_names, only row 1 is backed up and erased, so "Harbour"
// stays. With no backup, nothing is kept. With none, nothing is erased, so no folder is made and a
// third name appears.
TEST_F(guarded_send_test, erasing_send_first_keeps_the_erased_systems_in_a_dated_folder) {
  const struct {
    comm_session::clear_mode clear;
    bool backup;
    std::vector<int> rows_kept;  // the scanner's rows that the backup holds
    QStringList left;            // the scanner's systems afterwards
  } cases[] = {
      {comm_session::clear_mode::all, true, {1, 2}, {"Fire"}},
      {comm_session::clear_mode::same_names, true, {1}, {"Harbour", "Fire"}},
      {comm_session::clear_mode::all, false, {}, {"Fire"}},
      {comm_session::clear_mode::none, true, {}, {"Fire", "Harbour", "Fire"}},
  };
  for (const auto& c : cases) {
    // The tens digit is the clear mode's enum value and the units digit the backup flag, so each
    // case gets its own trace number.
    SCOPED_TRACE(int(c.clear) * 10 + c.backup);
    // The previous case's send changed the scanner, so its memory and status are rebuilt to the
    // fixture's state.
    scanner.memory.clear();
    const QString status = QString("0120012001").repeated(10);
    scanner.memory.system_qkeys = status;
    add_conventional("Fire", {2, 1});
    add_conventional("Harbour", {3});
    // The folder name depends only on `when`, so every case writes the same path. Removing it lets
    // the empty-folder check and file count see only this case.
    QDir(home.paths.backup()).removeRecursively();
    // The reference bytes come from a plain read of the same rows. Clearing the log afterwards
    // keeps that read's commands out of the order check below.
    const std::map<QString, QByteArray> expected = read_as_files(c.rows_kept);
    scanner.clear_received();

    // Rows {1}, the case's clear mode and backup flag, and no read back.
    const guarded_send_result& r = run({{1}, c.clear, c.backup, false});
    EXPECT_TRUE(r.sent_in_full()) << r.stopped.toStdString() << r.messages.join(u'\n').toStdString();
    EXPECT_EQ(scanner_names(), c.left);
    if (c.rows_kept.empty()) {
      EXPECT_EQ(r.backup_folder, "");
      EXPECT_TRUE(QDir(home.paths.backup()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
      continue;
    }
    const QString folder = home.paths.backup() + "/before-send D13_T14_30_05";
    EXPECT_EQ(r.backup_folder, folder);
    QStringList mem_files = QDir(folder).entryList({"*.mem"}, QDir::Files, QDir::Name);
    // One .mem file per backed-up system, so {1, 2} must give two.
    ASSERT_EQ(std::size_t(mem_files.size()), expected.size());
    for (const auto& [name, bytes] : expected) EXPECT_EQ(file_bytes(folder + '/' + name), bytes) << name.toStdString();
    // The profile names each backed-up file by its full path inside the folder.
    const QStringList profile = read_lines(folder + "/scanner.pfl").value;
    for (const auto& [name, bytes] : expected) EXPECT_TRUE(profile.contains(folder + '/' + name)) << name.toStdString();
    EXPECT_TRUE(profile.contains("SYSQKEYS#:" + status));
    // The .mem files plus the scanner.pfl profile.
    EXPECT_EQ(r.backup_files.size(), mem_files.size() + 1);
    // Everything was read before the first erase.
    const QStringList lines = scanner.received();
    // "DSY,<digits>" lines are erases and "CIN,<digits>" lines are reads. The optional space
    // accepts both spellings of the read request.
    const qsizetype first_erase = lines.indexOf(QRegularExpression("DSY,\\d+"));
    ASSERT_GE(first_erase, 0) << lines.join('\n').toStdString();
    const qsizetype last_read = lines.lastIndexOf(QRegularExpression("CIN, ?\\d+"));
    ASSERT_GE(last_read, 0);
    EXPECT_LT(last_read, first_erase);
  }
}

// One "CIN,ERR" reply is reported as a system missing from the read. Twenty empty replies to CIN
// or to GIN are reported as the scanner having stopped answering. In every case the erase never
// starts.
TEST_F(guarded_send_test, failed_backup_read_erases_nothing_and_says_why) {
  const struct {
    const char* word;
    const char* reply;
    int times;
    const char* says;
  } cases[] = {
      {"CIN", "CIN,ERR", 1, "missing from read"},
      {"CIN", "", 20, "stopped answering"},
      {"GIN", "", 20, "stopped answering"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    said.clear();
    scanner.clear_received();
    // The last argument is true only when the forced reply text is non-empty, that is, in the
    // "CIN,ERR" case.
    scanner.force(c.word, c.reply, c.times, *c.reply != 0);
    const guarded_send_result& r = run({{1}, comm_session::clear_mode::all, true, false});
    EXPECT_FALSE(r.sent_in_full());
    EXPECT_TRUE(r.stopped.contains("nothing was erased or sent")) << r.stopped.toStdString();
    EXPECT_TRUE(r.stopped.contains(c.says)) << r.stopped.toStdString();
    EXPECT_TRUE(said.contains(r.stopped));
    // Neither a DSY nor a CSY line may reach the scanner once the backup has failed.
    EXPECT_FALSE(scanner.received().join('\n').contains("DSY")) << scanner.received().join('\n').toStdString();
    EXPECT_FALSE(scanner.received().join('\n').contains("CSY"));
    EXPECT_EQ(scanner_names(), QStringList({"Fire", "Harbour"}));
    EXPECT_EQ(r.backup_folder, "");
    EXPECT_FALSE(QDir(home.paths.backup() + "/before-send D13_T14_30_05").exists());
    // The send must leave the scanner's program mode even after a failed backup.
    EXPECT_FALSE(scanner.memory.program_mode());
    // Runs the event loop for 50 ms more before the next case forces its replies.
    run_for(50);
  }
}

// Rows 1 and 2 are sent with no erase, once per case. The scanner gains "Fire" and "Marine" each
// time, which is why six names end the test.
TEST_F(guarded_send_test, verify_lists_what_the_scanner_holds_differently) {
  make_system(home.model, 2, "Marine", {ch2});
  const struct {
    const char* sent_name;  // a channel name the scanner stores differently
    const char* stored_name;
    QStringList lines;
  } cases[] = {
      {"", "", {}},
      {"Disp", "Dispx", {"Fire / group 1 \"Group1\" / channel 1 (154.4300): Name \"Disp\" != \"Dispx\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored_name);
    scanner.memory.stored_names.clear();
    // Only the second case makes the fake store "Disp" under another name. The first case stores
    // everything as sent and expects no difference lines.
    if (*c.sent_name) scanner.memory.stored_names.insert(c.sent_name, c.stored_name);
    const guarded_send_result& r = run({{1, 2}, comm_session::clear_mode::none, true, true});
    EXPECT_TRUE(r.verified) << r.verify_failure.toStdString();
    EXPECT_EQ(r.difference_lines, c.lines);
    // Differences found by the read back clear ok() but leave sent_in_full() true.
    EXPECT_EQ(r.ok(), c.lines.isEmpty());
    EXPECT_TRUE(r.sent_in_full());
  }
  // The scanner's own "Fire" before the sends is not taken for a sent one.
  EXPECT_EQ(scanner_names(), QStringList({"Fire", "Harbour", "Fire", "Marine", "Fire", "Marine"}));
}

TEST_F(guarded_send_test, verify_compares_the_system_quick_key_status_sent) {
  // Differs from the scanner's own status, so the read back can only match when the sent value was
  // written.
  home.model.set_qkey_status(QString("1212121212").repeated(10));
  const guarded_send_result& clean = run({{1}, comm_session::clear_mode::none, false, true});
  EXPECT_TRUE(clean.difference_lines.isEmpty()) << clean.difference_lines.join('\n').toStdString();
  // Every later QSL is refused, so the read back cannot obtain the status and lists that as a
  // difference.
  scanner.force_always("QSL", "QSL,ERR");
  const guarded_send_result& refused = run({{1}, comm_session::clear_mode::none, false, true});
  EXPECT_EQ(refused.difference_lines, QStringList{"System quick-key status: the scanner did not report it"});
  EXPECT_FALSE(refused.ok());
}

TEST_F(guarded_send_test, scanner_is_switched_off_only_after_the_last_step) {
  for (bool verify : {false, true}) {
    scanner.memory.power_on();
    scanner.clear_received();
    // The second argument turns on switching off. The loop checks it both with and without the
    // read back.
    const guarded_send_result& r = run({{1}, comm_session::clear_mode::all, true, verify}, true);
    EXPECT_TRUE(r.ok()) << r.stopped.toStdString() << r.messages.join('\n').toStdString();
    const QStringList lines = scanner.received();
    // Exactly one power-off line per run.
    EXPECT_EQ(lines.count("POF"), 1) << verify;
    // The last step is the read back with verify, else the send.
    const qsizetype last_request =
        verify ? lines.lastIndexOf(QRegularExpression("CIN, ?\\d+")) : lines.lastIndexOf(QRegularExpression("QSL,.*"));
    // Without verify the send ends with the QSL status, and with verify the read back ends with a
    // CIN request. Either must come before POF.
    ASSERT_GE(last_request, 0) << verify;
    EXPECT_LT(last_request, lines.indexOf("POF")) << verify;
  }
}

TEST_F(guarded_send_test, stop_during_the_backup_erases_nothing) {
  sender = std::make_unique<guarded_send>(scanner, home.model, timing, options(), questions);
  scanner.force("CIN", "", 1, false);  // the backup read waits for this reply when it is stopped
  sender->start({{1}, comm_session::clear_mode::all, true, true}, when);
  // Waits until a backup read request has gone out, so stop() arrives while its reply is held
  // back.
  ASSERT_TRUE(run_until([&] { return !scanner.received().filter(QRegularExpression("^CIN, ?\\d+$")).isEmpty(); }));
  sender->stop();
  ASSERT_TRUE(run_until([&] { return sender->current_stage() == guarded_send::stage::done; }));
  const guarded_send_result& r = sender->result();
  EXPECT_TRUE(r.interrupted);
  // The stop message says the run was interrupted before any erase.
  EXPECT_TRUE(r.stopped.startsWith("Interrupted before the erase")) << r.stopped.toStdString();
  EXPECT_FALSE(scanner.received().join('\n').contains("DSY"));
  EXPECT_EQ(scanner_names(), QStringList({"Fire", "Harbour"}));
  EXPECT_FALSE(scanner.memory.program_mode());
  EXPECT_FALSE(r.sent_in_full());
}

TEST_F(guarded_send_test, every_step_runs_on_the_timing_given_when_the_owner_has_since_rewritten_and_dropped_it) {
  // A heap copy of the fixture's timing, so it can be rewritten and destroyed while the send runs.
  auto owner = std::make_unique<link_timing>(timing);
  // The guarded send is constructed while *owner still equals timing.
  sender = std::make_unique<guarded_send>(scanner, home.model, *owner, options(), questions);
  std::vector<link_timing> step_timings;
  // Records the timing of every session the send starts, in the order they start.
  QObject::connect(sender.get(), &guarded_send::session_started,
                   [&](comm_session* s) { step_timings.push_back(s->timing()); });
  // The owner's next window takes the program's own intervals; the owner goes while the backup runs.
  *owner = link_timing{};
  sender->start({{1}, comm_session::clear_mode::same_names, true, true}, when);
  // Destroyed right after start, while the backup is still running.
  owner.reset();
  ASSERT_TRUE(run_until([&] { return sender->current_stage() == guarded_send::stage::done; }, 15000));
  const guarded_send_result& r = sender->result();
  EXPECT_TRUE(r.ok()) << r.stopped.toStdString() << r.messages.join('\n').toStdString();
  // All three sessions carry the values given at construction, neither the defaults nor freed
  // memory.
  EXPECT_EQ(step_timings, std::vector<link_timing>(3, timing));  // backup, send, read back
}

// The scanner reports 2 systems. A failed SIN or SIH at call 0 or 1 leaves 0 or 1 listed, and an
// unreported count (SCT,NG) still lists 2. Any such shortfall stops the run with nothing erased or
// sent, for same_names as well as all.
TEST_F(guarded_send_test, a_backup_whose_list_misses_systems_erases_nothing) {
  const struct {
    comm_session::clear_mode clear;
    const char* word;
    int nth;
    const char* reply;
    const char* shortfall;
  } cases[] = {
      {comm_session::clear_mode::all, "SIN", 1, "SIN,ERR", "the scanner reports 2 systems; 1 could be listed"},
      {comm_session::clear_mode::all, "SIN", 0, "SIN,ERR", "the scanner reports 2 systems; 0 could be listed"},
      {comm_session::clear_mode::all, "SIH", 0, "SIH,-1", "the scanner reports 2 systems; 0 could be listed"},
      {comm_session::clear_mode::same_names, "SIN", 1, "SIN,ERR", "the scanner reports 2 systems; 1 could be listed"},
      {comm_session::clear_mode::all, "SCT", 0, "SCT,NG",
       "the scanner did not report its number of systems (SCT,NG); 2 could be listed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reply) + " #" + std::to_string(c.nth));
    // A fresh fake per case, so no forced reply carries over.
    fake_scanner fake;
    add_conventional_to(fake.memory, "Fire", {2, 1});
    add_conventional_to(fake.memory, "Harbour", {3});
    // Only the nth occurrence (counted from 0) of the word gets the forced reply.
    fake.force_nth(c.word, c.nth, c.reply);
    guarded_send send(fake, home.model, timing, options(), questions);
    send.start({{1}, c.clear, true, true}, when);
    ASSERT_TRUE(run_until([&] { return send.current_stage() == guarded_send::stage::done; }, 15000));
    const guarded_send_result& r = send.result();
    EXPECT_EQ(r.stopped, QStringLiteral("The systems to be erased could not all be listed: nothing was erased or "
                                        "sent.\n  ") +
                             c.shortfall);
    EXPECT_FALSE(r.ok());
    // Neither an erase nor a CSY line was sent.
    EXPECT_EQ(fake.received().filter(QRegularExpression("^(DSY|CSY),")), QStringList{});
    EXPECT_EQ(system_names(fake.memory), QStringList({"Fire", "Harbour"}));
    EXPECT_FALSE(fake.memory.program_mode());
  }
}

// The backup's SIN calls are 0 and 1, so failing SIN 2 or 3 hits the send's own listing. SCT 0 and
// 1 precede the erase, so SCT 2 is the count after it. A forced "DSY,OK" answers the first erase,
// Harbour's, without erasing. In every case the send then sends nothing.
TEST_F(guarded_send_test, the_send_erases_exactly_what_was_backed_up_and_checks_the_erase) {
  const struct {
    const char* name;
    std::function<void(fake_scanner&)> fault;
    std::function<void(fake_scanner&)> when_sending;  // the scanner changes once the backup is made
    QStringList problems;                             // the first problems of the send
    QStringList left;
    QStringList erased;
  } cases[] = {
      {"the send's list misses a system",
       [](fake_scanner& f) { f.force_nth("SIN", 3, "SIN,ERR"); },
       {},
       {"the scanner reports 2 systems; 1 could be listed"},
       {"Fire", "Harbour"},
       {}},
      {"the send's list misses every system",
       [](fake_scanner& f) { f.force_nth("SIN", 2, "SIN,ERR"); },
       {},
       {"the scanner reports 2 systems; 0 could be listed"},
       {"Fire", "Harbour"},
       {}},
      {"a system the backup has not seen",
       {},
       [](fake_scanner& f) { add_conventional_to(f.memory, "Later", {1}); },
       {"System \"Later\": not in the backup"},
       {"Fire", "Harbour", "Later"},
       {}},
      {"an erase the scanner says it did but did not do",
       [](fake_scanner& f) { f.force("DSY", "DSY,OK"); },
       {},
       {"System \"Harbour\": not erased: still in the scanner"},
       {"Harbour"},
       {"Fire"}},
      {"no count after the erase",
       [](fake_scanner& f) { f.force_nth("SCT", 2, "SCT,ERR"); },
       {},
       {"the scanner did not report its number of systems (SCT,ERR); 0 could be listed: the erase cannot be "
        "checked"},
       {},
       {"Harbour", "Fire"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh home per case, holding only slot 1's "Fire".
    test_home h;
    make_system(h.model, 1, "Fire", {ch1, ch2});
    fake_scanner fake;
    add_conventional_to(fake.memory, "Fire", {2, 1});
    add_conventional_to(fake.memory, "Harbour", {3});
    // Faults are set before start, so they count from the backup's first command.
    if (c.fault) c.fault(fake);
    guarded_send send(fake, h.model, timing, options(), questions);
    // Runs when the send stage begins, after the backup, so the scanner can change between backup
    // and erase.
    QObject::connect(&send, &guarded_send::stage_changed, [&](guarded_send::stage s) {
      if (s == guarded_send::stage::sending && c.when_sending) c.when_sending(fake);
    });
    send.start({{1}, comm_session::clear_mode::all, true, true}, when);
    ASSERT_TRUE(run_until([&] { return send.current_stage() == guarded_send::stage::done; }, 15000));
    const guarded_send_result& r = send.result();
    EXPECT_FALSE(r.ok());
    // These faults end up as report problems, not as a stop message.
    EXPECT_TRUE(r.stopped.isEmpty()) << r.stopped.toStdString();
    // Two .mem files and the profile: the backup itself succeeded in every case.
    EXPECT_EQ(r.backup_files.size(), 3);
    QStringList problems;
    for (const transfer_problem& p : r.report.problems) problems.append(p.text());
    // Only the leading problems are compared. Others may follow.
    EXPECT_EQ(problems.mid(0, c.problems.size()), c.problems) << problems.join('\n').toStdString();
    // What the send leaves out is named after them.
    EXPECT_TRUE(problems.contains("System \"Fire\": not sent")) << problems.join('\n').toStdString();
    EXPECT_EQ(fake.received().filter(QRegularExpression("^CSY,")), QStringList{});
    // An unchecked erase still leaves the scanner empty. The fake erase leaves "Harbour" behind.
    EXPECT_EQ(system_names(fake.memory), c.left);
    EXPECT_EQ(r.report.erased, c.erased);
    EXPECT_FALSE(fake.memory.program_mode());
  }
}

// The scanner has no command that writes a trunk frequency: the send names
// each one it could not write, and the read back lists them as missing.
TEST_F(guarded_send_test, trunk_frequencies_are_said_not_written_and_verify_lists_them) {
  // A trunk system in slot 2 with one channel, sent together with slot 1's "Fire".
  make_system(home.model, 2, "County", {R"(CHN,"1234","Police","Off","Off","","","")"}, sys_class::trunk);
  auto& trkfr = home.model.slot(2).trkfr;
  // Row 1 gets a frequency and the value "1" that the problem text shows as "(LCN 1)". Row 3 has
  // no such value, so its frequency is listed without one.
  trkfr[1][1] = "0851.0125", trkfr[1][3] = "1";
  trkfr[3][1] = "0852.5000";
  const QStringList missing{"County: Trunk Frequency 1 Frequency \"0851.0125\" != \"\"",
                            "County: Trunk Frequency 3 Frequency \"0852.5000\" != \"\""};
  const struct {
    const char* stored_name;  // the scanner keeps "Disp" under this name
    QStringList differences;
    bool only_keypad_left;
  } cases[] = {
      {"", missing, true},
      {"Dispx", QStringList{"Fire / group 1 \"Group1\" / channel 1 (154.4300): Name \"Disp\" != \"Dispx\""} + missing,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored_name);
    // Cleared each case, so the scanner holds only what this case sends.
    scanner.memory.clear();
    scanner.memory.stored_names.clear();
    if (*c.stored_name) scanner.memory.stored_names.insert("Disp", c.stored_name);
    const guarded_send_result& r = run({{1, 2}, comm_session::clear_mode::none, false, true});
    // The only send problem is County's two keypad-only frequencies.
    ASSERT_EQ(r.report.problems.size(), 1u);
    const transfer_problem& p = r.report.problems.front();
    EXPECT_EQ(p.text(),
              "System \"County\": 2 trunk frequencies not written (the scanner takes them only from its keypad): "
              "0851.0125 (LCN 1), 0852.5000");
    EXPECT_TRUE(p.keypad_only);
    // The keypad-only frequencies make slot 2 partial, while slot 1 is complete.
    EXPECT_EQ(r.report.outcome_for_slot(2)->how, transfer_outcome::state::partial);
    EXPECT_EQ(r.report.outcome_for_slot(1)->how, transfer_outcome::state::complete);
    EXPECT_TRUE(r.verified) << r.verify_failure.toStdString();
    EXPECT_EQ(r.difference_lines, c.differences);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.sent_in_full());
    // True when the keypad frequencies are the only differences left. The extra name difference
    // makes it false.
    EXPECT_EQ(r.only_keypad_left(), c.only_keypad_left);
  }
}
