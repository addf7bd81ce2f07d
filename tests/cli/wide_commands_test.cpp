// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl settings, lockouts and quickkeys through the binary, against the
// scanner simulator on a pseudo-terminal; and how kavctl and the desktop
// program end on SIGINT, SIGTERM and SIGHUP.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <unistd.h>

#include "model/base/text_file.h"
#include "model/rules/value_rules.h"
#include "support/run_program.h"
#include "support/simulator.h"
#include "support/test_home.h"

using kav::test::fixture;
using kav::test::run_result;

namespace {

// An empty scanner unless told otherwise, tracing every line it receives, so a
// test sees what reached the scanner.
struct simulator : kav::test::simulator {
  // --trace is appended to every argument list, including those a test passes itself; with no
  // arguments the simulator starts with --empty.
  explicit simulator(const QStringList& args = {"--empty"}) : kav::test::simulator(args + QStringList{"--trace"}) {}
};

// A line with nobody on the other end.
struct dead_line {
  // Opens a pseudo-terminal master that nothing reads or answers. device is set only when grantpt
  // and unlockpt both succeed, so an empty device marks a failed set-up, which the tests check
  // with ASSERT.
  dead_line() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) device = QString::fromLocal8Bit(ptsname(master));
  }
  ~dead_line() {
    // The master is closed only if it was opened; closing it hangs up the line.
    if (master >= 0) ::close(master);
  }
  int master = -1;
  QString device;
};

// Runs kavctl against a device in a temporary program folder, with the timing chosen by the test.
struct wide_commands : ::testing::Test {
  // `shell`: commands run before kavctl in its shell (a file-size limit).
  run_result run(QStringList args, const QString& device = {}, const QString& shell = {}) {
    // Without a device, no --device option is passed, so usage errors can be tested with no line
    // at all.
    if (!device.isEmpty()) args << "--device" << device;
    kav::test::run_options options;
    options.shell = shell;
    // --timing is always appended, so the value of `timing` applies only if the test sets it
    // before calling run.
    return kav::test::run_kavctl(args + QStringList{"--timing", timing}, home.path(), options);
  }
  QString path(const QString& name) const { return home.path() + u'/' + name; }
  QTemporaryDir home;
  // The simulator answers at once; a test about the protocol's pauses takes the normal ones.
  QString timing = QStringLiteral("fast");
};

}  // namespace

