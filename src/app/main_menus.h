// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu bar of the main window. Entries whose feature is not part of this
// build stay visible and disabled.
#include <QAction>
#include <QMenu>

class QMenuBar;

namespace kav {

struct main_menus {
  // File
  QMenu* file = nullptr;
  QMenu* file_new = nullptr;
  QAction* new_conv = nullptr;
  QAction* new_race = nullptr;
  QAction* new_trunk = nullptr;  // hidden
  QAction* new_group = nullptr;
  QAction* quick_save = nullptr;
  QAction* open_system = nullptr;
  QAction* save_system = nullptr;
  QAction* save_system_as = nullptr;
  QAction* close_system = nullptr;
  QAction* open_profile = nullptr;
  QAction* save_profile = nullptr;
  QAction* save_profile_as = nullptr;
  QAction* close_profile = nullptr;
  QAction* close_all = nullptr;
  QMenu* file_import = nullptr;
  QAction* import_csv = nullptr;
  QAction* import_mem_batch = nullptr;
  QAction* import_uasd = nullptr;
  QAction* import_uasd_batch = nullptr;
  QAction* profile_creator = nullptr;
  QAction* clear_backups = nullptr;
  QAction* create_systems = nullptr;
  QAction* exit = nullptr;
  // View
  QMenu* view = nullptr;
  QAction* system_editor = nullptr;
  QAction* configuration_editor = nullptr;
  // Scanner
  QMenu* scanner = nullptr;
  QAction* read_data = nullptr;
  QAction* send_data = nullptr;
  QAction* backup_whole = nullptr;
  QAction* restore_whole = nullptr;
  QAction* virtual_control = nullptr;  // hidden with its separator
  QAction* virtual_control_separator = nullptr;
  QAction* comm_setup = nullptr;
  // Setup
  QMenu* setup = nullptr;
  QAction* search_lockouts = nullptr;
  QAction* software_options = nullptr;
  QMenu* quick_keys = nullptr;
  QAction* overview_per_system = nullptr;
  QAction* overview_per_key = nullptr;
  QAction* system_qkey_status = nullptr;
  // Internet
  QMenu* internet = nullptr;
  QMenu* radio_reference = nullptr;
  QAction* rr_conventional = nullptr;
  QAction* rr_trunk = nullptr;  // hidden and disabled
  // Help
  QMenu* help = nullptr;
  QAction* manual = nullptr;
  QAction* about = nullptr;

  // Builds every menu into the bar. Nothing is connected here.
  static main_menus build(QMenuBar* bar);
};

}  // namespace kav
