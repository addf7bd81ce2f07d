// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/channel_table_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

#include "editor/cell_edit_box.h"
#include "editor/group_table_model.h"
#include "model/data/reference_tables.h"
#include "model/rules/value_rules.h"
#include "model/settings/name_history.h"

namespace kav {
namespace {

// Row r (1-based) of a table, padded to the layout's values.
QStringList& row_at(std::vector<QStringList>& rows, int r, table_mode mode) {
  // r is 1-based and must not exceed rows.size(); callers check that. The padding makes every
  // column index of the layout safe to write.
  QStringList& row = rows[r - 1];
  while (row.size() < column_count(mode)) row.append(QString());
  return row;
}

}  // namespace

// The box and the suggestion list are children of the viewport, so visualRect and the box geometry
// share one coordinate system.
channel_table_view::channel_table_view(group_table_model* model, QWidget* parent)
    : QTableView(parent),
      model_(model),
      box_(new cell_edit_box(viewport())),
      suggestions_(new QListWidget(viewport())) {
  suggestions_->hide();
  connect(box_, &QLineEdit::textEdited, this, &channel_table_view::suggest);
  // A clicked suggestion is cut to the name limit and stored in the box's cell under the current
  // typing_ value. The box shows it and gets the focus back, so typing can go on.
  connect(suggestions_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const QString name = item->text().left(text_limit(field_kind::name));
    const cell_pos at = box_cell_;
    edit(tr("Typing"), typing_, [&](std::vector<QStringList>& rows) {
      if (at.row <= int(rows.size())) row_at(rows, at.row, model_->mode())[at.column - 1] = name;
    });
    box_->setText(name);
    suggestions_->hide();
    box_->setFocus();
  });
  setModel(model_);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);
  // Rows are the font height plus 6 pixels. The row-number header is 500 / 15 = 33 pixels wide.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setMinimumWidth(500 / 15);  // the row-number column, 500 twips
  // Enter commits the box with completion, Tab stores it and moves to the next cell, and Esc drops
  // its text.
  connect(box_, &cell_edit_box::committed, this, &channel_table_view::commit_box);
  connect(box_, &cell_edit_box::tabbed, this, [this](bool forward) {
    close_box(true);
    tab_move(forward);
  });
  connect(box_, &cell_edit_box::cancelled, this, [this] {
    close_box(false);
    emit escape_pressed();
  });
  // Mouse tracking makes entered fire on hover, so the help follows the column under the mouse and
  // not just the current cell.
  connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex& i) {
    const int c = i.column() + 1;
    emit help_changed(
        help_text(kind_at(c), model_->headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
  });
}

// The mode always comes from the model. A missing option callback becomes one that answers false
// for every option, so callers can call ctx.option(n) without checking it.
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

// Returns a 1-based cell, or {0, 0} when there is no current index. Callers take row 0 to mean no
// cell.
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

// Returns 1-based row numbers, each once, in ascending order.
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

// Example: rows 3, 4 and 5 are selected. With the current row at 5 the range runs top 5 to bottom
// 3, from the starting corner to the far end. At row 3 it runs 3 to 5. At row 4, which is not an
// end, it runs 3 to 5 as well. Columns work the same way, and the result is left unnormalised.
table_range channel_table_view::selection_range() const {
  const cell_pos at = current_cell();
  const QList<int> rows = selected_rows();
  const QList<int> cols = selected_columns();
  if (at.row == 0) return {};
  if (rows.isEmpty() || cols.isEmpty()) return {at.row, at.column, at.row, at.column};
  // The current cell is the corner the selection started from; a selection
  // that does not start there (Select All) is taken whole, from its top left.
  const auto span = [](int at, const QList<int>& list) {
    if (at == list.last() && at != list.first()) return std::pair{at, list.first()};
    return std::pair{at == list.first() ? at : list.first(), list.last()};
  };
  table_range r;
  std::tie(r.top, r.bottom) = span(at.row, rows);
  std::tie(r.left, r.right) = span(at.column, cols);
  return r;
}

// The current cell goes to the corner given by sel.top and sel.left, as given. The highlight
// covers the normalised rectangle, and only if both of its corners lie inside the model.
void channel_table_view::select_range(const table_range& sel) {
  const table_range n = normalised(sel);
  go_to({sel.top, sel.left});
  const QModelIndex from = model_->index(n.top - 1, n.left - 1);
  const QModelIndex to = model_->index(n.bottom - 1, n.right - 1);
  if (from.isValid() && to.isValid())
    selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

// Returns false when no editor_ callback is set. cells_changed fires only when the callback
// reports a change. typing is passed through unchanged.
bool channel_table_view::edit(const QString& what, int typing, const row_edit& change) {
  const bool changed = editor_ && editor_(what, typing, change);
  if (changed) emit cells_changed();
  return changed;
}

// With no selection, this falls back to the current cell. Every target cell gets the same text as
// one edit with typing value 0.
void channel_table_view::set_selected(const QString& text, const QString& what) {
  auto selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty() && currentIndex().isValid()) selected.append(currentIndex());
  edit(what, 0, [&](std::vector<QStringList>& rows) {
    for (const QModelIndex& i : selected)
      if (i.row() < int(rows.size())) row_at(rows, i.row() + 1, model_->mode())[i.column()] = text;
  });
}

