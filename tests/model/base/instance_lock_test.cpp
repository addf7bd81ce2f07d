// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "model/base/instance_lock.h"

using kav::instance_lock;

TEST(instance_lock, held_while_its_holder_lives_and_free_at_once_when_it_is_killed) {
  QTemporaryDir dir;
  const QString path = dir.filePath("run.lock");
  int ready[2];
  // The pipe makes the parent wait until the child has tried the lock, so the checks below never
  // run before the child holds it.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const auto lock = instance_lock::try_take(path);
    const char taken = lock ? '1' : '0';
    // _exit leaves without running destructors or exit handlers, so the forked copy of the test
    // runner does not run its own teardown.
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  EXPECT_EQ(taken, '1');
  // While the child holds the lock, a try_take from another process returns nullptr.
  EXPECT_EQ(instance_lock::try_take(path), nullptr);

  // Killed, it lets go without removing its file: the file is taken as it stands.
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ASSERT_TRUE(QFileInfo::exists(path));
  {
    const auto lock = instance_lock::try_take(path);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(instance_lock::try_take(path), nullptr) << "a second taker in the same process is refused too";
  }
  EXPECT_FALSE(QFileInfo::exists(path)) << "letting go removes the file";
  // A path whose folder does not exist gives nullptr; no folders are created for it.
  EXPECT_EQ(instance_lock::try_take(dir.filePath("no/such/folder/run.lock")), nullptr);
  ::close(ready[0]);
  ::close(ready[1]);
}
