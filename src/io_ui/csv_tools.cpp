// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/csv_tools.h"

#include <QMenu>

#include "document/table_document.h"
#include "io_ui/csv_mapper_window.h"
#include "io_ui/export_csv_dialog.h"
#include "io_ui/frequency_catcher.h"
#include "io_ui/trunk_catcher.h"

namespace kav {

// The tools object is a child of the editor window and is destroyed with it. The workspace and the
// document are held by reference, so both must outlive it.
csv_tools::csv_tools(workspace& ws, table_document& document, QWidget* window)
    : QObject(window), ws_(ws), document_(document), window_(window) {}

void csv_tools::add_entries(QMenu* menu) {
  menu->addSeparator();
  connect(menu->addAction(QStringLiteral("CSV File")), &QAction::triggered, this, &csv_tools::open_mapper);
  connect(menu->addAction(QStringLiteral("&Export CSV Data")), &QAction::triggered, this, &csv_tools::export_csv);
  connect(menu->addAction(QStringLiteral("Web/Trunk &Catcher")), &QAction::triggered, this, &csv_tools::open_catcher);
}

csv_mapper_window* csv_tools::mapper() const { return mapper_; }
trunk_catcher* csv_tools::trunk() const { return trunk_; }

void csv_tools::open_mapper() {
  // mapper_ is a QPointer, so it reads null again once the mapper window has been destroyed, and
  // only then is a new one built. Otherwise the existing window comes forward with whatever it had
  // loaded.
  if (!mapper_) {
    mapper_ = new csv_mapper_window(ws_, &document_, window_);
    // Qt::Window makes the mapper a separate top-level window while window_ still owns it.
    mapper_->setWindowFlag(Qt::Window);
    connect(mapper_, &csv_mapper_window::system_created, this, &csv_tools::system_created);
  }
  mapper_->show();
  mapper_->raise();
  mapper_->activateWindow();
}

void csv_tools::export_csv() {
  export_csv_dialog dialog(ws_, document_, window_);
  dialog.exec();
}

void csv_tools::open_catcher() {
  // Systems that are not in trunk mode get a new modal frequency catcher on each call, and exec
  // blocks until it closes.
  if (document_.mode() != table_mode::trunk) {
    frequency_catcher dialog(ws_, document_, window_);
    dialog.exec();
    return;
  }
  if (!trunk_) {
    trunk_ = new trunk_catcher(ws_, window_);
    trunk_->setWindowFlag(Qt::Window);
    // WA_DeleteOnClose destroys the catcher when it is closed. trunk_ then resets to null, so the
    // next call builds a fresh one.
    trunk_->setAttribute(Qt::WA_DeleteOnClose);
  }
  trunk_->show();
  trunk_->raise();
}

}  // namespace kav
