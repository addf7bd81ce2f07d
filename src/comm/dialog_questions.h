// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scanner session's yes/no questions, asked through the user's dialogs.
#include "link/comm_session.h"
#include "model/user_dialogs.h"

namespace kav {

class workspace;

class dialog_questions : public link_questions {
 public:
  // The workspace must outlive this object.
  explicit dialog_questions(workspace& ws, dialog_icon icon = dialog_icon::error) : ws_(ws), icon_(icon) {}
  bool confirm(const QString& title, const QString& text) override;

 private:
  workspace& ws_;
  dialog_icon icon_;
};

}  // namespace kav
