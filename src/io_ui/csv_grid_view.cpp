// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/csv_grid_view.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>

#include "io/csv_mapper.h"
#include "model/base/text_file.h"

namespace kav {

// The begin and end calls bracket the swap, so attached views drop their cached sizes and
// selection and then read the new grid.
void csv_grid_model::reset(text_grid grid) {
  beginResetModel();
  grid_ = std::move(grid);
  endResetModel();
}

// Grid operations change the grid in place through grid() and send no model signals; an empty
// reset makes the views reread everything, including a changed column count.
void csv_grid_model::refresh() {
  beginResetModel();
  endResetModel();
}

int csv_grid_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rows(); }
int csv_grid_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.columns(); }

// Model indexes are 0-based and grid cells 1-based, so the grid's column 0 of row numbers is never
// reached from here.
QVariant csv_grid_model::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return grid_.cell(index.row() + 1, index.column() + 1);
}

// set_cell ignores a cell outside the grid, yet true is returned and both signals still fire.
bool csv_grid_model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  grid_.set_cell(index.row() + 1, index.column() + 1, value.toString());
  emit dataChanged(index, index);
  emit cell_edited();
  return true;
}

QVariant csv_grid_model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row labels are numbered here directly rather than read from the grid's column 0.
  return orientation == Qt::Horizontal ? grid_.header(section + 1) : QString::number(section + 1);
}

Qt::ItemFlags csv_grid_model::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

csv_grid_view::csv_grid_view(QWidget* parent) : QTableView(parent), model_(new csv_grid_model(this)) {
  setModel(model_);
  // A contiguous selection keeps the selected cells in one block, which selection() reads as the
  // first range.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setMouseTracking(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

  // Each action is added to the view so that its shortcut works, and the shortcut context limits
  // it to when the view or a child has focus.
  const auto make = [this](const char* caption, const QKeySequence& keys) {
    auto* a = new QAction(QString::fromLatin1(caption), this);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  cut_ = make("Cu&t", QKeySequence::Cut);
  copy_ = make("&Copy", QKeySequence::Copy);
  paste_ = make("&Paste", QKeySequence::Paste);
  select_all_ = make("Select All", QKeySequence::SelectAll);
  delete_ = make("Delete", QKeySequence::Delete);
  // This action has no shortcut; it is reached only from a menu that add_edit_menu filled with it.
  remove_lines_ = make("Remove Selected Line(s)", {});
  fill_down_ = make("Fill Down", QKeySequence(Qt::CTRL | Qt::Key_D));

  connect(cut_, &QAction::triggered, this, [this] {
    apply([](text_grid& g, const grid_selection& s) { QGuiApplication::clipboard()->setText(g.cut(s)); });
  });
  connect(copy_, &QAction::triggered, this,
          [this] { QGuiApplication::clipboard()->setText(grid().copy(selection())); });
  // Paste does not go through apply, because afterwards the selection is the block the text
  // filled, not the block selected before.
  connect(paste_, &QAction::triggered, this, [this] {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    const grid_selection s = selection();
    const grid_selection filled = grid().paste(s.row, s.column, text);
    model_->refresh();
    select(filled);
    emit grid_changed();
  });
  connect(select_all_, &QAction::triggered, this, [this] { select(grid().select_all()); });
  connect(delete_, &QAction::triggered, this,
          [this] { apply([](text_grid& g, const grid_selection& s) { g.clear(s); }); });
  connect(remove_lines_, &QAction::triggered, this,
          [this] { apply([](text_grid& g, const grid_selection& s) { g.remove_lines(s); }); });
  connect(fill_down_, &QAction::triggered, this,
          [this] { apply([](text_grid& g, const grid_selection& s) { g.fill_down(s); }); });
  connect(this, &QWidget::customContextMenuRequested, this, &csv_grid_view::popup);
  connect(model_, &csv_grid_model::cell_edited, this, &csv_grid_view::grid_changed);
  // The texts are built from the selection read after the change, so they name the block's
  // top-left and bottom-right cells.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { emit selection_status_changed(selection_status(selection())); });
  // Double-clicking a column's header sorts all rows by it, ascending and descending in turn.
  connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
    // The grid is sorted in the direction stored before this click, and then the flag flips for
    // the next click.
    grid().sort(section + 1, sort_descending_);
    sort_descending_ = !sort_descending_;
    model_->refresh();
    emit grid_changed();
  });
}

