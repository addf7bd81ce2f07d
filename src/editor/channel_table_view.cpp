#include "editor/channel_table_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>

#include "editor/cell_edit_box.h"
#include "editor/group_table_model.h"
#include "model/name_history.h"
#include "model/reference_tables.h"
#include "model/value_rules.h"

namespace kav {

channel_table_view::channel_table_view(group_table_model* model, QWidget* parent)
    : QTableView(parent), model_(model), box_(new cell_edit_box(viewport())), suggestions_(new QListWidget(viewport())) {
  suggestions_->hide();
  connect(box_, &QLineEdit::textEdited, this, &channel_table_view::suggest);
  connect(suggestions_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const QString name = item->text().left(text_limit(field_kind::name));
    model_->set_cell(box_cell_.row, box_cell_.column, name);
    box_->setText(name);
    suggestions_->hide();
    box_->setFocus();
    emit cells_changed();
  });
  setModel(model_);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setMinimumWidth(500 / 15);  // the row-number column, 500 twips
  connect(box_, &cell_edit_box::committed, this, &channel_table_view::commit_box);
  connect(box_, &cell_edit_box::cancelled, this, [this] {
    close_box(false);
    emit escape_pressed();
  });
  connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex& i) {
    const int c = i.column() + 1;
    emit help_changed(help_text(kind_at(c), model_->headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
  });
}

entry_context channel_table_view::context() const {
  entry_context ctx = context_ ? context_() : entry_context{};
  ctx.mode = model_->mode();
  if (!ctx.option) ctx.option = [](int) { return false; };
  return ctx;
}

field_kind channel_table_view::kind_at(int column) const { return column_kind(model_->mode(), column); }

QStringList channel_table_view::list_for(field_kind kind) const {
  if (kind == field_kind::tone) return tone_list(ctcss_tones(), dcs_codes());
  return toggle_list(kind, model_->mode());
}

cell_pos channel_table_view::current_cell() const {
  const QModelIndex i = currentIndex();
  if (!i.isValid()) return {0, 0};
  return {i.row() + 1, i.column() + 1};
}

void channel_table_view::go_to(cell_pos pos) {
  const QModelIndex i = model_->index(pos.row - 1, pos.column - 1);
  if (!i.isValid()) return;
  setCurrentIndex(i);
  scrollTo(i);
}

QList<int> channel_table_view::selected_rows() const {
  QList<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes())
    if (!rows.contains(i.row() + 1)) rows.append(i.row() + 1);
  std::sort(rows.begin(), rows.end());
  return rows;
}

QList<int> channel_table_view::selected_columns() const {
  QList<int> cols;
  for (const QModelIndex& i : selectionModel()->selectedIndexes())
    if (!cols.contains(i.column() + 1)) cols.append(i.column() + 1);
  std::sort(cols.begin(), cols.end());
  return cols;
}

void channel_table_view::set_selected(const QString& text) {
  auto selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty() && currentIndex().isValid()) selected.append(currentIndex());
  for (const QModelIndex& i : selected) model_->set_cell(i.row() + 1, i.column() + 1, text);
  emit cells_changed();
}

bool channel_table_view::box_open() const { return box_->is_open(); }

void channel_table_view::suggest(const QString& typed) {
  const entry_context ctx = context();
  const QStringList names = history_ && kind_at(box_cell_.column) == field_kind::name && ctx.option(6)
                                ? history_->suggestions(typed)
                                : QStringList();
  if (names.isEmpty()) {
    suggestions_->hide();
    return;
  }
  suggestions_->clear();
  suggestions_->addItems(names);
  const QRect box = box_->geometry();
  const int rows = std::min(int(names.size()), 8);
  suggestions_->setGeometry(box.x(), box.bottom() + 1, std::max(box.width(), 160),
                            rows * suggestions_->sizeHintForRow(0) + 2 * suggestions_->frameWidth());
  suggestions_->show();
  suggestions_->raise();
}

void channel_table_view::close_box(bool store) {
  if (!box_->is_open()) return;
  if (store) store_box();
  box_->hide();
  suggestions_->hide();
  setFocus();
}

void channel_table_view::store_box() {
  const cell_pos at = box_cell_;
  const QString text = box_->text();
  const entry_context ctx = context();
  switch (kind_at(at.column)) {
    case field_kind::frequency: model_->set_cell(at.row, at.column, normalise_frequency(text)); break;
    case field_kind::trunk_id: model_->set_cell(at.row, at.column, text.isEmpty() ? text : verid(text, ctx.trunk_type)); break;
    default: model_->set_cell(at.row, at.column, text); break;
  }
  emit cells_changed();
}

