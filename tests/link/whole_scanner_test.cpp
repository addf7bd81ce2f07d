// SPDX-License-Identifier: GPL-3.0-or-later
// Backing up the whole scanner into a folder and restoring it, against the
// in-process fake scanner.
#include <QDir>
#include <QTemporaryDir>

#include "link/settings_exchange.h"
#include "link/settings_file.h"
#include "link/whole_scanner.h"
#include "session_fixture.h"
#include "support/memory_snapshot.h"

using namespace kav;
using namespace kav::test;

namespace {

struct whole_scanner_test : session_test {
  whole_scanner_test() {
    timing.qsl_query = 30;
    fill();
  }

  // Systems of every class, settings changed from their defaults, lockouts and
  // quick keys; each record as a send writes it (a send writes no trunk
  // frequencies and no ID level, and a channel's step and tone as the program keeps them).
  void fill() {
    // Two conventional classes, each with 2 groups of 2 channels; together with the six trunked
    // classes below they make the 8 systems that the backup reports.
    for (const char* word : {"CNV", "RACE"}) {
      const int s = scanner.memory.add_system(word, QStringLiteral("Conv ") + word);
      for (int g = 0; g < 2; ++g) {
        const int gi = scanner.memory.add_group(s, QStringLiteral("G%1").arg(g + 1));
        for (int c = 0; c < 2; ++c) {
          scanner_memory::channel ch;
          ch.name = QStringLiteral("Ch%1").arg(g * 2 + c + 1);
          // The channel index g*2+c gives a frequency 250 apart from the previous one, zero-padded
          // to 8 digits; for example, index 3 gives 1550750, which becomes "01550750".
          ch.freq = QStringLiteral("%1").arg(1550000 + (g * 2 + c) * 250, 8, 10, QChar(u'0'));
          ch.tone = "";
          // In each group the first channel is locked out, and only the channels of the first
          // group have priority, so both flags appear with both values.
          ch.lockout = c == 0 ? "1" : "0";
          ch.priority = g == 0 ? "1" : "0";
          scanner.memory.add_channel(gi, ch);
        }
      }
    }
    // Each trunked class gets one "Police" group holding two IDs that differ in their flag fields.
    for (const char* word : {"M81S", "M82S", "M92", "EDN", "LTR", "MP25"}) {
      const int s = scanner.memory.add_system(word, QStringLiteral("Trunk ") + word);
      const int g = scanner.memory.add_group(s, "Police");
      scanner.memory.add_id(g, {"Disp", "1234", "1", "0", "0"});
      scanner.memory.add_id(g, {"Tac", "1250", "0", "1", "0"});
    }
    // A 10-character pattern repeated 10 times gives 100 characters, the same length as the
    // all-'1' keys that replace_contents writes.
    scanner.memory.system_qkeys = QString("0120012001").repeated(10);
    // Three lockouts stored as 8 digits; the backup lists them with a dot after the fourth digit,
    // as in "0162.4000", and reports "3 global lockouts".
    scanner.memory.lockouts = {"01624000", "04625625", "08510125"};
    scanner_settings s;
    ASSERT_TRUE(load_settings_file(fixture("settings/full.cgf"), s).ok());
    // What a read can bring back: the contrast is never reported (a backup
    // holds the default), and a letter the display lacks arrives as a blank
    // that the read trims.
    s.contrast = scanner_settings{}.contrast;
    s.opening_message[1] = "World";
    settings_exchange exchange(scanner, timing);
    exchange.set_target(scanner.device, scanner.baud);
    bool ended = false, ok = false;
    // The comma operator sets both flags in a single statement.
    QObject::connect(&exchange, &wide_exchange::finished, [&](bool r) { ended = true, ok = r; });
    // The settings go out through a real send, and the test waits for it to finish and then for
    // the link to close, so each test begins with a quiet link.
    ASSERT_TRUE(exchange.send(s));
    ASSERT_TRUE(run_until([&] { return ended; }));
    ASSERT_TRUE(ok);
    bool closed = false;
    exchange.close([&] { closed = true; });
    ASSERT_TRUE(run_until([&] { return closed; }));
  }

  // Something else in every part, for a restore to replace.
  void replace_contents() {
    // Each part is given contents that differ from fill's (one "Stray" system, other quick keys, a
    // single lockout, no settings), so a restore must rewrite all of them to match the original.
    scanner.memory.clear();
    add_conventional("Stray", {1});
    scanner.memory.system_qkeys = QString(100, u'1');
    scanner.memory.lockouts = {"04000000"};
    scanner.memory.settings.clear();
  }

