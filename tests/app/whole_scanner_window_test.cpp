// SPDX-License-Identifier: GPL-3.0-or-later
// "Backup Whole Scanner…" and "Restore Whole Scanner…" from the main window's
// menu, on the in-process fake scanner: the folder and the erase question come
// through the dialogs, the window shows what the engine did.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "comm/whole_scanner_window.h"
#include "model/base/text_file.h"
#include "scanner_fixture.h"
#include "support/memory_snapshot.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

struct whole_scanner_window_test : scanner_fixture {
  QTemporaryDir folder;
  QStringList original;  // the scanner as filled

  void SetUp() override {
    scanner_fixture::SetUp();
    // A conventional and a trunk system, quick keys, global lockouts and settings off their defaults,
    // each as a send writes it back.
    const int conv = scanner.memory.add_system("CNV", "County");
    for (int g = 1; g <= 2; ++g) {
      const int gi = scanner.memory.add_group(conv, QStringLiteral("G%1").arg(g));
      scanner_memory::channel ch;
      ch.name = QStringLiteral("Ch%1").arg(g);
      ch.freq = QStringLiteral("%1").arg(1550000 + g * 250, 8, 10, QChar(u'0'));
      ch.tone = "";
      ch.priority = g == 1 ? "1" : "0";
      scanner.memory.add_channel(gi, ch);
    }
    const int trunk = scanner.memory.add_system("M82S", "Metro");
    scanner.memory.add_id(scanner.memory.add_group(trunk, "Police"), {"Disp", "1234", "1", "0", "0"});
    scanner.memory.system_qkeys = QString("0120012001").repeated(10);
    scanner.memory.lockouts = {"01624000", "04625625"};
    scanner.memory.settings["PRI"] = {"1"};
    scanner.memory.settings["CLC"] = {"1", "0", "B", "11111"};
    original = snapshot(scanner.memory);
  }

  // Chooses `into` for the menu entry's folder and waits until the window's run has ended.
  whole_scanner_window* run(QAction* entry, const QString& into) {
    script.files.push_back(into);
    entry->trigger();
    QPointer<whole_scanner_window> w = window->scanner().whole_window();
    if (!w || !wait_for([&] { return !w || !w->running(); }, 20000)) return nullptr;
    return w;
  }
  bool close(whole_scanner_window* w) {
    w->stop_button()->click();
    return wait_for([&] { return !window->scanner().whole_window(); });
  }
  bool back_up() {
    whole_scanner_window* w = run(window->menus().backup_whole, folder.path());
    return w && w->engine().result().ok() && close(w);
  }
  // Something else in the scanner for a restore to replace.
  void replace_contents() {
    scanner.memory = scanner_memory{};
    scanner.memory.add_channel(scanner.memory.add_group(scanner.memory.add_system("CNV", "Stray"), "G"), {});
    scanner.memory.lockouts = {"04000000"};
  }

  QStringList lines(const QListWidget* list, bool bold) const {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->font().bold() == bold) out << list->item(i)->text();
    return out;
  }
};

TEST_F(whole_scanner_window_test, backup_then_restore_into_an_emptied_scanner) {
  whole_scanner_window* b = run(window->menus().backup_whole, folder.path());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->windowTitle(), "Backup Whole Scanner");
  EXPECT_EQ(b->problem_list()->count(), 0) << lines(b->problem_list(), false).join(u'\n').toStdString();
  EXPECT_EQ(b->progress_bar()->value(), b->progress_bar()->maximum());
  EXPECT_EQ(b->summary_line()->text(),
            "Backed up into " + folder.path() + ": 2 systems, the settings and 2 global lockouts.");
  for (const QString& name : {whole_scanner::profile_name, whole_scanner::settings_name, whole_scanner::lockouts_name,
                              whole_scanner::manifest_name, QStringLiteral("County.mem")})
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
  EXPECT_EQ(b->stop_button()->text(), "Close");
  ASSERT_TRUE(close(b));

  scanner.memory = scanner_memory{};  // nothing to erase: nothing is asked
  whole_scanner_window* r = run(window->menus().restore_whole, folder.path());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->windowTitle(), "Restore Whole Scanner");
  EXPECT_EQ(r->problem_list()->count(), 0) << lines(r->problem_list(), false).join(u'\n').toStdString();
  EXPECT_TRUE(r->summary_line()->text().startsWith("Restored from " + folder.path() + ": 2 systems"));
  EXPECT_TRUE(script.asked.isEmpty());
  EXPECT_EQ(snapshot(scanner.memory), as_restored(original))
      << changes(as_restored(original), snapshot(scanner.memory)).join(u'\n').toStdString();
  EXPECT_EQ(scanner.received().last(), "EPG");
}

