// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The group setup and fill tools of the channel table editor: each slot opens its
// dialog with the shown system's data and applies the result through the
// document's one edit path, so every change is one step that is shown and announced.
#include <QObject>
#include <QPointer>

#include "editor/find_dialog.h"
#include "model/rules/group_tools.h"

class QMenu;
class QWidget;

namespace kav {

class channel_table_view;
class table_document;
class workspace;

class editor_tools : public QObject {
  Q_OBJECT
 public:
  editor_tools(workspace& ws, table_document& document, channel_table_view& view, QWidget* parent_widget);

  // The tools' entries under their menu captions, for a menu of the editor.
  void add_entries(QMenu* menu);

  // The Find/Replace window while it is open.
  find_dialog* find_window() const { return find_; }

 public slots:
  void open_group_setup();
  // "Justify Name Tags" on the current table.
  void justify_names(bool center);
  void open_easy_fill();
  void open_find(bool replace);
  void open_copy_channels();
  void open_copy_groups();
  void open_default_data();

 private:
  bool has_system() const;
  void find(int column, const QString& text);
  void step_find(int column, const QString& text);
  void replace(int column, const QString& find, const QString& replace);
  // Colours and selects the matches of the last Find in the shown table.
  void show_found(int table);

  workspace& ws_;
  table_document& document_;
  channel_table_view& view_;
  QWidget* parent_;
  QPointer<find_dialog> find_;
  int search_row_ = 0;
  std::vector<found_cell> found_;
  int found_column_ = 1;
  int found_slot_ = 0;
};

}  // namespace kav
