// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include "model/base/app_paths.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::write_bytes;

namespace {

// The id of a process that has ended.
qint64 ended_process() {
  // Runs `true`, which exits at once, and returns the id it had after waiting for it to finish.
  QProcess p;
  p.start(QStringLiteral("true"), {});
  p.waitForStarted();
  const qint64 pid = p.processId();
  p.waitForFinished();
  return pid;
}

}  // namespace

TEST(app_paths, working_folders_of_ended_instances_are_removed_and_running_ones_kept) {
  QTemporaryDir home;
  const QString runs = home.path() + "/temp/";
  QDir().mkpath(runs + "run-live");
  QLockFile live(runs + "run-live.lock");
  // A zero wait takes the lock at once, so run-live is held by this running test.
  ASSERT_TRUE(live.tryLock(0));
  // A lock left by an instance that was killed: the same lock, naming a process that has ended.
  QByteArray lock = file_bytes(runs + "run-live.lock");
  // The lock's first line is the holder's process id; swapping only that number for the ended one
  // keeps the rest of the lock exactly as a real one.
  lock = QByteArray::number(ended_process()) + lock.mid(lock.indexOf('\n'));
  write_bytes(runs + "run-killed.lock", lock);
  write_bytes(runs + "run-killed/temp1.txt", "C");
  write_bytes(runs + "run-nolock/temp1.txt", "C");
  // A lock with no folder (run-gone) and a folder with no lock (run-nolock) are both left over,
  // and both must be removed.
  write_bytes(runs + "run-gone.lock", lock);

  {
    const app_paths paths(home.path());
    EXPECT_TRUE(paths.problem().isEmpty()) << paths.problem().toStdString();
    EXPECT_TRUE(QFileInfo(paths.temp()).isDir());
    EXPECT_TRUE(paths.temp().startsWith(runs + "run-"));
    for (const char* gone : {"run-killed", "run-killed.lock", "run-nolock", "run-gone.lock"})
      EXPECT_FALSE(QFileInfo::exists(runs + gone)) << gone;
    for (const char* kept : {"run-live", "run-live.lock"}) EXPECT_TRUE(QFileInfo::exists(runs + kept)) << kept;
    // A second instance keeps the folder of the first.
    const app_paths second(home.path());
    EXPECT_TRUE(QFileInfo(paths.temp()).isDir());
    EXPECT_NE(second.temp(), paths.temp());
  }
  // Once both instances are destroyed, only the live lock and its folder remain, so each
  // instance's own run folder and lock are gone.
  EXPECT_EQ(QDir(runs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"run-live", "run-live.lock"}));
}

TEST(app_paths, unusable_folders_are_named) {
  QTemporaryDir base;
  // A plain file used as home is "not a folder", and a file named temp under home blocks creation
  // of the temp folder.
  write_bytes(base.path() + "/plain", "x");
  write_bytes(base.path() + "/home/temp", "x");
  const struct {
    QString home;
    const char* problem;
  } cases[] = {
      {base.path() + "/plain", "is not a folder"},
      {base.path() + "/plain/sub", "cannot be created or written"},
      {base.path() + "/home", "/home/temp cannot be created or written"},
      {base.path() + "/fine", ""},
  };
  for (const auto& c : cases) {
    const app_paths paths(c.home);
    EXPECT_EQ(paths.problem().isEmpty(), !*c.problem) << c.home.toStdString();
    // For the "fine" case the expected text is empty and is contained in any string, so only the
    // isEmpty check above has force there.
    EXPECT_TRUE(paths.problem().contains(QString::fromLatin1(c.problem))) << paths.problem().toStdString();
  }
}