  // A new whole_scanner is built on each call, and the returned reference points into it, so a
  // result must be checked before run is called again.
  const whole_scanner_result& run(const std::function<void(whole_scanner&)>& start) {
    last_progress = 0;
    whole = std::make_unique<whole_scanner>(scanner, home.paths.home(), timing, options(), questions);
    QObject::connect(whole.get(), &whole_scanner::progress, [this](int value, int maximum) {
      EXPECT_LE(value, maximum);
      // Progress is reset on each run and must never go back across part boundaries; each part
      // counts up to 100 of the part_count * 100 total.
      EXPECT_GE(value, last_progress) << "progress over all parts only goes forward";
      last_progress = value;
    });
    start(*whole);
    // The wait ends when the part reaches done, with a 30-second limit.
    EXPECT_TRUE(run_until([&] { return whole->current_part() == whole_scanner::part::done; }, 30000));
    return whole->result();
  }

  QTemporaryDir folder;
  std::unique_ptr<whole_scanner> whole;
  int last_progress = 0;
};

}  // namespace

TEST_F(whole_scanner_test, backup_empty_restore_gives_the_same_memory) {
  const QStringList original = snapshot(scanner.memory);
  const whole_scanner_result& b = run([&](whole_scanner& w) { w.backup(folder.path()); });
  ASSERT_TRUE(b.ok()) << b.problems.join(u'\n').toStdString();
  // Reaching part_count * 100 shows that every part reported its full progress.
  EXPECT_EQ(last_progress, whole_scanner::part_count * 100);
  EXPECT_EQ(b.files.size(), 8 + 4);  // eight system files, profile, settings, lockouts, manifest
  EXPECT_EQ(b.summary, "Backed up into " + folder.path() + ": 8 systems, the settings and 3 global lockouts.");
  const QStringList manifest = read_lines(folder.filePath(whole_scanner::manifest_name)).value;
  EXPECT_TRUE(manifest.contains("firmware=1.00.02"));
  EXPECT_TRUE(manifest.contains("systems=8"));
  EXPECT_TRUE(manifest.contains("lockouts=3"));
  EXPECT_TRUE(manifest.contains("complete=1"));
  EXPECT_EQ(read_lines(folder.filePath(whole_scanner::lockouts_name)).value,
            (QStringList{"0162.4000", "0462.5625", "0851.0125"}));
  EXPECT_EQ(snapshot(scanner.memory), original) << "a backup changes nothing";

  replace_contents();
  ASSERT_NE(snapshot(scanner.memory), original);
  // With true as the second argument, the systems about to be erased are first saved to
  // r.backup_folder; the declined test shows that false leaves that folder empty.
  const whole_scanner_result& r = run([&](whole_scanner& w) { w.restore(folder.path(), true); });
  ASSERT_TRUE(r.ok()) << r.problems.join(u'\n').toStdString();
  EXPECT_TRUE(r.holdings.isEmpty());
  EXPECT_EQ(r.summary, "Restored from " + folder.path() +
                           ": 8 systems, the settings and 3 global lockouts, each read back and found equal.");
  // Exactly one confirmation is asked before anything is erased.
  EXPECT_EQ(questions.asked, 1);
  EXPECT_EQ(snapshot(scanner.memory), original)
      << changes(original, snapshot(scanner.memory)).join(u'\n').toStdString();
  // The erased system was read first.
  ASSERT_FALSE(r.backup_folder.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(r.backup_folder + "/Stray.mem"));
  // The question says what the scanner loses, what replaces it and where the erased system went.
  EXPECT_TRUE(questions.last_text.startsWith(
      "The restore erases the 1 system in the scanner's memory and sends the 8 systems of the backup"))
      << questions.last_text.toStdString();
  EXPECT_TRUE(questions.last_text.contains("The erased systems are kept in " + r.backup_folder + "."));
}

TEST_F(whole_scanner_test, restore_declined_or_without_backup) {
  ASSERT_TRUE(run([&](whole_scanner& w) { w.backup(folder.path()); }).ok());
  const QStringList original = snapshot(scanner.memory);
  replace_contents();
  const QStringList replaced = snapshot(scanner.memory);

  // When the question is declined, the restore must stop before erasing, so the scanner still
  // holds the replaced contents.
  questions.answer = false;
  const whole_scanner_result& declined = run([&](whole_scanner& w) { w.restore(folder.path(), true); });
  EXPECT_FALSE(declined.ok());
  EXPECT_TRUE(declined.declined);
  EXPECT_EQ(declined.summary, "Cancelled: nothing was erased.");
  EXPECT_EQ(declined.holdings, QStringList{"The scanner is unchanged: nothing was erased or sent."});
  EXPECT_EQ(snapshot(scanner.memory), replaced);

  questions.answer = true;
  const whole_scanner_result& r = run([&](whole_scanner& w) { w.restore(folder.path(), false); });
  ASSERT_TRUE(r.ok()) << r.problems.join(u'\n').toStdString();
  EXPECT_TRUE(r.backup_folder.isEmpty());
  EXPECT_TRUE(questions.last_text.contains("The erased systems are not kept.")) << questions.last_text.toStdString();
  EXPECT_EQ(snapshot(scanner.memory), original)
      << changes(original, snapshot(scanner.memory)).join(u'\n').toStdString();
}

