#include "editor/form_freq.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/car_strip.h"
#include "editor/channel_table_view.h"
#include "editor/edit_strip.h"
#include "editor/editor_status_bar.h"
#include "editor/group_header_strip.h"
#include "editor/group_tab_bar.h"
#include "editor/group_table_model.h"
#include "editor/tone_suggestion_panel.h"
#include <QHBoxLayout>
#include "model/band_plan.h"
#include "model/default_data.h"
#include "model/race_car_rules.h"
#include "model/settings_store.h"
#include "model/table_check.h"
#include "model/text_file.h"
#include "model/user_dialogs.h"

namespace kav {
namespace {

constexpr int twips_per_pixel = 15;

// The hourglass while a store is read or written.
struct wait_cursor {
  wait_cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~wait_cursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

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
      menu_(new QMenu(tr("Editor"), this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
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
  history_.load(ws_.paths().file(name_history::file_name));
  view_->set_history(&history_);
  connect(view_, &channel_table_view::help_changed, this, [this](const QString& t) { status_->set_panel(1, t); });
  connect(view_, &channel_table_view::sort_requested, this, &form_freq::sort_requested);
  connect(view_, &channel_table_view::fcc_lookup_requested, this,
          [this] { emit fcc_lookup_requested(strip_->kind() == field_kind::frequency ? strip_->text_box()->text() : QString()); });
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
  connect(tones_, &tone_suggestion_panel::picked, view_, &channel_table_view::set_selected);
  connect(tabs_, &group_tab_bar::tab_clicked, this, &form_freq::show_group);
  connect(header_, &group_header_strip::store_due, this, &form_freq::group_opslaan);
  connect(cars_, &car_strip::store_due, this, &form_freq::race_opslaan2);
  connect(cars_, &car_strip::add_car, this, &form_freq::add_car);
  connect(cars_, &car_strip::delete_car, this, &form_freq::delete_car);
  connect(cars_, &car_strip::sort_cars, this, &form_freq::sorteercar);
  connect(cars_, &car_strip::step, this, &form_freq::step_car);
  connect(header_, &group_header_strip::name_focus_changed, this, [this](bool f) { emit edit_menu_enabled(!f); });
  connect(strip_, &edit_strip::value_chosen, view_, &channel_table_view::set_selected);

  status_timer_->setInterval(1000);
  connect(status_timer_, &QTimer::timeout, this, &form_freq::refresh_status);
  status_timer_->start();

  build_menu();
  reset_grid();
}

form_freq::~form_freq() {
  // The children outlive this object's members while they are destroyed:
  // their signals (a focus change, a selection change) must not reach it.
  for (QObject* child : std::initializer_list<QObject*>{header_, cars_, view_, view_->selectionModel(), tabs_, strip_, tones_})
    disconnect(child, nullptr, this, nullptr);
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

void form_freq::clear_system() {
  view_->close_box(false);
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
  wait_cursor busy;
  slot_ = slot;
  store_blocked_ = false;
  system_slot& rec = ws_.model().slot(slot);
  std::vector<QString> in_use_before;
  for (const group_record& g : rec.groups) in_use_before.push_back(g[groupdata::in_use]);
  const QChar kind = kind_letter(mode_);
  show_mode_strips();
  model_->show_table(nullptr, mode_);  // the tables are replaced below
  store_load_result loaded = load_store(ws_.model().store_path(slot), kind);
  switch (loaded.status) {
    case store_load::loaded:
      grid_ = std::move(loaded.grid);
      for (int g = 0; g < int(grid_.groups.size()); ++g)
        rec.groups[g + 1][groupdata::in_use] = grid_.groups[g].visible ? QStringLiteral("1") : QStringLiteral("0");
      break;
    case store_load::missing:
      // A system that has no store yet shows the groups its records mark in use.
      grid_ = channel_grid::empty(kind, 20);
      for (int g = 0; g < int(grid_.groups.size()); ++g)
        grid_.groups[g].visible = rec.groups[g + 1][groupdata::in_use] == u"1";
      break;
    case store_load::wrong_kind: {
      // After a change between conventional and race the store still has the
      // other letter; the channel lines are alike, so the channels are kept.
      const QChar other = kind == u'C' ? u'R' : kind == u'R' ? u'C' : QChar();
      store_load_result alt = other.isNull() ? store_load_result{} : load_store(ws_.model().store_path(slot), other);
      grid_ = channel_grid::empty(kind, 20);
      if (alt.status == store_load::loaded) {
        for (int g = 0; g < int(grid_.groups.size()); ++g) {
          if (g < int(alt.grid.groups.size())) grid_.groups[g] = std::move(alt.grid.groups[g]);
          else grid_.groups[g].visible = false;
        }
        for (int g = 0; g < int(grid_.groups.size()); ++g)
          rec.groups[g + 1][groupdata::in_use] = grid_.groups[g].visible ? QStringLiteral("1") : QStringLiteral("0");
      } else {
        // A trunk store cannot be shown in another layout: it is left as it is.
        for (auto& g : grid_.groups) g.visible = false;
        store_blocked_ = true;
      }
      break;
    }
  }
  int first = -1;
  for (int g = 0; g < int(grid_.groups.size()); ++g)
    if (grid_.groups[g].visible && first < 0) first = g;
  const int wanted = ws_.model().current_group;
  const int table = wanted >= 0 && wanted < int(grid_.groups.size()) && grid_.groups[wanted].visible
                        ? wanted
                        : std::max(first, 0);
  rebuild_tabs();
  show_table(table);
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
  QString error;
  bool stored = true;
  if (!store_blocked_) {
    wait_cursor busy;
    stored = write_store(ws_.model().store_path(slot_), grid_, &error);
  }
  announce();
  if (!stored && ws_.dialogs)
    ws_.dialogs->message(not_saved_message(ws_.model().slot(slot_).sys[sysdata::name], error));
  return stored;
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
  const bool shown = group == current_;
  if (shown) view_->setUpdatesEnabled(false);
  check_group_rows(grid_.groups[group].rows, mode_, type);
  if (shown) {
    model_->refresh();
    view_->setUpdatesEnabled(true);
  }
}

void form_freq::showgroup() {
  const system_slot* rec = slot_record();
  if (!rec) {
    header_->load({});
    cars_->load({});
    return;
  }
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
  group_record& g = rec->groups[current_ + 1];
  const group_record before = g;
  const QString enabled_before = rec->sys[sysdata::group_qkeys];
  const QString name = group_name_stored(v.name);
  const bool renamed = g[groupdata::name] != name;
  g[groupdata::name] = name;
  g[groupdata::quick_key] = group_qkey_stored(v.quick_key);
  g[groupdata::lockout] = v.lockout ? QStringLiteral("1") : QStringLiteral("0");
  if (header_->quick_key_changed() && v.quick_key > 0) {
    // Choosing a quick key enables that key in the system's group quick keys.
    QString& enabled = rec->sys[sysdata::group_qkeys];
    enabled = enable_group_qkey(enabled, v.quick_key);
    if (enabled != enabled_before) emit group_qkeys_changed(slot_);
  }
  if (header_->name_box()->text() != name) header_->name_box()->setText(name);
  header_->clear_changed();
  tabs_->set_caption(current_, name);
  if (renamed) emit group_renamed(slot_, current_ + 1, name);
  if (g != before || rec->sys[sysdata::group_qkeys] != enabled_before) announce();
}

// ---- race cars -------------------------------------------------------------------------

void form_freq::race_opslaan2() {
  system_slot* rec = slot_record();
  if (!rec || mode_ != table_mode::race || !cars_->changed()) return;
  const auto v = cars_->current();
  group_record& g = rec->groups[current_ + 1];
  const bool renamed = g[groupdata::name] != v.name;
  g[groupdata::name] = v.name;
  g[groupdata::quick_key] = group_qkey_stored(v.quick_key);
  g[groupdata::lockout] = v.lockout ? QStringLiteral("1") : QStringLiteral("0");
  cars_->show_name(v.name);
  cars_->clear_changed();
  tabs_->set_caption(current_, v.name);
  if (renamed) emit group_renamed(slot_, current_ + 1, v.name);
  announce();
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
  system_slot* rec = slot_record();
  if (!rec || mode_ != table_mode::race) return;
  race_opslaan2();
  const auto used = cars_in_use();
  const auto free = std::find(used.begin(), used.end(), false);
  if (free == used.end()) return;
  const int g = int(free - used.begin());
  grid_.groups[g].visible = true;
  if (grid_.groups[g].rows.empty()) grid_.groups[g].rows.assign(20, QStringList(column_count(mode_)));
  rec->groups[g + 1][groupdata::name] = new_car_name;
  rec->groups[g + 1][groupdata::in_use] = QStringLiteral("1");
  rebuild_tabs();
  announce();
}

void form_freq::delete_car() {
  system_slot* rec = slot_record();
  if (!rec || mode_ != table_mode::race || !grid_.groups[current_].visible) return;
  const QString question = QStringLiteral("This will delete the current car.\r\nAre you sure?");
  const bool yes = ws_.dialogs ? ws_.dialogs->ask(question, QStringLiteral(" "), dialog_buttons::yes_no,
                                                  dialog_icon::question) == answer::yes
                               : QMessageBox::question(this, QStringLiteral(" "), question) == QMessageBox::Yes;
  if (!yes) return;
  view_->close_box(false);
  cars_->clear_changed();
  rec->groups[current_ + 1][groupdata::name].clear();
  rec->groups[current_ + 1][groupdata::in_use] = QStringLiteral("0");
  grid_.groups[current_].visible = false;
  rebuild_tabs();
  const auto used = cars_in_use();
  const auto first = std::find(used.begin(), used.end(), true);
  show_table(first == used.end() ? 0 : int(first - used.begin()));
  announce();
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
  model_->show_table(nullptr, mode_);
  std::vector<group_table> tables(grid_.groups.size());
  std::vector<group_record> records(grid_.groups.size());
  for (int i = 0; i < int(order.size()); ++i) {
    tables[i] = std::move(grid_.groups[order[i]]);
    records[i] = rec->groups[order[i] + 1];
  }
  for (int i = int(order.size()); i < int(tables.size()); ++i) {
    tables[i].visible = false;
    tables[i].rows.assign(20, QStringList(column_count(mode_)));
    records[i] = group_record{};
    records[i][groupdata::in_use] = QStringLiteral("0");
  }
  for (int i = 0; i < int(tables.size()); ++i) {
    grid_.groups[i] = std::move(tables[i]);
    rec->groups[i + 1] = records[i];
  }
  rebuild_tabs();
  show_table(0);
  announce();
}

bool form_freq::edit_tables(const QString& /*what*/,
                            const std::function<void(channel_grid&, std::array<group_record, race_groups + 1>&)>& change) {
  system_slot* rec = slot_record();
  if (!rec) return false;
  view_->close_box(true);
  group_opslaan();
  channel_grid grid = grid_;
  auto groups = rec->groups;
  change(grid, groups);
  const auto same_tables = [](const channel_grid& a, const channel_grid& b) {
    if (a.groups.size() != b.groups.size()) return false;
    for (std::size_t g = 0; g < a.groups.size(); ++g)
      if (a.groups[g].visible != b.groups[g].visible || a.groups[g].rows != b.groups[g].rows) return false;
    return true;
  };
  if (same_tables(grid, grid_) && groups == rec->groups) return false;
  model_->show_table(nullptr, mode_);
  grid_ = std::move(grid);
  rec->groups = groups;
  rebuild_tabs();
  int shown = current_;
  if (!grid_.groups[shown].visible) {
    const auto used = cars_in_use();
    const auto first = std::find(used.begin(), used.end(), true);
    shown = first == used.end() ? 0 : int(first - used.begin());
  }
  show_table(shown);
  write_back();
  return true;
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
  for (int g = 0; g < conv_groups && g < int(scratch.size()) && g < int(grid_.groups.size()); ++g) {
    auto& rows = grid_.groups[g].rows;
    // A table grows to the last row that the scratch copy fills.
    int last = 0;
    for (int r = 0; r < int(scratch[g].size()) && r < max_lines_per_group; ++r)
      if (!scratch[g][r].isEmpty() && !scratch[g][r][0].isEmpty()) last = r + 1;
    if (int(rows.size()) < last) rows.resize(last, QStringList(values));
    for (int r = 0; r < int(rows.size()) && r < int(scratch[g].size()); ++r) rows[r] = scratch[g][r];
  }
  model_->refresh();
}

// ---- defaults and band plan -------------------------------------------------------------

void form_freq::fill_defaults_into_current(table_mode mode) {
  const cell_pos at = view_->current_cell();
  if (at.row == 0 || !services_.defaults || mode_ != mode) return;
  QStringList row = model_->row_values(at.row);
  fill_default_data(row, mode_, *services_.defaults, context().trunk_type);
  model_->set_row(at.row, row);
}

void form_freq::fil_defdata() {
  if (mode_ != table_mode::trunk) fill_defaults_into_current(mode_);
}

void form_freq::fil_defdatat() { fill_defaults_into_current(table_mode::trunk); }

void form_freq::check_with_band_plan(bool all_groups) {
  if (mode_ != table_mode::conventional || !services_.plan) return;
  if (all_groups) {
    for (int g = 0; g < conv_groups && g < int(grid_.groups.size()); ++g)
      apply_band_plan(grid_.groups[g].rows, *services_.plan);
  } else {
    apply_band_plan(grid_.groups[current_].rows, *services_.plan);
  }
  model_->refresh();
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

void form_freq::build_menu() {
  menu_->addAction(tr("Check &Data In Table"), this, [this] { check_memtab(current_); });
  QMenu* band = menu_->addMenu(tr("Check Table using &Bandplan"));
  band->addAction(tr("Current Group"), this, [this] { check_with_band_plan(false); });
  band->addAction(tr("All Groups"), this, [this] { check_with_band_plan(true); });
  menu_->addSeparator();
  menu_->addAction(tr("BandPlan"), this, &form_freq::band_plan_requested);
  menu_->addAction(tr("Select Default Path"), this, &form_freq::default_path_requested);
  menu_->addAction(tr("Reset Table Width"), this, &form_freq::reset_table_width);
  menu_->addSeparator();
  menu_->addAction(tr("&Keyboard Shortcuts"), this, &form_freq::show_keyboard_shortcuts);
}

void form_freq::close_editor() {
  view_->close_box(false);
  store_widths();
  // The names met so far are the user's own collection: losing them is said.
  const QString history = ws_.paths().file(name_history::file_name);
  QString error;
  if (!history_.save(history, &error) && ws_.dialogs) ws_.dialogs->message(not_saved_message(history, error));
}

QList<QAction*> form_freq::editor_actions() const { return menu_->actions(); }

void form_freq::show_keyboard_shortcuts() {
  if (ws_.dialogs) ws_.dialogs->message(keyboard_shortcuts_text());
  else QMessageBox::information(this, QString(), keyboard_shortcuts_text());
}


}  // namespace kav
