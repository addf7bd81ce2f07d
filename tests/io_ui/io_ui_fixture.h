// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with the import and export tools, and what their tests share.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "app/app_fixture.h"
#include "editor/form_freq.h"
#include "io_ui/csv_tools.h"

namespace kav::test {

struct io_ui_fixture : app_fixture {
  form_freq& editor() { return *window->editors().table_editor(); }

  // Writes rows (first values: frequency, name) into a group of the shown system.
  void set_rows(int group, const std::vector<QStringList>& rows) {
    editor().document().edit(QStringLiteral("test rows"), [&](const system_tables& t) {
      auto& table = t.grid.groups[std::size_t(group)];
      table.rows.assign(rows.size(), QStringList(conv_values, QString()));
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (int v = 0; v < rows[r].size(); ++v) table.rows[r][v] = rows[r][v];
    });
  }

  // Triggers an entry that opens a modal dialog of type D and runs `act` on it while it is open.
  template <typename D, typename F>
  bool with_modal(QAction* entry, F act) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = true;
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    entry->trigger();
    return seen;
  }
};

// The window's button with this caption (the first, when several share it).
inline QPushButton* button(QWidget& w, const QString& caption) {
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

// Saves a picture of a window for a look by eye.
inline void grab(QWidget& w, const QString& name) { w.grab().save(QStringLiteral("/tmp/kav_io_ui_%1.png").arg(name)); }

}  // namespace kav::test
