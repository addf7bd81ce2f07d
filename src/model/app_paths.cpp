/*
 * Works out the program folder and a private temporary working folder inside its "temp" subfolder,
 * builds paths to files in either, and deletes the numbered scratch files a run may leave in the
 * working folder. The constructor makes every folder it needs, so a path is usable once the object
 * exists.
 */
#include "model/app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kav {

// A non-empty KAV230_HOME wins; otherwise the result is the per-user generic data folder with
// "/kav230lt" appended.
QString app_paths::default_home() {
  const QString env = qEnvironmentVariable("KAV230_HOME");
  if (!env.isEmpty()) return env;
  QString loc = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return loc + QStringLiteral("/kav230lt");
}

app_paths::app_paths(const QString& home)
    : home_(QDir::cleanPath(home.isEmpty() ? default_home() : home)) {
  QDir().mkpath(home_);
  const QString runs = home_ + QStringLiteral("/temp");
  QDir().mkpath(runs);
  // The six X's are replaced with random characters, so each run gets its own folder, which
  // QTemporaryDir deletes with its contents when destroyed.
  temp_dir_ = std::make_unique<QTemporaryDir>(runs + QStringLiteral("/run-XXXXXX"));
  // If the folder cannot be made, files go straight into the shared "temp" folder instead.
  temp_ = temp_dir_->isValid() ? temp_dir_->path() : runs;
}

app_paths::~app_paths() = default;

QString app_paths::data() const { return home_ + QStringLiteral("/data"); }
QString app_paths::backup() const { return home_ + QStringLiteral("/backup"); }
QString app_paths::emergency() const { return home_ + QStringLiteral("/tevor"); }
QString app_paths::file(const QString& name) const { return home_ + u'/' + name; }
QString app_paths::temp_file(const QString& name) const { return temp_ + u'/' + name; }

// Each name is tried whether or not it exists: 200 + 200 + 20 + 10 + 10 + 1 = 441 removals a call.
void app_paths::purge_temp() const {
  const auto remove_numbered = [this](const char* stem, int first, int last, const char* ext) {
    for (int i = first; i <= last; ++i)
      QFile::remove(temp_file(QString::fromLatin1(stem) + QString::number(i) + QString::fromLatin1(ext)));
  };
  remove_numbered("temp", 1, 200, ".txt");
  remove_numbered("newtemp", 1, 200, ".txt");
  remove_numbered("upl", 1, 20, ".txt");
  remove_numbered("kav250c", 0, 9, ".tmp");
  remove_numbered("kav250t", 0, 9, ".tmp");
  QFile::remove(temp_file(QStringLiteral("lotemp.dat")));
}

}  // namespace kav
