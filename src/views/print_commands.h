// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print entries of the windows: channel lists and a trunk system's
// settings, to a printer, a preview or a PDF file.
#include <QObject>
#include <functional>
#include <vector>

#include "views/report.h"

class QAction;
class QMenu;
class QWidget;

namespace kav {

class scanner_model;
class workspace;

enum class print_target { printer, preview, pdf };

// What the group editor shows once it is written back; slot 0: no system.
struct editor_position {
  int slot = 0;
  int group = 0;        // 0-based, as the tabs
  int rows_shown = 20;  // rows of the group shown
};

class print_commands : public QObject {
  Q_OBJECT
 public:
  // `window` parents the print and preview dialogs; the workspace's dialogs ask for PDF names.
  print_commands(workspace& ws, QWidget* window);

  // Adds the submenus "&Print", "Print Pre&view" and "&Export as PDF", each with
  // "Current Group", "All Groups" and "Trunk System settings". `prepare` writes
  // the editor back and says what it shows.
  // Returns the entry that prints the current group on the printer (the editor's toolbar button).
  QAction* add_group_editor_entries(QMenu* menu, std::function<editor_position()> prepare);

  // Group g (0-based, as the editor's tabs) of a system; `rows_shown` is the
  // number of rows of the group the editor shows.
  void current_group(int slot, int g, int rows_shown, print_target target);
  // Every group whose tab is shown, each a document of its own.
  void all_groups(int slot, int rows_shown, print_target target);
  // Only for a trunk system; `current_group` names the group in a problem message.
  void trunk_settings(int slot, int current_group, print_target target);
  // The quick-key overview: the system keys of all systems (slot 0) or the group keys of one system.
  void quick_keys(int slot, print_target target);

 private:
  // `groups` names the group of each document in a problem message.
  void output(const std::vector<report_document>& docs, const std::vector<int>& groups, print_target target,
              const QString& name);
  workspace& ws_;
  scanner_model& model_;
  QWidget* window_;
};

}  // namespace kav
