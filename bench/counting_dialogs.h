// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include "model/user_dialogs.h"

// Nothing measured here should put a question; one that comes anyway is counted and gets `reply`.
struct counting_dialogs : kav::user_dialogs {
  kav::answer reply = kav::answer::cancel;
  int questions = 0;
  kav::answer ask(const QString&, const QString&, kav::dialog_buttons, kav::dialog_icon) override {
    ++questions;
    return reply;
  }
  void message(const QString&, const QString&) override { ++questions; }
  QString open_file(const QString&, const QString&, const QString&) override { return count(); }
  QString save_file(const QString&, const QString&, const QString&, const QString&) override { return count(); }
  QString choose_folder(const QString&) override { return count(); }

 private:
  QString count() {
    ++questions;
    return {};
  }
};
