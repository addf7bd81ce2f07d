// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/rr_parser.h"

#include <QByteArrayList>

namespace kav::rr {

const QString refused_message = QStringLiteral("Radioreference server refused connection, check username/password.");
const QString not_member_message = QStringLiteral("Access denied, this account is not a contributing member.");
const QString access_denied_message = QStringLiteral("Access is denied. Try adding a Username and Password");

namespace {

// The query key of a request and the text that must appear in a complete reply.
struct request_form {
  const char* key;
  const char* marker;
};

request_form form_of(request_kind kind) {
  switch (kind) {
    case request_kind::states: return {"sl", "</state_result>"};
    case request_kind::counties: return {"cl", "</county_result>"};
    case request_kind::state_agencies: return {"stid", "</state_agency_result"};
    case request_kind::county: return {"ctid", "</county_trs_result>"};
    case request_kind::agency: return {"aid", "</agency_conv_cat_result"};
    case request_kind::frequencies: return {"scid", "</scid_result>"};
  }
  return {"", ""};
}

// Elements are the pieces between ">" from the second on; the reader looks at
// a fixed number of them, fewer for the states.
constexpr int last_state_piece = 199;
// pieces() makes at most last + 1 splits and drops the first, so at most 299 elements (199 for
// states) are looked at; anything after them is not read.
constexpr int last_piece = 299;

// Piece i is the text between the (i-1)th and the ith ">". For example, "<a><b>" gives "<b" and
// then an empty piece for the end of the text.
std::vector<QByteArrayView> pieces(const QByteArray& text, int last) {
  std::vector<QByteArrayView> out;
  qsizetype from = 0;
  for (int i = 0; i <= last && from <= text.size(); ++i) {
    qsizetype end = text.indexOf('>', from);
    if (end < 0) end = text.size();
    if (i > 0) out.emplace_back(text.constData() + from, end - from);
    from = end + 1;
  }
  return out;
}

// A failed check is returned with the check's problem. Otherwise every piece that contains the
// marker is turned into one element, in reply order.
template <typename T, typename F>
result<std::vector<T>> read_elements(request_kind kind, const QByteArray& raw, int last, QByteArrayView marker,
                                     F make) {
  result<std::vector<T>> out;
  const auto reply = checked_reply(kind, raw);
  if (!reply.ok()) return result<std::vector<T>>::failed(reply);
  for (QByteArrayView piece : pieces(reply.value, last))
    if (piece.contains(marker)) out.value.push_back(make(piece));
  return out;
}

}  // namespace

// The id is appended as it is; for example, (counties, "5") gives "/apps/xml1.1/?cl=5".
QString request_path(request_kind kind, const QString& id) {
  return QStringLiteral("/apps/xml1.1/?") + QLatin1String(form_of(kind).key) + u'=' + id;
}

QByteArray end_marker(request_kind kind) { return form_of(kind).marker; }

// CR is removed before ">" LF is rewritten, so the only CRs left are the ones put after ">". For
// example, "x\r\ny" becomes "x\ny". Byte 0 survives the filter, which lets checked_reply still
// detect it.
QByteArray normalise(const QByteArray& raw) {
  QByteArray t = raw;
  t.replace('\r', QByteArray());
  t.replace(">\n", ">\r\n");
  t.replace("&amp;", "&");
  t.replace("&quot;", "'");
  t.replace(',', ';');
  t.replace("/><bandplan", "/>\r\n<bandplan");
  t.replace("\"\n", "\"");
  // The bytes are filtered in place: kept never passes in, so each byte is read before it can be
  // overwritten.
  char* out = t.data();
  const char* const end = out + t.size();
  char* kept = out;
  for (const char* in = out; in != end; ++in) {
    const auto b = static_cast<unsigned char>(*in);
    const bool removed = (b >= 1 && b <= 31 && b != 10 && b != 13) || b >= 128;
    if (!removed) *kept++ = *in;
  }
  t.truncate(kept - out);
  return t;
}

namespace {

// Takes the first occurrence of the name anywhere in the element. The value is the text between
// the next two double quotes, and an empty view means missing or unclosed.
QByteArrayView attribute_view(QByteArrayView element, QByteArrayView name) {
  const qsizetype at = element.indexOf(name);
  if (at < 0) return {};
  const qsizetype open = element.indexOf('"', at + name.size());
  if (open < 0) return {};
  const qsizetype close = element.indexOf('"', open + 1);
  if (close < 0) return {};
  return element.sliced(open + 1, close - open - 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number a text begins with, after blanks; 0 when none.
double leading_number(QByteArrayView t) {
  t = t.trimmed();
  qsizetype n = 0;
  bool dot = false;
  for (; n < t.size(); ++n) {
    if (t[n] == '.' && !dot) dot = true;
    else if (!is_digit(t[n])) break;
  }
  return t.first(n).toByteArray().toDouble();
}

}  // namespace

QString attribute(QByteArrayView element, QByteArrayView name) {
  return QString::fromLatin1(attribute_view(element, name));
}

// Only ASCII digits are kept, because isDigit also accepts digits of other scripts. A value that
// does not start with a digit gives an empty text.
QString id_number(const QString& value) {
  qsizetype n = 0;
  while (n < value.size() && value[n].isDigit() && value[n].unicode() < 128) ++n;
  return value.left(n);
}

double leading_value(const QString& text) { return leading_number(text.toLatin1()); }

// Built once on first call; the returned reference stays valid for the program's life.
const std::vector<country>& countries() {
  static const std::vector<country> list{
      {"USA", 1},      {"Canada", 2},   {"Belgium", 22},          {"Denmark", 57},        {"France", 73},
      {"Germany", 55}, {"Sweden", 189}, {"The Netherlands", 159}, {"United Kingdom", 223}};
  return list;
}

// The size is tested on the raw bytes before any copy is normalised. A 9 MiB reply reports 9437184
// bytes against 8388608. Refusal texts are tested before byte 0 and the end marker, so a refusal
// page without a marker still names the account.
result<QByteArray> checked_reply(request_kind kind, const QByteArray& raw) {
  result<QByteArray> out;
  if (raw.size() > max_reply_bytes) {
    out.add({}, QStringLiteral("The reply of the service is too large (%1 bytes; at most %2 are read).")
                    .arg(raw.size())
                    .arg(max_reply_bytes));
    return out;
  }
  out.value = normalise(raw);
  const QByteArray& text = out.value;
  if (text.contains("Authorization Required")) {
    out.add({}, refused_message);
  } else if (text.contains("Access Denied")) {
    out.add({}, not_member_message);
  } else if (text.contains('\0')) {
    out.add({}, QStringLiteral("The reply of the service is not text in the expected encoding."));
  } else if (!text.contains(end_marker(kind))) {
    out.add({}, QStringLiteral("The reply of the service is incomplete: \"%1\" is missing.")
                    .arg(QString::fromLatin1(end_marker(kind))));
  }
  // On any problem the text is dropped, so a caller never reads a partial reply.
  if (!out.ok()) out.value.clear();
  return out;
}

result<std::vector<state>> parse_states(const QByteArray& raw) {
  return read_elements<state>(request_kind::states, raw, last_state_piece, "state stid", [](QByteArrayView e) {
    return state{attribute(e, "state_code"), attribute(e, "name"), attribute(e, "stid")};
  });
}

result<std::vector<county>> parse_counties(const QByteArray& raw) {
  return read_elements<county>(request_kind::counties, raw, last_piece, "county ctid", [](QByteArrayView e) {
    return county{attribute(e, "name"), id_number(attribute(e, "ctid"))};
  });
}

result<std::vector<agency>> parse_state_agencies(const QByteArray& raw) {
  return read_elements<agency>(request_kind::state_agencies, raw, last_piece, "agency aid=", [](QByteArrayView e) {
    return agency{attribute(e, "name"), id_number(attribute(e, "aid"))};
  });
}

namespace {

// Categories and subcategories in reply order; a subcategory belongs to the
// category element before it. Agencies come along in a county's reply.
template <typename Out>
void read_categories(const QByteArray& text, Out& out, std::vector<agency>* agencies) {
  // Subcategories before the first category element get an empty category. Agencies are collected
  // only when a list for them is given.
  QString category;
  for (QByteArrayView piece : pieces(text, last_piece)) {
    if (piece.contains("subcat scid=")) {
      out.push_back(subcategory{attribute(piece, "name"), attribute(piece, "scid"), category});
    } else if (piece.contains("cat cid=")) {
      category = attribute(piece, "name");
    } else if (agencies && piece.contains("agency aid=")) {
      agencies->push_back(agency{attribute(piece, "name"), id_number(attribute(piece, "aid"))});
    }
  }
}

}  // namespace

result<county_content> parse_county(const QByteArray& raw) {
  result<county_content> out;
  const auto reply = checked_reply(request_kind::county, raw);
  // Takes over the check's problems; the elements are read only when the check passed.
  out.add(reply);
  if (reply.ok()) read_categories(reply.value, out.value.subcategories, &out.value.agencies);
  return out;
}

result<std::vector<subcategory>> parse_agency(const QByteArray& raw) {
  result<std::vector<subcategory>> out;
  const auto reply = checked_reply(request_kind::agency, raw);
  out.add(reply);
  if (reply.ok()) read_categories(reply.value, out.value, nullptr);
  return out;
}

// Works line by line rather than by pieces: normalise ends each ">" LF with CR LF. Every line
// holding "<freq " is counted. Only lines whose freq_out begins with a number above 0 are listed,
// so freq_out="0.0" is counted but not listed, and counts_differ() reports it.
result<frequency_list> parse_frequencies(const QByteArray& raw) {
  result<frequency_list> out;
  const auto reply = checked_reply(request_kind::frequencies, raw);
  out.add(reply);
  if (!reply.ok()) return out;
  const QByteArray& text = reply.value;
  qsizetype from = 0;
  while (from < text.size()) {
    qsizetype end = text.indexOf('\n', from);
    if (end < 0) end = text.size();
    const QByteArrayView line(text.constData() + from, end - from);
    from = end + 1;
    if (!line.contains("<freq ")) continue;
    ++out.value.lines;
    const QByteArrayView freq_out = attribute_view(line, "freq_out");
    if (leading_number(freq_out) > 0)
      out.value.listed.push_back(
          {QString::fromLatin1(freq_out), attribute(line, "desc"), attribute(line, "tone"), attribute(line, "fcc")});
  }
  return out;
}

}  // namespace kav::rr
