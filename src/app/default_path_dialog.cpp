// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/default_path_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

// Shows ws.data_dir in a read-only box beside a chooser button. Ok only accepts the dialog; the
// folder itself is set by the chooser's handler.
default_path_dialog::default_path_dialog(workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
  setWindowTitle(QStringLiteral("Select Default Path For Scanner Files:"));
  setModal(true);
  auto* grid = new QGridLayout(this);
  path_ = new QLineEdit(ws_.data_dir, this);
  // Read-only so the path changes only through the chooser.
  path_->setReadOnly(true);
  path_->setMinimumWidth(360);
  choose_ = new QPushButton(QStringLiteral("..."), this);
  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  grid->addWidget(new QLabel(QStringLiteral("Select Default Path For Scanner Files:"), this), 0, 0, 1, 2);
  grid->addWidget(path_, 1, 0);
  grid->addWidget(choose_, 1, 1);
  grid->addWidget(ok_, 2, 1);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // The chosen folder is in force at once, also when the dialog is closed otherwise.
  connect(choose_, &QPushButton::clicked, this, [this] {
    const QString folder = ws_.dialogs().choose_folder(ws_.data_dir);
    // An empty result leaves data_dir and the box as they were.
    if (folder.isEmpty()) return;
    ws_.data_dir = folder;
    path_->setText(folder);
  });
}

}  // namespace kav
