#pragma once
// The frame's only door into the two editors: the system parameters editor
// and the channel table editor. The frame calls them at the fixed moments
// (write back before leaving a system, load when showing one); an editor that
// is not part of this build leaves its place empty.
#include <QObject>

class QWidget;

namespace kav {

class workspace;

class editor_host : public QObject {
  Q_OBJECT
 public:
  editor_host(workspace& ws, QWidget* parent_widget);

  // The editors' windows; nullptr when an editor is not part of this build.
  QWidget* general_window() const { return general_; }
  QWidget* table_window() const { return table_; }

  // Channel store and system record of `slot` from the editors into the model.
  void write_back(int slot);
  // The table check of a group (1-based) of the shown system.
  void check_group(int group);
  // The parameters editor's contents into the system.
  void apply_general(int slot);
  // Switches the table editor to the system's class and loads `slot` into both editors.
  void load(int slot);
  // Empties both editors (no system shown).
  void reset();
  // Brings the tab of group g (1-based) to the front.
  void show_group(int group);
  // Redraws the current group (after a refresh mark).
  void redraw();

 signals:
  void system_renamed(int slot, const QString& name);
  void refresh_icons();
  void type_changed(int slot);

 private:
  workspace& ws_;
  QWidget* general_ = nullptr;
  QWidget* table_ = nullptr;
};

}  // namespace kav
