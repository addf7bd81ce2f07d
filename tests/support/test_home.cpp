#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kav::test {

QByteArray file_bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_bytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QString fixture(const QString& name) { return QStringLiteral(KAV_TEST_DATA) + u'/' + name; }

}  // namespace kav::test
