// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The doors to the two quick-key overviews: the browser's "Overview" and its
// "Add:"/"QuickKeys:" captions, the parameters editor's "QKey OverView" and
// the "Setup" › "QuickKeys" menu. The editors are written back first so the
// overview sees the latest edits; the moves reach the browser and the
// editors through the model as they are made.
#include <QObject>

class QAction;
class QWidget;

namespace kav {

class editor_host;
class system_browser;
class workspace;

class qview_commands : public QObject {
  Q_OBJECT
 public:
  qview_commands(workspace& ws, system_browser& browser, editor_host& editors, QWidget* window);

  // The layout of all systems; afterwards the browser shows slot 1 with its quick-key labels.
  void overview_per_system();
  // The groups per system quick key.
  void overview_per_key();
  // The channel editor's "QuickKey Overview": the group keys of the shown system only.
  void overview_of_shown_system();
  QAction* editor_overview_action() const { return editor_overview_; }

 private:
  // The layout viewer over all systems, or over the groups of `only_slot` with the selector hidden.
  void layout_viewer(int only_slot);

  workspace& ws_;
  system_browser& browser_;
  editor_host& editors_;
  QWidget* window_;
  QAction* editor_overview_;
};

}  // namespace kav
