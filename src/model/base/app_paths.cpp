// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "model/base/instance_lock.h"

namespace kav {

QString app_paths::default_home() {
  const QString env = qEnvironmentVariable("KAV230_HOME");
  if (!env.isEmpty()) return env;
  QString loc = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return loc + QStringLiteral("/kav230lt");
}

namespace {

// A working folder "run-…" beside its lock file "run-….lock". The lock is taken
// before the folder is made, so a folder without a lock, or with a lock whose
// process has ended, belongs to no running instance.
const QString run_prefix = QStringLiteral("run-");
const QString lock_suffix = QStringLiteral(".lock");

std::unique_ptr<instance_lock> lock_for(const QString& path) { return instance_lock::try_take(path + lock_suffix); }

bool can_write_in(const QString& folder) {
  QTemporaryFile probe(folder + QStringLiteral("/probe-XXXXXX"));
  return probe.open() && probe.write("x", 1) == 1 && probe.flush();
}

}  // namespace

QString app_paths::recovery_in(const QString& run) { return run + QStringLiteral("/recovery"); }

void app_paths::remove_abandoned_runs(const QString& runs) {
  const QDir dir(runs);
  for (const QString& name : dir.entryList({run_prefix + u'*'}, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
    const QString path = dir.filePath(name);
    if (name.endsWith(lock_suffix)) {
      // A lock without its folder: the owner ended before making it. Taken and let go, it is removed.
      if (!QFileInfo::exists(path.chopped(lock_suffix.size()))) lock_for(path.chopped(lock_suffix.size())).reset();
      continue;
    }
    auto lock = lock_for(path);
    if (!lock) continue;
    if (QFileInfo(recovery_in(path)).isDir()) left_behind_.emplace_back(path, std::move(lock));
    else QDir(path).removeRecursively();
  }
}

app_paths::app_paths(const QString& home) : home_(QDir::cleanPath(home.isEmpty() ? default_home() : home)) {
  const QString runs = home_ + QStringLiteral("/temp");
  temp_ = runs;
  if (QFileInfo(home_).exists() && !QFileInfo(home_).isDir()) {
    problem_ = QStringLiteral("The program folder ") + home_ + QStringLiteral(" is not a folder");
    return;
  }
  if (!QDir().mkpath(home_) || !can_write_in(home_)) {
    problem_ = QStringLiteral("The program folder ") + home_ + QStringLiteral(" cannot be created or written");
    return;
  }
  if (!QDir().mkpath(runs) || !can_write_in(runs)) {
    problem_ =
        QStringLiteral("The folder of the working folders ") + runs + QStringLiteral(" cannot be created or written");
    return;
  }
  remove_abandoned_runs(runs);
  for (int attempt = 0; attempt < 10 && !lock_; ++attempt) {
    const QString path = runs + u'/' + run_prefix + QString::number(QRandomGenerator::global()->generate(), 36);
    auto lock = lock_for(path);
    if (!lock) continue;
    if (!QDir().mkdir(path)) continue;  // the lock is released, and removed, on leaving
    temp_ = path;
    lock_ = std::move(lock);
  }
  if (!lock_) problem_ = QStringLiteral("The working folder cannot be created in ") + runs;
}

app_paths::~app_paths() {
  if (lock_) QDir(temp_).removeRecursively();
}

QStringList app_paths::left_behind() const {
  QStringList runs;
  for (const auto& [run, lock] : left_behind_) runs << run;
  return runs;
}

void app_paths::remove_left_behind(const QString& run) {
  for (auto it = left_behind_.begin(); it != left_behind_.end(); ++it) {
    if (it->first != run) continue;
    QDir(run).removeRecursively();
    left_behind_.erase(it);  // the lock goes with its folder
    return;
  }
}

QString app_paths::data() const { return home_ + QStringLiteral("/data"); }
QString app_paths::backup() const { return home_ + QStringLiteral("/backup"); }
QString app_paths::emergency() const { return home_ + QStringLiteral("/tevor"); }
QString app_paths::file(const QString& name) const { return home_ + u'/' + name; }
QString app_paths::temp_file(const QString& name) const { return temp_ + u'/' + name; }

void app_paths::purge_temp() const {
  // The names this instance may have made there; a folder just made is empty and costs one listing.
  static const QSet<QString> working_files = [] {
    QSet<QString> names{QStringLiteral("lotemp.dat")};
    const auto add_numbered = [&names](const char* stem, int first, int last, const char* ext) {
      for (int i = first; i <= last; ++i)
        names.insert(QString::fromLatin1(stem) + QString::number(i) + QString::fromLatin1(ext));
    };
    add_numbered("temp", 1, 200, ".txt");
    add_numbered("newtemp", 1, 200, ".txt");
    add_numbered("upl", 1, 20, ".txt");
    add_numbered("kav250c", 0, 9, ".tmp");
    add_numbered("kav250t", 0, 9, ".tmp");
    return names;
  }();
  const QDir dir(temp_);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (working_files.contains(name)) QFile::remove(dir.filePath(name));
}

}  // namespace kav
