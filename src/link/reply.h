// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Collecting the scanner's reply lines.
#include <QString>

namespace kav {

// A reply is complete when its last character is a carriage return.
inline bool reply_complete(const QString& buffer) { return !buffer.isEmpty() && buffer.back() == u'\r'; }

// Field 1 of a reply of exactly two fields (word and value), carriage return
// included; empty for any other reply. An error reply gives its error word.
QString single_value(const QString& reply);

// A single value read as a number (line end ignored); `fallback` when it is not one.
int single_number(const QString& reply, int fallback = 0);

// A reply field as a number, blanks around it ignored; `fallback` when it is not one.
int number_or(const QString& field, int fallback);

// A reply as a message quotes it: its carriage returns and line feeds removed.
QString shown_reply(QString reply);

// A reply as a problem names it: shown_reply(), or "no reply" when nothing came.
QString reply_text(const QString& reply);

// Whether a reply is the record asked for: it opens with `word` and has at
// least `fields` fields, the word included. An error word ("CIN,ERR"), a
// refusal or a cut reply is none.
bool well_formed(const QString& reply, const QString& word, int fields);

// The number that follows `word` + "," up to the end of the reply; 0 when it is not one.
int number_after(const QString& reply, const QString& word);

}  // namespace kav