bool channel_table_view::box_open() const { return box_->is_open(); }

// Suggestions appear only for a name column, with history set and option 6 on. The list sits just
// under the box, at least 160 pixels wide and at most 8 rows tall.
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
  // The table takes the focus before the box goes: a focused box that is hidden hands
  // the focus on to the next cell, which would move the highlight.
  setFocus();
  box_->hide();
  suggestions_->hide();
}

// Stores the box text without the completion that commit_box applies, and does not move. A
// frequency is normalised, a non-empty trunk ID goes through verid, and a tone is completed. The
// tone cell is marked when completion changed the text.
void channel_table_view::store_box() {
  const cell_pos at = box_cell_;
  const QString text = box_->text();
  const entry_context ctx = context();
  const field_kind kind = kind_at(at.column);
  // A tone box never stores a text that is not a tone.
  const tone_entry tone = kind == field_kind::tone ? complete_tone(text) : tone_entry{};
  edit(tr("Typing"), typing_, [&](std::vector<QStringList>& rows) {
    if (at.row > int(rows.size())) return;
    QString& cell = row_at(rows, at.row, model_->mode())[at.column - 1];
    switch (kind) {
      case field_kind::frequency: cell = normalise_frequency(text); break;
      case field_kind::trunk_id: cell = text.isEmpty() ? text : verid(text, ctx.trunk_type); break;
      case field_kind::tone: cell = tone.value; break;
      default: cell = text; break;
    }
  });
  if (kind == field_kind::tone) model_->set_marked(at.row, at.column, tone.changed);
}

// Only frequency, trunk ID, name, comment and tone cells open a box; any other kind returns with
// the box unchanged. Only name and comment get a length limit; a limit of 0 means the box's 32767.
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
      // Completion from the list only with the option "Edit Box has 'AutoComplete'".
      if (context().option(14)) completion = list_for(kind);
      break;
    default: return;
  }
  box_cell_ = at;
  const QModelIndex i = model_->index(at.row - 1, at.column - 1);
  scrollTo(i);
  box_->open(box, model_->mode(), limit, text, visualRect(i), completion);
}

// Stores the text with the completion for its kind, closes the box and moves the current cell.
// Raising typing_ gives later edits a different typing value from this one.
void channel_table_view::commit_box() {
  const cell_pos at = box_cell_;
  const field_kind kind = kind_at(at.column);
  const QString text = box_->text();
  const entry_context ctx = context();
  const tone_entry tone = kind == field_kind::tone ? complete_tone(text) : tone_entry{};
  edit(tr("Typing"), typing_, [&](std::vector<QStringList>& rows) {
    if (at.row > int(rows.size())) return;
    QStringList& row = row_at(rows, at.row, ctx.mode);
    switch (kind) {
      case field_kind::frequency: complete_box_frequency(row, text, ctx); break;
      case field_kind::trunk_id: complete_trunk_id(row, text, ctx); break;
      case field_kind::name:
      case field_kind::comment: row[at.column - 1] = text.left(text_limit(kind)); break;
      case field_kind::tone: row[at.column - 1] = tone.value; break;
      default: row[at.column - 1] = text; break;
    }
  });
  // Name and comment cells are cut to their limit here, so their over-limit mark is cleared.
  if (kind == field_kind::name || kind == field_kind::comment) model_->set_marked(at.row, at.column, false);
  if (kind == field_kind::tone) model_->set_marked(at.row, at.column, tone.changed);
  if (kind == field_kind::trunk_id) first_after_enter_ = true;
  ++typing_;
  setFocus();  // before the box goes, as in close_box
  box_->hide();
  suggestions_->hide();
  // The tone box always moves to the next row.
  if (kind == field_kind::tone) go_to({at.row + 1, at.column});
  else move_after_enter(kind, at);
}

// Appends an empty row of the layout's width when adds_row allows it for this row, and reports
// whether it did.
bool channel_table_view::add_row_if_last(std::vector<QStringList>& rows, int row) const {
  if (!adds_row(row, int(rows.size()))) return false;
  rows.push_back(QStringList(column_count(model_->mode())));
  return true;
}

// Scrolls one row below the given one, but never past the model's last row.
void channel_table_view::scroll_after_add(int row) {
  scrollTo(model_->index(std::min(model_->rowCount() - 1, row + 1), 0));
}

