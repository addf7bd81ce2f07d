// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/user_dialogs.h"

#include <QTextStream>

namespace kav {

answer unattended_dialogs::ask(const QString& text, const QString&, dialog_buttons buttons, dialog_icon) {
  // OK alone answers OK, OK/Cancel answers Cancel, and both yes/no forms answer No, so a
  // yes_no_cancel question is logged as "answered No".
  const answer a = buttons == dialog_buttons::ok          ? answer::ok
                   : buttons == dialog_buttons::ok_cancel ? answer::cancel
                                                          : answer::no;
  out_ << text << ": not asked, answered "
       << (a == answer::ok       ? "OK"
           : a == answer::cancel ? "Cancel"
                                 : "No")
       << Qt::endl;
  return a;
}

void unattended_dialogs::message(const QString& text, const QString&) { out_ << text << Qt::endl; }

}  // namespace kav
