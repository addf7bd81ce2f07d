// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value rules of the channel tables: typed text in, stored text out.
// None of them fails: any text gives a result.
#include <QString>
#include <QStringView>

namespace kav {

// The numeric value of the leading number of a text: leading blanks, an
// optional sign, digits and at most one point. Text without a leading number
// is 0; a number too large for a double gives an infinity.
double leading_value(QStringView text);

// IIII.DDDD: leading blanks and zeros removed, a point appended when missing,
// zeros in front until the point is the fifth character, zeros appended up
// to nine characters, cut to nine (a fifth decimal is cut, not rounded).
QString four_four(QStringView text);

// A typed channel frequency as the stored frequency text (154.0125, 87.9000):
// clamped to the scanner's bands, checked against the channel grids and moved
// down to the 5 kHz grid when it is on none. Empty text gives empty text.
QString normalise_frequency(const QString& text);

// A trunk site frequency with four integer digits (0851.0125).
QString normalise_trunk_frequency(const QString& text);

// A typed tone: without a point a DCS code, with a point a CTCSS tone, snapped
// to an entry of the tables.
QString versub(const QString& text);

// A typed talk-group ID as stored, by the system's trunk type code (system
// record field 10). Empty text stays empty.
QString verid(const QString& text, const QString& trunk_type);

// The "Format:" hint of a trunk type code; "" for types without one.
QString trunk_id_format(const QString& trunk_type);

// Names and comments: commas and double quotes become "_", then every
// character outside codes 32..122 is removed.
QString text_filter(const QString& text);

// A channel's "Alert" as stored: "On" for an alert that is on, however it
// came ("On", "ON" from UASD files, a positive number from the scanner), else "Off".
QString alert_text(const QString& text);

// Trunk IDs: only the digits, "-", ".", "I" and "i" remain.
QString trunk_id_filter(const QString& text);

}  // namespace kav
