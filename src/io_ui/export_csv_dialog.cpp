// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/export_csv_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "document/table_document.h"
#include "io/csv_channels.h"
#include "model/base/text_file.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

export_csv_dialog::export_csv_dialog(workspace& ws, const table_document& document, QWidget* parent)
    : QDialog(parent), ws_(ws), document_(document) {
  setWindowTitle(QStringLiteral("Export To Csv:"));
  setModal(true);
  active_ = new QRadioButton(QStringLiteral("Export active group"), this);
  all_ = new QRadioButton(QStringLiteral("Export All Groups"), this);
  active_->setChecked(true);
  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &export_csv_dialog::ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(active_);
  layout->addWidget(all_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

// The dialog always ends here: it rejects on a cancelled file choice or a failed write, and
// accepts only after a successful write. The caller's exec result therefore tells whether a file
// was written.
void export_csv_dialog::ok() {
  const QString chosen =
      ws_.dialogs().save_file(QStringLiteral("Export CSV Data"), ws_.data_dir, QStringLiteral("*.csv"),
                              QStringLiteral("Comma Separated Files (*.csv)|*.csv"));
  // An empty path means the user cancelled the file choice, so nothing is written.
  if (chosen.isEmpty()) {
    reject();
    return;
  }
  // A group index limits the export to the editor's current group. std::nullopt asks
  // export_csv_lines for every group.
  const std::optional<int> group = active_->isChecked() ? std::optional<int>(document_.current_group()) : std::nullopt;
  // The chosen path goes through export_file_name before save_lines writes the lines. A failed
  // write shows no_access_text followed by the write's own message.
  if (const auto saved = save_lines(export_file_name(chosen), export_csv_lines(document_.grid(), group)); !saved.ok()) {
    ws_.dialogs().message(QString::fromUtf16(no_access_text) + u'\n' + saved.message());
    reject();
    return;
  }
  accept();
}

}  // namespace kav
