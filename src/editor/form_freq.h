// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel table editor: the groups of the document's system as group
// tabs with one channel table each, the group header strip, the column edit
// strip, the status bar, the menus and the toolbars. The document holds the
// tables; this window shows them and turns the user's commands into its steps.
#include <QHash>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "document/table_document.h"
#include "model/data/channel_store.h"
#include "model/rules/channel_entry_rules.h"
#include "model/rules/table_ops.h"
#include "model/settings/name_history.h"
#include "model/workspace.h"

class QAction;
class QMenu;
class QToolBar;

namespace kav {

class band_plan;
class car_strip;
class channel_table_view;
class edit_strip;
class editor_status_bar;
class group_header_strip;
class group_tab_bar;
class group_table_model;
class settings_store;
class tone_suggestion_panel;
class editor_tools;
class table_commands;
struct default_data;
struct option_flags;

// What the editor uses from start-up; any of them may be missing (defaults apply).
struct editor_services {
  settings_store* settings = nullptr;     // column widths
  const option_flags* options = nullptr;  // "softoption" flags
  const band_plan* plan = nullptr;
  const default_data* defaults = nullptr;
};

class form_freq : public QWidget {
  Q_OBJECT
 public:
  form_freq(workspace& ws, table_document& document, QWidget* parent = nullptr);
  ~form_freq() override;

  void set_services(const editor_services& services);

  // The tables shown, their edit path and history.
  table_document& document() const { return document_; }
  // The Edit menu's Undo and Redo of the shown system's history.
  QAction* undo_action() const { return undo_; }
  QAction* redo_action() const { return redo_; }

  // Editor mode; each rebuilds headings, widths and value lists. With a system
  // shown, its tables are written back first and read again in the new layout.
  void switch_conv();
  void switch_trunk();
  void switch_race();
  table_mode mode() const { return document_.mode(); }

  // Loads the channel store of a slot into the tables; the same system loaded again keeps the user's place.
  void load_system(int slot);
  // Checks the shown group, stores its header and writes the tables into the
  // slot's store; a store that cannot be written is told to the user (false).
  bool write_back();
  int current_slot() const { return document_.slot(); }
  // Forgets the shown system (after it was closed) and shows empty tables.
  void clear_system();

  // The group switch (0-based table): the group left is stored and checked; hidden groups are not shown.
  void show_group(int table);
  // The table check of one group (0-based table).
  void check_memtab(int group);
  // Group header strip: load from / store into the group record.
  void showgroup();
  void group_opslaan();

  // Race systems: store the car strip into the current car's record, and the car commands.
  void race_opslaan2();
  void add_car();
  void delete_car();
  void sorteercar();
  void step_car(int direction);

  // Default data into the current row (conventional or race / trunk).
  void fil_defdata();
  void fil_defdatat();

  void reset_table_width();
  // Reads the shown table's widths into the mode's set and writes all three sets.
  void store_widths();

  // Names met so far; the scanner reader adds to it.
  name_history& history() { return history_; }
  // When the window closes: stores the column widths and writes the name history.
  void close_editor();

  // The editor's own menus for the main window's menu bar (Edit, Tools), its
  // entries for the frame's View and Help menus, the table's popup menu and the
  // two toolbar rows.
  QList<QMenu*> editor_menus() const { return {edit_menu_, tools_menu_}; }
  // The group setup and fill tools behind the menu entries.
  editor_tools* tools() const { return tools_; }
  QAction* reset_width_action() const { return reset_width_; }
  QAction* shortcuts_action() const { return shortcuts_; }
  QMenu* popup_menu() const { return popup_; }
  QList<QToolBar*> toolbars() const { return {toolbar1_, toolbar2_}; }
  // The frame's commands shown on the toolbar rows.
  struct frame_actions {
    QAction *open_system, *save_system, *read_data, *send_data, *manual, *browser;
    QAction* print_group = nullptr;
    QAction* qkey_overview = nullptr;
  };
  void set_frame_actions(const frame_actions& actions);

  // Parts, for the main window's keyboard handling and for tests.
  channel_table_view* table_view() const { return view_; }
  group_table_model* table_model() const { return model_; }
  group_header_strip* header_strip() const { return header_; }
  car_strip* car_panel() const { return cars_; }
  edit_strip* column_strip() const { return strip_; }
  group_tab_bar* tab_bar() const { return tabs_; }
  editor_status_bar* status_bar() const { return status_; }
  tone_suggestion_panel* tone_panel() const { return tones_; }
  const std::vector<int>& widths(table_mode mode) const { return widths_[int(mode)]; }
  // The status bar's counts and positions.
  void refresh_status();

 signals:
  // A group name was stored (slot, 1-based group, name): the browser relabels its node.
  void group_renamed(int slot, int group, const QString& name);
  // The user brought another group to the front.
  void group_shown(int table);
  void band_plan_requested();
  void fcc_lookup_requested(const QString& frequency);
  // "Select Default Path": the main window opens its default-path dialog.
  void default_path_requested();
  // The Edit menu's shortcuts must not act while the group name box has the focus.
  void edit_menu_enabled(bool enabled);
  void software_options_requested();

 private:
  // What a step changed of the shown system, shown.
  void show_change(const table_diff& diff);
  // The current group shown anew: widths, tab, header, cursor, status.
  void show_current();
  table_place place() const;
  void restore_place(const table_place& place);
  void build_toolbars();
  void switch_mode(table_mode mode);
  void build_menu();
  void rebuild_tabs();
  void show_mode_strips();
  std::vector<bool> cars_in_use() const;
  void apply_widths();
  void update_strip();
  entry_context context() const;
  bool option(int flag) const;
  void show_keyboard_shortcuts();

  workspace& ws_;
  table_document& document_;
  editor_services services_;
  std::array<std::vector<int>, 3> widths_;
  name_history history_;

  group_table_model* model_;
  channel_table_view* view_;
  group_header_strip* header_;
  car_strip* cars_;
  edit_strip* strip_;
  group_tab_bar* tabs_;
  editor_status_bar* status_;
  tone_suggestion_panel* tones_;
  int header_session_ = 0;  // header edits of one showing of a group merge into one step
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QMenu* edit_menu_;
  QMenu* tools_menu_;
  editor_tools* tools_;
  table_commands* commands_;
  QMenu* popup_;
  QAction* reset_width_ = nullptr;
  QAction* shortcuts_ = nullptr;
  QToolBar* toolbar1_;
  QToolBar* toolbar2_;
  QHash<QString, QAction*> actions_;  // the commands the toolbars repeat
  QList<QAction*> frame_slots_;       // placeholders on the toolbars for the frame's commands
  // Where the user was in the system shown last, for a reload of the same system.
  struct scroll_place {
    int slot = 0, group = 0, row = 0, column = 0, hscroll = 0, vscroll = 0;
  } left_;
};

}  // namespace kav
