// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/browser_menu.h"

namespace kav {

// Builds the browser's "Tree" context menu and sets which entries are enabled for the selected
// node. build creates the menu with parent as its Qt parent, and its actions and submenus as
// children of the menu, then returns the struct of pointers the caller connects. for_selection
// later enables entries from the kind of node selected. States set by build that for_selection
// never touches persist: copy_multi_groups stays disabled and new_trunk stays hidden.
browser_menu browser_menu::build(QWidget* parent) {
  browser_menu m;
  m.menu = new QMenu(QStringLiteral("Tree"), parent);
  QMenu* t = m.menu;
  m.rename_group = t->addAction(QStringLiteral("Rename Group"));
  m.edit_groups = t->addAction(QStringLiteral("Edit Groups"));
  t->addSeparator();
  m.add_group = t->addAction(QStringLiteral("Add Group"));
  m.delete_group = t->addAction(QStringLiteral("Delete Group"));
  m.copy_group = t->addAction(QStringLiteral("Copy Group"));
  m.paste_group = t->addAction(QStringLiteral("Paste group"));
  m.copy_multi_groups = t->addAction(QStringLiteral("Copy Multi Groups"));
  m.copy_multi_groups->setEnabled(false);
  t->addSeparator();
  m.new_system = t->addMenu(QStringLiteral("Add/New System"));
  m.new_conv = m.new_system->addAction(QStringLiteral("Conv. System"));
  m.new_race = m.new_system->addAction(QStringLiteral("Race System"));
  m.new_trunk = m.new_system->addAction(QStringLiteral("Trunk System"));
  m.new_trunk->setVisible(false);
  m.delete_system = t->addAction(QStringLiteral("Delete System"));
  m.copy_system = t->addAction(QStringLiteral("Copy System"));
  m.paste_system = t->addAction(QStringLiteral("Paste System"));
  t->addSeparator();
  m.sort_by_name = t->addAction(QStringLiteral("Sort Systems By Name"));
  m.sort_by = t->addMenu(QStringLiteral("Sort Systems By"));
  m.sort_quick_key = m.sort_by->addAction(QStringLiteral("QuickKey"));
  m.sort_quick_key_uniden = m.sort_by->addAction(QStringLiteral("QuickKey (Uniden)"));
  m.sort_car = t->addMenu(QStringLiteral("Sort Car by"));
  m.sort_car_driver = m.sort_car->addAction(QStringLiteral("Driver"));
  m.sort_car_number = m.sort_car->addAction(QStringLiteral("Number"));
  m.sort_car->setEnabled(false);
  m.autosort = t->addAction(QStringLiteral("AutoSort By Name"));
  m.autosort->setCheckable(true);
  m.copy_qkey_in_name = t->addAction(QStringLiteral("Copy Qkey in SystemName"));
  t->addSeparator();
  m.collapse_all = t->addAction(QStringLiteral("Collapse All"));
  m.expand_all = t->addAction(QStringLiteral("Expand All"));
  return m;
}

void browser_menu::for_selection(bool system_node, bool group_node, bool race_shown) {
  // True on a system node or when no group node is selected. For example, (false, true, false)
  // disables it and (false, false, false) enables it.
  new_system->setEnabled(system_node || !group_node);
  delete_system->setEnabled(system_node);
  // Renaming needs a group node while no race system is shown.
  rename_group->setEnabled(group_node && !race_shown);
  delete_group->setEnabled(group_node);
  copy_group->setEnabled(group_node);
  edit_groups->setEnabled(false);  // the group setup dialog is not part of this build
  // The car sort submenu follows race_shown and overrides the disabled state build gave it.
  sort_car->setEnabled(race_shown);
}

}  // namespace kav
