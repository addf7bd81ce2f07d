#pragma once
// The print entries of the windows: channel lists, a trunk system's settings
// and the quick-key overview, to a printer, a preview or a PDF file.
#include <QObject>
#include <vector>

#include "views/report.h"

class QWidget;

namespace kav {

class scanner_model;
class user_dialogs;

enum class print_target { printer, preview, pdf };

class print_commands : public QObject {
  Q_OBJECT
 public:
  // `window` parents the print and preview dialogs.
  print_commands(scanner_model& model, user_dialogs& dialogs, QWidget* window);

  // Group g (0-based, as the editor's tabs) of a system; `rows_shown` is the
  // number of rows of the group the editor shows.
  void current_group(int slot, int g, int rows_shown, print_target target);
  // Every group whose tab is shown, each a document of its own.
  void all_groups(int slot, int rows_shown, print_target target);
  // Only for a trunk system; `current_group` names the group in a problem message.
  void trunk_settings(int slot, int current_group, print_target target);
  void system_keys(print_target target);

 private:
  // `groups` names the group of each document in a problem message.
  void output(const std::vector<report_document>& docs, const std::vector<int>& groups, print_target target,
              const QString& name);
  scanner_model& model_;
  user_dialogs& dialogs_;
  QWidget* window_;
};

}  // namespace kav
