// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_menus.h"

#include <QMenuBar>

#include "model/screen_rules/frame_rules.h"

namespace kav {
namespace {

// built=false only disables the entry; its visibility is set separately where needed.
QAction* entry(QMenu* menu, const char* caption, bool built = true) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setEnabled(built);
  return a;
}

}  // namespace

// The order of the calls is the order on screen. The bar owns each menu it adds and each menu owns
// the actions it creates, so the returned struct holds plain pointers into that tree.
main_menus main_menus::build(QMenuBar* bar) {
  main_menus m;
  m.file = bar->addMenu(QStringLiteral("&File"));
  m.file_new = m.file->addMenu(QStringLiteral("New"));
  m.new_conv = entry(m.file_new, "Conv. System");
  m.new_race = entry(m.file_new, "Race System");
  m.new_trunk = entry(m.file_new, "Trunk System");
  // Hidden, but still enabled; connect_menus connects nothing to it.
  m.new_trunk->setVisible(false);
  m.new_group = entry(m.file_new, "Group");
  m.file->addSeparator();
  m.quick_save = entry(m.file, "Quick Save All Systems");
  m.file->addSeparator();
  m.open_system = entry(m.file, "Open System");
  m.save_system = entry(m.file, "Save System");
  m.save_system_as = entry(m.file, "Save System As");
  m.close_system = entry(m.file, "Close System");
  m.file->addSeparator();
  m.open_profile = entry(m.file, "Open Profile");
  m.save_profile = entry(m.file, "Save Profile");
  m.save_profile_as = entry(m.file, "Save Profile As");
  // mainform enables it when caption_changed arrives with a profile path set, and disables it
  // again when the path is empty.
  m.close_profile = entry(m.file, "Close profile", false);  // while a profile is open
  m.file->addSeparator();
  m.close_all = entry(m.file, "Close All Systems");
  m.file->addSeparator();
  m.file_import = m.file->addMenu(QStringLiteral("Import"));
  m.import_csv = entry(m.file_import, "CSV Files");
  m.import_mem_batch = entry(m.file_import, "MEM batch import");
  m.import_uasd = entry(m.file_import, "UASD Files");
  m.import_uasd_batch = entry(m.file_import, "UASD Files Batch ");
  m.file->addSeparator();
  m.profile_creator = entry(m.file, "Profile Creator");
  m.clear_backups = entry(m.file, "Clear All Backup Files");
  m.create_systems = entry(m.file, "Create System(s)");
  m.file->addSeparator();
  m.exit = entry(m.file, "Exit");

  m.view = bar->addMenu(QStringLiteral("&View"));
  m.system_editor = entry(m.view, "System Editor");
  // System Editor starts checked; show_page keeps exactly one of the two View entries checked.
  m.system_editor->setCheckable(true);
  m.system_editor->setChecked(true);
  m.configuration_editor = entry(m.view, "Configuration Editor");
  m.configuration_editor->setCheckable(true);

  // The title comes from product::scanner_model; startup sets it again.
  m.scanner = bar->addMenu(product::scanner_model);
  m.read_data = entry(m.scanner, "Read Data");
  m.read_data->setShortcut(QKeySequence(Qt::Key_F5));
  m.send_data = entry(m.scanner, "Send Data");
  m.send_data->setShortcut(QKeySequence(Qt::Key_F6));
  m.scanner->addSeparator();
  m.backup_whole = entry(m.scanner, "Backup Whole Scanner\u2026");
  m.restore_whole = entry(m.scanner, "Restore Whole Scanner\u2026");
  // The separator is kept so it can be hidden together with Virtual Control; addSeparator returns
  // it as an action.
  m.virtual_control_separator = m.scanner->addSeparator();
  // Disabled and hidden, so its F12 shortcut does not trigger it.
  m.virtual_control = entry(m.scanner, "Virtual Control", false);
  m.virtual_control->setShortcut(QKeySequence(Qt::Key_F12));
  m.virtual_control->setVisible(false);
  m.virtual_control_separator->setVisible(false);
  m.scanner->addSeparator();
  m.comm_setup = entry(m.scanner, "RS232 &Communication Setup");

  m.setup = bar->addMenu(QStringLiteral("&Setup"));
  m.search_lockouts = entry(m.setup, "Search L/O Frequencies");
  m.software_options = entry(m.setup, "Software Options");
  m.quick_keys = m.setup->addMenu(QStringLiteral("QuickKeys"));
  m.overview_per_system = entry(m.quick_keys, "Overview Per System");
  m.overview_per_key = entry(m.quick_keys, "Overview Per QuickKey");
  m.system_qkey_status = entry(m.quick_keys, "System Quickkey Status");

  m.internet = bar->addMenu(QStringLiteral("&Internet"));
  m.radio_reference = m.internet->addMenu(QStringLiteral("RadioReference"));
  m.rr_conventional = entry(m.radio_reference, "Conventional System");
  // Only the conventional entry is connected; this one stays hidden and disabled.
  m.rr_trunk = entry(m.radio_reference, "Trunk Systems", false);
  m.rr_trunk->setVisible(false);

  m.help = bar->addMenu(QStringLiteral("&Help"));
  m.manual = entry(m.help, "Open Software Manual");
  m.about = entry(m.help, "About");
  return m;
}

}  // namespace kav
