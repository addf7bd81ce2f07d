// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eleven captioned lists of a quick-key overview window, each a view of
// one list row of a qview_model. Dragging between them is the model's drop.
#include <QWidget>
#include <array>

#include "model/screen_rules/qkey_rules.h"

class QGridLayout;
class QLabel;
class QTreeView;

namespace kav {

class qview_model;

class qview_lists : public QWidget {
  Q_OBJECT
 public:
  explicit qview_lists(qview_model& model, QWidget* parent = nullptr);

  QTreeView* list(int n) const { return views_[n]; }
  QLabel* caption(int n) const { return captions_[n]; }
  // A hidden list takes no place in the grid.
  void set_list_hidden(int n, bool hidden);

 private:
  void place();
  void show_captions();

  qview_model& model_;
  QGridLayout* grid_ = nullptr;
  std::array<QWidget*, qkey_list_count> boxes_{};
  std::array<QLabel*, qkey_list_count> captions_{};
  std::array<QTreeView*, qkey_list_count> views_{};
  std::array<bool, qkey_list_count> hidden_{};
};

}  // namespace kav
