// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/fields.h"

namespace kav {
namespace {

// reply_field and line_field return an empty string for any index at or past 26, whatever the
// reply holds.
constexpr int max_reply_fields = 26;

QString strip_line_ends(const QString& text) {
  QString t = text;
  t.remove(u'\r');
  t.remove(u'\n');
  return t;
}

}  // namespace

// Line ends are removed wherever they are, not only at the end. An empty text still gives one
// empty field.
QStringList split_reply(const QString& text) { return strip_line_ends(text).split(u','); }

QString reply_field(const QString& text, int n) {
  if (n < 0 || n >= max_reply_fields) return {};
  const QStringList parts = split_reply(text);
  // For example, reply_field("GLF,12,3\r", 1) gives "12".
  return n < parts.size() ? parts[n] : QString();
}

QString line_field(const QString& text, int n, int expected_last) {
  const QStringList parts = split_reply(text);
  // A field count other than expected_last + 1 gives "0", not an empty string. For example,
  // "A,B,C" has last index 2, so expected_last 3 yields "0".
  if (expected_last > 0 && parts.size() - 1 != expected_last) return QStringLiteral("0");
  if (n < 0 || n >= max_reply_fields || n >= parts.size()) return {};
  QString piece = parts[n];
  // Only one quote is taken off each end; quotes inside the field stay.
  if (piece.startsWith(u'"')) piece.remove(0, 1);
  if (piece.endsWith(u'"')) piece.chop(1);
  return piece;
}

QString quoted_line(const QString& tag, const QStringList& values) {
  QString line = tag;
  qsizetype total = tag.size();
  // Each value adds a comma and two quotes. Tag "X" with values {"a","b"} gives X,"a","b" in 3 + 4
  // + 4 = 11 characters.
  for (const auto& v : values) total += v.size() + 3;
  line.reserve(total);
  for (const auto& v : values) {
    line += u",\"";
    // A value never holds a quote or a line end: either would split it when read back.
    for (QChar c : v)
      if (c != u'"' && c != u'\r' && c != u'\n') line += c;
    line += u'"';
  }
  return line;
}

value_reader::value_reader(QString text) : text_(std::move(text)) {}

void value_reader::skip_line_end() {
  if (pos_ < text_.size() && text_[pos_] == u'\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
}

QString value_reader::next() {
  const qsizetype n = text_.size();
  while (pos_ < n && (text_[pos_] == u' ' || text_[pos_] == u'\t')) ++pos_;
  if (pos_ >= n) return {};
  QString value;
  if (text_[pos_] == u'"') {
    // A missing closing quote ends the value at the end of its line, so the
    // damage stays on that line.
    qsizetype end = pos_ + 1;
    while (end < n && text_[end] != u'"' && text_[end] != u'\r' && text_[end] != u'\n') ++end;
    value = text_.mid(pos_ + 1, end - pos_ - 1);
    pos_ = end < n && text_[end] == u'"' ? end + 1 : end;
    // Anything between the closing quote and the delimiter is dropped.
    while (pos_ < n && text_[pos_] != u',' && text_[pos_] != u'\r' && text_[pos_] != u'\n') ++pos_;
  } else {
    const qsizetype start = pos_;
    while (pos_ < n && text_[pos_] != u',' && text_[pos_] != u'\r' && text_[pos_] != u'\n') ++pos_;
    // Unlike a quoted value, an unquoted one loses its surrounding spaces.
    value = text_.mid(start, pos_ - start).trimmed();
  }
  // The delimiter is consumed: a comma or one line end, CR, LF or CR LF. An empty string at the
  // end of the text cannot be told from an empty field.
  if (pos_ < n) {
    if (text_[pos_] == u',') ++pos_;
    else skip_line_end();
  }
  return value;
}

void value_reader::skip(int count) {
  for (int i = 0; i < count; ++i) next();
}

// The rest is returned untrimmed from the current position, and its line end is consumed.
QString value_reader::rest_of_line() {
  const qsizetype n = text_.size();
  const qsizetype start = pos_;
  while (pos_ < n && text_[pos_] != u'\r' && text_[pos_] != u'\n') ++pos_;
  QString line = text_.mid(start, pos_ - start);
  skip_line_end();
  return line;
}

}  // namespace kav