TEST_F(wide_commands, settings_sent_then_read_back_give_the_same_file) {
  simulator scanner;
  ASSERT_FALSE(scanner.device.isEmpty()) << "the simulator did not start";
  const QString sent = fixture("settings/all_ranges.cgf");
  // The settings are sent and read back; -o "back" has no ending, and the read adds .cgf and
  // prints that file's absolute path.
  run_result r = run({"settings", "send", sent}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Settings sent")) << r.err.toStdString();

  r = run({"settings", "read", "-o", path("back")}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.trimmed(), QFileInfo(path("back.cgf")).absoluteFilePath());
  EXPECT_TRUE(r.err.contains("Model: USC230")) << r.err.toStdString();

  const QStringList want = kav::read_lines(sent).value;
  const QStringList got = kav::read_lines(path("back.cgf")).value;
  // The line counts must match first, so the indexed loop below cannot run past either list.
  ASSERT_EQ(got.size(), want.size());
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QString key = want[i].section(u'=', 0, 0);
    const QString value = want[i].section(u'=', 1);
    // The start and end frequencies are compared after normalise_frequency and four_four, because
    // the scanner gives four integer digits. The contrast always reads back as 7. Every other line
    // must match exactly.
    if (key.startsWith("CSSTR") || key.startsWith("CSEND"))  // the scanner gives four integer digits
      EXPECT_EQ(got[i], key + u'=' + kav::four_four(kav::normalise_frequency(value))) << key.toStdString();
    else if (key == "KONTR")  // the contrast cannot be read
      EXPECT_EQ(got[i], "KONTR=7");
    else EXPECT_EQ(got[i], want[i]) << key.toStdString();
  }
  // The firmware is kept in the settings store.
  EXPECT_TRUE(kav::read_text(path("settings.ini")).value.contains("1.00.02"));

  // Reading into an existing file keeps what the scanner does not report.
  ASSERT_TRUE(kav::save_lines(path("mine.cgf"), {"[test]", "KONTR=2", "SAM10=Home", "SRCMAX=9"}).ok());
  r = run({"settings", "read", "-o", path("mine.cgf")}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList mine = kav::read_lines(path("mine.cgf")).value;
  EXPECT_TRUE(mine.contains("KONTR=2"));
  EXPECT_TRUE(mine.contains("SAM10=Home"));
  EXPECT_TRUE(mine.contains("SRCMAX=64"));  // read from the scanner

  // The file read sends as it reads.
  r = run({"settings", "send", path("back.cgf")}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  r = run({"settings", "read", "-o", path("again.cg2")}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(kav::test::file_bytes(path("again.cg2")), kav::test::file_bytes(path("back.cgf")));

  // A settings store that cannot be written: the file is still read, the command says so and exits 1.
  const QByteArray kept = kav::test::file_bytes(path("settings.ini"));
  // settings.ini is replaced by a folder of that name. The read still writes third.cgf but exits 1
  // and names the store it could not write; the moved original is checked to be unchanged.
  ASSERT_TRUE(QFile::rename(path("settings.ini"), path("settings.kept")));
  ASSERT_TRUE(QDir().mkpath(path("settings.ini")));
  r = run({"settings", "read", "-o", path("third.cgf")}, scanner.device);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("kavctl settings: cannot write " + path("settings.ini") + ": ")) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo(path("third.cgf")).isFile());
  EXPECT_TRUE(QFileInfo(path("settings.ini")).isDir());
  EXPECT_EQ(kav::test::file_bytes(path("settings.kept")), kept);
}

TEST_F(wide_commands, a_file_cut_short_keeps_the_old_one_and_exits_1) {
  simulator scanner;
  ASSERT_FALSE(scanner.device.isEmpty());
  // The store is padded past 3000 bytes, so the second case's limit of 2048 is surely exceeded
  // when the store is written.
  kav::test::write_bytes(path("old.cgf"), "[test]\r\nKONTR=2\r\n");
  kav::test::write_bytes(path("settings.ini"), "[General]\r\npadding=" + QByteArray(3000, 'p') + "\r\n");
  const QByteArray ini = kav::test::file_bytes(path("settings.ini"));
  ASSERT_EQ(run({"lockouts", "add", "162.4"}, scanner.device).code, 0);
  const struct {
    QStringList args;
    const char* limit;
    QString says;
    QString kept;
  } cases[] = {
      // A settings file of some 1700 bytes past a limit of 1024.
      {{"settings", "read", "-o", path("old.cgf")},
       "1",
       "kavctl settings: cannot write " + path("old.cgf") + ": File too large",
       path("old.cgf")},
      // The settings store, now past 3000 bytes, past a limit of 2048 (the settings file fits).
      {{"settings", "read", "-o", path("new.cgf")},
       "2",
       "kavctl settings: cannot write " + path("settings.ini"),
       path("settings.ini")},
      {{"lockouts", "read", "-o", "/dev/full"},
       "",
       "kavctl lockouts: cannot write /dev/full: No space left on device",
       {}},
  };
  for (const auto& c : cases) {
    const QByteArray before = kav::test::file_bytes(c.kept);
    // An empty limit runs "true", so the shell line is harmless when no limit is wanted.
    const QString shell = *c.limit ? QStringLiteral("trap '' XFSZ; ulimit -f ") + c.limit : QStringLiteral("true");
    const run_result r = run(c.args, scanner.device, shell);
    EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    // The /dev/full case has no file to keep; the other two cases must leave their file byte for
    // byte as before.
    if (!c.kept.isEmpty()) {
      EXPECT_EQ(kav::test::file_bytes(c.kept), before) << c.kept.toStdString();
    }
  }
  // The settings store is unchanged after all three cases, including the one whose limit stopped
  // its write.
  EXPECT_EQ(kav::test::file_bytes(path("settings.ini")), ini);
}

TEST_F(wide_commands, quick_keys_sent_and_read) {
  simulator scanner;
  ASSERT_FALSE(scanner.device.isEmpty());
  // Ten characters are read back with each 0 as 2 and each 1 as 1, and the other 90 keys as 1:
  // "1010000000" reads "1212222222" followed by 90 ones. A full 100 characters, with the comma and
  // space dropped, read back as sent.
  const struct {
    QStringList send;
    QString read;
  } cases[] = {
      {{"1010000000"}, "1212222222" + QString(90, u'1')},
      {{QString(50, u'0') + ", " + QString(50, u'2')}, QString(50, u'0') + QString(50, u'2')},
      {{"0000000001"}, "2222222221" + QString(90, u'1')},
  };
  for (const auto& c : cases) {
    run_result r = run(QStringList{"quickkeys", "send"} + c.send, scanner.device);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = run({"quickkeys", "read"}, scanner.device);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, c.read + u'\n');
  }
  // In the file, commas and spaces are dropped and the lines are joined: 20 + 20 + 60 characters
  // make the 100 read back.
  ASSERT_TRUE(
      kav::save_lines(path("keys.txt"), {"1111111111,2222222222,", "1111111111 1111111111", QString(60, u'0')}).ok());
  run_result r = run({"quickkeys", "send", "--file", path("keys.txt")}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  r = run({"quickkeys", "read"}, scanner.device);
  EXPECT_EQ(r.out, QString(10, u'1') + QString(10, u'2') + QString(20, u'1') + QString(60, u'0') + u'\n');
}

TEST_F(wide_commands, lockouts_added_sent_and_read) {
  simulator scanner;
  ASSERT_FALSE(scanner.device.isEmpty());
  // Each frequency is echoed in the scanner's form: 162.4 as 0162.4000, 460 as 0460.0000 and
  // 154.0123 as 0154.0100.
  run_result r = run({"lockouts", "add", "162.4", "460", "154.0123"}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "0162.4000\n0460.0000\n0154.0100\n");

  // With -o the list goes only to the file, and stdout stays empty.
  r = run({"lockouts", "read", "-o", path("list.txt")}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(kav::read_lines(path("list.txt")).value, (QStringList{"0162.4000", "0460.0000", "0154.0100"}));

  // Marked lines leave the scanner's list, new ones enter it.
  ASSERT_TRUE(
      kav::save_lines(path("edit.txt"), {"# my lockouts", "-0162.4000", "0460.0000", "", "- 154.01", "851.0125"}).ok());
  r = run({"lockouts", "send", path("edit.txt")}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "0460.0000\n0851.0125\n");
  r = run({"lockouts", "read"}, scanner.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "0460.0000\n0851.0125\n");
}

TEST_F(wide_commands, usage_errors_and_failures) {
  dead_line nobody;
  ASSERT_FALSE(nobody.device.isEmpty());
  // bad.txt fails on its second line. com246.ini in the program folder gives a line speed that the
  // dead-line quickkeys case must reject.
  ASSERT_TRUE(kav::save_lines(path("bad.txt"), {"0162.4000", "abc"}).ok());
  ASSERT_TRUE(kav::save_lines(path("com246.ini"), {"[com]", "port=3", "baud=4800"}).ok());
  const struct {
    QStringList args;
    QString device;
    int code;
    QString says;
  } cases[] = {
      {{"settings"}, {}, 2, "settings read -o FILE"},
      {{"settings", "read"}, {}, 2, "settings read -o FILE"},
      {{"settings", "send"}, {}, 2, "settings send FILE"},
      {{"settings", "send", path("none.cgf")}, {}, 1, "cannot read"},
      {{"lockouts", "remove"}, {}, 2, "lockouts read"},
      {{"lockouts", "add"}, {}, 2, "lockouts add FREQ"},
      {{"lockouts", "add", "x162"}, {}, 2, "not a frequency: x162"},
      {{"lockouts", "send", path("bad.txt")}, {}, 1, "line 2: not a frequency: abc"},
      {{"lockouts", "send", path("none.txt")}, {}, 1, "cannot read"},
      {{"quickkeys", "send", "12345"}, {}, 2, "100 (or 10) characters"},
      {{"quickkeys", "send", QString(99, u'1') + "3"}, {}, 2, "100 (or 10) characters"},
      {{"quickkeys", "send", "--file", path("none.txt")}, {}, 1, "cannot read"},
      {{"quickkeys", "read", "extra"}, {}, 2, "quickkeys read"},
      {{"settings", "read", "-o", path("x")}, "/dev/ttyKAVmissing", 1, "Error, comport not available"},
      {{"quickkeys", "read"}, "/dev/ttyKAVmissing", 1, "Error, comport not available"},
      {{"lockouts", "read"}, "/dev/ttyKAVmissing", 1, "Error, comport not available"},
      {{"settings", "read", "-o", path("x")}, nobody.device, 1, "Scanner not connected."},
      {{"quickkeys", "send", "1111111111"}, nobody.device, 1, "Scanner not connected."},
      {{"lockouts", "add", "162.4"}, nobody.device, 1, "Scanner not connected."},
      {{"quickkeys", "read"}, nobody.device, 1, "kavctl quickkeys: com246.ini: baud=4800 is not a line speed"},
      {{"quickkeys", "read", "--baud", "12345"},
       nobody.device,
       1,
       "kavctl quickkeys: --baud 12345 is not a line speed of the scanner (9600, 19200, 38400, 57600, 115200)"},
      {{"lockouts", "read", "--port", "20"}, {}, 1, "kavctl lockouts: --port needs a number from 1 to 19, not 20"},
      // An output that cannot be written is found before the line is opened.
      {{"settings", "read", "-o", path("missing/x.cgf")},
       "/dev/ttyKAVmissing",
       1,
       "kavctl settings: cannot write into " + path("missing") + ": "},
      {{"lockouts", "read", "-o", path("missing/list.txt")},
       "/dev/ttyKAVmissing",
       1,
       "kavctl lockouts: cannot write into " + path("missing") + ": "},
      {{"lockouts", "read", "-o", home.path()},
       "/dev/ttyKAVmissing",
       1,
       "kavctl lockouts: cannot write " + home.path() + ": it is a folder"},
  };
  // Exit 2 is for bad arguments and 1 for failures. The texts also tell a missing port ("comport
  // not available") from a port with no scanner on it ("Scanner not connected.").
  for (const auto& c : cases) {
    const run_result r = run(c.args, c.device);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    // An output error must be reported before any port is opened, so no port message may follow
    // it.
    if (c.says.contains("cannot write")) {
      EXPECT_FALSE(r.err.contains("comport")) << r.err.toStdString();
    }
  }
  // The runs with -o x would have written x.cgf; none may exist, since no scanner was reached.
  EXPECT_FALSE(QFileInfo::exists(path("x.cgf")));  // nothing is written when the scanner is not reached
  // Said once, by the command that failed.
  for (const char* c : {"settings", "lockouts", "quickkeys"}) {
    const QStringList args =
        QString(c) == "settings" ? QStringList{c, "read", "-o", path("x")} : QStringList{c, "read"};
    const run_result r = run(args, nobody.device);
    EXPECT_EQ(r.err.count("Scanner not connected."), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("kavctl %1: Scanner not connected.").arg(c))) << r.err.toStdString();
  }
  // Each of these commands' help must mention --device.
  for (const char* c : {"settings", "lockouts", "quickkeys"}) {
    const run_result r = run({c, "--help"});
    EXPECT_EQ(r.code, 0) << c;
    EXPECT_TRUE(r.out.contains("--device")) << c;
  }
}

TEST_F(wide_commands, every_exchange_leaves_program_mode_before_the_port_closes) {
  simulator scanner;
  ASSERT_FALSE(scanner.device.isEmpty());
  ASSERT_TRUE(kav::save_lines(path("list.txt"), {"162.4", "-460"}).ok());
  const QStringList commands[] = {
      {"settings", "send", fixture("settings/all_ranges.cgf")},
      {"settings", "read", "-o", path("back")},
      {"lockouts", "add", "162.4", "460"},
      {"lockouts", "send", path("list.txt")},
      {"lockouts", "read"},
      {"quickkeys", "send", "1010000000"},
      {"quickkeys", "read"},
  };
  // After every command, the last line the simulator received must be "EPG"; per the test name,
  // each exchange ends program mode before the port closes.
  for (const QStringList& args : commands) {
    const run_result r = run(args, scanner.device);
    EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_EQ(scanner.last_line(), "EPG") << args.join(' ').toStdString();
  }
}

TEST_F(wide_commands, slow_replies_land_in_their_own_settings) {
  // Normal timing is set before the first run, because run reads `timing` on each call; the prompt
  // simulator's file serves as the reference.
  timing = QStringLiteral("normal");
  simulator prompt;
  ASSERT_FALSE(prompt.device.isEmpty());
  const QString sent = fixture("settings/all_ranges.cgf");
  ASSERT_EQ(run({"settings", "send", sent}, prompt.device).code, 0);
  ASSERT_EQ(run({"settings", "read", "-o", path("prompt.cgf")}, prompt.device).code, 0);

  // Every reply comes 300 ms after its command, later than the pause after it.
  simulator slow({"--empty", "--delay", "300"});
  ASSERT_FALSE(slow.device.isEmpty());
  run_result r = run({"settings", "send", sent}, slow.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  r = run({"settings", "read", "-o", path("slow.cgf")}, slow.device);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("not accepted")) << r.err.toStdString();
  EXPECT_EQ(kav::test::file_bytes(path("slow.cgf")), kav::test::file_bytes(path("prompt.cgf")));
}

TEST_F(wide_commands, a_stop_signal_ends_the_session_keeps_what_was_read_and_exits_1) {
  // Each case waits until `count` lines holding `wait_for` reached the simulator, then sends the
  // signal. It expects a normal exit 1, the named signal on stderr, EPG as the last line received,
  // and the case's own check of what was kept.
  const struct {
    const char* name;
    QStringList args;
    QStringList sim;
    const char* wait_for;  // the signal comes once this many lines with this word reached the scanner
    int count;
    int signal;
    const char* says;
    std::function<void(const wide_commands&)> check;
  } cases[] = {
      {"read, SIGINT",
       {"read", "-o", path("int")},
       {"--bulk", "300"},
       "CIN",
       100,
       SIGINT,
       "interrupted by SIGINT",
       [](const wide_commands& t) { EXPECT_FALSE(QDir(t.path("int")).entryList({"*.mem"}).isEmpty()); }},
      {"read, SIGTERM",
       {"read", "-o", path("term")},
       {"--bulk", "300"},
       "CIN",
       100,
       SIGTERM,
       "interrupted by SIGTERM",
       [](const wide_commands& t) { EXPECT_FALSE(QDir(t.path("term")).entryList({"*.mem"}).isEmpty()); }},
      {"read, SIGHUP",
       {"read", "-o", path("hup")},
       {"--bulk", "300"},
       "CIN",
       100,
       SIGHUP,
       "interrupted by SIGHUP",
       [](const wide_commands& t) { EXPECT_FALSE(QDir(t.path("hup")).entryList({"*.mem"}).isEmpty()); }},
      {"settings read",
       {"settings", "read", "-o", path("s.cgf")},
       {"--empty", "--delay", "300"},
       "CSP",
       2,
       SIGINT,
       "kavctl settings: interrupted by SIGINT",
       [](const wide_commands& t) { EXPECT_FALSE(QFileInfo::exists(t.path("s.cgf"))); }},
      {"quickkeys send",
       {"quickkeys", "send", "1111111111"},
       {"--empty", "--delay", "300"},
       "QSL",
       1,
       SIGTERM,
       "kavctl quickkeys: interrupted by SIGTERM",
       [](const wide_commands&) {}},
  };
  for (const auto& c : cases) {
    simulator scanner(c.sim);
    ASSERT_FALSE(scanner.device.isEmpty()) << c.name;
    QProcess p;
    // The binary is started directly with QProcess rather than through run_kavctl, so it can be
    // signalled mid-run. Neither --timing nor the fixture's run options are used here.
    p.start(kav::test::kavctl_path(), c.args + QStringList{"--device", scanner.device, "--home", home.path()});
    ASSERT_TRUE(p.waitForStarted(5000)) << c.name;
    ASSERT_TRUE(scanner.wait_for(c.wait_for, c.count)) << c.name;
    ::kill(pid_t(p.processId()), c.signal);
    ASSERT_TRUE(p.waitForFinished(10000)) << c.name;
    // QProcess reports NormalExit only when the process returned through its own exit; a process
    // killed by the signal would be a crash exit.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(p.exitCode(), 1) << c.name;
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(c.says)) << c.name << "\n" << err.toStdString();
    EXPECT_EQ(scanner.last_line(), "EPG") << c.name;
    c.check(*this);
  }
}

