// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/qview_lists.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "views/qview_model.h"

namespace kav {
namespace {

// Shown lists fill the grid row by row, four to a row, so the fifth shown list starts the second
// row at cell (1, 0).
constexpr int grid_columns = 4;

// The one column "Name" takes nine tenths of its list.
class name_list : public QTreeView {
 public:
  using QTreeView::QTreeView;

 protected:
  // The base resize runs first, so the viewport already has its new width. Example: a 300-pixel
  // viewport gives column 0 a width of 270. The Fixed section mode set in the constructor stops
  // the user from dragging it back.
  void resizeEvent(QResizeEvent* event) override {
    QTreeView::resizeEvent(event);
    header()->resizeSection(0, viewport()->width() * 9 / 10);
  }
};

}  // namespace

// All views share the one model, and each is rooted at its own list row, so it shows only that
// list's items. A drop onto the empty area of a view therefore reaches the model with that list
// row as parent.
qview_lists::qview_lists(qview_model& model, QWidget* parent) : QWidget(parent), model_(model) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  for (int n = 0; n < qkey_list_count; ++n) {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    captions_[n] = new QLabel(box);
    auto* view = new name_list(box);
    view->setModel(&model_);
    view->setRootIndex(model_.list_index(n));
    view->setRootIsDecorated(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Moves are the only action the model supports, so MoveAction is also the default.
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
    view->setDropIndicatorShown(false);
    view->header()->setSectionResizeMode(QHeaderView::Fixed);
    view->header()->setStretchLastSection(false);
    views_[n] = view;
    column->addWidget(captions_[n]);
    column->addWidget(view, 1);
    boxes_[n] = box;
  }
  // The captions are the list rows' display text; `set_scope` announces them through
  // `dataChanged`, and this reloads all of them.
  connect(&model_, &QAbstractItemModel::dataChanged, this, &qview_lists::show_captions);
  show_captions();
  place();
}

void qview_lists::set_list_hidden(int n, bool hidden) {
  if (hidden_[n] == hidden) return;
  hidden_[n] = hidden;
  place();
}

void qview_lists::place() {
  // Every box is taken out, and the shown ones are re-added in order, so a hidden list leaves no
  // gap. Example: with list 0 hidden, list 1 takes cell (0, 0). Hidden boxes are also hidden
  // explicitly, because removing one from the grid does not hide it.
  for (QWidget* box : boxes_) grid_->removeWidget(box);
  int cell = 0;
  for (int n = 0; n < qkey_list_count; ++n) {
    boxes_[n]->setVisible(!hidden_[n]);
    if (hidden_[n]) continue;
    grid_->addWidget(boxes_[n], cell / grid_columns, cell % grid_columns);
    ++cell;
  }
  // The lists take their new places before anything else is shown.
  grid_->activate();
}

void qview_lists::show_captions() {
  for (int n = 0; n < qkey_list_count; ++n) captions_[n]->setText(model_.list_index(n).data().toString());
}

}  // namespace kav
