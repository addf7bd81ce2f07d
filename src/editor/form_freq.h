#pragma once
// The channel table editor: the groups of the current system as group tabs
// with one channel table each, the group header strip, the column edit strip
// and the status bar. It holds the channels of one system, loaded from and
// written back to the system's channel store.
#include <QHash>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "editor/table_diff.h"
#include "model/data/channel_store.h"
#include "model/rules/channel_entry_rules.h"
#include "model/rules/table_ops.h"
#include "model/settings/name_history.h"
#include "model/workspace.h"

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QUndoGroup;
class QUndoStack;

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
class table_step;
struct default_data;
struct option_flags;

// What the editor uses from start-up; any of them may be missing (defaults apply).
struct editor_services {
  settings_store* settings = nullptr;     // column widths
  const option_flags* options = nullptr;  // "softoption" flags
  const band_plan* plan = nullptr;
  const default_data* defaults = nullptr;
};

// Cells of tables 0..19: 20 groups of 200 rows of the layout's values.
using table_scratch = std::vector<std::vector<QStringList>>;

class form_freq : public QWidget {
  Q_OBJECT
 public:
  explicit form_freq(workspace& ws, QWidget* parent = nullptr);
  ~form_freq() override;

  void set_services(const editor_services& services);

  // One undoable step named `what` ("Fill Down", "Easy Fill", ...): `change` edits the grid of the shown
  // system and its group records (index 1..99 as in system_slot::groups); the editor records what changed,
  // shows it, and announces it to the model. Returns false when nothing changed (no step is pushed).
  using table_change = std::function<void(channel_grid& grid, group_records& groups)>;
  bool edit_tables(const QString& what, const table_change& change);
  // The shown system's history (null when none is shown), and the Edit menu's Undo and Redo.
  QUndoStack* undo_stack() const;
  QAction* undo_action() const { return undo_; }
  QAction* redo_action() const { return redo_; }

  // Editor mode; each rebuilds headings, widths and value lists. With a system
  // shown, its tables are written back first and read again in the new layout.
  void switch_conv();
  void switch_trunk();
  void switch_race();
  table_mode mode() const { return mode_; }

  // Loads the channel store of a slot into the tables. Whatever the editor writes into the model
  // (records, the store) it announces with itself as the origin.
  void load_system(int slot);
  // Checks the shown group, stores its header and writes the tables into the
  // slot's store; a store that cannot be written is told to the user (false).
  bool write_back();
  int current_slot() const { return slot_; }
  // Forgets the shown system (after it was closed) and shows empty tables.
  void clear_system();

  // The group switch (0-based table); hidden groups are not shown.
  void show_group(int table);
  int current_group() const { return current_; }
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

  table_scratch vultabel() const;
  void createdata_fromtab(const table_scratch& scratch);

  // Default data into the current row (conventional or race / trunk).
  void fil_defdata();
  void fil_defdatat();

  // "Check Table using Bandplan": the current group or tables 0..19; conventional only.
  void check_with_band_plan(bool all_groups);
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
  const channel_grid& grid() const { return grid_; }
  channel_table_view* table_view() const { return view_; }
  group_table_model* table_model() const { return model_; }
  group_header_strip* header_strip() const { return header_; }
  car_strip* car_panel() const { return cars_; }
  edit_strip* column_strip() const { return strip_; }
  group_tab_bar* tab_bar() const { return tabs_; }
  editor_status_bar* status_bar() const { return status_; }
  tone_suggestion_panel* tone_panel() const { return tones_; }
  const std::vector<int>& widths(table_mode mode) const { return widths_[int(mode)]; }
  // The one-second status pass (also run by the timer).
  void refresh_status();

 signals:
  // A group name was stored (slot, 1-based group, name): the browser relabels its node.
  void group_renamed(int slot, int group, const QString& name);
  void group_shown(int table);
  // The group quick-key enable string of the slot changed (system parameters editor reloads its boxes).
  void group_qkeys_changed(int slot);
  void band_plan_requested();
  void fcc_lookup_requested(const QString& frequency);
  // "Select Default Path": the main window opens its default-path dialog.
  void default_path_requested();
  // The Edit menu's shortcuts must not act while the group name box has the focus.
  void edit_menu_enabled(bool enabled);
  void software_options_requested();

 private:
  friend class table_step;
  // The system's history of steps; kept while the editor shows other systems,
  // dropped when the system is closed or found changed by someone else.
  struct slot_history {
    QUndoStack* stack = nullptr;
    channel_grid grid;  // the tables and records as the editor last left them
    group_records records;
  };
  bool push_step(const QString& what, quint64 merge, const table_change& change);
  // Applies a step of the slot's history forward or back and shows it.
  void replay(int slot, const table_diff& diff, bool forward);
  void show_step(const table_diff& diff, int target);
  void use_history(int slot);
  void drop_history(int slot);
  void build_toolbars();
  // The selection as the table operations take it, and the selection they leave.
  table_range selection() const;
  void show_selection(const table_range& sel);
  // A table operation on the shown group's rows at the selection (or `at`), as one step.
  void run(const QString& what, const std::function<table_edit(table_rows&, table_range)>& op,
           std::optional<table_range> at = std::nullopt);
  void copy(bool lines);
  void cut(bool lines);
  void paste(bool lines);
  void paste_frequencies();
  void shift(shift_direction direction);
  void clear_current_group();
  void sort_by(int column, int kind);
  // The toolbar's sort buttons: the ascending or descending sort setting of the system's kind.
  void sort_by_settings(bool ascending);
  // Find (reports shown one by one and written to dupl.txt) or remove duplicate channels.
  void duplicates(bool all, bool remove);
  void switch_mode(table_mode mode);
  void reset_grid();
  void build_menu();
  void rebuild_tabs();
  void show_mode_strips();
  std::vector<bool> cars_in_use() const;
  void apply_widths();
  void show_table(int table);
  void update_strip();
  void fill_defaults_into_current(table_mode mode);
  system_slot* slot_record();
  entry_context context() const;
  bool option(int flag) const;
  void show_keyboard_shortcuts();
  // Tells the model's listeners that this editor changed its system (they know it as the origin).
  void announce();

  workspace& ws_;
  editor_services services_;
  table_mode mode_ = table_mode::conventional;
  channel_grid grid_;
  int slot_ = 0;
  int current_ = 0;
  bool store_blocked_ = false;  // the store holds another kind of system: never overwritten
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
  QTimer* status_timer_;
  QUndoGroup* undo_group_;
  std::map<int, slot_history> histories_;
  int header_session_ = 0;
  bool sort_down_next_ =
      false;  // successive double-click sorts alternate  // header edits of one showing of a group merge into one step
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QMenu* edit_menu_;
  QMenu* tools_menu_;
  editor_tools* tools_;
  QMenu* popup_;
  QAction* reset_width_ = nullptr;
  QAction* shortcuts_ = nullptr;
  QToolBar* toolbar1_;
  QToolBar* toolbar2_;
  QHash<QString, QAction*> commands_;  // the commands the toolbars repeat
  QList<QAction*> frame_slots_;        // placeholders on the toolbars for the frame's commands
  // Where the user was in the system shown last, for a reload of the same system.
  struct place {
    int slot = 0, group = 0, row = 0, column = 0, hscroll = 0, vscroll = 0;
  } left_;
};

}  // namespace kav
