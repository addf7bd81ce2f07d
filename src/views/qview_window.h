// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quick-key layout viewer and editor: the system quick keys of all
// systems, or the group quick keys of one system, moved by drag and drop.
// Each move is written at once; switching the selector keeps the moves made
// so far, "Cancel" puts back those made since the last switch.
#include <QDialog>
#include <vector>

#include "views/qview_model.h"

class QComboBox;
class QPushButton;

namespace kav {

class qview_lists;
class table_document;

class qview_window : public QDialog {
  Q_OBJECT
 public:
  explicit qview_window(table_document& document, QWidget* parent = nullptr);

  qview_model& model() const { return *model_; }
  qview_lists& lists() const { return *lists_; }
  QComboBox* selector() const { return selector_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }
  QPushButton* print_button() const { return print_; }

  void reject() override;
  // Opened from the channel editor: the groups of one system, without the selector.
  void show_only(int slot);

 signals:
  // "Print": the view shown is committed and printed (slot 0: all systems).
  void print_requested(int slot);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void choose(int entry);

  qview_model* model_ = nullptr;
  qview_lists* lists_ = nullptr;
  QComboBox* selector_ = nullptr;
  QList<QWidget*> selector_parts_;  // the selector, its caption and its two lines
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* print_ = nullptr;
  std::vector<qkey_scope> scopes_;  // one per selector entry
};

}  // namespace kav