void channel_table_view::open_box(cell_pos at, const QString& text) {
  const field_kind kind = kind_at(at.column);
  edit_box box = edit_box::name;
  int limit = 0;
  QStringList completion;
  switch (kind) {
    case field_kind::frequency: box = edit_box::frequency; break;
    case field_kind::trunk_id: box = edit_box::trunk_id; break;
    case field_kind::name:
    case field_kind::comment:
      box = edit_box::name;
      limit = box_limit(kind);
      break;
    case field_kind::tone:
      box = edit_box::tone;
      completion = list_for(kind);
      break;
    default: return;
  }
  box_cell_ = at;
  const QModelIndex i = model_->index(at.row - 1, at.column - 1);
  scrollTo(i);
  box_->open(box, model_->mode(), limit, text, visualRect(i), completion);
}

void channel_table_view::commit_box() {
  const cell_pos at = box_cell_;
  const field_kind kind = kind_at(at.column);
  const QString text = box_->text();
  const entry_context ctx = context();
  QStringList row = model_->row_values(at.row);
  switch (kind) {
    case field_kind::frequency:
      complete_box_frequency(row, text, ctx);
      model_->set_row(at.row, row);
      break;
    case field_kind::trunk_id:
      complete_trunk_id(row, text, ctx);
      model_->set_row(at.row, row);
      break;
    case field_kind::name:
    case field_kind::comment:
      model_->set_cell(at.row, at.column, text.left(text_limit(kind)));
      model_->set_marked(at.row, at.column, false);
      break;
    default: model_->set_cell(at.row, at.column, text); break;
  }
  box_->hide();
  suggestions_->hide();
  setFocus();
  emit cells_changed();
  // The tone box always moves to the next row.
  if (kind == field_kind::tone) go_to({at.row + 1, at.column});
  else move_after_enter(kind, at);
}

void channel_table_view::add_row_if_last(int row) {
  if (!adds_row(row, model_->rowCount())) return;
  model_->append_row();
  const int last = model_->rowCount() - 1;
  scrollTo(model_->index(std::min(last, row + 1), 0));
}

void channel_table_view::move_after_enter(field_kind kind, cell_pos from) {
  const entry_context ctx = context();
  go_to(enter_move(kind, ctx.mode, from, model_->rowCount(), ctx.option));
}

void channel_table_view::complete_cell(cell_pos at) {
  const field_kind kind = kind_at(at.column);
  const entry_context ctx = context();
  QStringList row = model_->row_values(at.row);
  switch (kind) {
    case field_kind::frequency:
      if (complete_typed_frequency(row, ctx)) model_->set_row(at.row, row);
      add_row_if_last(at.row);
      break;
    case field_kind::trunk_id:
      complete_trunk_id(row, row[0], ctx);
      model_->set_row(at.row, row);
      first_after_enter_ = true;
      break;
    case field_kind::name:
    case field_kind::comment:
      model_->set_cell(at.row, at.column, row[at.column - 1].left(text_limit(kind)));
      model_->set_marked(at.row, at.column, false);
      add_row_if_last(at.row);
      break;
    case field_kind::tone: {
      const tone_entry e = complete_tone(row[at.column - 1]);
      model_->set_cell(at.row, at.column, e.value);
      model_->set_marked(at.row, at.column, e.changed);
      break;
    }
    default: break;
  }
  emit cells_changed();
  move_after_enter(kind, at);
}

void channel_table_view::step_list(cell_pos at, int delta) {
  const QStringList list = list_for(kind_at(at.column));
  const int pos = int(list.indexOf(model_->cell(at.row, at.column)));
  const int next = kav::list_step(pos, delta, int(list.size()));
  if (next >= 0) set_selected(list[next]);
}

void channel_table_view::type_key(cell_pos at, QChar key) {
  const field_kind kind = kind_at(at.column);
  const entry_context ctx = context();
  const QString cell = model_->cell(at.row, at.column);
  const bool auto_box = (kind == field_kind::frequency || kind == field_kind::trunk_id)
                            ? ctx.option(1)
                            : (kind == field_kind::name || kind == field_kind::comment) ? ctx.option(5)
                            : kind == field_kind::tone                                   ? ctx.option(11)
                                                                                         : false;
  if (auto_box && key != u'\b') {
    if (kind == field_kind::tone && (key == u' ' || key == u'\t')) return;
    QString start = cell;
    if (key != u' ' || kind == field_kind::name || kind == field_kind::comment) {
      const edit_box box = kind == field_kind::frequency ? edit_box::frequency
                           : kind == field_kind::trunk_id ? edit_box::trunk_id
                           : kind == field_kind::tone     ? edit_box::tone
                                                          : edit_box::name;
      if (const auto c = accept_box_key(box, key, ctx.mode)) start += *c;
    }
    open_box(at, start);
    return;
  }
  const auto typed = type_into_cell(kind, cell, key, first_after_enter_);
  if (!typed) return;
  first_after_enter_ = false;
  model_->set_cell(at.row, at.column, typed->text);
  if (kind == field_kind::name || kind == field_kind::comment) model_->set_marked(at.row, at.column, typed->over_limit);
  if (kind == field_kind::tone) emit tone_typed(typed->text);
  emit cells_changed();
}

