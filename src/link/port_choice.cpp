// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_choice.h"

#include "link/serial_port.h"

namespace kav {

// The rate given for the run wins over the saved one. For the device, a path given for the run
// comes first. A port number given for the run blanks the saved path, so device_for_port chooses
// by number alone. With neither given, the saved path is passed on with the saved port.
link_target choose_link(const link_settings& saved, const port_request& request, const QStringList& devices) {
  link_target t;
  t.baud = request.baud.value_or(saved.baud);
  const QString explicit_device = !request.device.isEmpty() ? request.device : request.port ? QString() : saved.device;
  t.device = device_for_port(request.port.value_or(saved.port), devices, explicit_device);
  // An empty device means no choice was possible; callers read `error` rather than opening
  // anything.
  if (t.device.isEmpty()) t.error = QStringLiteral("Serial port is not available or used by other software.");
  return t;
}

// `saved.value` holds the settings in force and `saved.texts()` holds the ini values that were
// refused.
link_target choose_link(const QString& ini_path, const port_request& request) {
  const auto saved = link_settings::read(ini_path);
  link_target t = choose_link(saved.value, request, serial_devices());
  t.refused = saved.texts();
  return t;
}

}  // namespace kav
