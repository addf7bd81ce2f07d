// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system parameters editor: name, quick key, type, lockout, data skip,
// alert, channel delay, hold time, enabled group quick keys and website of the
// current system. Loaded with `vulmetdata`, written back with `bewaar_global`;
// the enabled group quick keys are steps of the document's edit path as soon
// as a box is ticked.
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>

#include "model/rules/system_params_rules.h"
#include "model/workspace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;

namespace kav {

class quick_key_panel;
class table_document;

class form_general : public QWidget {
  Q_OBJECT
 public:
  form_general(workspace& ws, table_document& document, QWidget* parent = nullptr);
  ~form_general() override;

  // Loads the controls from a slot's records. Whatever the editor writes into
  // the model it announces with itself as the origin.
  void vulmetdata(int slot);
  // Writes the controls back into the slot loaded last (another slot is left alone), then asks for an icon refresh.
  void bewaar_global(int slot);
  // Writes back as bewaar_global (without the icon refresh) and renames the browser node.
  void apply();
  int current_slot() const { return slot_; }

  // Forgets the loaded system (it was removed or everything was cleared): empties the name and
  // file-name boxes and chooses no quick key; nothing is written back until the next load.
  void clear_boxes();
  // The default folder shown in the bottom strip.
  void set_default_path(const QString& folder);
  // The one-shot quick-key relabelling (also started 100 ms after a choice).
  void refresh_quick_keys();
  // Colours the boxes of group quick keys that groups use but the system does not enable.
  void warn_group_qkeys();

  // Node text for Apply; the main window may supply the quick-key label of the browser.
  std::function<QString(int slot)> node_text;
  // The desktop's "open" action; replaced in tests.
  std::function<void(const QUrl&)> open_url;

  QMenu* sysedit_menu() const { return menu_; }

  // Parts, for tests and the main window.
  QLineEdit* name_box() const { return name_; }
  QLabel* name_counter() const { return counter_; }
  QComboBox* quick_key_box() const { return qkey_; }
  QComboBox* type_box() const { return type_; }
  QComboBox* delay_box() const { return delay_; }
  QLabel* delay_unit_label() const { return delay_unit_; }
  QLineEdit* hold_box() const { return hold_; }
  QSlider* hold_slider() const { return slider_; }
  QLineEdit* website_box() const { return website_; }
  QLineEdit* file_box() const { return file_; }
  QCheckBox* group_qkey_box(int position) const { return boxes_[position]; }  // 0..9 = "1".."9","0"
  QCheckBox* lockout_box() const { return lockout_; }
  QCheckBox* data_skip_box() const { return data_skip_; }
  QCheckBox* alert_box() const { return alert_; }
  QToolButton* easypick_caption() const { return easypick_; }
  quick_key_panel* easypick_panel() const { return panel_; }
  QTabWidget* pages() const { return pages_; }
  QTableWidget* trunk_frequencies() const { return trunk_freqs_; }
  const system_params& params() const { return params_; }
  void choose_quick_key(int position);  // as a user choice of the drop-down
  void choose_type(int visible_index);  // 0 "Conventional", 1 "Race", 2 the trunk type loaded
  void justify();
  void open_website();
  void clear_filenames();
  void enable_group_qkeys_for_all();
  // "Set Parameters for All Systems": the Change System Settings dialog.
  void set_parameters_for_all();

 signals:
  void system_renamed(int slot, const QString& node_text);
  void refresh_icons();
  // The type changed: the main window switches the channel table editor's mode.
  void type_changed(int slot);
  // A quick key was chosen: the browser refreshes its quick-key labels.
  void quick_keys_changed();
  void status_requested();    // "Status": the System Quickkeys window
  void overview_requested();  // "QKey OverView"
  void default_path_requested();
  // F3: the frequency lookup, with the trunk-frequency box's text (there is none in this build).
  void fcc_lookup_requested(const QString& frequency);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* build_general_page();
  void build_menu();
  void to_controls();
  void from_controls();
  void show_type(const type_effects& fx);
  void show_trunk_pages();
  void show_type_choice();
  // Asks before a trunk system becomes of type `code`.
  bool convert_trunk(int code);
  void hold_edited(const QString& text);
  void show_easypick(bool on);
  // The quick key and the group quick-key boxes follow the record: the steps of the document change
  // them too (a key enabled in the group editor, a drop in a quick-key view, an undo).
  void follow_record();
  // The boxes as ticked, as one step named `what`.
  void store_group_qkeys(const QString& what);
  std::vector<const system_record*> all_records() const;  // of the systems in use
  const system_slot* record() const;

  workspace& ws_;
  table_document& document_;
  int slot_ = 0;
  system_params params_;
  trunk_record loaded_trs_{};
  std::array<trkfr_row, trkfr_rows + 1> loaded_trkfr_{};
  bool loading_ = false;

  QTabWidget* pages_;
  QLabel* header_;
  QLineEdit* name_;
  QLabel* counter_;
  QComboBox* qkey_;
  QLabel* qkey_label_;
  QToolButton* easypick_;
  quick_key_panel* panel_;
  QComboBox* type_;
  QCheckBox* lockout_;
  QCheckBox* data_skip_;
  QCheckBox* alert_;
  QComboBox* delay_;
  QLabel* delay_unit_;
  QLineEdit* hold_;
  QSlider* slider_;
  std::array<QCheckBox*, 10> boxes_{};
  QLineEdit* website_;
  QLineEdit* file_;
  QLabel* default_path_;
  QLabel* trunk_type_;
  QTableWidget* trunk_freqs_;
  QList<QLabel*> prefix_captions_;
  QTimer* qkey_timer_;
  QMenu* menu_;
};

}  // namespace kav
