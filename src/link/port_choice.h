// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which serial device the program talks to: an explicit device path, else the
// device stored in com246.ini, else the device of the port number among the
// machine's serial devices. The desktop windows and kavctl choose alike.
#include <QString>
#include <QStringList>
#include <optional>

#include "model/settings/link_settings.h"

namespace kav {

// Choices made for one run that override com246.ini (kavctl's --port, --device, --baud).
struct port_request {
  std::optional<int> port;  // 1..19
  QString device;           // empty: none given
  std::optional<int> baud;
};

struct link_target {
  QString device;
  int baud = 115200;
  QString error;        // when no device could be chosen
  QStringList refused;  // values of com246.ini that were not taken
};

// The device and rate for `saved` (the settings in force) and `request` among
// `devices` (in port number order). A port number given for the run wins over
// the device path stored with the settings.
link_target choose_link(const link_settings& saved, const port_request& request, const QStringList& devices);

// As above with the settings of the com246.ini at `ini_path` (the values it
// refuses are listed in the result) and this machine's serial devices.
link_target choose_link(const QString& ini_path, const port_request& request);

}  // namespace kav