void channel_table_view::keyPressEvent(QKeyEvent* event) {
  const cell_pos at = current_cell();
  if (at.row == 0) {
    QTableView::keyPressEvent(event);
    return;
  }
  const field_kind kind = kind_at(at.column);
  const auto mods = event->modifiers();
  switch (event->key()) {
    case Qt::Key_Escape:
      close_box(false);
      emit escape_pressed();
      return;
    case Qt::Key_Delete:
      set_selected(QString());
      return;
    case Qt::Key_F2: {
      // As a double-click on the Frequency/ID and Name columns; the tone box always opens.
      const entry_context ctx = context();
      const bool one_row = selected_rows().size() <= 1;
      const bool opens = kind == field_kind::tone ||
                         (one_row && (kind == field_kind::frequency || kind == field_kind::trunk_id) && ctx.option(8)) ||
                         (one_row && kind == field_kind::name && ctx.option(7));
      if (opens) open_box(at, model_->cell(at.row, at.column));
      return;
    }
    case Qt::Key_F3:
      if (model_->mode() != table_mode::trunk) emit fcc_lookup_requested();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      complete_cell(at);
      return;
    case Qt::Key_Space:
      if (kind == field_kind::on_off || kind == field_kind::mode) {
        set_selected(next_toggle(list_for(kind), model_->cell(at.row, at.column)));
        return;
      }
      if (kind == field_kind::tone || kind == field_kind::step || kind == field_kind::alert_level) {
        step_list(at, (mods & Qt::ShiftModifier) ? -1 : 1);
        return;
      }
      break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      if (kind == field_kind::tone && (mods & Qt::KeypadModifier)) {
        step_list(at, event->key() == Qt::Key_Plus ? 10 : -10);
        return;
      }
      break;
    case Qt::Key_Backspace:
      type_key(at, u'\b');
      return;
    default: break;
  }
  if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
    QTableView::keyPressEvent(event);
    return;
  }
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() >= 32) {
    if (const auto v = toggle_key_value(kind, text[0])) {
      set_selected(*v);
      return;
    }
    type_key(at, text[0]);
    return;
  }
  QTableView::keyPressEvent(event);
}

void channel_table_view::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  if (!i.isValid()) return;
  const cell_pos at{i.row() + 1, i.column() + 1};
  const field_kind kind = kind_at(at.column);
  const entry_context ctx = context();
  const bool one_row = selected_rows().size() <= 1;
  const QString cell = model_->cell(at.row, at.column);
  switch (kind) {
    case field_kind::frequency:
    case field_kind::trunk_id:
      if (one_row && ctx.option(8)) open_box(at, cell);
      else if (!one_row && selected_columns() == QList<int>{at.column}) emit sort_requested(at.column);
      break;
    case field_kind::name:
      if (one_row && ctx.option(7)) open_box(at, cell);
      else if (!one_row) emit sort_requested(at.column);
      break;
    case field_kind::on_off:
    case field_kind::mode: model_->set_cell(at.row, at.column, next_toggle(list_for(kind), cell)); break;
    case field_kind::priority: model_->set_cell(at.row, at.column, priority_toggle(cell)); break;
    case field_kind::tone: {
      const QStringList list = list_for(kind);
      model_->set_cell(at.row, at.column, list[kav::list_step(int(list.indexOf(cell)), 1, int(list.size()))]);
      if (ctx.option(10)) open_box(at, model_->cell(at.row, at.column));
      break;
    }
    case field_kind::step:
    case field_kind::alert_level: model_->set_cell(at.row, at.column, next_toggle(list_for(kind), cell)); break;
    default: break;
  }
  emit cells_changed();
}

void channel_table_view::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Leaving the cell of an open box stores the box's text.
  if (box_->is_open() && (current.row() + 1 != box_cell_.row || current.column() + 1 != box_cell_.column))
    close_box(true);
  if (current.isValid())
    emit help_changed(help_text(kind_at(current.column() + 1),
                                model_->headerData(current.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
}

}  // namespace kav
