#include "editor/form_freq.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include "editor/car_strip.h"
#include "editor/channel_table_view.h"
#include "editor/edit_strip.h"
#include "editor/editor_status_bar.h"
#include "editor/editor_tools.h"
#include "editor/group_header_strip.h"
#include "editor/group_tab_bar.h"
#include "editor/group_table_model.h"
#include "editor/tone_suggestion_panel.h"
#include "model/base/text_file.h"
#include "model/rules/band_plan.h"
#include "model/rules/race_car_rules.h"
#include "model/rules/table_check.h"
#include "model/rules/table_ops.h"
#include "model/settings/default_data.h"
#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"

namespace kav {
namespace {

constexpr int twips_per_pixel = 15;

bool same_tables(const channel_grid& a, const channel_grid& b) {
  if (a.kind != b.kind || a.groups.size() != b.groups.size()) return false;
  for (std::size_t g = 0; g < a.groups.size(); ++g)
    if (a.groups[g].visible != b.groups[g].visible || a.groups[g].rows != b.groups[g].rows) return false;
  return true;
}

// The hourglass while a store is read or written.
struct wait_cursor {
  wait_cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~wait_cursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// One step of a system's history: what changed, before and after. Keystrokes
// into one cell (and header edits of one showing of a group) carry the same
// merge key and fold into one step.
class table_step : public QUndoCommand {
 public:
  table_step(form_freq* form, int slot, const QString& what, table_diff diff, quint64 merge)
      : QUndoCommand(what), form_(form), slot_(slot), diff_(std::move(diff)), merge_(merge) {}

  int id() const override { return merge_ ? 1 : -1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* later = static_cast<const table_step*>(other);
    if (later->merge_ != merge_ || later->slot_ != slot_) return false;
    diff_.merge(later->diff_);
    setObsolete(diff_.empty());
    return true;
  }
  void undo() override { form_->replay(slot_, diff_, false); }
  void redo() override {
    // The change is in the tables already when the step is pushed.
    if (pushed_) form_->replay(slot_, diff_, true);
    pushed_ = true;
  }
  const table_diff& diff() const { return diff_; }

 private:
  form_freq* form_;
  int slot_;
  table_diff diff_;
  quint64 merge_;
  bool pushed_ = false;
};

form_freq::form_freq(workspace& ws, QWidget* parent)
    : QWidget(parent),
      ws_(ws),
      model_(new group_table_model(this)),
      view_(new channel_table_view(model_, this)),
      header_(new group_header_strip(this)),
      cars_(new car_strip(this)),
      strip_(new edit_strip(this)),
      tabs_(new group_tab_bar(this)),
      status_(new editor_status_bar(this)),
      tones_(new tone_suggestion_panel(this)),
      status_timer_(new QTimer(this)),
      undo_group_(new QUndoGroup(this)),
      edit_menu_(new QMenu(tr("&Edit"), this)),
      tools_menu_(new QMenu(tr("&Tools"), this)),
      popup_(new QMenu(this)),
      toolbar1_(new QToolBar(this)),
      toolbar2_(new QToolBar(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar1_);
  layout->addWidget(toolbar2_);
  layout->addWidget(header_);
  layout->addWidget(cars_);
  layout->addWidget(strip_);
  layout->addWidget(tabs_);
  auto* table_row = new QHBoxLayout;
  table_row->setSpacing(0);
  table_row->addWidget(view_, 1);
  table_row->addWidget(tones_);
  tones_->hide();
  layout->addLayout(table_row, 1);
  layout->addWidget(status_);

  for (table_mode m : {table_mode::conventional, table_mode::trunk, table_mode::race})
    widths_[int(m)] = read_widths(m, {});
  view_->set_context([this] { return context(); });
  view_->set_editor([this](const QString& what, int typing, const channel_table_view::row_edit& edit) {
    const quint64 merge = typing ? (quint64(current_ + 1) << 32) | quint32(typing) : 0;
    return push_step(what, merge, [&](channel_grid& grid, group_records&) { edit(grid.groups[current_].rows); });
  });
  view_->set_popup(popup_);
  history_.load(ws_.paths().file(name_history::file_name));
  view_->set_history(&history_);
  connect(view_, &channel_table_view::help_changed, this, [this](const QString& t) { status_->set_panel(1, t); });
  // A double-click on several rows sorts them, ascending and descending in turn.
  connect(view_, &channel_table_view::sort_requested, this, [this](int column) {
    const bool down = std::exchange(sort_down_next_, !sort_down_next_);
    if (column == 2) {
      sort_by(2, down ? 6 : 5);
    } else if (const auto codes = sort_codes_for(mode_, context().trunk_type, ws_.sort_methods)) {
      sort_by(1, down ? codes->descending : codes->ascending);
    }
  });
  connect(view_, &channel_table_view::fcc_lookup_requested, this, [this] {
    emit fcc_lookup_requested(strip_->kind() == field_kind::frequency ? strip_->text_box()->text() : QString());
  });
  connect(view_, &channel_table_view::cells_changed, this, [this] {
    update_strip();
    refresh_status();
  });
  const auto strip_and_status = [this] {
    update_strip();
    refresh_status();
  };
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, strip_and_status);
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, strip_and_status);
  connect(view_, &channel_table_view::tone_typed, this, [this](const QString& t) {
    if (option(15)) tones_->suggest(t);
  });
  connect(view_, &channel_table_view::escape_pressed, tones_, &QWidget::hide);
  connect(tones_, &tone_suggestion_panel::picked, this,
          [this](const QString& v) { view_->set_selected(v, tr("Tone")); });
  connect(tabs_, &group_tab_bar::tab_clicked, this, &form_freq::show_group);
  connect(header_, &group_header_strip::store_due, this, &form_freq::group_opslaan);
  connect(cars_, &car_strip::store_due, this, &form_freq::race_opslaan2);
  connect(cars_, &car_strip::add_car, this, &form_freq::add_car);
  connect(cars_, &car_strip::delete_car, this, &form_freq::delete_car);
  connect(cars_, &car_strip::sort_cars, this, &form_freq::sorteercar);
  connect(cars_, &car_strip::step, this, &form_freq::step_car);
  connect(header_, &group_header_strip::name_focus_changed, this, [this](bool f) {
    edit_menu_->setEnabled(!f);
    emit edit_menu_enabled(!f);
  });
  connect(strip_, &edit_strip::value_chosen, this,
          [this](const QString& v) { view_->set_selected(v, tr("Column Edit")); });
  // A closed system's history goes with it.
  connect(&ws_.model(), &scanner_model::system_removed, this, &form_freq::drop_history);
  connect(&ws_.model(), &scanner_model::cleared, this, [this] {
    while (!histories_.empty()) drop_history(histories_.begin()->first);
  });