TEST_F(wide_commands, the_desktop_program_ends_through_its_normal_exit_on_a_signal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    QTemporaryDir desk;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the desktop program start with no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(kav::test::desktop_program_path(), {"--home", desk.path()});
    ASSERT_TRUE(p.waitForStarted(5000));
    const QDir runs(desk.path() + "/temp");
    QElapsedTimer clock;
    clock.start();
    while (runs.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty() && clock.elapsed() < 10000) QThread::msleep(20);
    ASSERT_FALSE(runs.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "no working folder";
    QThread::msleep(1500);  // the window is up
    ::kill(pid_t(p.processId()), signal);
    ASSERT_TRUE(p.waitForFinished(10000)) << signal;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << signal;
    EXPECT_EQ(p.exitCode(), 1) << signal;
    EXPECT_TRUE(runs.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "the working folder is left";
    EXPECT_TRUE(kav::read_text(desk.path() + "/settings.ini").value.contains("winstate")) << signal;
  }
}

TEST_F(wide_commands, poweroff_switches_the_scanner_off) {
  simulator scanner;
  ASSERT_FALSE(scanner.device.isEmpty());
  // After poweroff, the last line the simulator received must be POF.
  run_result r = run({"poweroff"}, scanner.device);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(scanner.last_line(), "POF");
  // A switched-off scanner answers nothing.
  r = run({"poweroff"}, scanner.device);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("kavctl poweroff: the scanner did not confirm POF")) << r.err.toStdString();
}

