#include "link/reply.h"

#include <QStringList>

namespace kav {

QString single_value(const QString& reply) {
  const QStringList parts = reply.split(u',');
  return parts.size() == 2 ? parts[1] : QString();
}

int single_number(const QString& reply, int fallback) {
  bool ok = false;
  const int v = single_value(reply).trimmed().toInt(&ok);
  return ok ? v : fallback;
}

int number_after(const QString& reply, const QString& word) {
  const QString key = word + u',';
  const qsizetype at = reply.indexOf(key);
  if (at < 0) return 0;
  bool ok = false;
  const int v = reply.mid(at + key.size()).trimmed().toInt(&ok);
  return ok ? v : 0;
}

}  // namespace kav
