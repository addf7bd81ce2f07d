// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window on a fresh program folder, with scripted answers.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <memory>

#include "app/editor_host.h"
#include "app/file_commands.h"
#include "app/mainform.h"
#include "app/system_browser.h"
#include "model/workspace.h"
#include "scripted_dialogs.h"
#include "support/wait_for.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kav::test {

struct app_fixture : ::testing::Test {
  QTemporaryDir dir;
  scripted_dialogs script;
  std::unique_ptr<workspace> ws;
  std::unique_ptr<mainform> window;

  void SetUp() override { start(); }

  // (Re)starts the program on the same folder, as after an exit.
  void start() {
    window.reset();
    ws = std::make_unique<workspace>(script, dir.path());
    window = std::make_unique<mainform>(*ws);
  }

  scanner_model& model() { return ws->model(); }
  system_browser& browser() { return window->browser(); }
  file_commands& commands() { return window->commands(); }
  QString home() const { return dir.path(); }

  // A new conventional system with a name and quick key field; returns its slot.
  int add_system(const QString& name, const QString& qkey = QString()) {
    browser().new_system(sys_class::conventional);
    const int n = model().current_system;
    model().slot(n).sys[sysdata::name] = name;
    model().slot(n).sys[sysdata::quick_key] = qkey;
    model().notify_changed(n);
    return n;
  }

  // An entry of the table editor's menus by its captions, e.g. "&Export as PDF>Current Group".
  QAction* editor_entry(const QString& path) {
    for (QMenu* menu : window->editors().table_menus())
      if (QAction* a = entry_in(menu, path.split(u'>'))) return a;
    return nullptr;
  }

 private:
  static QAction* entry_in(QMenu* menu, const QStringList& parts) {
    for (QAction* a : menu->actions()) {
      if (a->text() != parts.first()) continue;
      if (parts.size() == 1) return a;
      if (a->menu())
        if (QAction* found = entry_in(a->menu(), parts.mid(1))) return found;
    }
    return nullptr;
  }
};

}  // namespace kav::test
