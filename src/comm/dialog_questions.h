// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scanner session's yes/no questions, asked through the user's dialogs.
#include "link/comm_session.h"

namespace kav {

class workspace;

class dialog_questions : public link_questions {
 public:
  // The workspace must outlive this object.
  explicit dialog_questions(workspace& ws) : ws_(ws) {}
  bool confirm(const QString& title, const QString& text) override;

 private:
  workspace& ws_;
};

}  // namespace kav
