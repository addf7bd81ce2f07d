// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/fcc_lookup.h"

#include <QUrlQuery>

namespace kav {

const QStringList& fcc_states() {
  // Settings store a position in this list, not a code, so inserting or reordering codes changes
  // which state a saved position means.
  static const QStringList states{"AK", "AL", "AR", "AS", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "GU", "HI",
                                  "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MP",
                                  "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
                                  "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VI", "VT", "WA", "WI", "WV", "WY"};
  return states;
}

int fcc_state_position(const QString& stored) {
  bool ok = false;
  // Blanks are trimmed, so " 5 " reads as 5.
  const int p = stored.trimmed().toInt(&ok);
  // A value that is not a number, or is outside 0..55, falls back to 1: "55" gives "WY", "56" and
  // "x" give "AL".
  return ok && p >= 0 && p < fcc_states().size() ? p : 1;
}

QUrl fcc_lookup_url(const QString& state, const QString& frequency) {
  if (frequency.isEmpty()) return {};
  QUrl url(QStringLiteral("https://wireless2.fcc.gov/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts"));
  QUrlQuery query;
  // State and frequency go in as typed; QUrlQuery encodes them into the query.
  query.addQueryItem(QStringLiteral("db_id"), QStringLiteral("19"));
  query.addQueryItem(QStringLiteral("rows"), QStringLiteral("0"));
  query.addQueryItem(QStringLiteral("state"), state);
  query.addQueryItem(QStringLiteral("freq"), frequency);
  url.setQuery(query);
  return url;
}

}  // namespace kav