TEST_F(whole_scanner_test, restore_failing_halfway_says_what_the_scanner_holds) {
  ASSERT_TRUE(run([&](whole_scanner& w) { w.backup(folder.path()); }).ok());
  // A full scanner_memory copy is kept, not a snapshot, so system names and lockouts can be
  // compared directly.
  const scanner_memory original = scanner.memory;
  struct failing_part {
    const char* word;   // the command the scanner refuses
    const char* holds;  // the first line of what the scanner holds afterwards
    bool lockouts_as_before;
  };
  // Refusing CLC stops the restore after the systems and leaves the lockouts as replace_contents
  // set them; refusing LOF stops it after the systems and settings, so the lockouts match neither
  // the backup nor the replaced list for certain.
  for (const failing_part& c : {failing_part{"CLC", "The systems are restored.", true},
                                failing_part{"LOF", "The systems and the settings are restored.", false}}) {
    SCOPED_TRACE(c.word);
    replace_contents();
    // The fake scanner answers NG to this command for the whole run; forcing is lifted afterwards
    // so the next case starts clean.
    scanner.force_always(c.word, QString(c.word) + ",NG");
    const whole_scanner_result& r = run([&](whole_scanner& w) { w.restore(folder.path(), true); });
    scanner.stop_forcing(c.word);
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(r.holdings.isEmpty());
    EXPECT_EQ(r.holdings.front(), c.holds);
    EXPECT_FALSE(r.problems.isEmpty());
    // What the result says holds: the systems are back, the lockouts as the result tells.
    EXPECT_EQ(system_names(scanner.memory), system_names(original));
    if (c.lockouts_as_before) EXPECT_EQ(scanner.memory.lockouts, QStringList{"04000000"});
    else EXPECT_NE(scanner.memory.lockouts, original.lockouts);
  }
}

// Stopped once the erased systems are kept, before the erase: the scanner is said to be as it was, and is.
TEST_F(whole_scanner_test, a_restore_stopped_before_the_erase_leaves_the_scanner_alone) {
  ASSERT_TRUE(run([&](whole_scanner& w) { w.backup(folder.path()); }).ok());
  replace_contents();
  const QStringList before = snapshot(scanner.memory);
  const whole_scanner_result& r = run([&](whole_scanner& w) {
    // The stop is issued from the status message sent once the erased systems are saved, which is
    // the last point before the erase.
    QObject::connect(&w, &whole_scanner::status, &w, [&w](const QString& text) {
      if (text.startsWith("The systems to be erased are kept in")) w.stop();
    });
    w.restore(folder.path(), true);
  });
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.holdings, QStringList{"The scanner is unchanged: nothing was erased or sent."});
  EXPECT_EQ(r.summary, "The restore was stopped.");
  EXPECT_EQ(snapshot(scanner.memory), before);
}

TEST_F(whole_scanner_test, a_damaged_backup_leaves_the_scanner_alone) {
  ASSERT_TRUE(run([&](whole_scanner& w) { w.backup(folder.path()); }).ok());
  const QStringList before = snapshot(scanner.memory);
  // Each file is damaged in a fresh copy of the backup, so the original folder stays intact for
  // the next round.
  for (const QString& name : {whole_scanner::lockouts_name, whole_scanner::profile_name}) {
    SCOPED_TRACE(name.toStdString());
    QTemporaryDir copy;
    for (const QFileInfo& f : QDir(folder.path()).entryInfoList(QDir::Files))
      ASSERT_TRUE(QFile::copy(f.filePath(), copy.filePath(f.fileName())));
    ASSERT_TRUE(save_lines(copy.filePath(name), {"not what it should be"}).ok());
    // The count of received commands is noted first; the same count afterwards shows the damage
    // was found before any command went out.
    const int lines_before = int(scanner.received().size());
    const whole_scanner_result& r = run([&](whole_scanner& w) { w.restore(copy.path(), true); });
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.holdings, QStringList{"The scanner is unchanged: the backup could not be read."});
    EXPECT_EQ(scanner.received().size(), lines_before) << "nothing was sent";
    EXPECT_EQ(snapshot(scanner.memory), before);
  }
}

