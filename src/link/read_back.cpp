// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/read_back.h"

#include "link/converters.h"
#include "model/base/fields.h"

namespace kav {

QStringList channel_read_back(const QStringList& values, QChar kind) {
  const bool trunk = kind == u'T';
  const QString sent = trunk ? convert_id(quoted_line(QStringLiteral("CHN"), values))
                             : convert_channel(quoted_line(QStringLiteral("CHN"), values));
  if (sent.isEmpty()) return values;
  QStringList f = split_reply(sent);
  f[0] = f[0].left(16);  // the scanner keeps 16 characters of a name
  // A reply carries the sent fields in the same places, except a trunk reply:
  // name, ID, lockout, a link field, alert, alert level.
  const QString reply =
      trunk ? QStringList{QStringLiteral("TIN"), f[0], f[1], f[2], QString(), f[3], QString()}.join(u',')
            : QStringLiteral("CIN,") + f.join(u',');
  value_reader in(trunk ? id_line_from_reply(reply) : channel_line_from_reply(reply));
  in.next();  // "CHN"
  QStringList out;
  for (qsizetype i = 0; i < values.size(); ++i) out << in.next();
  return out;
}

}  // namespace kav
