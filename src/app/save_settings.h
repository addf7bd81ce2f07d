#pragma once
namespace kav {

class settings_store;
class user_dialogs;

// Writes the settings; a failure is told to the user ("The settings were NOT
// SAVED: cannot write ..."). False on failure.
bool save_settings(settings_store& store, user_dialogs& dialogs);

}  // namespace kav
