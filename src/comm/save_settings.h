// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the settings from a window: the main window at exit, the setup and
// the scanner windows when they store a choice.
namespace kav {

class settings_store;
class user_dialogs;

// Writes the settings; a failure is told to the user ("The settings were NOT
// SAVED: cannot write ..."). False on failure.
bool save_settings(settings_store& store, user_dialogs& dialogs);

}  // namespace kav