// Moves along the current row to the nearest visible column. At the first or last column it stays
// put and does not wrap.
void channel_table_view::tab_move(bool forward) {
  const cell_pos at = current_cell();
  if (at.row == 0) return;
  for (int c = at.column + (forward ? 1 : -1); c >= 1 && c <= model_->columnCount(); c += forward ? 1 : -1)
    if (!isColumnHidden(c - 1)) {
      go_to({at.row, c});
      return;
    }
}

void channel_table_view::move_after_enter(field_kind kind, cell_pos from) {
  const entry_context ctx = context();
  go_to(enter_move(kind, ctx.mode, from, model_->rowCount(), ctx.option));
}

// Enter without a box completes the cell's own text. Frequency, name and comment cells may add a
// row when they are on the last one. A trunk ID is completed from column 1 of the row.
void channel_table_view::complete_cell(cell_pos at) {
  const field_kind kind = kind_at(at.column);
  const entry_context ctx = context();
  bool added = false;
  tone_entry tone;
  edit(tr("Typing"), typing_, [&](std::vector<QStringList>& rows) {
    if (at.row > int(rows.size())) return;
    QStringList& row = row_at(rows, at.row, ctx.mode);
    switch (kind) {
      case field_kind::frequency:
        complete_typed_frequency(row, ctx);
        added = add_row_if_last(rows, at.row);
        break;
      case field_kind::trunk_id: complete_trunk_id(row, row[0], ctx); break;
      case field_kind::name:
      case field_kind::comment:
        row[at.column - 1] = row[at.column - 1].left(text_limit(kind));
        added = add_row_if_last(rows, at.row);
        break;
      case field_kind::tone:
        tone = complete_tone(row[at.column - 1]);
        row[at.column - 1] = tone.value;
        break;
      default: break;
    }
  });
  if (added) scroll_after_add(at.row);
  if (kind == field_kind::name || kind == field_kind::comment) model_->set_marked(at.row, at.column, false);
  if (kind == field_kind::tone) model_->set_marked(at.row, at.column, tone.changed);
  if (kind == field_kind::trunk_id) first_after_enter_ = true;
  ++typing_;
  move_after_enter(kind, at);
}

// Finds the cell's value in the list. list_step gives the next index, or a negative one for no
// move. The new value goes to every selected cell.
void channel_table_view::step_list(cell_pos at, int delta) {
  const QStringList list = list_for(kind_at(at.column));
  const int pos = int(list.indexOf(model_->cell(at.row, at.column)));
  const int next = kav::list_step(pos, delta, int(list.size()));
  if (next >= 0) set_selected(list[next], tr("Change Cells"));
}

// When the option for this kind is on, a key opens the box, starting from the cell text plus the
// key if the box accepts it. Otherwise the key goes straight into the cell through type_into_cell.
void channel_table_view::type_key(cell_pos at, QChar key) {
  const field_kind kind = kind_at(at.column);
  const entry_context ctx = context();
  const QString cell = model_->cell(at.row, at.column);
  const bool auto_box = (kind == field_kind::frequency || kind == field_kind::trunk_id) ? ctx.option(1)
                        : (kind == field_kind::name || kind == field_kind::comment)     ? ctx.option(5)
                        : kind == field_kind::tone                                      ? ctx.option(11)
                                                                                        : false;
  if (auto_box && key != u'\b') {
    if (kind == field_kind::tone && (key == u' ' || key == u'\t')) return;
    QString start = cell;
    // A space does not add to a frequency, ID or tone box; that box opens with the cell text only.
    if (key != u' ' || kind == field_kind::name || kind == field_kind::comment) {
      const edit_box box = kind == field_kind::frequency  ? edit_box::frequency
                           : kind == field_kind::trunk_id ? edit_box::trunk_id
                           : kind == field_kind::tone     ? edit_box::tone
                                                          : edit_box::name;
      if (const auto c = accept_box_key(box, key, ctx.mode)) start += *c;
    }
    open_box(at, start);
    return;
  }
  // An empty result means the cell takes no such key, so nothing is edited and first_after_enter_
  // stays as it was.
  const auto typed = type_into_cell(kind, cell, key, first_after_enter_);
  if (!typed) return;
  first_after_enter_ = false;
  edit(tr("Typing"), typing_, [&](std::vector<QStringList>& rows) {
    if (at.row <= int(rows.size())) row_at(rows, at.row, model_->mode())[at.column - 1] = typed->text;
  });
  if (kind == field_kind::name || kind == field_kind::comment) model_->set_marked(at.row, at.column, typed->over_limit);
  if (kind == field_kind::tone) emit tone_typed(typed->text);
}

