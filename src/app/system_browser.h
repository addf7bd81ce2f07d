// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system browser `TreeView1`: the open systems with their groups, the
// register of slots in use, and the commands on nodes.
#include <QWidget>
#include <optional>

#include "app/browser_menu.h"
#include "model/screen_rules/browser_rules.h"

class QLabel;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kav {

class editor_host;
class workspace;

enum class node_kind { none, system, group, settings };

class system_browser : public QWidget {
  Q_OBJECT
 public:
  system_browser(workspace& ws, editor_host& editors, QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }
  const browser_menu& menu() const { return menu_; }
  QToolButton* labels_button() const { return labels_button_; }
  QToolButton* overview_button() const { return overview_button_; }
  QToolButton* add_system_button() const { return add_system_button_; }
  QToolButton* add_group_button() const { return add_group_button_; }

  // ---- what other commands call
  // The configuration node comes first while it is on.
  void set_show_configuration(bool on);
  // Selects the system's node, which loads and shows it.
  void show_system(int slot);
  // Loads a system into the editors without selecting a node (start-up): the
  // commands on the shown system work before the first click.
  void load_system(int slot);
  // Selects a node by key; false when there is none.
  bool select_key(const QString& key);
  // Rebuilds the node texts (quick-key labels or plain names).
  void rebuild_labels();
  // Node text of a key; empty when there is none.
  QString node_text(const QString& key) const;
  // The system's node carries the mark of a system that came in only in part.
  bool marked_partial(int slot) const;
  QStringList system_keys() const;  // root system nodes, in tree order
  QStringList group_keys(int slot) const;
  int node_count() const;

  // ---- state
  node_kind selected_kind() const { return kind_; }
  int selected_slot() const { return slot_; }
  int selected_group() const { return group_; }
  int shown_system() const { return shown_; }
  bool labels_shown() const { return labels_on_; }
  void set_labels_shown(bool on);
  bool autosort() const;
  void set_autosort(bool on);

  // The refresh mark asks for the labels to be rebuilt a moment later (after
  // a resize, a splitter drag, a rename); changes of the model relabel at once.
  void mark_refresh();
  bool refresh_marked() const { return refresh_mark_; }
  // The refresh timer's work: redraw and rebuild the labels when the mark is set.
  void refresh_tick();

  // ---- commands
  void new_system(const QString& cls);
  void add_group();
  void delete_group();
  void rename_group();
  void copy_group();
  void paste_group();
  void copy_system();
  void paste_system();
  void sort_by_name();
  void sort_by_quick_key(bool uniden);
  // The cars of the shown race system by driver or by number.
  void sort_cars(bool by_driver);
  void copy_quick_keys_into_names();
  void collapse_all();
  void expand_all();
  // The name being typed in the parameters editor, before it reaches the model.
  void show_typed_name(int slot);
  // The table editor brought the tab of a group (0-based) to the front: its node is highlighted.
  void follow_group(int table);

 signals:
  void show_general();         // a system node was selected
  void show_table(int group);  // a group node was selected
  void show_configuration();
  void delete_system_requested();
  void overview_requested();
  void overview_per_key_requested();  // a double click on "QuickKeys:" or "Add:"
  void status_message(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the model announces.
  void add_system_node(int slot);
  void system_changed(int slot);
  void remove_system_node(int slot);
  void remove_all();
  void follow_order();

  QTreeWidgetItem* item_of(const QString& key) const;
  void relabel(QTreeWidgetItem* top);
  void rebuild_group_nodes(int slot);
  QTreeWidgetItem* make_system_item(int slot);
  void add_group_item(QTreeWidgetItem* parent, int slot, int g);
  void on_current_changed(QTreeWidgetItem* item);
  void select(QTreeWidgetItem* item);
  void on_item_changed(QTreeWidgetItem* item);
  void end_rename(QTreeWidgetItem* item);
  QString system_name(int slot) const;
  void select_shown_group();
  void on_context_menu(const QPoint& pos);
  void keep_sorted();
  void update_menu();
  bool shown_is_race() const;
  int label_room(int margin_twips) const;

  workspace& ws_;
  editor_host& editors_;
  QTreeWidget* tree_ = nullptr;
  QToolButton* labels_button_ = nullptr;
  QToolButton* overview_button_ = nullptr;
  QToolButton* add_system_button_ = nullptr;
  QToolButton* add_group_button_ = nullptr;
  browser_menu menu_;
  QTimer* refresh_timer_ = nullptr;

  bool show_configuration_ = false;
  bool labels_on_ = true;
  bool sorted_by_name_ = false;
  bool refresh_mark_ = false;
  QString renaming_;  // key of the group node being renamed in place
  bool rebuilding_ = false;
  node_kind kind_ = node_kind::none;
  int slot_ = 0;
  int group_ = 0;
  int shown_ = 0;
  int copied_system_ = 0;
  std::optional<group_clip> copied_group_;
};

}  // namespace kav