// No command writes a trunk frequency: the restore lists each one the scanner
// lacks and still restores the settings and the lockouts, unless they fail.
TEST_F(whole_scanner_test, trunk_frequencies_are_listed_and_the_rest_is_restored) {
  // County is a ninth system, which is why the summary below reports 9 systems.
  const int county = scanner.memory.add_system("M82S", "County");
  scanner.memory.add_trunk_frequency(county, {"08510125", "1"});
  scanner.memory.add_trunk_frequency(county, {"08512625", "0"});
  scanner.memory.add_id(scanner.memory.add_group(county, "Police"), {"Disp", "1234", "0", "0", "0"});
  const QStringList original = snapshot(scanner.memory);
  ASSERT_TRUE(run([&](whole_scanner& w) { w.backup(folder.path()); }).ok());

  const QString keypad = "The trunk frequencies listed are not in the scanner: only its keypad can enter them.";
  const struct {
    const char* refused;  // a setting the scanner refuses
    QStringList holdings;
    QString summary;
  } cases[] = {
      {"",
       {keypad},
       "Restored from " + folder.path() +
           ": 9 systems, the settings and 3 global lockouts, but for the trunk frequencies listed."},
      {"CLC",
       {"The systems are restored.",
        "The settings are sent in part at most; the global lockout list is as before the restore.", keypad},
       "The restore did not go through."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    replace_contents();
    // The first case refuses nothing; the second makes the scanner refuse CLC.
    if (*c.refused) scanner.force_always(c.refused, QString(c.refused) + ",NG");
    const whole_scanner_result& r = run([&](whole_scanner& w) { w.restore(folder.path(), true); });
    if (*c.refused) scanner.stop_forcing(c.refused);
    EXPECT_FALSE(r.ok());
    // The first three problems must be the same in both cases; each frequency is shown with a dot,
    // and the LCN appears only where it is not "0", as in "0851.0125 (LCN 1)".
    EXPECT_EQ(r.problems.mid(0, 3),
              QStringList({"System \"County\": 2 trunk frequencies not written (the scanner takes them only from its "
                           "keypad): 0851.0125 (LCN 1), 0851.2625",
                           "County: Trunk Frequency 1 Frequency \"0851.0125\" != \"\"",
                           "County: Trunk Frequency 2 Frequency \"0851.2625\" != \"\""}));
    EXPECT_EQ(r.holdings, c.holdings);
    EXPECT_EQ(r.summary, c.summary);
    // With CLC refused, the remaining checks on the problem count, the progress and the memory do
    // not apply.
    if (*c.refused) continue;
    EXPECT_EQ(r.problems.size(), 3);
    EXPECT_EQ(last_progress, whole_scanner::part_count * 100);
    // After a full restore, the only difference from the original is the two missing trunk
    // frequencies.
    EXPECT_EQ(changes(original, snapshot(scanner.memory)),
              QStringList({"-   trunk frequency|08510125|1", "-   trunk frequency|08512625|0"}));
  }
}

// A scanner as it left the factory holds a search range the frequency normaliser
// would move (225 - 380 MHz); the restore puts it back as it was. What the send
// has to change in a backup is listed, never passed over as restored.
TEST_F(whole_scanner_test, settings_come_back_as_read_and_what_the_send_changes_is_listed) {
  // With its settings cleared, the fake scanner reports the factory values, including Range 5 at
  // 225 to 380 MHz, which the restore must put back unchanged.
  scanner.memory.settings.clear();
  QStringList original = snapshot(scanner.memory);
  ASSERT_TRUE(original.contains("CSP,Range 5,02250000,03800000,AUTO,AUTO,0,2,0"));
  ASSERT_TRUE(run([&](whole_scanner& w) { w.backup(folder.path()); }).ok());

  replace_contents();
  const whole_scanner_result& r = run([&](whole_scanner& w) { w.restore(folder.path(), true); });
  ASSERT_TRUE(r.ok()) << r.problems.join(u'\n').toStdString();
  original = as_restored(original);
  ASSERT_TRUE(original.contains("OMS,_,_"));
  EXPECT_EQ(snapshot(scanner.memory), original)
      << changes(original, snapshot(scanner.memory)).join(u'\n').toStdString();

  const QString cgf = folder.filePath(whole_scanner::settings_name);
  QStringList lines = read_lines(cgf).value;
  const qsizetype tag = lines.indexOf("CSTAG3=Range 3");
  ASSERT_GE(tag, 0);
  // The changed name is longer than the send can carry: the problem shows it cut to 16 characters
  // ("A name far too l"), and the restore is no longer reported as ok.
  lines[tag] = "CSTAG3=A name far too long";
  ASSERT_TRUE(save_lines(cgf, lines).ok());
  replace_contents();
  const whole_scanner_result& cut = run([&](whole_scanner& w) { w.restore(folder.path(), true); });
  EXPECT_FALSE(cut.ok());
  EXPECT_TRUE(cut.problems.contains(
      "settings: the backup's CSTAG3=A name far too long could only be sent as CSTAG3=A name far too l"))
      << cut.problems.join(u'\n').toStdString();
}
