// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial link settings in "com246.ini" in the program folder: section
// "[com]" with the entries port, baud, usbc and an optional explicit device path.
#include <QString>
#include <QStringList>
#include <array>

#include "model/base/result.h"

namespace kav {

struct link_settings {
  int port = 1;
  int baud = 115200;
  int usbc = 0;    // "0" or "1"
  QString device;  // explicit serial device (USB adapter, pseudo-terminal); empty: by port number

  bool operator==(const link_settings&) const = default;

  // A missing (or unreadable) file or entry gives the defaults; port and baud
  // are whole numbers. A port outside 1..19 or a speed the scanner does not
  // have is refused: the default stays, and a problem of the file says so.
  static result<link_settings> read(const QString& path);
  // Updates the [com] entries and keeps every other line of the file.
  result<> write(const QString& path) const;
};

// The line speeds of the scanner's PC port.
constexpr std::array<int, 5> line_speeds{9600, 19200, 38400, 57600, 115200};
constexpr int max_port = 19;
bool valid_line_speed(int baud);
// "9600, 19200, 38400, 57600, 115200"
QString line_speed_list();

// An entry of an INI file's text, read the way the classic profile API does:
// section and entry names ignore case, blanks around "=" are dropped, the
// value is cut to 254 characters, and a missing entry gives the default.
QString ini_entry(const QStringList& lines, const QString& section, const QString& entry, const QString& fallback);
// Sets entries of one section, adding the section or entries that are missing.
QStringList set_ini_entries(QStringList lines, const QString& section,
                            const QList<std::pair<QString, QString>>& entries);

}  // namespace kav
