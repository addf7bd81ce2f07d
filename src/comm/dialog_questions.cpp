// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/dialog_questions.h"

#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

// Only a yes answer confirms; any other answer the dialogs return counts as a refusal.
bool dialog_questions::confirm(const QString& title, const QString& text) {
  return ws_.dialogs().ask(text, title, dialog_buttons::yes_no, icon_) == answer::yes;
}

}  // namespace kav
