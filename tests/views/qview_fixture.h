// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with helpers to drive a quick-key overview that one of its
// entries opens as a modal dialog.
#include <QApplication>
#include <QDialog>
#include <QMimeData>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/app_fixture.h"
#include "views/qview_model.h"

namespace kav::test {

struct qview_fixture : app_fixture {
  // Opens a window with `open` and runs `act` on it while it is shown; the
  // window is cancelled afterwards unless `act` closed it. False when no
  // window of type W came.
  template <class W>
  bool with_dialog(const std::function<void()>& open, const std::function<void(W&)>& act) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      if (auto* w = qobject_cast<W*>(dialog)) {
        seen = true;
        act(*w);
      }
      if (dialog->isVisible()) dialog->reject();
    });
    open();
    return seen;
  }

  // Drags rows of one list onto another through the model's own drag data.
  static bool drag(qview_model& m, int from, const std::vector<int>& rows, int to) {
    QModelIndexList indexes;
    for (int r : rows) indexes << m.index(r, 0, m.list_index(from));
    const std::unique_ptr<QMimeData> data(m.mimeData(indexes));
    return data && m.dropMimeData(data.get(), Qt::MoveAction, -1, -1, m.list_index(to));
  }

  static QStringList texts(const qview_model& m, int list) {
    QStringList out;
    for (int r = 0; r < m.rowCount(m.list_index(list)); ++r) out << m.index(r, 0, m.list_index(list)).data().toString();
    return out;
  }

  void set_group(int n, int g, const QString& name, const QString& key, const QString& lockout = "0") {
    group_record& r = model().slot(n).groups[g];
    r[groupdata::name] = name;
    r[groupdata::quick_key] = key;
    r[groupdata::lockout] = lockout;
    r[groupdata::in_use] = QStringLiteral("1");
    model().notify_changed(n);
  }
};

}  // namespace kav::test
