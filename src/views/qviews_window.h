// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The groups-per-key viewer: for one system quick key, the groups of every
// system on that key by group quick key. Moves show at once everywhere;
// choosing another key or "Cancel" puts back the moves not confirmed with "Ok".
#include <QDialog>
#include <vector>

#include "views/qview_model.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace kav {

class qview_lists;
class scanner_model;
class table_document;

class qviews_window : public QDialog {
  Q_OBJECT
 public:
  explicit qviews_window(table_document& document, QWidget* parent = nullptr);

  qview_model& model() const { return *model_; }
  qview_lists& lists() const { return *lists_; }
  QComboBox* selector() const { return selector_; }
  QListWidget* systems_list() const { return systems_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }

  void reject() override;

 private:
  void choose(int entry);

  scanner_model& data_;
  qview_model* model_ = nullptr;
  qview_lists* lists_ = nullptr;
  QComboBox* selector_ = nullptr;
  QListWidget* systems_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::vector<qkey_scope> scopes_;  // one per selector entry
};

}  // namespace kav
