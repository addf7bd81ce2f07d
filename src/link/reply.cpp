// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/reply.h"

#include <QStringList>

namespace kav {

// The split keeps the carriage return in the value, so "BLT,IF\r" gives "IF\r", while "SIN,1,2"
// gives an empty string.
QString single_value(const QString& reply) {
  const QStringList parts = reply.split(u',');
  return parts.size() == 2 ? parts[1] : QString();
}

// `number_or` trims the value first, so the "\r" that `single_value` keeps does not spoil the
// number.
int single_number(const QString& reply, int fallback) { return number_or(single_value(reply), fallback); }

int number_or(const QString& field, int fallback) {
  bool ok = false;
  const int v = field.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

QString shown_reply(QString reply) { return reply.remove(u'\r').remove(u'\n'); }

QString reply_text(const QString& reply) {
  const QString shown = shown_reply(reply);
  return shown.isEmpty() ? QStringLiteral("no reply") : shown;
}

// "CIN,ERR" has two fields, so any check asking for more fields than that refuses it.
bool well_formed(const QString& reply, const QString& word, int fields) {
  const QStringList parts = shown_reply(reply).split(u',');
  return parts.size() >= fields && parts[0].trimmed() == word;
}

// The first occurrence of the key anywhere is used, and all the text after it must read as one
// number. "MEM,42\r" gives 42, but a further field after the number makes the text unreadable and
// gives 0.
int number_after(const QString& reply, const QString& word) {
  const QString key = word + u',';
  const qsizetype at = reply.indexOf(key);
  if (at < 0) return 0;
  bool ok = false;
  const int v = reply.mid(at + key.size()).trimmed().toInt(&ok);
  return ok ? v : 0;
}

}  // namespace kav
