// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the import and export tools of the channel table editor: the CSV
// mapper, the CSV export and the catcher that suits the current system.
#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

namespace kav {

class csv_mapper_window;
class frequency_catcher;
class table_document;
class trunk_catcher;
class workspace;

class csv_tools : public QObject {
  Q_OBJECT
 public:
  csv_tools(workspace& ws, table_document& document, QWidget* window);

  // The editor menu's "CSV File", "&Export CSV Data" and "Web/Trunk &Catcher".
  void add_entries(QMenu* menu);

  // The mapper stays beside the editors; a second call brings it forward.
  void open_mapper();
  // The export dialog, modal.
  void export_csv();
  // The trunk catcher for a trunk system, else the frequency catcher (modal).
  void open_catcher();

  // The open windows, when there are.
  csv_mapper_window* mapper() const;
  trunk_catcher* trunk() const;

 signals:
  // The mapper made a system.
  void system_created(int slot);

 private:
  workspace& ws_;
  table_document& document_;
  QWidget* window_;
  QPointer<csv_mapper_window> mapper_;
  QPointer<trunk_catcher> trunk_;
};

}  // namespace kav