TEST_F(wide_commands, whole_scanner_backed_up_and_restored_into_an_empty_one) {
  // The demo's conventional and race systems: a send writes no trunk
  // frequencies, so a trunk system would come back without them.
  simulator demo({"--no-trunk"});
  ASSERT_FALSE(demo.device.isEmpty()) << "the simulator did not start";
  // Settings, lockouts and quick keys changed from the scanner's defaults.
  ASSERT_EQ(run({"settings", "send", fixture("settings/all_ranges.cgf")}, demo.device).code, 0);
  ASSERT_EQ(run({"lockouts", "add", "162.4", "462.5625"}, demo.device).code, 0);
  ASSERT_EQ(run({"quickkeys", "send", "1212121212"}, demo.device).code, 0);

  // The backup writes a profile, settings, lockouts and a manifest into the folder, and reports
  // progress up to 100% on stderr.
  run_result r = run({"backup", "-o", path("first")}, demo.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(path("first/scanner.pfl"))) << r.out.toStdString();
  for (const char* name : {"scanner.cgf", "lockouts.txt", "manifest.txt"})
    EXPECT_TRUE(QFileInfo(path("first/") + name).isFile()) << name;
  EXPECT_TRUE(r.err.contains("progress 100%")) << r.err.toStdString();

  simulator empty;
  ASSERT_FALSE(empty.device.isEmpty()) << "the simulator did not start";
  r = run({"restore", path("first")}, empty.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("restored " + path("first"))) << r.out.toStdString();

  // The restored scanner backs up into the same files (but for when the backup was made).
  r = run({"backup", "-o", path("second")}, empty.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Both backups must hold the same file names. Their contents must match once each folder path is
  // replaced by "DIR" and the "made=" lines are dropped, since only those differ between the two
  // runs.
  const QStringList names = QDir(path("first")).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(QDir(path("second")).entryList(QDir::Files, QDir::Name), names);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QStringList first = kav::read_lines(path("first/") + name).value;
    QStringList second = kav::read_lines(path("second/") + name).value;
    // The profile names its own folder; the manifest when it was made.
    first.replaceInStrings(path("first"), "DIR").removeIf([](const QString& l) { return l.startsWith("made="); });
    second.replaceInStrings(path("second"), "DIR").removeIf([](const QString& l) { return l.startsWith("made="); });
    EXPECT_EQ(second.join(u'\n').toStdString(), first.join(u'\n').toStdString());
  }

  // Restored again over itself: what is erased is kept first, unless --no-backup.
  r = run({"restore", path("first")}, empty.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("erased systems kept in " + path("backup/before-send"))) << r.out.toStdString();
  r = run({"restore", "--no-backup", path("first")}, empty.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains("erased systems kept in")) << r.out.toStdString();

  // A scanner that refuses a setting: the systems are back, and the command says so.
  simulator refusing({"--empty", "--reply", "CLC=CLC,NG"});
  r = run({"restore", path("first")}, refusing.device);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("kavctl restore: ")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("The systems are restored.")) << r.err.toStdString();
}

