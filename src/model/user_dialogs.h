// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions and choices the program puts to its user. The window layer
// answers them with message boxes and file dialogs, the command-line tool with
// its flags, tests with scripted answers.
#include <QString>
#include <QStringList>

class QTextStream;

namespace kav {

enum class answer { yes, no, cancel, ok };
enum class dialog_icon { none, information, warning, error, question };
enum class dialog_buttons { ok, yes_no, yes_no_cancel, ok_cancel };

class user_dialogs {
 public:
  virtual ~user_dialogs() = default;
  virtual answer ask(const QString& text, const QString& title, dialog_buttons buttons, dialog_icon icon) = 0;
  // "Ok" message box.
  virtual void message(const QString& text, const QString& title = {}) = 0;
  // Empty result: cancelled. filter in the program's "Caption|*.ext|Caption|*.*" form.
  virtual QString open_file(const QString& title, const QString& folder, const QString& filter) = 0;
  virtual QString save_file(const QString& title, const QString& folder, const QString& suggested,
                            const QString& filter) = 0;
  // The folder chooser titled "Choose a folder:".
  virtual QString choose_folder(const QString& start) = 0;
};

// For a program with nobody at the screen (kavctl, the window program after a
// stop signal): every question gets its refusing answer, OK where that is the
// only button; file choices are cancelled; texts go to `out` (stderr).
class unattended_dialogs : public user_dialogs {
 public:
  explicit unattended_dialogs(QTextStream& out) : out_(out) {}
  answer ask(const QString& text, const QString& title, dialog_buttons buttons, dialog_icon icon) override;
  void message(const QString& text, const QString& title = {}) override;
  QString open_file(const QString&, const QString&, const QString&) override { return {}; }
  QString save_file(const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString choose_folder(const QString&) override { return {}; }

 private:
  QTextStream& out_;
};

}  // namespace kav
