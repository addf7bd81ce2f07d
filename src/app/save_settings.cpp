/*
 * Writes the settings store; if that fails, shows the store's error text as a warning and returns
 * false.
 */
#include "app/save_settings.h"

#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"

namespace kav {

bool save_settings(settings_store& store, user_dialogs& dialogs) {
  QString error;
  if (store.sync(&error)) return true;
  dialogs.message(QStringLiteral("The settings were NOT SAVED: ") + error, QStringLiteral("Warning"));
  return false;
}

}  // namespace kav
