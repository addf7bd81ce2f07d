// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl end to end: the binary is run as a user would run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QTemporaryDir>

#include "model/base/text_file.h"
#include "support/run_program.h"
#include "support/test_home.h"

using kav::test::file_bytes;
using kav::test::fixture;
using kav::test::run_result;
using kav::test::write_bytes;

namespace {

// Fixture that gives each test its own temporary folder. The folder serves both as the program
// folder passed to kavctl and as the place where test files are written. QTemporaryDir removes it
// when the fixture ends, so no test sees another's files.
class kavctl : public ::testing::Test {
 protected:
  QTemporaryDir home;

  // Uses the fixture's folder as the program folder. Tests about an unusable program folder call
  // run_in with another folder instead.
  run_result run(const QStringList& args) { return run_in(home.path(), args); }
  // Runs with the given program folder; a non-empty `shell` line (such as a
  // lowered file-size limit) is run by the shell first.
  run_result run_in(const QString& home_dir, const QStringList& args, const QString& shell = {}) {
    // Only the shell line is set. The environment is left as the defaults give it, unlike the
    // traced run in file_commands_load_only_what_they_need.
    kav::test::run_options options;
    options.shell = shell;
    return kav::test::run_kavctl(args, home_dir, options);
  }
  // The name may hold a subfolder, as in "a/police.mem" in the diff test; the path is only joined
  // here, not checked.
  QString path(const QString& name) const { return home.path() + u'/' + name; }
};

}  // namespace

// Help exits 0. An unknown command or no command at all exits 2, the same code later tests expect
// for wrong argument counts, so 2 marks a usage error rather than a failed command.
TEST_F(kavctl, help_lists_every_command_and_unknown_commands_fail) {
  const auto r = run({"--help"});
  EXPECT_EQ(r.code, 0);
  // Only three command names are checked here; file_commands_load_only_what_they_need checks the
  // full list and the layout of each help line.
  for (const char* c : {"info", "convert", "profile"}) EXPECT_TRUE(r.out.contains(c)) << c;
  EXPECT_EQ(run({"info", "--help"}).code, 0);
  EXPECT_EQ(run({"frobnicate"}).code, 2);
  EXPECT_EQ(run({}).code, 2);
}

