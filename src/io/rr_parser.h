// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replies of the RadioReference web service, read from bytes: no
// network, no files. Every reply is normalised first, must end with its
// request's end marker, and is then read element by element.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/base/result.h"

namespace kav::rr {

enum class request_kind { states, counties, state_agencies, county, agency, frequencies };

// The path and query of a request: "/apps/xml1.1/?sl=1".
QString request_path(request_kind kind, const QString& id);
// The text whose presence tells that a reply is complete.
QByteArray end_marker(request_kind kind);

// Larger replies are refused: no county or subcategory comes near it, and a
// service that never stops sending must not fill the memory.
constexpr qsizetype max_reply_bytes = 8 * 1024 * 1024;

// The service's replies in the form the reader expects: CR removed, ">" LF
// becomes ">" CR LF, "&amp;" "&", "&quot;" "'", "," ";", "/><bandplan" split
// onto two lines, a LF after a double quote dropped, control characters and
// bytes 128..255 removed.
QByteArray normalise(const QByteArray& raw);

// Value of an attribute in an element: the text between the first double
// quote after its name and the next one; empty when missing or unclosed.
QString attribute(QByteArrayView element, QByteArrayView name);

// The leading digits of an id attribute as a number text ("123abc" -> "123").
QString id_number(const QString& value);
// The number a text begins with ("460.125 MHz" -> 460.125); 0 when none.
double leading_value(const QString& text);

struct country {
  const char* name;
  int code;
};
// The countries offered, in the order of the list.
const std::vector<country>& countries();

struct state {
  QString code, name, stid;
  QString label() const { return code + QStringLiteral(" / ") + name; }
};
struct county {
  QString name, ctid;
};
struct agency {
  QString name, aid;
};
struct subcategory {
  QString name, scid;
  QString category;  // name of the category element before it
  QString label() const { return name + u'/' + category; }
};
struct county_content {
  std::vector<subcategory> subcategories;
  std::vector<agency> agencies;
};
struct frequency {
  QString freq_out, desc, tone, fcc;
};
struct frequency_list {
  int lines = 0;                  // lines holding "<freq ", listed or not
  std::vector<frequency> listed;  // those with a frequency above 0
};

// The text of a complete, normalised reply, or why there is none: too large,
// not text, or without its end marker (cut off). The messages of a refused
// account come first, as the service sends them instead of a result.
result<QByteArray> checked_reply(request_kind kind, const QByteArray& raw);

result<std::vector<state>> parse_states(const QByteArray& raw);
result<std::vector<county>> parse_counties(const QByteArray& raw);
result<std::vector<agency>> parse_state_agencies(const QByteArray& raw);
result<county_content> parse_county(const QByteArray& raw);
result<std::vector<subcategory>> parse_agency(const QByteArray& raw);
result<frequency_list> parse_frequencies(const QByteArray& raw);

// Messages of the service's refusals, as the user reads them.
extern const QString refused_message;        // "Authorization Required" in the reply
extern const QString not_member_message;     // "Access Denied" in the reply
extern const QString access_denied_message;  // HTTP 401 or 407

}  // namespace kav::rr
