// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame's only door into the two editors: the system parameters editor
// and the channel table editor, and the document they edit. The frame calls
// them at the fixed moments (write back before leaving a system, load when
// showing one); changes to a system's groups and channels go through the
// document, whichever window makes them.
//
// The editors follow the model: when the loaded system is changed by anyone
// but the editors and the document, both reload it; when it is removed or
// everything is cleared, they show nothing and never write into that slot
// again. A reload keeps nothing the editors held, so whoever replaces a system
// the user may be editing writes the editors back first (the file commands
// and the scanner transfers do).
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace kav {

class editor_tools;
class form_freq;
class form_general;
class table_document;
class workspace;

class editor_host : public QObject {
  Q_OBJECT
 public:
  editor_host(workspace& ws, QWidget* parent_widget);
  ~editor_host() override;

  // The editors' windows.
  QWidget* general_window() const;
  QWidget* table_window() const;
  form_freq* table_editor() const { return table_; }
  form_general* general_editor() const { return general_; }
  // The shown system's tables, their one edit path and its history.
  table_document& document() const { return *document_; }
  // The group setup and fill tools of the table editor.
  editor_tools* tools() const;
  // Prints the shown group (the table editor's toolbar button).
  QAction* print_group_action() const { return print_group_; }
  // The editors' own menus for the menu bar while they are shown.
  QMenu* general_menu() const;
  QList<QMenu*> table_menus() const;

  // The system loaded into the editors; 0 when none.
  int loaded() const { return loaded_; }

  // Channel store and system record of `slot` from the editors into the model.
  void write_back(int slot);
  // The table check of a group (1-based) of the shown system.
  void check_group(int group);
  // The parameters editor's contents into the system.
  void apply_general(int slot);
  // Switches the table editor to the system's class and loads `slot` into both editors.
  void load(int slot);
  // Forgets the loaded system (its data is gone); the editors show nothing.
  void reset();
  // Brings the tab of group g (1-based) to the front.
  void show_group(int group);
  // Redraws the current group (after a refresh mark).
  void redraw();
  // The parameters editor shows a new default folder.
  void set_default_path(const QString& folder);

 signals:
  void system_renamed(int slot, const QString& text);  // the name as it is being typed
  void labels_changed();                               // names, quick keys or icons changed: relabel the browser
  void default_path_requested();
  void group_shown(int group);  // the user brought the tab of a group (0-based) to the front

 private:
  void switch_mode(int slot);

  workspace& ws_;
  table_document* document_ = nullptr;
  form_general* general_ = nullptr;
  form_freq* table_ = nullptr;
  int loaded_ = 0;
  QMenu* print_menu_ = nullptr;
  QAction* print_group_ = nullptr;
};

}  // namespace kav