  status_timer_->setInterval(1000);
  connect(status_timer_, &QTimer::timeout, this, &form_freq::refresh_status);
  status_timer_->start();

  tools_ = new editor_tools(ws_, *this, this);
  build_menu();
  build_toolbars();
  reset_grid();
}

form_freq::~form_freq() {
  // The children outlive this object's members while they are destroyed:
  // their signals (a focus change, a selection change) must not reach it.
  for (QObject* child :
       std::initializer_list<QObject*>{header_, cars_, view_, view_->selectionModel(), tabs_, strip_, tones_})
    disconnect(child, nullptr, this, nullptr);
  disconnect(&ws_.model(), nullptr, this, nullptr);
  // The steps refer to this editor: the stacks go before it.
  undo_group_->setActiveStack(nullptr);
  for (auto& [slot, h] : histories_) delete h.stack;
  model_->show_table(nullptr, mode_);
}

void form_freq::set_services(const editor_services& services) {
  services_ = services;
  if (services_.settings) {
    const settings_store& s = *services_.settings;
    for (table_mode m : {table_mode::conventional, table_mode::trunk, table_mode::race}) {
      // A missing width reads empty, so the layout's default applies.
      widths_[int(m)] = read_widths(m, [&s](const QString& key) { return s.get(key, QStringLiteral("x")); });
    }
  }
  apply_widths();
}

bool form_freq::option(int flag) const {
  if (services_.options) return (*services_.options)[flag];
  static const option_flags defaults = option_flags::defaults();
  return defaults[flag];
}

entry_context form_freq::context() const {
  entry_context ctx;
  ctx.mode = mode_;
  ctx.option = [this](int f) { return option(f); };
  ctx.plan = services_.plan;
  ctx.defaults = services_.defaults;
  if (slot_ >= 1 && slot_ <= max_slots) ctx.trunk_type = ws_.model().slot(slot_).sys[sysdata::type];
  return ctx;
}

system_slot* form_freq::slot_record() {
  // A slot closed meanwhile is no longer the editor's: nothing is stored into it.
  if (slot_ < 1 || slot_ > max_slots || !ws_.model().in_use(slot_)) return nullptr;
  return &ws_.model().slot(slot_);
}

void form_freq::announce() {
  if (slot_record()) ws_.model().notify_changed(slot_, this);
}

// ---- the one edit path -------------------------------------------------------------

bool form_freq::edit_tables(const QString& what, const table_change& change) { return push_step(what, 0, change); }

bool form_freq::push_step(const QString& what, quint64 merge, const table_change& change) {
  system_slot* rec = slot_record();
  if (!rec || store_blocked_) return false;
  // The rows are shared with the tables until the change writes them: the copy is cheap.
  const channel_grid before = grid_;
  const group_records records_before = rec->groups;
  change(grid_, rec->groups);
  table_diff diff = diff_tables(before, grid_, records_before, rec->groups);
  if (diff.empty()) return false;
  use_history(slot_);
  auto* step = new table_step(this, slot_, what, diff, merge);
  histories_[slot_].stack->push(step);
  show_step(diff, current_);
  return true;
}

QUndoStack* form_freq::undo_stack() const { return undo_group_->activeStack(); }

void form_freq::use_history(int slot) {
  slot_history& h = histories_[slot];
  if (!h.stack) {
    h.stack = new QUndoStack(this);
    undo_group_->addStack(h.stack);
  }
  undo_group_->setActiveStack(h.stack);
}

void form_freq::drop_history(int slot) {
  const auto it = histories_.find(slot);
  if (it == histories_.end()) return;
  delete it->second.stack;
  histories_.erase(it);
}

void form_freq::replay(int slot, const table_diff& diff, bool forward) {
  system_slot* rec = slot_record();
  // A history only ever writes into its own system, and only while it is shown.
  if (slot != slot_ || !rec) return;
  view_->close_box(false);
  tones_->hide();
  header_->clear_changed();
  diff.apply(grid_, rec->groups, forward);
  // The step is shown where it happened: the current group if it touched it, else the first it touched.
  int target = current_;
  if (!diff.group(current_) && !diff.groups.empty()) target = diff.groups.front().group;
  if (diff.groups.empty())
    for (const record_change& r : diff.records)
      if (r.group - 1 != current_ && r.group - 1 < int(grid_.groups.size())) {
        target = r.group - 1;
        break;
      }
  show_step(diff, target);
}

void form_freq::show_step(const table_diff& diff, int target) {
  system_slot* rec = slot_record();
  bool tabs = false;
  for (const group_change& c : diff.groups)
    if (c.visible_before != c.visible_after) tabs = true;
  bool header = false;
  for (const record_change& r : diff.records) {
    if (r.before[groupdata::in_use] != r.after[groupdata::in_use]) tabs = true;
    if (r.before[groupdata::name] != r.after[groupdata::name]) {
      tabs = true;
      emit group_renamed(slot_, r.group, rec->groups[r.group][groupdata::name]);
    }
    if (r.group == current_ + 1) header = true;
  }
  if (tabs) rebuild_tabs();
  if (target < 0 || target >= int(grid_.groups.size()) || !grid_.groups[target].visible) {
    target = 0;
    while (target < int(grid_.groups.size()) - 1 && !grid_.groups[target].visible) ++target;
  }
  if (target != current_ || model_->table() != &grid_.groups[current_]) {
    show_table(target);
  } else {
    if (const group_change* c = diff.group(current_)) model_->changed(*c);
    if (header) showgroup();
    update_strip();
  }
  refresh_status();
  announce();
}

void form_freq::clear_system() {
  view_->close_box(false);
  if (slot_ != 0) {
    const cell_pos at = view_->current_cell();
    left_ = {
        slot_, current_, at.row, at.column, view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value()};
  }
  undo_group_->setActiveStack(nullptr);
  slot_ = 0;
  store_blocked_ = false;
  reset_grid();
}

// ---- modes -------------------------------------------------------------------------

void form_freq::switch_conv() { switch_mode(table_mode::conventional); }
void form_freq::switch_trunk() { switch_mode(table_mode::trunk); }
void form_freq::switch_race() { switch_mode(table_mode::race); }

void form_freq::switch_mode(table_mode mode) {
  if (mode == mode_) return;
  view_->close_box(false);
  if (slot_record()) {
    // The shown system changes its type: its channels are stored in the old
    // layout and read back in the new one, so nothing typed is lost.
    write_back();
    mode_ = mode;
    load_system(slot_);
    return;
  }
  mode_ = mode;
  reset_grid();
}

void form_freq::show_mode_strips() {
  // A race system steps through its cars with the car strip instead of tabs.
  const bool race = mode_ == table_mode::race;
  cars_->setVisible(race);
  header_->setVisible(!race);
  tabs_->setVisible(!race);
}

void form_freq::reset_grid() {
  show_mode_strips();
  model_->show_table(nullptr, mode_);
  grid_ = channel_grid::empty(kind_letter(mode_), 20);
  current_ = 0;
  rebuild_tabs();
  show_table(0);
}

void form_freq::apply_widths() {
  const auto& cols = table_columns(mode_);
  const auto& w = widths_[int(mode_)];
  for (int i = 0; i < int(cols.size()); ++i) {
    const bool hidden = cols[i].always_hidden || i >= int(w.size()) || w[i] == 0;
    view_->setColumnHidden(i, hidden);
    if (!hidden) view_->setColumnWidth(i, std::max(w[i] / twips_per_pixel, 8));
  }
}

void form_freq::store_widths() {
  std::vector<int> shown;
  for (int i = 0; i < column_count(mode_); ++i)
    shown.push_back(view_->isColumnHidden(i) ? 0 : view_->columnWidth(i) * twips_per_pixel);
  widths_[int(mode_)] = stored_widths(mode_, shown);
  if (!services_.settings) return;
  for (table_mode m : {table_mode::conventional, table_mode::trunk, table_mode::race}) {
    const auto& cols = table_columns(m);
    for (int i = 0; i < int(cols.size()); ++i)
      services_.settings->put(cols[i].width_key, QString::number(widths_[int(m)][i]));
  }
}

void form_freq::reset_table_width() {
  widths_[int(mode_)] = reset_widths(mode_);
  apply_widths();
}

// ---- store ---------------------------------------------------------------------------

void form_freq::load_system(int slot) {
  view_->close_box(false);
  if (slot < 1 || slot > max_slots) return;
  // The same system read again (after a save, say) keeps the user's place.
  if (slot_ == slot) clear_system();
  const place keep = left_.slot == slot ? left_ : place{};
  left_ = {};
  wait_cursor busy;
  // Until its tables are read the system is not the editor's: nothing (the
  // status pass's group marks, say) is written into it from the old tables.
  slot_ = 0;
  store_blocked_ = false;
  system_slot& rec = ws_.model().slot(slot);
  std::vector<QString> in_use_before;
  for (const group_record& g : rec.groups) in_use_before.push_back(g[groupdata::in_use]);
  const QChar kind = kind_letter(mode_);
  show_mode_strips();
  model_->show_table(nullptr, mode_);  // the tables are replaced below
  const QString store = ws_.model().store_path(slot);
  auto loaded = load_store(store, kind);
  if (loaded.ok()) {
    grid_ = std::move(loaded.value);
    for (int g = 0; g < int(grid_.groups.size()); ++g)
      rec.groups[g + 1][groupdata::in_use] = grid_.groups[g].visible ? QStringLiteral("1") : QStringLiteral("0");
  } else if (!QFileInfo::exists(store)) {
    // A system that has no store yet shows the groups its records mark in use.
    grid_ = channel_grid::empty(kind, 20);
    for (int g = 0; g < int(grid_.groups.size()); ++g)
      grid_.groups[g].visible = rec.groups[g + 1][groupdata::in_use] == u"1";
  } else {
    // After a change between conventional and race the store still has the
    // other letter; the channel lines are alike, so the channels are kept.
    const QChar other = kind == u'C' ? u'R' : kind == u'R' ? u'C' : QChar();
    auto alt = other.isNull() ? result<channel_grid>::failed(loaded) : load_store(store, other);
    grid_ = channel_grid::empty(kind, 20);
    if (alt.ok()) {
      for (int g = 0; g < int(grid_.groups.size()); ++g) {
        if (g < int(alt.value.groups.size())) grid_.groups[g] = std::move(alt.value.groups[g]);
        else grid_.groups[g].visible = false;
      }
      for (int g = 0; g < int(grid_.groups.size()); ++g)
        rec.groups[g + 1][groupdata::in_use] = grid_.groups[g].visible ? QStringLiteral("1") : QStringLiteral("0");
    } else {
      // A trunk store cannot be shown in another layout, nor a store that
      // cannot be read: it is left as it is.
      for (auto& g : grid_.groups) g.visible = false;
      store_blocked_ = true;
    }
  }
  slot_ = slot;
  int first = -1;
  for (int g = 0; g < int(grid_.groups.size()); ++g)
    if (grid_.groups[g].visible && first < 0) first = g;
  const int wanted = ws_.model().current_group;
  const int table =
      wanted >= 0 && wanted < int(grid_.groups.size()) && grid_.groups[wanted].visible ? wanted : std::max(first, 0);
  // A history that no longer fits what was read (someone else changed the system) is dropped.
  if (const auto h = histories_.find(slot); h != histories_.end() && h->second.stack &&
                                            (!same_tables(h->second.grid, grid_) || h->second.records != rec.groups))
    h->second.stack->clear();
  use_history(slot);
  rebuild_tabs();
  const bool back = keep.slot == slot && keep.group < int(grid_.groups.size()) && grid_.groups[keep.group].visible;
  show_table(back ? keep.group : table);
  if (back) {
    view_->go_to({keep.row, keep.column});
    view_->horizontalScrollBar()->setValue(keep.hscroll);
    view_->verticalScrollBar()->setValue(keep.vscroll);
  }
  // The groups in use follow the store; the browser's group nodes follow them.
  for (std::size_t g = 0; g < rec.groups.size(); ++g)
    if (rec.groups[g][groupdata::in_use] != in_use_before[g]) {
      announce();
      break;
    }
}

bool form_freq::write_back() {
  if (!slot_record()) return true;
  view_->close_box(true);
  group_opslaan();
  check_memtab(current_);
  result<> stored;
  if (!store_blocked_) {
    wait_cursor busy;
    stored = write_store(ws_.model().store_path(slot_), grid_);
  }
  announce();
  slot_history& h = histories_[slot_];
  h.grid = grid_;
  h.records = ws_.model().slot(slot_).groups;
  if (!stored.ok()) ws_.dialogs().message(not_saved_message(ws_.model().slot(slot_).sys[sysdata::name], stored.what()));
  return stored.ok();
}

// ---- groups --------------------------------------------------------------------------

void form_freq::rebuild_tabs() {
  std::vector<group_tab_bar::tab> tabs;
  const system_slot* rec = slot_ >= 1 && slot_ <= max_slots ? &ws_.model().slot(slot_) : nullptr;
  int in_use = 0;
  for (int g = 0; g < int(grid_.groups.size()); ++g) {
    if (!grid_.groups[g].visible) continue;
    if (g < conv_groups) ++in_use;
    tabs.push_back({g, rec ? rec->groups[g + 1][groupdata::name] : QString()});
  }
  tabs_->set_tabs(tabs, tabs_per_row(in_use, option(17)));
  tabs_->set_current(current_);
}

void form_freq::show_table(int table) {
  current_ = table;
  model_->show_table(&grid_.groups[table], mode_);
  apply_widths();
  tabs_->set_current(table);
  if (slot_record()) ws_.model().current_group = table;
  showgroup();
  view_->go_to({1, 1});
  update_strip();
  refresh_status();
}

void form_freq::show_group(int table) {
  if (table < 0 || table >= int(grid_.groups.size()) || !grid_.groups[table].visible) return;
  view_->close_box(false);
  tones_->hide();
  group_opslaan();
  check_memtab(current_);
  store_widths();
  show_table(table);
  emit group_shown(table);
}

void form_freq::check_memtab(int group) {
  if (group < 0 || group >= int(grid_.groups.size())) return;
  const QString type = slot_record() ? slot_record()->sys[sysdata::type] : QString();
  // The table is not repainted cell by cell while it is checked.
  const bool shown = group == current_;
  if (shown) view_->setUpdatesEnabled(false);
  edit_tables(tr("Check Data In Table"),
              [&](channel_grid& grid, group_records&) { check_group_rows(grid.groups[group].rows, mode_, type); });
  if (shown) view_->setUpdatesEnabled(true);
}

void form_freq::showgroup() {
  const system_slot* rec = slot_record();
  if (!rec) {
    header_->load({});
    cars_->load({});
    return;
  }
  ++header_session_;
  const group_record& g = rec->groups[current_ + 1];
  if (mode_ == table_mode::race) {
    cars_->load({g[groupdata::name], group_qkey_position(g[groupdata::quick_key]), g[groupdata::lockout] == u"1"});
    return;
  }
  header_->load({g[groupdata::name], group_qkey_position(g[groupdata::quick_key]), g[groupdata::lockout] == u"1"});
}

void form_freq::group_opslaan() {
  if (mode_ == table_mode::race) {
    race_opslaan2();
    return;
  }
  system_slot* rec = slot_record();
  if (!rec) return;
  const auto v = header_->current();
  const bool qkey_chosen = header_->quick_key_changed() && v.quick_key > 0;
  header_->clear_changed();
  const QString name = group_name_stored(v.name);
  const int group = current_ + 1;
  // Edits of the header while one group is shown are one step.
  const quint64 merge = (quint64(1) << 63) | (quint64(quint32(header_session_)) << 8) | quint64(group);
  push_step(tr("Group Header"), merge, [&](channel_grid&, group_records& groups) {
    group_record& g = groups[group];
    g[groupdata::name] = name;
    g[groupdata::quick_key] = group_qkey_stored(v.quick_key);
    g[groupdata::lockout] = v.lockout ? QStringLiteral("1") : QStringLiteral("0");
  });
  if (qkey_chosen) {
    // Choosing a quick key enables that key in the system's group quick keys.
    QString& enabled = rec->sys[sysdata::group_qkeys];
    const QString before = enabled;
    enabled = enable_group_qkey(enabled, v.quick_key);
    if (enabled != before) {
      emit group_qkeys_changed(slot_);
      announce();
    }
  }
  if (header_->name_box()->text() != name) header_->name_box()->setText(name);
}

// ---- race cars -------------------------------------------------------------------------

void form_freq::race_opslaan2() {
  if (!slot_record() || mode_ != table_mode::race || !cars_->changed()) return;
  const auto v = cars_->current();
  cars_->clear_changed();
  const int group = current_ + 1;
  push_step(tr("Car"), 0, [&](channel_grid&, group_records& groups) {
    group_record& g = groups[group];
    g[groupdata::name] = v.name;
    g[groupdata::quick_key] = group_qkey_stored(v.quick_key);
    g[groupdata::lockout] = v.lockout ? QStringLiteral("1") : QStringLiteral("0");
  });
  cars_->show_name(v.name);
}

std::vector<bool> form_freq::cars_in_use() const {
  std::vector<bool> used;
  for (const auto& g : grid_.groups) used.push_back(g.visible);
  return used;
}

void form_freq::step_car(int direction) {
  race_opslaan2();
  const int next = next_car(cars_in_use(), current_, direction < 0 ? -1 : 1);
  if (next >= 0) show_group(next);
}

void form_freq::add_car() {
  if (!slot_record() || mode_ != table_mode::race) return;
  race_opslaan2();
  const auto used = cars_in_use();
  const auto free = std::find(used.begin(), used.end(), false);
  if (free == used.end()) return;
  const int g = int(free - used.begin());
  const int values = column_count(mode_);
  edit_tables(tr("Add Car"), [&](channel_grid& grid, group_records& groups) {
    grid.groups[g].visible = true;
    if (grid.groups[g].rows.empty()) grid.groups[g].rows.assign(20, QStringList(values));
    groups[g + 1][groupdata::name] = new_car_name;
    groups[g + 1][groupdata::in_use] = QStringLiteral("1");
  });
}

void form_freq::delete_car() {
  if (!slot_record() || mode_ != table_mode::race || !grid_.groups[current_].visible) return;
  const QString question = QStringLiteral("This will delete the current car.\r\nAre you sure?");
  const bool yes =
      ws_.dialogs().ask(question, QStringLiteral(" "), dialog_buttons::yes_no, dialog_icon::question) == answer::yes;
  if (!yes) return;
  view_->close_box(false);
  cars_->clear_changed();
  const int g = current_;
  // The step shows the first car left.
  edit_tables(tr("Delete Car"), [&](channel_grid& grid, group_records& groups) {
    groups[g + 1][groupdata::name].clear();
    groups[g + 1][groupdata::in_use] = QStringLiteral("0");
    grid.groups[g].visible = false;
  });
}

void form_freq::sorteercar() {
  system_slot* rec = slot_record();
  if (!rec || mode_ != table_mode::race) return;
  race_opslaan2();
  view_->close_box(false);
  std::vector<QString> names;
  for (int g = 0; g < int(grid_.groups.size()); ++g) names.push_back(rec->groups[g + 1][groupdata::name]);
  const std::vector<int> order = cars_by_number(names, cars_in_use());
  // Each car's record and table move together to positions 1, 2, 3, ...
  edit_tables(tr("Sort Car#"), [&](channel_grid& grid, group_records& groups) { lay_out_cars(grid, groups, order); });
  show_table(0);
}

// ---- scratch copy ---------------------------------------------------------------------

table_scratch form_freq::vultabel() const {
  const int values = column_count(mode_);
  table_scratch out(conv_groups, std::vector<QStringList>(max_lines_per_group, QStringList(values)));
  for (int g = 0; g < conv_groups && g < int(grid_.groups.size()); ++g) {
    const auto& rows = grid_.groups[g].rows;
    for (int r = 0; r < max_lines_per_group && r < int(rows.size()); ++r) {
      QStringList row = rows[r];
      while (row.size() < values) row.append(QString());
      out[g][r] = row.mid(0, values);
    }
  }
  return out;
}

void form_freq::createdata_fromtab(const table_scratch& scratch) {
  const int values = column_count(mode_);
  edit_tables(tr("Copy Tables"), [&](channel_grid& grid, group_records&) {
    for (int g = 0; g < conv_groups && g < int(scratch.size()) && g < int(grid.groups.size()); ++g) {
      auto& rows = grid.groups[g].rows;
      // A table grows to the last row that the scratch copy fills.
      int last = 0;
      for (int r = 0; r < int(scratch[g].size()) && r < max_lines_per_group; ++r)
        if (!scratch[g][r].isEmpty() && !scratch[g][r][0].isEmpty()) last = r + 1;
      if (int(rows.size()) < last) rows.resize(last, QStringList(values));
      for (int r = 0; r < int(rows.size()) && r < int(scratch[g].size()); ++r)
        if (rows[r] != scratch[g][r]) rows[r] = scratch[g][r];
    }
  });
}

// ---- defaults and band plan -------------------------------------------------------------

void form_freq::fill_defaults_into_current(table_mode mode) {
  const cell_pos at = view_->current_cell();
  if (at.row == 0 || !services_.defaults || mode_ != mode) return;
  QStringList row = model_->row_values(at.row);
  fill_default_data(row, mode_, *services_.defaults, context().trunk_type);
  edit_tables(tr("Default Data"),
              [&](channel_grid& grid, group_records&) { grid.groups[current_].rows[at.row - 1] = row; });
}

void form_freq::fil_defdata() {
  if (mode_ != table_mode::trunk) fill_defaults_into_current(mode_);
}

void form_freq::fil_defdatat() { fill_defaults_into_current(table_mode::trunk); }

void form_freq::check_with_band_plan(bool all_groups) {
  if (mode_ != table_mode::conventional || !services_.plan) return;
  edit_tables(tr("Check Table using Bandplan"), [&](channel_grid& grid, group_records&) {
    for (int g = 0; g < conv_groups && g < int(grid.groups.size()); ++g)
      if (all_groups || g == current_) apply_band_plan(grid.groups[g].rows, *services_.plan);
  });
}

// ---- strip and status ------------------------------------------------------------------

void form_freq::update_strip() {
  const QList<int> cols = view_->selected_columns();
  const cell_pos at = view_->current_cell();
  if (cols.size() > 1 || at.row == 0) {
    strip_->show_none();
    return;
  }
  const int column = cols.isEmpty() ? at.column : cols.first();
  if (column < 1 || column > column_count(mode_)) {
    strip_->show_none();
    return;
  }
  const bool one_row = view_->selected_rows().size() <= 1;
  strip_->show_for(column_kind(mode_, column), mode_, model_->cell(at.row, column), one_row, context().trunk_type,
                   table_columns(mode_)[column - 1].caption);
}

void form_freq::refresh_status() {
  if (mode_ == table_mode::trunk) {
    int ids = 0;
    for (const auto& g : grid_.groups)
      if (g.visible) ids += filled_rows(g.rows);
    status_->set_panel(3, total_ids_text(ids));
  } else {
    status_->set_panel(3, QString());
  }
  status_->set_panel(4, QString::number(model_->rowCount()));
  const cell_pos at = view_->current_cell();
  status_->set_panel(5, at.row ? QString::number(at.row) : QString());
  const QList<int> rows = view_->selected_rows();
  status_->set_panel(6, rows.isEmpty() ? QString() : QString::number(rows.last()));
  if (system_slot* rec = slot_record()) {
    bool changed = false;
    for (int g = 0; g < int(grid_.groups.size()); ++g) {
      const bool data = grid_.groups[g].visible && filled_rows(grid_.groups[g].rows) > 0;
      QString& mark = rec->groups[g + 1][groupdata::has_data];
      const QString now = data ? QStringLiteral("1") : QStringLiteral("0");
      changed = changed || mark != now;
      mark = now;
    }
    // The browser's "/E" marks follow.
    if (changed) announce();
  }
}

// ---- menu ------------------------------------------------------------------------------

namespace {

// A menu entry; one without an action is shown disabled (its command comes with another window).
QAction* entry(QMenu* menu, const QString& caption, QObject* receiver, std::function<void()> act = {},
               const QList<QKeySequence>& keys = {}) {
  QAction* a = menu->addAction(caption);
  a->setShortcuts(keys);
  if (act) QObject::connect(a, &QAction::triggered, receiver, act);
  else a->setEnabled(false);
  return a;
}

}  // namespace

void form_freq::build_menu() {
  // The shortcuts act wherever the editor is: its actions are also the window's.
  // A header edit still waiting for its store becomes a step first, so Undo takes it back.
  undo_ = new QAction(tr("Undo"), this);
  undo_->setEnabled(false);
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(undo_, &QAction::triggered, this, [this] {
    if (header_->changed() || cars_->changed()) group_opslaan();
    undo_group_->undo();
  });
  connect(undo_group_, &QUndoGroup::canUndoChanged, undo_, &QAction::setEnabled);
  connect(undo_group_, &QUndoGroup::undoTextChanged, undo_,
          [this](const QString& what) { undo_->setText(what.isEmpty() ? tr("Undo") : tr("Undo %1").arg(what)); });
  redo_ = undo_group_->createRedoAction(this, tr("Redo"));
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  QMenu* e = edit_menu_;
  e->addAction(undo_);
  e->addAction(redo_);
  e->addSeparator();
  commands_["cut"] = entry(e, tr("Cu&t"), this, [this] { cut(false); }, {QKeySequence(Qt::CTRL | Qt::Key_X)});
  commands_["copy"] = entry(e, tr("&Copy"), this, [this] { copy(false); }, {QKeySequence(Qt::CTRL | Qt::Key_C)});
  commands_["paste"] = entry(e, tr("&Paste"), this, [this] { paste(false); }, {QKeySequence(Qt::CTRL | Qt::Key_V)});
  entry(e, tr("Paste &Frequencies"), this, [this] { paste_frequencies(); }, {QKeySequence(Qt::Key_F7)});
  // The Del key itself is the table's: the caption only names it.
  commands_["delete"] = entry(e, QStringLiteral("&Delete                              Del"), this, [this] {
    run(tr("Delete"), [this](table_rows& r, table_range s) { return clear_cells(r, mode_, s); });
  });
  e->addSeparator();
  commands_["cut_lines"] = entry(e, tr("Cut Line(s)"), this, [this] { cut(true); });
  commands_["copy_lines"] = entry(e, tr("Copy Line(s)"), this, [this] { copy(true); });
  commands_["paste_lines"] = entry(e, tr("Paste Line(s)"), this, [this] { paste(true); });
  e->addSeparator();
  entry(e, tr("Copy/Move/Swap Memory &Channels"), this, [this] { tools_->open_copy_channels(); });
  entry(e, tr("Copy/Move/Swap Groups"), this, [this] { tools_->open_copy_groups(); });
  commands_["shift_up"] = entry(e, tr("Shift Channel Up"), this, [this] { shift(shift_direction::up); });
  commands_["shift_down"] = entry(e, tr("Shift Channel Down"), this, [this] { shift(shift_direction::down); });
  e->addSeparator();
  entry(e, tr("Select &All"), this, [this] { view_->selectAll(); }, {QKeySequence(Qt::CTRL | Qt::Key_A)});
  entry(e, tr("&Find..."), this, [this] { tools_->open_find(false); }, {QKeySequence(Qt::CTRL | Qt::Key_F)});
  entry(e, tr("Replace"), this, [this] { tools_->open_find(true); }, {QKeySequence(Qt::CTRL | Qt::Key_R)});
  e->addSeparator();
  entry(e, tr("C&lear Current Group"), this, [this] { clear_current_group(); });
  commands_["clear_lines"] = entry(e, QStringLiteral("&Clear Selected Lines          Shift Del"), this, [this] {
    run(tr("Clear Selected Lines"), [this](table_rows& r, table_range s) { return clear_selected_lines(r, mode_, s); });
  });
  commands_["insert_line"] = entry(e, tr("&Insert Empty Line"), this, [this] {
    run(tr("Insert Empty Line"), [this](table_rows& r, table_range s) { return insert_line(r, mode_, s); });
  });
  QMenu* empty = e->addMenu(tr("Remove &All Empty Lines"));
  commands_["empty_current"] = entry(empty, tr("Current Group"), this, [this] {
    edit_tables(tr("Remove All Empty Lines"),
                [this](channel_grid& g, group_records&) { remove_empty_line(g.groups[current_].rows, mode_); });
  });
  entry(empty, tr("All Groups"), this, [this] {
    edit_tables(tr("Remove All Empty Lines"),
                [this](channel_grid& g, group_records&) { remove_empty_lines_all(g, mode_); });
  });
  commands_["remove_lines"] = entry(e, QStringLiteral("&Remove Selected Lines  "), this, [this] {
    run(tr("Remove Selected Lines"),
        [this](table_rows& r, table_range s) { return remove_selected_lines(r, mode_, s); });
  });
  entry(e, tr("CleanUp Grid's"), this,
        [this] { edit_tables(tr("CleanUp Grid's"), [](channel_grid& g, group_records&) { cleanup_grids(g); }); });
  entry(e, tr("Clear All &Lockout Channels"), this, [this] {
    edit_tables(tr("Clear All Lockout Channels"),
                [this](channel_grid& g, group_records&) { clear_lockout_channels(g.groups[current_].rows, mode_); });
  });
  e->addSeparator();
  commands_["fill_down"] =
      entry(e, tr("&Fill Down"), this,
            [this] { run(tr("Fill Down"), [this](table_rows& r, table_range s) { return fill_down(r, mode_, s); }); },
            {QKeySequence(Qt::CTRL | Qt::Key_D)});
  commands_["fill_series"] = entry(
      e, tr("Fill Series"), this,
      [this] { run(tr("Fill Series"), [this](table_rows& r, table_range s) { return fill_series(r, mode_, s); }); },
      {QKeySequence(Qt::CTRL | Qt::Key_T)});
  e->addSeparator();
  QMenu* find = e->addMenu(tr("Find &Duplicate Channels"));
  entry(find, tr("in Current Group"), this, [this] { duplicates(false, false); });
  commands_["find_all"] = entry(find, tr("in All Groups"), this, [this] { duplicates(true, false); });
  QMenu* remove = e->addMenu(tr("Remove D&uplicate Channels"));
  entry(remove, tr("in Current Group"), this, [this] { duplicates(false, true); });
  commands_["remove_all"] = entry(remove, tr("in All Groups"), this, [this] { duplicates(true, true); });
  QMenu* sort = e->addMenu(tr("&Sort"));
  QMenu* by_frequency = sort->addMenu(tr("Frequency"));
  entry(by_frequency, tr("Ascending"), this, [this] { sort_by(1, 3); });
  entry(by_frequency, tr("Descending"), this, [this] { sort_by(1, 4); });
  QMenu* by_name = sort->addMenu(tr("Name"));
  entry(by_name, tr("&Ascending"), this, [this] { sort_by(2, 5); });
  entry(by_name, tr("&Descending"), this, [this] { sort_by(2, 6); });

  QMenu* t = tools_menu_;
  commands_["easy_fill"] = entry(t, tr("&Easy Fill"), this, [this] { tools_->open_easy_fill(); });
  commands_["check"] = entry(t, tr("Check &Data In Table"), this, [this] { check_memtab(current_); });
  QMenu* band = t->addMenu(tr("Check Table using &Bandplan"));
  entry(band, tr("Current Group"), this, [this] { check_with_band_plan(false); });
  entry(band, tr("All Groups"), this, [this] { check_with_band_plan(true); });
  QMenu* justify = t->addMenu(tr("Justify Name Tags"));
  commands_["center"] = entry(justify, tr("Center"), this, [this] { tools_->justify_names(true); });
  entry(justify, tr("Left"), this, [this] { tools_->justify_names(false); });
  t->addSeparator();
  entry(t, tr("BandPlan"), this, [this] { emit band_plan_requested(); });
  entry(t, tr("&Groups"), this, [this] { tools_->open_group_setup(); });
  commands_["increase"] = entry(t, tr("Increase Channels"), this, [this] {
    const int before = model_->rowCount();
    if (edit_tables(tr("Increase Channels"),
                    [this](channel_grid& g, group_records&) { add_channel(g.groups[current_].rows, mode_); }) &&
        before > 10)
      view_->scrollTo(
          model_->index(std::min(model_->rowCount() - 1, view_->rowAt(view_->viewport()->height()) + 2), 0));
  });
  commands_["decrease"] = entry(t, tr("Decrease Channels"), this, [this] {
    edit_tables(tr("Decrease Channels"),
                [this](channel_grid& g, group_records&) { rem_channel(g.groups[current_].rows); });
  });
  t->addSeparator();
  entry(t, tr("Setup &Default Data"), this, [this] { tools_->open_default_data(); });
  entry(t, tr("&Software Options"), this, [this] { emit software_options_requested(); });
  entry(t, tr("Select Default Path"), this, [this] { emit default_path_requested(); });

  reset_width_ = new QAction(tr("Reset Table Width"), this);
  connect(reset_width_, &QAction::triggered, this, &form_freq::reset_table_width);
  shortcuts_ = new QAction(tr("&Keyboard Shortcuts"), this);
  connect(shortcuts_, &QAction::triggered, this, &form_freq::show_keyboard_shortcuts);

  entry(popup_, tr("Cut "), this, [this] { cut(false); });
  entry(popup_, tr("Copy"), this, [this] { copy(false); });
  entry(popup_, tr("Paste"), this, [this] { paste(false); });
  entry(popup_, tr("Paste Frequencies"), this, [this] { paste_frequencies(); });
  entry(popup_, tr("Delete"), this, [this] { commands_["delete"]->trigger(); });
  popup_->addSeparator();
  entry(popup_, tr("Cut Line"), this, [this] { cut(true); });
  entry(popup_, tr("Copy Line"), this, [this] { copy(true); });
  entry(popup_, tr("Paste Line"), this, [this] { paste(true); });
  popup_->addSeparator();
  entry(popup_, tr("Clear Selected Lines"), this, [this] { commands_["clear_lines"]->trigger(); });
  entry(popup_, tr("Insert Line"), this, [this] { commands_["insert_line"]->trigger(); });
  entry(popup_, tr("Remove Selected Lines"), this, [this] { commands_["remove_lines"]->trigger(); });
  popup_->addSeparator();
  entry(popup_, tr("Fill Down"), this, [this] { commands_["fill_down"]->trigger(); });
  entry(popup_, tr("Easy Fill"), this, [this] { commands_["easy_fill"]->trigger(); });

  // Shortcuts work wherever the editor has the focus, its menus shown in the menu bar or not.
  for (QMenu* m : {edit_menu_, tools_menu_})
    for (QAction* a : m->actions())
      if (!a->shortcuts().isEmpty()) addAction(a);
}

// ---- table operations --------------------------------------------------------------------

table_range form_freq::selection() const {
  const cell_pos at = view_->current_cell();
  const QList<int> rows = view_->selected_rows();
  const QList<int> cols = view_->selected_columns();
  if (at.row == 0) return {};
  if (rows.isEmpty() || cols.isEmpty()) return {at.row, at.column, at.row, at.column};
  // The current cell is the corner the selection started from.
  table_range r;
  r.top = at.row;
  r.bottom = at.row == rows.first() ? rows.last() : rows.first();
  r.left = at.column;
  r.right = at.column == cols.first() ? cols.last() : cols.first();
  return r;
}

void form_freq::show_selection(const table_range& sel) {
  const table_range n = normalised(sel);
  view_->go_to({sel.top, sel.left});
  const QModelIndex from = model_->index(n.top - 1, n.left - 1);
  const QModelIndex to = model_->index(n.bottom - 1, n.right - 1);
  if (from.isValid() && to.isValid())
    view_->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

void form_freq::run(const QString& what, const std::function<table_edit(table_rows&, table_range)>& op,
                    std::optional<table_range> at) {
  const table_range sel = at ? *at : selection();
  view_->close_box(true);
  table_edit result;
  edit_tables(what, [&](channel_grid& grid, group_records&) { result = op(grid.groups[current_].rows, sel); });
  if (result.changed) show_selection(result.selection);
}

void form_freq::copy(bool lines) {
  const table_range sel = lines ? whole_rows(selection(), mode_) : selection();
  const QString text = copy_text(grid_.groups[current_].rows, mode_, sel);
  // An empty selection text leaves the clipboard as it was.
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
  if (lines) show_selection(sel);
}

void form_freq::cut(bool lines) {
  copy(lines);
  const table_range sel = lines ? whole_rows(selection(), mode_) : selection();
  run(
      lines ? tr("Cut Line(s)") : tr("Cut"), [this](table_rows& r, table_range s) { return clear_cells(r, mode_, s); },
      sel);
}

void form_freq::paste(bool lines) {
  const table_range sel = lines ? whole_rows(selection(), mode_) : selection();
  const QString text = QGuiApplication::clipboard()->text();
  run(
      lines ? tr("Paste Line(s)") : tr("Paste"),
      [&](table_rows& r, table_range s) { return paste_text(r, mode_, s, text); }, sel);
}

void form_freq::paste_frequencies() {
  const QString text = QGuiApplication::clipboard()->text();
  run(tr("Paste Frequencies"), [&](table_rows& r, table_range s) { return kav::paste_frequencies(r, mode_, s, text); });
}

void form_freq::shift(shift_direction direction) {
  if (view_->selected_rows().size() > 1) return;
  run(direction == shift_direction::up ? tr("Shift Channel Up") : tr("Shift Channel Down"),
      [&](table_rows& r, table_range s) { return shift_channel(r, mode_, s, direction); });
}

void form_freq::clear_current_group() {
  const QString question = QStringLiteral("This will clear the current group.\r\nAre you sure?");
  const bool yes =
      ws_.dialogs().ask(question, QStringLiteral(" "), dialog_buttons::yes_no, dialog_icon::question) == answer::yes;
  if (yes) run(tr("Clear Current Group"), [](table_rows& r, table_range) { return clear_group(r); });
}

void form_freq::sort_by(int column, int kind) {
  run(tr("Sort"), [&](table_rows& r, table_range s) { return sort_rows(r, mode_, s, column, kind); });
}

void form_freq::sort_by_settings(bool ascending) {
  const auto codes = sort_codes_for(mode_, context().trunk_type, ws_.sort_methods);
  if (codes) sort_by(1, ascending ? codes->ascending : codes->descending);
}

void form_freq::duplicates(bool all, bool remove) {
  // The keys are compared as the table check leaves them.
  for (int g = 0; g < int(grid_.groups.size()) && g < conv_groups; ++g)
    if (grid_.groups[g].visible) check_memtab(g);
  if (remove) {
    edit_tables(tr("Remove Duplicate Channels"), [&](channel_grid& grid, group_records&) {
      if (all) remove_duplicates_all(grid);
      else remove_duplicates(grid.groups[current_].rows);
    });
    return;
  }
  QStringList names;
  if (const system_slot* rec = slot_record())
    for (int g = 1; g <= conv_groups; ++g) names.append(rec->groups[g][groupdata::name]);
  const QStringList reports = all ? find_duplicates_all(grid_, names) : find_duplicates(grid_.groups[current_].rows);
  if (reports.isEmpty()) {
    ws_.dialogs().message(QStringLiteral("No duplicates found."));
    return;
  }
  const QString file = ws_.paths().file(QStringLiteral("dupl.txt"));
  if (const auto saved = save_lines(file, reports); !saved.ok())
    ws_.dialogs().message(not_saved_message(file, saved.what()));
  for (const QString& report : reports)
    if (ws_.dialogs().ask(report, QString(), dialog_buttons::ok_cancel, dialog_icon::information) == answer::cancel)
      break;
}

void form_freq::build_toolbars() {
  // A short name on the button, the command's whole name as its tooltip.
  const auto tool = [](QToolBar* bar, QAction* a, const QString& name,
                       QStyle::StandardPixmap icon = QStyle::SP_CustomBase, const QString& label = {}) {
    if (icon != QStyle::SP_CustomBase) a->setIcon(bar->style()->standardIcon(icon));
    a->setIconText(label.isEmpty() ? name : label);
    a->setToolTip(name);
    bar->addAction(a);
  };
  // The frame's commands stand here until the frame gives its own actions.
  const auto slot = [this](const QString& caption) {
    auto* a = new QAction(caption, this);
    a->setEnabled(false);
    frame_slots_.append(a);
    return a;
  };
  QToolBar* r1 = toolbar1_;
  tool(r1, slot(tr("Open System")), tr("Open System"), QStyle::SP_DialogOpenButton);
  tool(r1, slot(tr("Save System")), tr("Save System"), QStyle::SP_DialogSaveButton);
  r1->addSeparator();
  tool(r1, commands_["cut"], tr("Cut"));
  tool(r1, commands_["copy"], tr("Copy"));
  tool(r1, commands_["paste"], tr("Paste"));
  r1->addSeparator();
  tool(r1, commands_["clear_lines"], tr("Clear Selected Lines"));
  tool(r1, commands_["insert_line"], tr("Insert Empty Line"));
  r1->addSeparator();
  tool(r1, commands_["empty_current"], tr("Remove All Empty Lines"));
  tool(r1, commands_["remove_lines"], tr("Remove Selected Lines"));
  r1->addSeparator();
  tool(r1, commands_["fill_down"], tr("Fill Down"));
  tool(r1, commands_["fill_series"], tr("Fill Series"));
  tool(r1, commands_["check"], tr("Check Data In Table"));
  r1->addSeparator();
  tool(r1, slot(tr("Read Data")), tr("Read Data"), QStyle::SP_BrowserReload);
  tool(r1, slot(tr("Send Data")), tr("Send Data"), QStyle::SP_DialogApplyButton);
  r1->addSeparator();
  tool(r1, slot(tr("Open Software Manual")), tr("Open Software Manual"), QStyle::SP_MessageBoxQuestion);

  QToolBar* r2 = toolbar2_;
  tool(r2, slot(tr("Print Current Group")), tr("Print Current Group"), QStyle::SP_CustomBase, tr("Print"));
  tool(r2, slot(tr("System Browser")), tr("System Browser"), QStyle::SP_CustomBase, tr("Browser"));
  tool(r2, slot(tr("QuickKey Overview")), tr("QuickKey Overview"), QStyle::SP_CustomBase, tr("QuickKeys"));
  r2->addSeparator();
  tool(r2, commands_["cut_lines"], tr("Cut Line(s)"));
  tool(r2, commands_["copy_lines"], tr("Copy Line(s)"));
  tool(r2, commands_["paste_lines"], tr("Paste Line(s)"));
  r2->addSeparator();
  tool(r2, commands_["decrease"], tr("Decrease Channels"), QStyle::SP_CustomBase, tr("Channels -"));
  tool(r2, commands_["increase"], tr("Increase Channels"), QStyle::SP_CustomBase, tr("Channels +"));
  r2->addSeparator();
  tool(r2, commands_["shift_down"], tr("Shift Channel Down"), QStyle::SP_ArrowDown);
  tool(r2, commands_["shift_up"], tr("Shift Channel Up"), QStyle::SP_ArrowUp);
  r2->addSeparator();
  tool(r2, commands_["delete"], tr("Delete"), QStyle::SP_TrashIcon);
  r2->addSeparator();
  tool(r2, commands_["center"], tr("Justify Name Tags Center"), QStyle::SP_CustomBase, tr("Center Names"));
  commands_["sort_ascending"] = new QAction(tr("Sort Ascending"), this);
  connect(commands_["sort_ascending"], &QAction::triggered, this, [this] { sort_by_settings(true); });
  commands_["sort_descending"] = new QAction(tr("Sort Descending"), this);
  connect(commands_["sort_descending"], &QAction::triggered, this, [this] { sort_by_settings(false); });
  tool(r2, commands_["sort_ascending"], tr("Sort Ascending"), QStyle::SP_CustomBase, tr("Sort Asc"));
  tool(r2, commands_["sort_descending"], tr("Sort Descending"), QStyle::SP_CustomBase, tr("Sort Desc"));
  tool(r2, commands_["find_all"], tr("Find Duplicate Channels in All Groups"), QStyle::SP_CustomBase,
       tr("Find Duplicates"));
  tool(r2, commands_["remove_all"], tr("Remove Duplicate Channels in All Groups"), QStyle::SP_CustomBase,
       tr("Remove Duplicates"));
  for (QToolBar* bar : {r1, r2}) {
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    // A button with a picture shows only it (its name is the tooltip), the others their short name.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

void form_freq::set_frame_actions(const frame_actions& actions) {
  // In the order the placeholders stand on the toolbars.
  const QList<QAction*> given{actions.open_system, actions.save_system, actions.read_data, actions.send_data,
                              actions.manual,      actions.print_group, actions.browser,   actions.qkey_overview};
  for (int i = 0; i < int(given.size()) && i < int(frame_slots_.size()); ++i) {
    QAction* placeholder = frame_slots_[i];
    if (!given[i]) continue;
    for (QToolBar* bar : {toolbar1_, toolbar2_}) {
      if (!bar->actions().contains(placeholder)) continue;
      // The button keeps its short label and the command's full name as tool tip.
      given[i]->setIcon(placeholder->icon());
      given[i]->setIconText(placeholder->iconText());
      given[i]->setToolTip(placeholder->toolTip());
      bar->insertAction(placeholder, given[i]);
      bar->removeAction(placeholder);
    }
  }
}

void form_freq::close_editor() {
  view_->close_box(false);
  store_widths();
  // The names met so far are the user's own collection: losing them is said.
  const QString history = ws_.paths().file(name_history::file_name);
  if (const auto saved = history_.save(history); !saved.ok())
    ws_.dialogs().message(not_saved_message(history, saved.what()));
}

void form_freq::show_keyboard_shortcuts() { ws_.dialogs().message(keyboard_shortcuts_text()); }

}  // namespace kav