// The expected texts include the padding after each label, so a change to the column widths of
// info's output breaks these checks even when the values are right.
TEST_F(kavctl, info_summarises_system_and_uasd_files) {
  auto r = run({"info", fixture("mem/v101_conv.mem")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("Name:        Old Police"));
  EXPECT_TRUE(r.out.contains("Group1            2 channels"));
  EXPECT_TRUE(r.out.contains("Trunk frequencies: 200"));

  // The UASD trunk system must report class 2 and exactly the two trunk frequencies of the
  // fixture.
  r = run({"info", fixture("uasd/county_p25.usd")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("Class:       2 (trunk)"));
  EXPECT_TRUE(r.out.contains("Sheriff"));
  EXPECT_TRUE(r.out.contains("Trunk frequencies: 2"));
}

// Each case must exit 1 and name its reason on stderr. The header written next claims version
// V1.04, which is refused as newer. Passing the folder itself as the file gives "cannot be read".
TEST_F(kavctl, info_fails_clearly) {
  write_bytes(path("new.mem"), "KAV246 MEM V1.04 - IMPORTANT\r\n");
  const struct {
    QString file;
    const char* text;
  } cases[] = {
      {path("missing.mem"), "Not found: "},
      {path("new.mem"), "File not compatible, or saved in newer format"},
      {home.path(), "cannot be read"},
  };
  for (const auto& c : cases) {
    const auto r = run({"info", c.file});
    EXPECT_EQ(r.code, 1) << c.text;
    EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
  }
}

// The old fixture must come out with a V1.03A header. One CHN line is matched in full, so the
// order, quoting and default of every field are checked together.
TEST_F(kavctl, convert_upgrades_old_files_and_uasd_files) {
  auto r = run({"convert", fixture("mem/v101_conv.mem"), "-o", path("new.mem")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = kav::read_lines(path("new.mem")).value;
  EXPECT_TRUE(lines[0].startsWith("KAV246 MEM V1.03A"));
  EXPECT_TRUE(lines.contains(
      "CHN,\"154.4300\",\"Dispatch\",\"Off\",\"67.0\",\"Off\",\"Off\",\"On\",\"\",\"\",\"FM\",\"PRI\",\"main\""));
  // Converting a current file again changes nothing.
  ASSERT_EQ(run({"convert", path("new.mem"), "-o", path("again.mem")}).code, 0);
  // Bytes are compared, not lines, so line endings and encoding must also come out the same on the
  // second conversion.
  EXPECT_EQ(file_bytes(path("new.mem")), file_bytes(path("again.mem")));

  // A UASD input becomes a mem file, and its system name is read back through info. This checks
  // that convert and info agree on the written format.
  r = run({"convert", fixture("uasd/police.usd"), "-o", path("police.mem")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(run({"info", path("police.mem")}).out.contains("Name:        Police"));
}

// These are three inputs that give no system: a UASD file with only a group record, a file whose
// header is unknown, and a missing file. The same out.mem is checked after every run, so any run
// that wrongly writes it also fails the later cases.
TEST_F(kavctl, convert_that_would_add_no_system_writes_nothing) {
  write_bytes(path("empty.usd"), "CGroup,Nothing\r\n");
  write_bytes(path("refused.mem"), "KAV999\r\n");
  for (const QString& in : {path("empty.usd"), path("refused.mem"), path("missing.mem")}) {
    const auto r = run({"convert", in, "-o", path("out.mem")});
    EXPECT_EQ(r.code, 1) << in.toStdString();
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(path("out.mem")));
  }
  // Without -o, convert is a usage error (2), not a failed conversion (1).
  EXPECT_EQ(run({"convert", fixture("mem/v101_conv.mem")}).code, 2);
}

// The channel on the second line comes before the first CGroup on the third line, so it is skipped
// and reported by its line number. "Kept" still lands in group G and the file is written, yet the
// exit is 1: here 1 means something was left out, not that nothing was written.
TEST_F(kavctl, convert_lists_what_a_uasd_import_left_out) {
  write_bytes(path("odd.usd"), "SystemCT,CNV,Odd,1\r\nChannel,Early,01544300\r\nCGroup,G\r\nChannel,Kept,01550000\r\n");
  const auto r = run({"convert", path("odd.usd"), "-o", path("odd.mem")});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("kavctl convert: line 2: channel \"Early\" not imported: it comes before any group"))
      << r.err.toStdString();
  EXPECT_TRUE(QFile::exists(path("odd.mem")));
}

// The missing file makes the run exit 1, but the other three are still summarised. The expected
// output is rebuilt below from single runs: each one is preceded by a "File:" line and followed by
// a blank line, in argument order, and the missing file is skipped.
TEST_F(kavctl, info_and_convert_take_many_files_in_one_run) {
  const QStringList ins{fixture("mem/v101_conv.mem"), fixture("uasd/police.usd"), path("missing.mem"),
                        fixture("mem/v102_race.mem")};
  auto r = run(QStringList{"info"} + ins);
  EXPECT_EQ(r.code, 1) << "one file is missing";
  EXPECT_TRUE(r.err.contains("Not found: " + path("missing.mem")));
  QString expected;
  for (const QString& in : ins) {
    // The missing entry is skipped here just as the program skips it, so the expected output holds
    // only the three readable files.
    if (!QFileInfo::exists(in)) continue;
    const auto one = run({"info", in});
    ASSERT_EQ(one.code, 0) << in.toStdString();
    expected += "File:        " + in + "\n" + one.out + "\n";
  }
  EXPECT_EQ(r.out, expected);

  // Two forms are tested. In the first, one -o folder takes every output, named after the input
  // with a .mem ending. In the second, each input has its own -o. Both must match a single-file
  // convert byte for byte.
  QDir().mkpath(path("out"));
  r = run({"convert", ins[0], ins[1], ins[3], "-o", path("out")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  r = run({"convert", ins[0], "-o", path("a.mem"), ins[1], "-o", path("b.mem"), ins[3], "-o", path("c.mem")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const struct {
    const char *out, *single;
  } written[] = {{"out/v101_conv.mem", "a.mem"}, {"out/police.mem", "b.mem"}, {"out/v102_race.mem", "c.mem"}};
  for (int i = 0; i < 3; ++i) {
    // When i is 2 the input is ins[3], because ins[2] is the missing file; written[2] therefore
    // pairs with the race fixture.
    ASSERT_EQ(run({"convert", ins[i == 2 ? 3 : i], "-o", path("one.mem")}).code, 0);
    EXPECT_EQ(file_bytes(path(written[i].out)), file_bytes(path("one.mem"))) << written[i].out;
    EXPECT_EQ(file_bytes(path(written[i].single)), file_bytes(path("one.mem"))) << written[i].single;
  }
  // Two inputs with a single output file is a usage error (2), since both would write the same
  // file.
  EXPECT_EQ(run({"convert", ins[0], ins[1], "-o", path("a.mem")}).code, 2) << "two inputs, one file";
}

// The channel "Dispatch" is renamed so that it begins with "TRKFR". Info must still count two
// channels in Group1 and 200 trunk frequencies, so the renamed channel is not read as a trunk
// frequency. Convert must then write the edited bytes back unchanged.
TEST_F(kavctl, a_channel_named_with_the_trunk_frequency_tag_stays_a_channel) {
  ASSERT_EQ(run({"convert", fixture("mem/v101_conv.mem"), "-o", path("good.mem")}).code, 0);
  QByteArray bytes = file_bytes(path("good.mem"));
  ASSERT_TRUE(bytes.contains("\"Dispatch\""));
  bytes.replace("\"Dispatch\"", "\"TRKFR test\"");
  write_bytes(path("tag.mem"), bytes);
  const auto info = run({"info", path("tag.mem")});
  EXPECT_TRUE(info.out.contains("Group1            2 channels")) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains("Trunk frequencies: 200")) << info.out.toStdString();
  ASSERT_EQ(run({"convert", path("tag.mem"), "-o", path("tag2.mem")}).code, 0);
  EXPECT_EQ(file_bytes(path("tag2.mem")), bytes);
}

// A file command starts without the libraries of the scanner link, the web and page layout; the
// commands that need them still run, from their helper programs.
TEST_F(kavctl, file_commands_load_only_what_they_need) {
  // A profile with only its header line is enough for the profile command to succeed here.
  write_bytes(path("p.pfl"), "KAV396 PRF V1.01\r\n");
  kav::test::run_options traced;
  // LD_DEBUG=libs makes the glibc dynamic loader trace on stderr each library it searches for. The
  // test can then see from stderr what a command loaded.
  traced.environment.insert("LD_DEBUG", "libs");
  const QStringList file_commands[] = {{"info", fixture("mem/v101_conv.mem")},
                                       {"convert", fixture("uasd/police.usd"), "-o", path("p.mem")},
                                       {"profile", path("p.pfl")},
                                       {"diff", fixture("mem/v101_conv.mem"), fixture("mem/v101_conv.mem")},
                                       {"csv", "export", fixture("mem/v101_conv.mem"), "-o", path("p.csv")},
                                       {"--version"}};
  for (const QStringList& args : file_commands) {
    const auto r = kav::test::run_kavctl(args, home.path(), traced);
    EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << r.err.toStdString();
    // This proves the trace is present at all. Without it, the absence of the library names below
    // would prove nothing.
    EXPECT_TRUE(r.err.contains("libQt6Core.so")) << "the loader's trace is read";
    // None of these four Qt modules may appear for any of the six commands, --version included.
    for (const char* library : {"libQt6Gui", "libQt6Network", "libQt6SerialPort", "libQt6PrintSupport"})
      EXPECT_FALSE(r.err.contains(library)) << args.join(' ').toStdString() << " loads " << library;
  }
  // Each name must appear at the start of a help line, after two spaces and followed by a space. A
  // longer command name that merely begins with the same letters therefore does not satisfy the
  // check.
  const auto help = run({"--help"});
  for (const char* c : {"info", "convert", "profile", "diff", "csv", "print", "rr", "read", "send", "detect", "list",
                        "lockouts", "poweroff", "quickkeys", "settings"})
    EXPECT_TRUE(help.out.contains(QString("\n  %1 ").arg(c))) << c;
  // Commands that need the libraries left out of the lean start still answer --help with their own
  // usage line and exit 0.
  for (const char* c : {"print", "rr", "read", "settings"}) {
    const auto r = run({c, "--help"});
    EXPECT_EQ(r.code, 0) << c;
    EXPECT_TRUE(r.out.startsWith(QString("Usage: kavctl %1 [options]").arg(c))) << r.out.toStdString();
  }
}

// Changing the type word in the first record makes the system type unknown. The system is then
// taken as conventional, and each talk-group ID record is reported with its line in the file and
// skipped, giving exit 1.
TEST_F(kavctl, convert_of_a_uasd_file_with_a_damaged_type_word_lists_what_it_could_not_place) {
  QByteArray p25 = file_bytes(fixture("uasd/county_p25.usd"));
  write_bytes(path("damaged.usd"), p25.replace("SystemCT,MP25,", "SystemCT,MP#5,"));
  const auto r = run({"convert", path("damaged.usd"), "-o", path("damaged.mem")});
  EXPECT_EQ(r.code, 1);
  for (const char* line : {"line 1: unknown system type \"MP#5\"; the system is taken as conventional",
                           "line 3: talk-group ID \"SO Dispatch\" not imported: the system is conventional",
                           "line 4: talk-group ID \"SO Tac\" not imported: the system is conventional",
                           "line 6: talk-group ID \"Fire Main\" not imported: the system is conventional"})
    EXPECT_TRUE(r.err.contains(QStringLiteral("kavctl convert: ") + QString::fromLatin1(line))) << r.err.toStdString();
  // What could be placed is kept: a system of a known type with its group records and trunk frequencies.
  const auto info = run({"info", path("damaged.mem")});
  // What could be placed is still written: a conventional type, class 1, the two trunk
  // frequencies, and both group records, Sheriff and Fire.
  EXPECT_TRUE(info.out.contains("Type:        0 (Conventional)")) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains("Class:       1 ")) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains("Trunk frequencies: 2")) << info.out.toStdString();
  const QByteArray written = file_bytes(path("damaged.mem"));
  EXPECT_TRUE(written.contains("GROUPDATA#,\"Sheriff\",") && written.contains("GROUPDATA#,\"Fire\","));
}

// The profile holds a header, an existing file, an empty line, a missing file and a DATADIR# line.
// Only the two file entries produce output, in order. "found" is padded with six spaces to the
// eleven characters of "Not found: ". A missing entry still exits 0; only a missing profile exits
// 1.
TEST_F(kavctl, profile_lists_found_and_missing_systems) {
  write_bytes(path("p.pfl"), ("KAV396 PRF V1.01\r\n" + fixture("mem/v102_race.mem") + "\r\n\r\n" + path("gone.mem") +
                              "\r\nDATADIR#:/x\r\n")
                                 .toUtf8());
  const auto r = run({"profile", path("p.pfl")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "found      " + fixture("mem/v102_race.mem") + "\nNot found: " + path("gone.mem") + "\n");
  EXPECT_EQ(run({"profile", path("none.pfl")}).code, 1);
}

// ---- kavctl diff ----

namespace {

// The conventional fixture with one text replaced.
QByteArray conv_with(const QByteArray& from, const QByteArray& to) {
  // EXPECT rather than ASSERT is used, so a fixture change that removes `from` is reported while
  // the unchanged bytes are still returned.
  QByteArray bytes = file_bytes(fixture("mem/v101_conv.mem"));
  EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
  return bytes.replace(from, to);
}

}  // namespace

// same.mem only adds a leading zero to a frequency. Diff must treat it as equal: exit 0, empty
// stdout and "equal" on stderr. renamed.mem gives one difference line: system / group / channel
// with its frequency, then the field and both values. The count goes to stderr and the exit is 1.
TEST_F(kavctl, diff_compares_files_folders_and_profiles) {
  const QString conv = fixture("mem/v101_conv.mem");
  write_bytes(path("renamed.mem"), conv_with("\"Dispatch\"", "\"Engine 2\""));
  write_bytes(path("same.mem"), conv_with("\"154.4300\"", "\"0154.4300\""));
  write_bytes(path("comment.mem"), conv_with("\"main\"", "\"spare\""));
  const QString renamed = "Old Police / group 1 \"Group1\" / channel 1 (154.4300): Name \"Dispatch\" != \"Engine 2\"\n";

  auto r = run({"diff", conv, path("same.mem")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "equal\n");

  r = run({"diff", conv, path("renamed.mem")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, renamed);
  EXPECT_EQ(r.err, "1 difference\n");

  // Comments never reach the scanner, and the send picks the step of 154.4300 itself.
  write_bytes(path("step.mem"), conv_with("\"On\",\"\",\"FM\"", "\"On\",\"7.5\",\"FM\""));
  // comment.mem changes the last field and step.mem fills in the step. A plain diff reports both
  // (exit 1). --scanner ignores them (exit 0) but, as checked next, still reports the rename.
  for (const char* file : {"comment.mem", "step.mem"}) {
    EXPECT_EQ(run({"diff", conv, path(file)}).code, 1) << file;
    EXPECT_EQ(run({"diff", "--scanner", conv, path(file)}).code, 0) << file;
  }
  EXPECT_EQ(run({"diff", "--scanner", conv, path("renamed.mem")}).out, renamed);

  // Folders and profiles pair their systems by name.
  write_bytes(path("a/police.mem"), file_bytes(conv));
  write_bytes(path("a/race.mem"), file_bytes(fixture("mem/v102_race.mem")));
  write_bytes(path("b/other name.mem"), conv_with("\"Dispatch\"", "\"Engine 2\""));
  r = run({"diff", path("a"), path("b")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, renamed + "Speedway: only in A\n");
  // The profile lists the folder's two files in the other order and adds a DATADIR# line. It still
  // compares equal to the folder, so neither entry order nor that line matters.
  write_bytes(
      path("a.pfl"),
      ("KAV396 PRF V1.01\r\n" + path("a/race.mem") + "\r\n" + path("a/police.mem") + "\r\nDATADIR#:/x\r\n").toUtf8());
  r = run({"diff", path("a.pfl"), path("a")});
  EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_EQ(r.out, "");

  // A profile may name one file again and again: each entry is a system of its own.
  const auto profile = [](const QStringList& files) {
    return ("KAV396 PRF V1.01\r\n" + files.join("\r\n") + "\r\n").toUtf8();
  };
  // A holds Old Police three times. B holds it once renamed and once unchanged. One pair matches,
  // one pair differs by the rename, and one copy in A is left without a partner.
  write_bytes(path("thrice.pfl"), profile({path("a/police.mem"), path("a/police.mem"), path("a/police.mem")}));
  write_bytes(path("twice.pfl"), profile({path("b/other name.mem"), path("a/police.mem")}));
  r = run({"diff", path("thrice.pfl"), path("twice.pfl")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, renamed + "Old Police: only in A\n");
}

// Every case must exit 2 with nothing on stdout. /dev/zero is not a plain file and is reported as
// "cannot be read". A profile that names a missing file fails the same way a missing file does.
TEST_F(kavctl, diff_fails_on_unreadable_input_and_wrong_arguments) {
  const QString conv = fixture("mem/v101_conv.mem");
  write_bytes(path("new.mem"), "KAV246 MEM V1.04 - IMPORTANT\r\n");
  write_bytes(path("p.pfl"), ("KAV396 PRF V1.01\r\n" + path("gone.mem") + "\r\n").toUtf8());
  const struct {
    QString a, b;
    const char* text;
  } cases[] = {
      {conv, path("missing.mem"), "Not found: "},
      {path("missing"), conv, "Not found: "},
      {conv, path("new.mem"), "File not compatible, or saved in newer format"},
      {path("p.pfl"), conv, "Not found: "},
      {"/dev/zero", conv, "/dev/zero: cannot be read"},
  };
  // Exit 2 tells "could not compare" from "different" (1).
  for (const auto& c : cases) {
    const auto r = run({"diff", c.a, c.b});
    EXPECT_EQ(r.code, 2) << c.text;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
  }
  // Diff takes exactly two operands; one or three is a usage error (2).
  EXPECT_EQ(run({"diff", conv}).code, 2);
  EXPECT_EQ(run({"diff", conv, conv, conv}).code, 2);
  const auto help = run({"diff", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.contains("--scanner"));
}

// good.mem must be larger than 4096 bytes, so the file-size limit of 4 set in the first case below
// is surely exceeded by the write.
TEST_F(kavctl, a_failed_write_keeps_the_old_file_and_says_why) {
  ASSERT_EQ(run({"convert", fixture("mem/v101_conv.mem"), "-o", path("good.mem")}).code, 0);
  const QByteArray good = file_bytes(path("good.mem"));
  ASSERT_GT(good.size(), 4096);
  // "trap '' XFSZ" ignores SIGXFSZ. Overrunning the ulimit then makes the write fail with "File
  // too large" instead of killing the process. /dev/full fails any write with "No space left on
  // device".
  const struct {
    QString target, shell;
    const char* reason;
  } cases[] = {
      {path("good.mem"), "trap '' XFSZ; ulimit -f 4", "File too large"},
      {"/dev/full", "", "No space left on device"},
  };
  for (const auto& c : cases) {
    const auto r = run_in(home.path(), {"convert", fixture("uasd/police.usd"), "-o", c.target}, c.shell);
    EXPECT_EQ(r.code, 1) << c.reason;
    EXPECT_EQ(r.err, "kavctl convert: " + c.target + " could not be written: " + c.reason + "\n");
  }
  // The old file is unchanged and nothing else named good.mem* is left beside it after the failed
  // writes.
  EXPECT_EQ(file_bytes(path("good.mem")), good);
  EXPECT_EQ(QDir(home.path()).entryList({"good.mem*"}, QDir::Files), QStringList{"good.mem"});
  // /dev/full must still be a device, not replaced by a plain file.
  EXPECT_FALSE(QFileInfo("/dev/full").isFile());
  // A device that can be written is written directly.
  const auto r = run({"convert", fixture("mem/v101_conv.mem"), "-o", "/dev/stdout"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.toLatin1(), good);
}

// Two unusable program folders are tried: a plain file, and a path below that plain file. UASD
// info, convert and profile each exit 1 with the folder named at the start of stderr and nothing
// on stdout.
TEST_F(kavctl, an_unusable_program_folder_stops_every_command_that_needs_it) {
  write_bytes(path("plain"), "x");
  write_bytes(path("p.pfl"), "KAV396 PRF V1.01\r\n");
  for (const QString& bad : {path("plain"), path("plain/below")}) {
    for (const QStringList& args : {QStringList{"info", fixture("uasd/police.usd")},
                                    QStringList{"convert", fixture("uasd/police.usd"), "-o", path("out.mem")},
                                    QStringList{"profile", path("p.pfl")}}) {
      const auto r = run_in(bad, args);
      EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
      EXPECT_TRUE(r.err.startsWith("kavctl: The program folder " + bad)) << r.err.toStdString();
      EXPECT_TRUE(r.out.isEmpty());
    }
    // A system file is summarised from the file alone.
    const auto r = run_in(bad, {"info", fixture("mem/v101_conv.mem")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, run({"info", fixture("mem/v101_conv.mem")}).out);
  }
  // The failed convert wrote no output, and the plain file standing in as the folder is untouched.
  EXPECT_FALSE(QFileInfo::exists(path("out.mem")));
  EXPECT_EQ(file_bytes(path("plain")), "x");
  // Nor is a program folder made for it.
  EXPECT_EQ(run_in(path("fresh"), {"info", fixture("mem/v101_conv.mem")}).code, 0);
  EXPECT_FALSE(QFileInfo::exists(path("fresh")));
}

// The closing quote of the last field before the Group2 record is removed. The parser must not run
// that open quote into the next line: Group1 still has its two channels and info exits 0.
TEST_F(kavctl, a_missing_closing_quote_damages_only_its_line) {
  QByteArray bytes = file_bytes(fixture("mem/v101_conv.mem"));
  bytes.replace("\"1\"\r\nGROUPDATA#,\"Group2\"", "\"1\r\nGROUPDATA#,\"Group2\"");
  write_bytes(path("damaged.mem"), bytes);
  const auto r = run({"info", path("damaged.mem")});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.contains("Group1            2 channels")) << r.out.toStdString();
}

TEST_F(kavctl, the_extension_decides_the_kind_of_file_and_profiles_name_what_is_wrong) {
  // The name ends in .mem after an inner .usd, and the file is read as a mem file, so only the
  // last ending decides the kind.
  QFile::copy(fixture("mem/v101_conv.mem"), path("y.usd.mem"));
  auto r = run({"info", path("y.usd.mem")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("Name:        Old Police"));

  // A folder and a FIFO, each named *.mem, are listed in a profile. Each is reported on stdout
  // with its own reason for not being a system file.
  QDir().mkpath(path("folder.mem"));
  ASSERT_EQ(::mkfifo(path("pipe.mem").toLocal8Bit().constData(), 0600), 0);
  write_bytes(path("p.pfl"),
              ("KAV396 PRF V1.01\r\n" + path("folder.mem") + "\r\n" + path("pipe.mem") + "\r\n").toUtf8());
  r = run({"profile", path("p.pfl")});
  EXPECT_EQ(r.out, path("folder.mem") + ": is a folder, not a system file\n" + path("pipe.mem") +
                       ": is not a plain file (a pipe or a device), not a system file\n");

  const QString text = "KAV396 PRF V1.01\r\n/a/x.mem\r\n";
  // The first file is the profile text in UTF-16 with a byte-order mark. The second is 16 binary
  // bytes that include " .mem"; the length is given explicitly so the NUL byte inside is kept.
  // Both must be refused as not a profile, exit 1, with stdout empty.
  write_bytes(path("utf16.pfl"),
              QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
  write_bytes(path("junk.pfl"), QByteArray("\x7f"
                                           "ELF\x02\x01\x01\x00 .mem\r\n",
                                           16));
  for (const char* name : {"utf16.pfl", "junk.pfl"}) {
    r = run({"profile", path(name)});
    EXPECT_EQ(r.code, 1) << name;
    EXPECT_EQ(r.err, "kavctl profile: " + path(name) + ": not a profile (not text in the profile's code page)\n");
    EXPECT_TRUE(r.out.isEmpty());
  }
}
