// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the program's questions from a script and records what was asked.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "model/user_dialogs.h"

namespace kav::test {

struct scripted_dialogs : user_dialogs {
  std::deque<answer> answers;    // for ask(); an empty script answers cancel
  std::deque<QString> files;     // for open_file, save_file and choose_folder; empty script: cancelled
  QStringList asked;             // texts of ask()
  QStringList titles;            // titles of ask()
  QStringList messages;          // texts of message()
  QStringList file_titles;       // titles of the file dialogs, "folder" for the folder chooser
  QStringList file_folders;      // the folder each file dialog starts in
  std::function<void()> on_ask;  // runs while a question is open, before it is answered

  answer ask(const QString& text, const QString& title, dialog_buttons, dialog_icon) override {
    asked << text;
    titles << title;
    if (on_ask) on_ask();
    if (answers.empty()) return answer::cancel;
    const answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void message(const QString& text, const QString&) override { messages << text; }
  QString open_file(const QString& title, const QString& folder, const QString&) override {
    file_folders << folder;
    return next(title);
  }
  QString save_file(const QString& title, const QString& folder, const QString&, const QString&) override {
    file_folders << folder;
    return next(title);
  }
  QString choose_folder(const QString&) override { return next(QStringLiteral("folder")); }

 private:
  QString next(const QString& title) {
    file_titles << title;
    if (files.empty()) return {};
    QString f = files.front();
    files.pop_front();
    return f;
  }
};

}  // namespace kav::test
