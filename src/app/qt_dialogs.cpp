// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "model/screen_rules/frame_rules.h"

namespace kav {
namespace {

// Maps the program's icon kinds to message box icons. none, and any value outside the cases, gives
// no icon.
QMessageBox::Icon box_icon(dialog_icon icon) {
  switch (icon) {
    case dialog_icon::information: return QMessageBox::Information;
    case dialog_icon::warning: return QMessageBox::Warning;
    case dialog_icon::error: return QMessageBox::Critical;
    case dialog_icon::question: return QMessageBox::Question;
    case dialog_icon::none: break;
  }
  return QMessageBox::NoIcon;
}

// Maps the program's button sets to message box buttons. A value outside the cases falls back to
// Ok alone.
QMessageBox::StandardButtons box_buttons(dialog_buttons buttons) {
  switch (buttons) {
    case dialog_buttons::ok: return QMessageBox::Ok;
    case dialog_buttons::yes_no: return QMessageBox::Yes | QMessageBox::No;
    case dialog_buttons::yes_no_cancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case dialog_buttons::ok_cancel: return QMessageBox::Ok | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

}  // namespace

answer qt_dialogs::ask(const QString& text, const QString& title, dialog_buttons buttons, dialog_icon icon) {
  if (stand_in_) return stand_in_->ask(text, title, buttons, icon);
  // An empty title is replaced by the product label, so no box appears untitled.
  QMessageBox box(box_icon(icon), title.isEmpty() ? product::label : title, text, box_buttons(buttons), parent_);
  // Only Yes, No and Ok have their own answer. Cancel or any other result of exec maps to cancel.
  switch (box.exec()) {
    case QMessageBox::Yes: return answer::yes;
    case QMessageBox::No: return answer::no;
    case QMessageBox::Ok: return answer::ok;
    default: return answer::cancel;
  }
}

// Shows an untitled-safe, icon-less box with Ok only. It blocks until that box is closed and
// returns nothing.
void qt_dialogs::message(const QString& text, const QString& title) {
  if (stand_in_) return stand_in_->message(text, title);
  QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? product::label : title, text, QMessageBox::Ok, parent_);
  box.exec();
}

QString qt_dialogs::open_file(const QString& title, const QString& folder, const QString& filter) {
  if (stand_in_) return stand_in_->open_file(title, folder, filter);
  QFileDialog dialog(parent_, title, folder, dialog_filter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // ExistingFile lets the user accept only a file that already exists.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ReadOnly, false);
  // A cancelled dialog, or one with no selection, gives an empty string, which callers take as "no
  // choice".
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString qt_dialogs::save_file(const QString& title, const QString& folder, const QString& suggested,
                              const QString& filter) {
  if (stand_in_) return stand_in_->save_file(title, folder, suggested, filter);
  QFileDialog dialog(parent_, title, folder, dialog_filter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile allows a name that does not exist yet, as a save needs.
  dialog.setFileMode(QFileDialog::AnyFile);
  // Pre-fills the suggested name so the user can accept it as it is.
  dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString qt_dialogs::choose_folder(const QString& start) {
  if (stand_in_) return stand_in_->choose_folder(start);
  // Returns an empty string when the user cancels.
  return QFileDialog::getExistingDirectory(parent_, QStringLiteral("Choose a folder:"), start);
}

}  // namespace kav
