// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qview_commands.h"

#include "app/editor_host.h"
#include "app/system_browser.h"
#include "model/workspace.h"
#include "views/print_commands.h"
#include "views/qview_window.h"
#include "views/qviews_window.h"

namespace kav {

qview_commands::qview_commands(workspace& ws, system_browser& browser, editor_host& editors, QWidget* window)
    : QObject(window), ws_(ws), browser_(browser), editors_(editors), window_(window) {}

void qview_commands::overview_per_system() {
  editors_.write_back(editors_.loaded());
  qview_window window(editors_.document(), window_);
  print_commands printing(ws_, &window);
  connect(&window, &qview_window::print_requested, &printing,
          [&printing](int slot) { printing.quick_keys(slot, print_target::printer); });
  if (window.exec() == QDialog::Accepted) browser_.mark_refresh();
  browser_.show_system(1);
  browser_.set_labels_shown(true);
}

void qview_commands::overview_per_key() {
  editors_.write_back(editors_.loaded());
  qviews_window window(editors_.document(), window_);
  if (window.exec() == QDialog::Accepted) browser_.mark_refresh();
}

}  // namespace kav
