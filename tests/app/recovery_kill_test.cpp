// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed after edits, and what the next start on the same program
// folder offers and restores (the next start runs in this process).
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <csignal>
#include <memory>

#include "app_fixture.h"
#include "model/formats/system_file.h"
#include "model/systems/recovery_keeper.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

const QString question =
    "KAV230 LT did not close properly. Restore the 3 systems that were open (2 with unsaved changes)?";

// A start of the desktop program in this process, with scripted answers.
struct program {
  scripted_dialogs script;
  workspace ws;
  std::unique_ptr<mainform> window;

  program(const QString& home, std::deque<answer> answers) : ws(script, home) {
    script.answers = std::move(answers);
    window = std::make_unique<mainform>(ws);
    window->show_at_start();
    // The start-up asks (or not) once the window is up.
    QTest::qWait(50);
  }
};

struct killed_program : ::testing::Test {
  QTemporaryDir home;
  QTemporaryDir witness;
  QProcess driver;

  // Starts the driver (see driver/edit_driver.cpp) and waits for its edits to be in its copy.
  void start_driver(const QStringList& options = {}) {
    driver.start(EDIT_DRIVER_PATH, QStringList{"--home", home.path(), "--witness", witness.path()} + options);
    ASSERT_TRUE(driver.waitForStarted(10000)) << driver.errorString().toStdString();
    ASSERT_TRUE(wait_for([&] { return driver.canReadLine() || driver.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(driver.readLine(), "ready\n") << driver.readAllStandardError().toStdString();
  }
  void kill_driver() {
    ::kill(pid_t(driver.processId()), SIGKILL);
    ASSERT_TRUE(driver.waitForFinished(10000));
    ASSERT_EQ(driver.exitStatus(), QProcess::CrashExit);
  }
  // The working folders in the program folder.
  QStringList runs() const { return QDir(home.path() + "/temp").entryList({"run-*"}, QDir::Dirs); }
  QStringList names(program& p) {
    QStringList shown;
    for (const int n : p.ws.model().systems()) shown << p.ws.model().slot(n).sys[sysdata::name];
    return shown;
  }
};

TEST_F(killed_program, comes_back_as_it_was_when_the_user_says_yes) {
  start_driver();
  kill_driver();
  ASSERT_EQ(runs().size(), 1);
  const QString killed = runs().front();

  program again(home.path(), {answer::yes});
  EXPECT_EQ(again.script.asked, QStringList{question});
  scanner_model& model = again.ws.model();
  ASSERT_EQ(names(again), (QStringList{"New System 1", "Police Dept", "Harbour Master"}));
  const QStringList files = QString::fromUtf8(file_bytes(witness.path() + "/files.txt")).split(u'\n');
  ASSERT_EQ(files.size(), 3);
  EXPECT_TRUE(files[0].endsWith("/New System 1.mem")) << files[0].toStdString();
  EXPECT_EQ(files.mid(1), (QStringList{"", ""}));
  for (int i = 0; i < 3; ++i) {
    const int n = model.systems()[i];
    EXPECT_EQ(system_file_bytes(model, n).value, file_bytes(witness.path() + QString("/%1.mem").arg(i + 1))) << i;
    EXPECT_EQ(model.slot(n).file_name, files[i]);
    // Only the saved system is as its file holds it.
    EXPECT_EQ(again.window->browser().shown_unsaved(n), i > 0) << i;
  }
  EXPECT_EQ(load_store(model.store_path(model.systems()[2]), u'C').value.groups[0].rows[0][1], "Harbour");
  // The restored work is in this instance's copy before the killed one's goes.
  EXPECT_FALSE(runs().contains(killed));
  EXPECT_EQ(QDir(again.ws.paths().recovery()).entryList({"*.mem"}, QDir::Files).size(), 2);
  EXPECT_TRUE(again.script.messages.isEmpty()) << again.script.messages.join('|').toStdString();
}

TEST_F(killed_program, is_forgotten_when_the_user_says_no) {
  start_driver();
  kill_driver();
  {
    program declined(home.path(), {answer::no});
    EXPECT_EQ(declined.script.asked, QStringList{question});
    EXPECT_EQ(names(declined), QStringList{"New System 1"});
    EXPECT_EQ(runs().size(), 1);  // its own
  }
  program later(home.path(), {});
  EXPECT_TRUE(later.script.asked.isEmpty());
}

TEST_F(killed_program, a_program_closed_properly_leaves_nothing_to_restore) {
  start_driver({"--close"});
  ASSERT_TRUE(driver.waitForFinished(20000));
  EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(driver.exitCode(), 0);
  EXPECT_TRUE(runs().isEmpty());
  program again(home.path(), {});
  EXPECT_TRUE(again.script.asked.isEmpty());
  EXPECT_EQ(names(again), QStringList{"New System 1"});
}

TEST_F(killed_program, a_program_still_running_keeps_its_copy_to_itself) {
  start_driver();
  const QString running = runs().front();
  {
    program second(home.path(), {answer::yes});
    EXPECT_TRUE(second.script.asked.isEmpty());
    EXPECT_EQ(names(second), QStringList{"New System 1"});
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/temp/" + running + "/recovery/systems.json"));
  }
  kill_driver();
  program third(home.path(), {answer::yes});
  EXPECT_EQ(third.script.asked, QStringList{question});
}

}  // namespace
}  // namespace kav::test