// A backup replaces files of its names: into a folder that holds anything, only when the user says so.
TEST_F(whole_scanner_window_test, a_backup_into_a_folder_that_holds_files_asks_first) {
  const QString mine = folder.filePath("County.mem");
  ASSERT_TRUE(save_file(mine, "my own County").ok());
  script.answers = {answer::no};
  script.files.push_back(folder.path());
  window->menus().backup_whole->trigger();
  EXPECT_EQ(window->scanner().whole_window(), nullptr);
  ASSERT_EQ(script.asked.size(), 1);
  EXPECT_TRUE(
      script.asked.front().startsWith("The folder " + QDir::toNativeSeparators(folder.path()) + " is not empty"));
  EXPECT_EQ(file_bytes(mine), "my own County");
  EXPECT_TRUE(scanner.received().isEmpty());

  script.answers = {answer::yes};
  ASSERT_TRUE(back_up());
  EXPECT_EQ(script.asked.size(), 2);
  EXPECT_NE(file_bytes(mine), "my own County");
}

TEST_F(whole_scanner_window_test, a_declined_erase_leaves_the_scanner_untouched) {
  ASSERT_TRUE(back_up());
  replace_contents();
  const QStringList before = snapshot(scanner.memory);
  script.answers = {answer::no};
  whole_scanner_window* r = run(window->menus().restore_whole, folder.path());
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(script.asked.size(), 1);
  EXPECT_TRUE(script.asked[0].startsWith(
      "The restore erases the 1 system in the scanner's memory and sends the 2 systems of the backup"))
      << script.asked[0].toStdString();
  EXPECT_TRUE(script.asked[0].contains("The erased systems are kept in " + ws->paths().backup()));
  EXPECT_EQ(r->summary_line()->text(), "Cancelled: nothing was erased.");
  EXPECT_EQ(lines(r->problem_list(), true), QStringList{"The scanner is unchanged: nothing was erased or sent."});
  EXPECT_EQ(snapshot(scanner.memory), before);
  EXPECT_EQ(r->stop_button()->text(), "Close");
}

// A part the scanner refuses ends the restore; the list says why and what the scanner holds now.
TEST_F(whole_scanner_window_test, a_failing_part_shows_the_problem_and_what_the_scanner_holds) {
  ASSERT_TRUE(back_up());
  replace_contents();
  scanner.force_always("CLC", "CLC,NG");
  script.answers = {answer::yes};
  whole_scanner_window* r = run(window->menus().restore_whole, folder.path());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->summary_line()->text(), "The restore did not go through.");
  EXPECT_TRUE(r->summary_line()->styleSheet().contains("color"));
  const QStringList problems = lines(r->problem_list(), false);
  EXPECT_TRUE(problems.contains("The settings could not be sent.")) << problems.join(u'\n').toStdString();
  EXPECT_EQ(lines(r->problem_list(), true).value(0), "The systems are restored.");
  EXPECT_EQ(system_names(scanner.memory), (QStringList{"County", "Metro"}));
  EXPECT_EQ(scanner.memory.lockouts, QStringList{"04000000"});
}

// Closing the window while it runs stops the run: program mode is left and what came of it is said.
TEST_F(whole_scanner_window_test, closing_the_window_stops_the_run) {
  scanner.force("CIN", "", 1, false);  // the read waits for this reply
  script.files.push_back(folder.path());
  window->menus().backup_whole->trigger();
  QPointer<whole_scanner_window> w = window->scanner().whole_window();
  ASSERT_FALSE(w.isNull());
  ASSERT_TRUE(wait_for([&] { return !scanner.received().filter("CIN").isEmpty(); }));
  w->close();
  EXPECT_TRUE(w) << "the window waits for the run to end";
  ASSERT_TRUE(wait_for([&] { return !w; }));
  EXPECT_EQ(scanner.received().last(), "EPG");
  ASSERT_TRUE(wait_for([&] { return !script.messages.isEmpty(); }, 2000));
  EXPECT_EQ(script.messages, QStringList{"The backup was stopped: nothing was written."});
}

}  // namespace
}  // namespace kav::test
