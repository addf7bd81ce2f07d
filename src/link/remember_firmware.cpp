// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/remember_firmware.h"

#include "link/comm_session.h"
#include "model/settings/settings_store.h"

namespace kav {

void remember_firmware(comm_session& session, settings_store& settings) {
  QObject::connect(&session, &comm_session::firmware, [&settings](const QString& text) {
    // As the settings read does: a shorter text is no firmware version, and keeps the one known.
    if (text.trimmed().size() < 4) return;
    settings.put(QStringLiteral("firmwarescanner"), text.trimmed());
  });
}

}  // namespace kav
