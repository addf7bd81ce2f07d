// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's files are bytes in the Windows-1252 code page. These two
// functions are exact inverses for every byte value, so a file that is read
// and written back keeps every byte (the five unassigned bytes map to the
// C1 control characters of the same value).
#include <QByteArray>
#include <QString>

namespace kav {

QString from_cp1252(QByteArrayView bytes);
QByteArray to_cp1252(QStringView text);

// The code page byte of one character; 63 ("?") for a character the code page lacks.
int cp1252_code(QChar c);

// Whether every character of the text has a byte in the code page.
bool fits_cp1252(QStringView text);

}  // namespace kav
