#pragma once
// The questions and choices the program puts to its user. The window layer
// answers them with message boxes and file dialogs, the command-line tool with
// its flags, tests with scripted answers.
#include <QString>
#include <QStringList>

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

}  // namespace kav
