// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner commands of kavctl, run as a user runs them, against the simulator.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "link/link_fixture.h"
#include "link/link_timing.h"
#include "model/base/text_file.h"
#include "model/settings/settings_store.h"
#include "support/run_program.h"
#include "support/simulator.h"
#include "support/test_home.h"

using kav::test::run_result;
using kav::test::simulator;

namespace {

// None of these is about the protocol's pauses, so kavctl takes the simulator's short ones.
struct kavctl_scanner : ::testing::Test {
  // Runs kavctl's scanner commands (list, read, send, quickkeys and detect) as a separate program
  // against simulator processes, with --timing fast added to every run made through run. The tests
  // check exit codes, stdout and stderr, the files and settings kavctl leaves in the home folder,
  // and, when the simulator has --trace, the commands the simulator received. A simulator's
  // --reply option injects a fault into one kind of answer. The cases cover read and send round
  // trips, refusals, argument errors, the backup taken before an erase and the verify after a
  // send. They also cover the quick-key status, the timing option, incomplete system lists, an
  // unwritable channel store and settings written by two programs.
  kavctl_scanner() { kav::test::app(); }
  run_result run(const QStringList& args) {
    // The option is added after the caller's arguments. Tests that need another timing call
    // run_kavctl directly.
    return kav::test::run_kavctl(args + QStringList{"--timing", "fast"}, home.path());
  }
  QTemporaryDir home;
};

}  // namespace