TEST_F(wide_commands, trunk_frequencies_a_send_cannot_write_are_listed_and_exit_1) {
  // An empty argument list replaces --empty, so the demo keeps its trunk system with its two trunk
  // frequencies.
  simulator demo(QStringList{});  // the demo with its trunk system and two trunk frequencies
  ASSERT_FALSE(demo.device.isEmpty()) << "the simulator did not start";
  ASSERT_EQ(run({"settings", "send", fixture("settings/all_ranges.cgf")}, demo.device).code, 0);
  ASSERT_EQ(run({"lockouts", "add", "162.4"}, demo.device).code, 0);
  run_result r = run({"backup", "-o", path("first")}, demo.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString not_written =
      "System \"Demo County\": 2 trunk frequencies not written (the scanner takes them only from its keypad): "
      "0851.0125 (LCN 1), 0851.2625";

  simulator empty;
  ASSERT_FALSE(empty.device.isEmpty()) << "the simulator did not start";
  // The restore exits 1. It lists the two trunk frequencies it could not write, shows the
  // difference found when checking, explains that only the keypad can enter them, and never says
  // "restored".
  r = run({"restore", path("first")}, empty.device);
  EXPECT_EQ(r.code, 1);
  for (const QString& line : {not_written, QString("Demo County: Trunk Frequency 2 Frequency \"0851.2625\" != \"\""),
                              QString("The trunk frequencies listed are not in the scanner: only its keypad can "
                                      "enter them.")})
    EXPECT_TRUE(r.err.contains(line)) << line.toStdString() << "\n" << r.err.toStdString();
  EXPECT_FALSE(r.out.contains("restored ")) << r.out.toStdString();
  // Everything else is back: the settings and the lockouts read as before.
  r = run({"backup", "-o", path("second")}, empty.device);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  for (const char* name : {"scanner.cgf", "lockouts.txt"})
    EXPECT_EQ(kav::read_lines(path("second/") + name).value.join(u'\n').toStdString(),
              kav::read_lines(path("first/") + name).value.join(u'\n').toStdString())
        << name;

  // Exactly one backed-up system file has "County" in its name. Sending it alone must report the
  // same unwritten trunk frequencies and exit 1.
  const QStringList county = QDir(path("first")).entryList({"*County*.mem"}, QDir::Files);
  ASSERT_EQ(county.size(), 1);
  r = run({"send", path("first/") + county[0]}, empty.device);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(not_written)) << r.err.toStdString();
}
