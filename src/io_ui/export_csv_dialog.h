// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Export To Csv:": writes the channel rows of the editor's current group, or
// of every group it shows, to a CSV file chosen by the user.
#include <QDialog>

class QRadioButton;

namespace kav {

class table_document;
class workspace;

class export_csv_dialog : public QDialog {
  Q_OBJECT
 public:
  export_csv_dialog(workspace& ws, const table_document& document, QWidget* parent = nullptr);

  QRadioButton* active_group_option() const { return active_; }
  QRadioButton* all_groups_option() const { return all_; }
  // "Ok": asks for the file and writes it. The dialog closes either way; a
  // cancelled choice writes nothing and a failed write is told to the user.
  void ok();

 private:
  workspace& ws_;
  const table_document& document_;
  QRadioButton* active_;
  QRadioButton* all_;
};

}  // namespace kav
