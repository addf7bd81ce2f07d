// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Working a modal dialog from a test: `when_open<D>(f)` runs f on the dialog
// once it is the active modal window; a dialog f left open is cancelled, and
// with KAV_SCREENSHOT_DIR set the dialog is saved there as <shot>.png first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>

namespace kav::test {

inline void screenshot(QWidget* w, const QString& shot) {
  const QString dir = qEnvironmentVariable("KAV_SCREENSHOT_DIR");
  if (dir.isEmpty() || shot.isEmpty()) return;
  QDir().mkpath(dir);
  w->grab().save(dir + u'/' + shot + QStringLiteral(".png"));
}

template <class D, class F>
void when_open(F f, const QString& shot = {}) {
  QTimer::singleShot(0, [f, shot] {
    QWidget* active = QApplication::activeModalWidget();
    auto* d = qobject_cast<D*>(active);
    if (!d) {
      ADD_FAILURE() << "the expected dialog is not open";
      if (active) active->close();
      return;
    }
    screenshot(d, shot);
    f(d);
    if (d->isVisible()) d->reject();
  });
}

}  // namespace kav::test