TEST_F(kavctl_scanner, read_into_files_then_send_them_to_an_empty_scanner) {
  simulator source({"--no-trunk"});
  ASSERT_FALSE(source.device.isEmpty());
  const QString out = home.path() + "/out";
  run_result r = run({"read", "--device", source.device, "-o", out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList files = QDir(out).entryList({"*.mem"}, QDir::Files, QDir::Name);
  // Read writes one .mem per system, named after the system, plus a scanner.pfl that lists them.
  EXPECT_EQ(files, QStringList({"Demo Fire.mem", "Demo Marine.mem", "Demo Speedway.mem"}));
  const QStringList profile = kav::read_lines(out + "/scanner.pfl").value;
  EXPECT_TRUE(profile.join(u'\n').contains("Demo Marine.mem"));

  simulator target({"--empty"});
  ASSERT_FALSE(target.device.isEmpty());
  // The profile carries the system quick-key status that --quickkeys sends.
  QStringList pfl = kav::read_lines(out + "/scanner.pfl").value;
  // This gives fifty "01" pairs, 100 characters in all. The status replaces the profile's SYSQKEYS
  // line, so the read back below can only match if --quickkeys really sent it.
  const QString status = QString("01").repeated(50);
  for (QString& line : pfl)
    if (line.startsWith("SYSQKEYS#:")) line = "SYSQKEYS#:" + status;
  ASSERT_TRUE(kav::save_lines(out + "/scanner.pfl", pfl).ok());
  r = run({"send", "--device", target.device, "--quickkeys", out + "/scanner.pfl"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "sent 3 systems\n");
  r = run({"quickkeys", "read", "--device", target.device});
  EXPECT_EQ(r.out.trimmed(), status) << r.err.toStdString();

  r = run({"list", "--device", target.device});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Each list line holds the system number, name and type, separated by tabs.
  EXPECT_EQ(r.out, "1\tDemo Fire\tConv.\n2\tDemo Marine\tConv.\n3\tDemo Speedway\tRace\n");
  // Every connect keeps the scanner's firmware.
  EXPECT_TRUE(kav::read_lines(home.path() + "/settings.ini").value.join(u'\n').contains("1.00.02"));
}

TEST_F(kavctl_scanner, a_refusing_scanner_is_reported_and_the_command_ends_with_exit_1) {
  const QString mem = kav::test::fixture("mem/v101_conv.mem");
  const struct {
    QStringList sim;
    QStringList args;
    QStringList says;
  } cases[] = {
      {{"--empty", "--reply", "GIN=GIN,NG"},
       {"send", mem},
       {"group 1 \"Group1\": name refused (NG)", "group 2 \"Group2\": name refused (NG)",
        "the scanner holds now in part: \"Old Police\""}},
      {{"--reply", "DSY=DSY,ERR"},
       {"send", "--clear-all", mem},
       {"Error Erasing System", "not erased (scanner reply: DSY,ERR)", "System \"Old Police\": not sent",
        "the scanner holds now not at all: \"Old Police\""}},
      {{"--no-trunk", "--reply", "CIN=CIN,ERR"},
       {"read", "-o", home.path() + "/part"},
       {"channel 1: missing from read (CIN,ERR)"}},
  };
  for (const auto& c : cases) {
    simulator sim(c.sim);
    ASSERT_FALSE(sim.device.isEmpty());
    QElapsedTimer clock;
    clock.start();
    // Each simulator is started fresh with its fault, and every case must fail with exit 1 within
    // 60 seconds, not hang.
    const run_result r = run(c.args + QStringList{"--device", sim.device});
    EXPECT_EQ(r.code, 1) << c.sim.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_LT(clock.elapsed(), 60000);
    // A progress count followed directly by other text, such as "progress 3/10Error", would show
    // that a progress line was not ended before the next message.
    EXPECT_FALSE(r.err.contains(QRegularExpression("progress \\d+/\\d+[^\\d\\s]")))
        << r.err.toStdString();  // a line end after it
    for (const QString& text : c.says)
      EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << "\n" << r.err.toStdString();
  }
  // The read keeps what it could read, marked as partial, and lists it in the profile.
  const QStringList files = QDir(home.path() + "/part").entryList({"*.mem"}, QDir::Files, QDir::Name);
  // Only the read case writes here. Its systems are kept with the _partial suffix, and the profile
  // names those files.
  EXPECT_EQ(files, QStringList({"Demo Fire_partial.mem", "Demo Marine_partial.mem", "Demo Speedway_partial.mem"}));
  EXPECT_TRUE(kav::read_lines(home.path() + "/part/scanner.pfl").value.join(u'\n').contains("Demo Fire_partial.mem"));
}

TEST_F(kavctl_scanner, failures_exit_non_zero_with_a_message) {
  const struct {
    QStringList args;
    int code;
    const char* says;
  } cases[] = {
      {{"list", "--device", "/dev/ttyKAVmissing"}, 1, "Serial port is not available or used by other software."},
      {{"list", "--port", "40"}, 1, "--port needs a number from 1 to 19"},
      {{"read", "--device", "/dev/ttyKAVmissing"}, 2, "-o DIR"},
      {{"read", "-o", "x", "--systems", "a,b"}, 2, "--systems"},
      {{"send"}, 2, "at least one system file"},
      {{"send", "--clear-all", "--overwrite", "x.mem"}, 2, "exclude each other"},
      {{"send", "--quickkeys", "x.mem"}, 2, "give a profile (.pfl)"},
      {{"send", "--quickkeys", "--no-quickkeys", "x.pfl"}, 2, "exclude each other"},
      {{"read", "-o", "/proc", "--device", "/dev/ttyKAVmissing"}, 1, "cannot write into /proc"},
      {{"send", "--device", "/dev/ttyKAVmissing", "/nonexistent/x.mem"}, 1, "Not found"},
      {{"detect", "--device", "/dev/ttyKAVmissing"}, 1, "has not detected your scanner"},
  };
  for (const auto& c : cases) {
    const run_result r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
  }
}

TEST_F(kavctl_scanner, send_keeps_what_it_erases_and_verifies_what_it_sent) {
  const QString mem = kav::test::fixture("mem/v101_conv.mem");
  {
    // The scanner's systems are read into a dated backup folder before the erase; the read back finds no difference.
    simulator sim({"--no-trunk"});
    ASSERT_FALSE(sim.device.isEmpty());
    const run_result r = run({"send", "--device", sim.device, "--clear-all", "--verify", mem});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The backup folder sits under backup/ and its name has the pattern "before-send D", digits,
    // "_T", then three two-digit fields. The capture gives its path so the folder can be listed.
    const QRegularExpressionMatch kept =
        QRegularExpression("erased systems kept in (.*/backup/before-send D\\d+_T\\d\\d_\\d\\d_\\d\\d)\n").match(r.out);
    ASSERT_TRUE(kept.hasMatch()) << r.out.toStdString();
    EXPECT_EQ(QDir(kept.captured(1)).entryList(QDir::Files, QDir::Name),
              QStringList({"Demo Fire.mem", "Demo Marine.mem", "Demo Speedway.mem", "scanner.pfl"}));
    EXPECT_TRUE(r.out.endsWith("sent 1 system\nverified: the scanner holds the sent systems as sent\n"))
        << r.out.toStdString();
    // After --clear-all and the send, the scanner lists only the system that was sent.
    EXPECT_EQ(run({"list", "--device", sim.device}).out, "1\tOld Police\tConv.\n");
  }
  {
    // A scanner that keeps other group quick keys than it was sent.
    simulator sim({"--empty", "--reply", "QGL=QGL,0000000000"});
    ASSERT_FALSE(sim.device.isEmpty());
    const run_result r = run({"send", "--device", sim.device, "--verify", mem});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("1 difference between the sent systems and the scanner:\n  Old Police"))
        << r.out.toStdString();
  }
  {
    // The backup read fails: nothing is erased or sent.
    const auto backups = [&] { return QDir(home.path() + "/backup").entryList({"before-send*"}, QDir::Dirs); };
    const QStringList backups_before = backups();
    simulator sim({"--no-trunk", "--trace", "--reply", "CIN=CIN,ERR"});
    ASSERT_FALSE(sim.device.isEmpty());
    const run_result r = run({"send", "--device", sim.device, "--clear-all", mem});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("nothing was erased or sent")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("missing from read (CIN,ERR)")) << r.err.toStdString();
    // A short wait gives the simulator time to write its trace to stderr before it is read.
    sim.process.waitForReadyRead(100);
    const QString trace = QString::fromLatin1(sim.process.readAllStandardError());
    EXPECT_TRUE(trace.contains("CIN,"));
    // The trace shows the channel queries of the backup read but neither DSY nor CSY, so the
    // scanner was left as it was.
    EXPECT_FALSE(trace.contains("DSY")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("CSY"));
    EXPECT_EQ(backups(), backups_before);
  }
}

TEST_F(kavctl_scanner, read_keeps_the_scanners_system_quick_key_status_and_switches_off) {
  const QString status = QString("0120012001").repeated(10);
  // The simulator returns ten comma-separated pieces. The profile must store them joined without
  // commas, the same 100 characters as status.
  simulator sim({"--no-trunk", "--trace", "--reply", "QSL=QSL" + QString(",0120012001").repeated(10)});
  ASSERT_FALSE(sim.device.isEmpty());
  const run_result r = run({"read", "--device", sim.device, "-o", home.path() + "/out", "--switch-off"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(kav::read_lines(home.path() + "/out/scanner.pfl").value.contains("SYSQKEYS#:" + status));
  sim.process.waitForReadyRead(100);
  // --switch-off must send POF as a line of its own.
  EXPECT_TRUE(QString::fromLatin1(sim.process.readAllStandardError()).split('\n').contains("POF"));
}

TEST_F(kavctl_scanner, the_setting_decides_whether_a_profile_sends_its_system_quick_key_status) {
  const QString status = QString("0120012001").repeated(10);
  const QString profile = home.path() + "/p.pfl";
  // The profile has its header line, one system file, the data folder and the system quick-key
  // status.
  ASSERT_TRUE(kav::save_lines(profile, {"KAV396 PRF V1.01", kav::test::fixture("mem/v101_conv.mem"),
                                        "DATADIR#:" + home.path(), "SYSQKEYS#:" + status})
                  .ok());
  const struct {
    const char* setting;  // com_updqkeys
    QStringList args;
    bool sent;
  } cases[] = {{"1", {}, true}, {"0", {}, false}, {"1", {"--no-quickkeys"}, false}, {"0", {"--quickkeys"}, true}};
  for (const auto& c : cases) {
    {
      kav::settings_store settings(home.path() + "/settings.ini");
      settings.put("com_updqkeys", c.setting);
      ASSERT_TRUE(settings.sync().ok());
    }
    simulator sim({"--empty", "--trace"});
    ASSERT_FALSE(sim.device.isEmpty());
    const run_result r = run(QStringList{"send", "--device", sim.device, profile} + c.args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    sim.process.waitForReadyRead(100);
    const QString trace = QString::fromLatin1(sim.process.readAllStandardError());
    // The status is sent only when a QSL command carrying it shows up in the trace.
    EXPECT_EQ(trace.contains("QSL,0120012001,"), c.sent) << c.setting << c.args.join(' ').toStdString();
  }
}

TEST_F(kavctl_scanner, fast_timing_skips_the_scanners_pauses_and_no_other_timing_is_taken) {
  simulator sim({"--no-trunk"});
  ASSERT_FALSE(sim.device.isEmpty());
  // What the normal timing pauses at the least in one list: before the connect, the
  // model and firmware queries, the seven program-mode queries, the quick keys and the "EPG".
  const kav::link_timing normal;
  // This is the least the normal timing would pause during one list. A list that finishes under
  // this sum proves the fast timing was taken.
  const int normal_pauses = normal.connect_delay + normal.mdl_query + normal.ver_query + 7 * normal.program_pause +
                            normal.qsl_query + normal.epg_pause;
  QElapsedTimer clock;
  clock.start();
  run_result r = run({"list", "--device", sim.device});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "1\tDemo Fire\tConv.\n2\tDemo Marine\tConv.\n3\tDemo Speedway\tRace\n");
  EXPECT_LT(clock.elapsed(), normal_pauses);

  for (const QStringList& command : {QStringList{"list"}, QStringList{"quickkeys", "read"}, QStringList{"detect"}}) {
    // "slow" is refused with exit 1 by every connecting command. That is why this loop calls
    // run_kavctl directly instead of run, which would add --timing fast.
    r = kav::test::run_kavctl(command + QStringList{"--device", sim.device, "--timing", "slow"}, home.path());
    EXPECT_EQ(r.code, 1) << command[0].toStdString();
    EXPECT_TRUE(r.err.contains("kavctl " + command[0] + ": --timing is normal or fast, not slow"))
        << r.err.toStdString();
  }
}

TEST_F(kavctl_scanner, a_list_that_misses_systems_or_an_erase_not_done_ends_with_exit_1_and_loses_nothing) {
  const QString mem = kav::test::fixture("mem/v101_conv.mem");
  const struct {
    const char* reply;  // the simulator's fault
    QStringList args;
    QStringList says;
    bool erases;  // "DSY" reaches the scanner
  } cases[] = {
      // The backup's list walk misses the second system, or every system.
      {"SIN#2=SIN,ERR",
       {"send", "--clear-all", mem},
       {"The systems to be erased could not all be listed: nothing was erased or sent.",
        "the scanner reports 3 systems; 1 could be listed"},
       false},
      // The send's own list walk (after the backup's three systems) misses them.
      {"SIN#4=SIN,ERR",
       {"send", "--clear-all", "--verify", mem},
       {"Nothing was erased or sent.", "the scanner reports 3 systems; 0 could be listed"},
       false},
      // The scanner says it erased the last system but keeps it.
      {"DSY#1=DSY,OK",
       {"send", "--clear-all", mem},
       {"System \"Demo Speedway\": not erased: still in the scanner", "System \"Old Police\": not sent"},
       true},
      {"SIN#1=SIN,ERR",
       {"read", "-o", home.path() + "/out"},
       {"the scanner reports 3 systems; 0 could be listed"},
       false},
      {"SIN#2=SIN,ERR", {"list"}, {"kavctl list: the scanner reports 3 systems; 1 could be listed"}, false},
  };
  // The list case that misses the second system prints only the first one.
  const QString listed = "1\tDemo Fire\tConv.\n";  // what the list that misses systems shows
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    simulator sim({"--no-trunk", "--trace", "--reply", c.reply});
    ASSERT_FALSE(sim.device.isEmpty());
    const run_result r = run(c.args + QStringList{"--device", sim.device});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    for (const QString& text : c.says)
      EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << "\n" << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("sent 1 system")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("verified")) << r.out.toStdString();
    const QStringList trace = sim.received();
    // DSY may reach the scanner only in the case that erases. CSY must never reach it, because no
    // case gets as far as sending.
    EXPECT_EQ(!trace.filter(QRegularExpression("^DSY,")).isEmpty(), c.erases) << trace.join('\n').toStdString();
    EXPECT_EQ(trace.filter(QRegularExpression("^CSY,")), QStringList{});
    // The backup location is reported only when something was erased.
    EXPECT_EQ(r.out.contains("erased systems kept in "), c.erases) << r.out.toStdString();
    if (c.args[0] == u"list") {
      EXPECT_EQ(r.out, listed);
    }
  }
}

TEST_F(kavctl_scanner, a_read_whose_channel_store_cannot_be_written_reads_that_system_in_part) {
  simulator sim({"--no-trunk"});
  ASSERT_FALSE(sim.device.isEmpty());
  const QString out = home.path() + "/out";
  // A folder in place of the first system's channel store in kavctl's working
  // folder stands for a full disk. It is made as soon as the working folder
  // is there: the scanner's own pauses leave time before the first store.
  QString store;
  QTimer watch;
  // Every millisecond the timer looks for kavctl's run folder. As soon as the folder exists, a
  // directory is created where the first channel store would be written, so writing that store
  // fails.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QStringList runs = QDir(home.path() + "/temp").entryList({"run-*"}, QDir::Dirs);
    if (runs.isEmpty()) return;
    watch.stop();
    store = home.path() + "/temp/" + runs[0] + "/temp1.txt";
    QDir().mkpath(store + "/x");
  });
  watch.start(1);
  const run_result r = kav::test::run_kavctl({"read", "--device", sim.device, "-o", out}, home.path());
  // store is set only if the timer saw the run folder, so an empty store means the fault was never
  // put in place.
  ASSERT_FALSE(store.isEmpty());
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("System \"Demo Fire\": the channels could not be stored: " + store))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("cannot write " + out + "/Demo Fire_partial.mem: " + store + ": ")) << r.err.toStdString();
  // Demo Fire is written neither whole nor as _partial, and the profile leaves it out. The other
  // two systems are written as usual.
  EXPECT_EQ(QDir(out).entryList({"*.mem"}, QDir::Files, QDir::Name),
            QStringList({"Demo Marine.mem", "Demo Speedway.mem"}));
  const QString profile = kav::read_text(out + "/scanner.pfl").value;
  EXPECT_FALSE(profile.contains("Demo Fire")) << profile.toStdString();
}

TEST_F(kavctl_scanner, the_desktop_programs_settings_keep_what_kavctl_wrote_meanwhile) {
  simulator sim({"--no-trunk"});
  ASSERT_FALSE(sim.device.isEmpty());
  const QString ini = home.path() + "/settings.ini";
  // The window reads the settings when the program starts ...
  kav::settings_store window(ini);
  // ... kavctl stores the scanner's firmware while it is open ...
  ASSERT_EQ(run({"list", "--device", sim.device}).code, 0);
  ASSERT_TRUE(kav::read_text(ini).value.contains("firmwarescanner=1.00.02x"));
  // ... and closing the window keeps it.
  window.put("com_updqkeys", "0");
  ASSERT_TRUE(window.sync().ok());
  const QString text = kav::read_text(ini).value;
  EXPECT_TRUE(text.contains("firmwarescanner=1.00.02x")) << text.toStdString();
  EXPECT_TRUE(text.contains("com_updqkeys=0x")) << text.toStdString();
}
