// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser's context menu ("Tree").
#include <QAction>
#include <QMenu>

namespace kav {

struct browser_menu {
  QMenu* menu = nullptr;
  QAction* rename_group = nullptr;
  QAction* edit_groups = nullptr;
  QAction* add_group = nullptr;
  QAction* delete_group = nullptr;
  QAction* copy_group = nullptr;
  QAction* paste_group = nullptr;
  QAction* copy_multi_groups = nullptr;  // always disabled
  QMenu* new_system = nullptr;           // "Add/New System"
  QAction* new_conv = nullptr;
  QAction* new_race = nullptr;
  QAction* new_trunk = nullptr;  // hidden
  QAction* delete_system = nullptr;
  QAction* copy_system = nullptr;
  QAction* paste_system = nullptr;
  QAction* sort_by_name = nullptr;
  QMenu* sort_by = nullptr;
  QAction* sort_quick_key = nullptr;
  QAction* sort_quick_key_uniden = nullptr;
  QMenu* sort_car = nullptr;  // while a race system is shown
  QAction* sort_car_driver = nullptr;
  QAction* sort_car_number = nullptr;
  QAction* autosort = nullptr;  // checkable
  QAction* copy_qkey_in_name = nullptr;
  QAction* collapse_all = nullptr;
  QAction* expand_all = nullptr;

  static browser_menu build(QWidget* parent);
  // Enables the entries for the kind of node selected.
  void for_selection(bool system_node, bool group_node, bool race_shown);
};

}  // namespace kav