// With no selection, the current cell, or 1,1 when there is none, gives a one-cell selection. With
// a selection, the block's top-left corner becomes row and column and its bottom-right corner the
// other cell, whichever cell is current, so row_count and column_count are never 0 here.
grid_selection csv_grid_view::selection() const {
  const QModelIndex current = currentIndex();
  grid_selection s;
  s.row = s.other_row = current.isValid() ? current.row() + 1 : 1;
  s.column = s.other_column = current.isValid() ? current.column() + 1 : 1;
  const QItemSelection ranges = selectionModel()->selection();
  if (ranges.isEmpty()) return s;
  const QItemSelectionRange r = ranges.first();
  s.row = r.top() + 1;
  s.column = r.left() + 1;
  s.other_row = r.bottom() + 1;
  s.other_column = r.right() + 1;
  return s;
}

void csv_grid_view::select(const grid_selection& s) {
  // An empty selection, or one starting outside the model, leaves the view's selection unchanged.
  if (s.row_count() == 0 || s.column_count() == 0 || s.row > model_->rowCount() || s.column > model_->columnCount())
    return;
  const QModelIndex from = model_->index(s.row - 1, s.column - 1);
  // The far corner is clamped, so a selection reaching past the grid still selects the part inside
  // it.
  const QModelIndex to =
      model_->index(std::min(s.other_row, model_->rowCount()) - 1, std::min(s.other_column, model_->columnCount()) - 1);
  // NoUpdate moves the current cell without touching the selection; the next call then replaces
  // the whole selection with the block.
  selectionModel()->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

void csv_grid_view::add_edit_menu(QMenu* menu, bool remove_lines) {
  // The same action objects are added, so these menu items share the view's shortcuts and
  // handlers.
  menu->addActions({cut_, copy_, paste_, select_all_, delete_});
  if (remove_lines) menu->addAction(remove_lines_);
  menu->addAction(fill_down_);
}

void csv_grid_view::apply(const std::function<void(text_grid&, const grid_selection&)>& op) {
  // The selection is read before the operation because refresh resets the model, which clears the
  // view's selection; select puts the same block back afterwards.
  const grid_selection s = selection();
  op(grid(), s);
  model_->refresh();
  select(s);
  emit grid_changed();
}

void csv_grid_view::popup(const QPoint& at) {
  // The pop-up items forward to the view's actions, so they run the same handlers but show no
  // shortcuts; Select All and Remove Selected Line(s) are not offered here. The menu lives on the
  // stack, and exec blocks until it closes.
  QMenu menu(this);
  const auto item = [&](const char* caption, QAction* action) {
    connect(menu.addAction(QString::fromLatin1(caption)), &QAction::triggered, action, &QAction::trigger);
  };
  item("Cut", cut_);
  item("Copy", copy_);
  item("Paste", paste_);
  item("Delete", delete_);
  item("Fill Down", fill_down_);
  menu.exec(viewport()->mapToGlobal(at));
}

void csv_grid_view::save_as(user_dialogs& dialogs, const QString& folder) {
  const QString chosen = dialogs.save_file(QStringLiteral("Save As"), folder, {}, QStringLiteral("CSV Files|*.csv"));
  if (chosen.isEmpty()) return;
  // The chosen name passes through mapper_file_name before writing, and an error message names
  // that resulting file.
  const QString path = mapper_file_name(chosen);
  if (const auto saved = save_lines(path, mapper_file_lines(grid())); !saved.ok())
    dialogs.message(not_saved_message(QFileInfo(path).fileName(), saved.what()));
}

}  // namespace kav
