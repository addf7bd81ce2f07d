// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting stored lines and scanner replies into values, and building quoted record lines.
#include <QString>
#include <QStringList>

namespace kav {

// Field n (0..25) of a reply: CR and LF removed, split at every comma; quotes
// have no meaning. An absent field is empty.
QString reply_field(const QString& text, int n);

// As reply_field, then one leading and one trailing double quote are removed.
// With expected_last > 0 a line whose last field index differs gives "0".
QString line_field(const QString& text, int n, int expected_last);

// All fields of a reply, split at every comma after CR and LF are removed.
QStringList split_reply(const QString& text);

// A record line: the bare tag, then every value in double quotes, joined by
// commas. Quotes and line ends inside a value are left out.
QString quoted_line(const QString& tag, const QStringList& values);

// Reads values one after another across line ends, the way the stored files
// are read back: a value ends at a comma or a line end; a value in double
// quotes may hold commas and keeps its inner text, and ends at the end of its
// line when its closing quote is missing; blanks around an unquoted value are
// dropped. Past the end every value is empty.
class value_reader {
 public:
  explicit value_reader(QString text);
  QString next();
  void skip(int count);
  // The rest of the current line as it stands, then moves to the next line.
  QString rest_of_line();
  bool at_end() const { return pos_ >= text_.size(); }

 private:
  void skip_line_end();
  QString text_;
  qsizetype pos_ = 0;
};

}  // namespace kav
