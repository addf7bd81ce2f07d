// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qview_commands.h"

#include <QAction>

#include "app/editor_host.h"
#include "app/system_browser.h"
#include "model/workspace.h"
#include "views/print_commands.h"
#include "views/qview_window.h"
#include "views/qviews_window.h"

namespace kav {

// Parented to the main window, so it is deleted with that window. The editor action is parented to
// this object.
qview_commands::qview_commands(workspace& ws, system_browser& browser, editor_host& editors, QWidget* window)
    : QObject(window),
      ws_(ws),
      browser_(browser),
      editors_(editors),
      window_(window),
      editor_overview_(new QAction(tr("QuickKey Overview"), this)) {
  // The channel editor's action opens the overview of the loaded system only.
  connect(editor_overview_, &QAction::triggered, this, &qview_commands::overview_of_shown_system);
}

void qview_commands::overview_per_system() {
  // Passing 0 shows every system rather than one slot's groups.
  layout_viewer(0);
  browser_.show_system(1);
  browser_.set_labels_shown(true);
}

void qview_commands::overview_of_shown_system() {
  const int shown = editors_.loaded();
  // Only a loaded slot in 1..max_slots that is in use opens the viewer. A loaded value of 0, for
  // example, does nothing.
  if (shown >= 1 && shown <= max_slots && ws_.model().in_use(shown)) layout_viewer(shown);
}

void qview_commands::layout_viewer(int only_slot) {
  // The loaded editor is written back so the modal viewer reads the latest edits from the
  // document.
  editors_.write_back(editors_.loaded());
  qview_window window(editors_.document(), window_);
  if (only_slot != 0) window.show_only(only_slot);
  // The printing helper and the viewer both live on this stack frame until exec returns. This is
  // why the lambda can hold printing by reference.
  print_commands printing(ws_, &window);
  connect(&window, &qview_window::print_requested, &printing,
          [&printing](int slot) { printing.quick_keys(slot, print_target::printer); });
  // Only an accepted viewer marks the browser for refresh. A rejected one leaves it as it was.
  if (window.exec() == QDialog::Accepted) browser_.mark_refresh();
}

void qview_commands::overview_per_key() {
  // Writes back the loaded editor, as layout_viewer does, before the per-key viewer reads the
  // document.
  editors_.write_back(editors_.loaded());
  qviews_window window(editors_.document(), window_);
  if (window.exec() == QDialog::Accepted) browser_.mark_refresh();
}

}  // namespace kav
