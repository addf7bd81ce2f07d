// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/save_settings.h"

#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"

namespace kav {

// sync() reports success through ok(), and its message() is appended to the warning text. The
// caller learns of a failure only through the false return.
bool save_settings(settings_store& store, user_dialogs& dialogs) {
  const auto written = store.sync();
  if (written.ok()) return true;
  dialogs.message(QStringLiteral("The settings were NOT SAVED: cannot write ") + written.message(),
                  QStringLiteral("Warning"));
  return false;
}

}  // namespace kav
