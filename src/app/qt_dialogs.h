// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's questions and choices as message boxes and file dialogs.
#include <QPointer>
#include <QWidget>

#include "model/user_dialogs.h"

namespace kav {

class qt_dialogs : public user_dialogs {
 public:
  explicit qt_dialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void set_parent(QWidget* parent) { parent_ = parent; }
  // Once nobody is at the screen any more (a stop signal), `stand_in` answers instead.
  void hand_over(user_dialogs& stand_in) { stand_in_ = &stand_in; }

  answer ask(const QString& text, const QString& title, dialog_buttons buttons, dialog_icon icon) override;
  void message(const QString& text, const QString& title = {}) override;
  QString open_file(const QString& title, const QString& folder, const QString& filter) override;
  QString save_file(const QString& title, const QString& folder, const QString& suggested,
                    const QString& filter) override;
  QString choose_folder(const QString& start) override;

 private:
  QPointer<QWidget> parent_;
  user_dialogs* stand_in_ = nullptr;
};

}  // namespace kav