void channel_table_view::keyPressEvent(QKeyEvent* event) {
  const cell_pos at = current_cell();
  // With no current cell, every key gets the table's default handling.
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
      // Shift+Del is the Edit menu's "Clear Selected Lines", as its caption says.
      if (mods & Qt::ShiftModifier) emit clear_lines_requested();
      else set_selected(QString(), tr("Delete"));
      return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: tab_move(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier)); return;
    case Qt::Key_F2: {
      // As a double-click on the Frequency/ID and Name columns; the tone box always opens.
      const entry_context ctx = context();
      // As with a double-click, a frequency, ID or name box opens only when at most one row is
      // selected.
      const bool one_row = selected_rows().size() <= 1;
      const bool opens =
          kind == field_kind::tone ||
          (one_row && (kind == field_kind::frequency || kind == field_kind::trunk_id) && ctx.option(8)) ||
          (one_row && kind == field_kind::name && ctx.option(7));
      if (opens) open_box(at, model_->cell(at.row, at.column));
      return;
    }
    case Qt::Key_F3:
      // F3 is ignored in the trunk layout.
      if (model_->mode() != table_mode::trunk) emit fcc_lookup_requested();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: complete_cell(at); return;
    case Qt::Key_Space:
      // Space cycles on/off and mode cells, and steps tone, step and alert level cells through
      // their lists; Shift+Space steps back. For other kinds it falls through to typing.
      if (kind == field_kind::on_off || kind == field_kind::mode) {
        // Only the plain space bar toggles.
        if (!(mods & Qt::ShiftModifier))
          set_selected(next_toggle(list_for(kind), model_->cell(at.row, at.column)), tr("Change Cells"));
        return;
      }
      if (kind == field_kind::tone || kind == field_kind::step || kind == field_kind::alert_level) {
        step_list(at, (mods & Qt::ShiftModifier) ? -1 : 1);
        return;
      }
      break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      // Keypad + and - step a tone 10 entries at a time. Other plus and minus keys are typed.
      if (kind == field_kind::tone && (mods & Qt::KeypadModifier)) {
        step_list(at, event->key() == Qt::Key_Plus ? 10 : -10);
        return;
      }
      break;
    case Qt::Key_Backspace: type_key(at, u'\b'); return;
    default: break;
  }
  // Ctrl and Alt combinations keep the table's own handling.
  if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
    QTableView::keyPressEvent(event);
    return;
  }
  const QString text = event->text();
  // A single printable key that toggle_key_value maps sets the selected cells directly; any other
  // such key is typed.
  if (text.size() == 1 && text[0].unicode() >= 32) {
    if (const auto v = toggle_key_value(kind, text[0])) {
      set_selected(*v, tr("Change Cells"));
      return;
    }
    type_key(at, text[0]);
    return;
  }
  QTableView::keyPressEvent(event);
}

// Frequency, ID and name cells open the box on a one-row selection when their option is on. On a
// multi-row selection they ask for a sort instead; frequency and ID do so only when exactly this
// column is selected. Toggle, priority, step and alert cells cycle their value.
void channel_table_view::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  if (!i.isValid()) return;
  const cell_pos at{i.row() + 1, i.column() + 1};
  const field_kind kind = kind_at(at.column);
  const entry_context ctx = context();
  const bool one_row = selected_rows().size() <= 1;
  const QString cell = model_->cell(at.row, at.column);
  const auto set = [&](const QString& value) {
    edit(tr("Change Cell"), 0, [&](std::vector<QStringList>& rows) {
      if (at.row <= int(rows.size())) row_at(rows, at.row, ctx.mode)[at.column - 1] = value;
    });
  };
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
    case field_kind::mode: set(next_toggle(list_for(kind), cell)); break;
    case field_kind::priority: set(priority_toggle(cell)); break;
    case field_kind::tone: {
      const QStringList list = list_for(kind);
      set(list[kav::list_step(int(list.indexOf(cell)), 1, int(list.size()))]);
      // The box opens on the cell as just changed, because the cell is read again after set.
      if (ctx.option(10)) open_box(at, model_->cell(at.row, at.column));
      break;
    }
    case field_kind::step:
    case field_kind::alert_level: set(next_toggle(list_for(kind), cell)); break;
    default: break;
  }
}

void channel_table_view::contextMenuEvent(QContextMenuEvent* event) {
  // The menu shows only if one has been set.
  if (popup_) popup_->popup(event->globalPos());
}

void channel_table_view::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Moving to another cell changes the typing value, so edits in the new cell carry a different
  // one.
  ++typing_;
  // Leaving the cell of an open box stores the box's text.
  if (box_->is_open() && (current.row() + 1 != box_cell_.row || current.column() + 1 != box_cell_.column))
    close_box(true);
  if (current.isValid())
    emit help_changed(help_text(kind_at(current.column() + 1),
                                model_->headerData(current.column(), Qt::Horizontal, Qt::DisplayRole).toString()));
}

}  // namespace kav
