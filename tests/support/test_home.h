#pragma once
// A fresh program folder for one test, removed afterwards.
#include <QString>
#include <QTemporaryDir>

#include "model/app_paths.h"
#include "model/scanner_model.h"

namespace kav::test {

struct test_home {
  QTemporaryDir dir;
  app_paths paths{dir.path()};
  scanner_model model{paths};

  QString path(const QString& name) const { return dir.path() + u'/' + name; }
};

// Bytes of a file, empty when it cannot be read.
QByteArray file_bytes(const QString& path);
// Writes bytes to a file, creating its folder.
void write_bytes(const QString& path, const QByteArray& bytes);
// Path of a fixture under tests/data.
QString fixture(const QString& name);

}  // namespace kav::test
