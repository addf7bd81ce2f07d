// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the firmware text a session reads at every connect as "firmwarescanner".
namespace kav {

class comm_session;
class settings_store;

// Keeps the firmware text the session reads at every connect as "firmwarescanner";
// the settings store writes it with the other settings. It must outlive the session.
void remember_firmware(comm_session& session, settings_store& settings);

}  // namespace kav
