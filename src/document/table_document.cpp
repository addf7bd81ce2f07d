// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/table_document.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUndoGroup>
#include <QUndoStack>
#include <algorithm>

#include "model/data/scanner_model.h"
#include "model/rules/race_car_rules.h"
#include "model/rules/table_check.h"
#include "model/screen_rules/browser_rules.h"

namespace kav {
namespace {

bool same_tables(const channel_grid& a, const channel_grid& b) {
  if (a.kind != b.kind || a.groups.size() != b.groups.size()) return false;
  for (std::size_t g = 0; g < a.groups.size(); ++g)
    if (a.groups[g].visible != b.groups[g].visible || a.groups[g].rows != b.groups[g].rows) return false;
  return true;
}

// The browser's "/E" marks: a group in use without a channel.
void mark_groups_with_data(const channel_grid& grid, group_records& groups) {
  for (int g = 0; g < int(grid.groups.size()) && g + 1 < int(groups.size()); ++g) {
    const bool data = grid.groups[g].visible && filled_rows(grid.groups[g].rows) > 0;
    groups[g + 1][groupdata::has_data] = data ? QStringLiteral("1") : QStringLiteral("0");
  }
}

void mark_groups_in_use(const channel_grid& grid, group_records& groups) {
  for (int g = 0; g < int(grid.groups.size()) && g + 1 < int(groups.size()); ++g)
    groups[g + 1][groupdata::in_use] = grid.groups[g].visible ? QStringLiteral("1") : QStringLiteral("0");
}

int first_visible(const channel_grid& grid) {
  for (int g = 0; g < int(grid.groups.size()); ++g)
    if (grid.groups[g].visible) return g;
  return 0;
}

}  // namespace

// One step of a system's history: what changed, before and after, and where
// the user was on either side. Keystrokes into one cell (and header edits of
// one showing of a group) carry the same merge key and fold into one step.
class table_step : public QUndoCommand {
 public:
  table_step(table_document* doc, int slot, const QString& what, table_diff diff, quint64 merge,
             std::optional<table_place> before)
      : QUndoCommand(what), doc_(doc), slot_(slot), diff_(std::move(diff)), merge_(merge), before_(std::move(before)) {}

  int id() const override { return merge_ ? 1 : -1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* later = static_cast<const table_step*>(other);
    if (later->merge_ != merge_ || later->slot_ != slot_) return false;
    diff_.merge(later->diff_);
    setObsolete(diff_.empty());
    return true;
  }
  void undo() override {
    // The place after the step is where the user is now: redo comes back here.
    after_ = doc_->place_of(slot_);
    doc_->replay(slot_, diff_, false, before_);
  }
  void redo() override {
    // The change is in the tables already when the step is pushed.
    if (pushed_) doc_->replay(slot_, diff_, true, after_);
    pushed_ = true;
  }

 private:
  table_document* doc_;
  int slot_;
  table_diff diff_;
  quint64 merge_;
  std::optional<table_place> before_, after_;
  bool pushed_ = false;
};

table_document::table_document(scanner_model& model, QObject* parent)
    : QObject(parent),
      model_(model),
      grid_(channel_grid::empty(kind_letter(mode_), 20)),
      undo_group_(new QUndoGroup(this)) {
  // A closed system's history goes with it.
  connect(&model_, &scanner_model::system_removed, this, &table_document::drop_history);
  connect(&model_, &scanner_model::cleared, this, [this] {
    while (!histories_.empty()) drop_history(histories_.begin()->first);
  });
}

table_document::~table_document() {
  disconnect(&model_, nullptr, this, nullptr);
  // The steps refer to this document: the stacks go before it.
  undo_group_->setActiveStack(nullptr);
  for (auto& [slot, h] : histories_) delete h.stack;
}

const system_slot* table_document::record() const {
  // A slot closed meanwhile is no longer the document's: nothing is stored into it.
  if (slot_ < 1 || slot_ > max_slots || !model_.in_use(slot_)) return nullptr;
  return &model_.slot(slot_);
}

system_slot* table_document::open_record() { return record() ? &model_.slot(slot_) : nullptr; }

// ---- the shown system -----------------------------------------------------------------

result<> table_document::set_mode(table_mode mode) {
  if (mode == mode_) return {};
  if (record()) {
    result<> stored = write_back();
    mode_ = mode;
    load(slot_);
    return stored;
  }
  emit resetting();
  mode_ = mode;
  grid_ = channel_grid::empty(kind_letter(mode_), 20);
  current_ = 0;
  emit reset();
  return {};
}

void table_document::load(int slot) {
  if (slot < 1 || slot > max_slots) return;
  emit resetting();
  // Until its tables are read the system is not the document's: nothing is written into it from the old ones.
  slot_ = 0;
  store_blocked_ = false;
  const system_slot& rec = model_.slot(slot);
  group_records groups = rec.groups;
  const QChar kind = kind_letter(mode_);
  const QString store = model_.store_path(slot);
  auto loaded = load_store(store, kind);
  if (loaded.ok()) {
    grid_ = std::move(loaded.value);
    mark_groups_in_use(grid_, groups);
  } else if (!QFileInfo::exists(store)) {
    // A system that has no store yet shows the groups its records mark in use.
    grid_ = channel_grid::empty(kind, 20);
    for (int g = 0; g < int(grid_.groups.size()); ++g)
      grid_.groups[g].visible = groups[g + 1][groupdata::in_use] == u"1";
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
      mark_groups_in_use(grid_, groups);
    } else {
      // A trunk store cannot be shown in another layout, nor a store that
      // cannot be read: it is left as it is.
      for (auto& g : grid_.groups) g.visible = false;
      store_blocked_ = true;
    }
  }
  mark_groups_with_data(grid_, groups);
  slot_ = slot;
  const int wanted = model_.current_group;
  current_ =
      wanted >= 0 && wanted < int(grid_.groups.size()) && grid_.groups[wanted].visible ? wanted : first_visible(grid_);
  // A history that no longer fits what was read (someone else changed the system) is dropped.
  if (const auto h = histories_.find(slot);
      h != histories_.end() && h->second.stack && (!same_tables(h->second.grid, grid_) || h->second.records != groups))
    h->second.stack->clear();
  undo_group_->setActiveStack(history(slot).stack);
  if (model_.in_use(slot)) model_.current_group = current_;
  // The groups in use and their data marks follow the store; the browser's group nodes follow them.
  if (groups != rec.groups) model_.edit(slot, this)->groups = groups;
  emit reset();
}

result<> table_document::write_back() {
  if (!record()) return {};
  take_input();
  check_group(current_);
  result<> stored;
  if (!store_blocked_) {
    if (const auto written = write_store(model_.store_path(slot_), grid_); !written.ok())
      stored = result<>::failed(record()->sys[sysdata::name], written.what());
  }
  model_.notify_changed(slot_, this);  // the store was written
  slot_history& h = history(slot_);
  h.grid = grid_;
  h.records = model_.slot(slot_).groups;
  return stored;
}

void table_document::clear() {
  emit resetting();
  undo_group_->setActiveStack(nullptr);
  slot_ = 0;
  store_blocked_ = false;
  grid_ = channel_grid::empty(kind_letter(mode_), 20);
  current_ = 0;
  emit reset();
}

void table_document::show_group(int table) {
  if (table < 0 || table >= int(grid_.groups.size()) || !grid_.groups[table].visible) return;
  current_ = table;
  if (record()) model_.current_group = table;
  emit group_shown(table);
}

// ---- the one edit path -------------------------------------------------------------------

bool table_document::edit(const QString& what, const table_change& change) {
  return push(slot_, what, 0, change, false, nullptr) == outcome::stepped;
}

bool table_document::edit(int slot, const QString& what, const table_change& change) {
  return push(slot, what, 0, change, false, nullptr) == outcome::stepped;
}

bool table_document::edit_merged(const QString& what, quint64 merge, const table_change& change) {
  return push(slot_, what, merge, change, false, nullptr) == outcome::stepped;
}

result<bool> table_document::edit_and_store(const QString& what, const table_change& change) {
  QString error;
  const outcome done = push(slot_, what, 0, change, true, &error);
  if (done == outcome::not_stored) return result<bool>::failed(model_.store_path(slot_), error);
  return done == outcome::stepped;
}

table_document::outcome table_document::push(int slot, const QString& what, quint64 merge, const table_change& change,
                                             bool store, QString* error) {
  if (slot < 1 || slot > max_slots || !model_.in_use(slot)) return outcome::unchanged;
  const bool shown = slot == slot_;
  if (shown && store_blocked_) return outcome::unchanged;
  take_input();
  const system_slot& rec = model_.slot(slot);
  const std::optional<table_place> place = place_of(slot);
  channel_grid stored;
  if (!shown) stored = grid_of_slot(model_, slot);
  channel_grid& grid = shown ? grid_ : stored;
  // The rows are shared with the tables until the change writes them: the copies are cheap.
  const channel_grid before = grid;
  group_records groups = rec.groups;
  system_record sys = rec.sys;
  change({grid, groups, sys});
  mark_groups_with_data(grid, groups);
  table_diff diff = diff_tables(before, grid, rec.groups, groups, rec.sys, sys);
  if (diff.empty()) return outcome::unchanged;
  if ((store || !shown) && !diff.groups.empty()) {
    if (const auto written = write_store(model_.store_path(slot), grid); !written.ok()) {
      grid = before;
      if (error) *error = written.what();
      return outcome::not_stored;
    }
  }
  {
    system_edit written = model_.edit(slot, this);
    written->groups = groups;
    written->sys = sys;
  }
  slot_history& h = history(slot);
  if (!shown) {
    // What the history last left is what the store and the records hold now.
    h.grid = std::move(stored);
    h.records = groups;
  }
  if (shown) show_step(diff, current_);
  h.stack->push(new table_step(this, slot, what, std::move(diff), merge, place));
  return outcome::stepped;
}

std::optional<table_place> table_document::place_of(int slot) const {
  if (slot != slot_ || !place_source_) return std::nullopt;
  return place_source_();
}

void table_document::replay(int slot, const table_diff& diff, bool forward, const std::optional<table_place>& place) {
  // A history only ever writes into its own system, and only while it is shown.
  if (slot != slot_ || !record()) return;
  {
    system_edit written = model_.edit(slot_, this);
    diff.apply(grid_, written->groups, written->sys, forward);
  }
  // The step is shown where the user was; else the current group if it touched it, else the first it touched.
  int target = current_;
  if (place && place->group >= 0) {
    target = place->group;
  } else if (!diff.group(current_)) {
    if (!diff.groups.empty()) target = diff.groups.front().group;
    else
      for (const record_change& r : diff.records)
        if (r.group - 1 != current_ && r.group - 1 < int(grid_.groups.size())) {
          target = r.group - 1;
          break;
        }
  }
  show_step(diff, target);
  if (place && place->group == current_) emit place_restored(*place);
}

void table_document::show_step(const table_diff& diff, int target) {
  emit changed(diff);
  if (target < 0 || target >= int(grid_.groups.size()) || !grid_.groups[target].visible) target = first_visible(grid_);
  if (target != current_ || !grid_.groups[current_].visible) {
    current_ = target;
    if (record()) model_.current_group = target;
    emit group_shown(target);
  }
}

// ---- the history ---------------------------------------------------------------------------

QUndoStack* table_document::undo_stack() const { return undo_group_->activeStack(); }

void table_document::undo() {
  take_input();
  undo_group_->undo();
}

void table_document::redo() {
  take_input();
  undo_group_->redo();
}

void table_document::take_input() {
  if (taking_input_) return;
  const QScopedValueRollback<bool> taking(taking_input_, true);
  emit input_due();
}

table_document::slot_history& table_document::history(int slot) {
  slot_history& h = histories_[slot];
  if (!h.stack) {
    h.stack = new QUndoStack(this);
    undo_group_->addStack(h.stack);
  }
  return h;
}

void table_document::drop_history(int slot) {
  const auto it = histories_.find(slot);
  if (it == histories_.end()) return;
  delete it->second.stack;
  histories_.erase(it);
}

// ---- steps on the shown system ---------------------------------------------------------------

void table_document::check_group(int table) {
  if (table < 0 || table >= int(grid_.groups.size())) return;
  const QString type = record() ? record()->sys[sysdata::type] : QString();
  edit(tr("Check Data In Table"),
       [&](const system_tables& t) { check_group_rows(t.grid.groups[table].rows, mode_, type); });
}

bool table_document::store_header(int table, const group_header& header, quint64 merge) {
  const system_slot* rec = record();
  if (!rec || table < 0 || table >= int(grid_.groups.size())) return false;
  const bool race = mode_ == table_mode::race;
  const group_record& g = rec->groups[table + 1];
  const QString name = race ? header.name : group_name_stored(header.name);
  // Only what the user changed is stored: a header shown and left alone is no step.
  const bool new_name = g[groupdata::name] != name;
  const bool new_key = group_qkey_position(g[groupdata::quick_key]) != header.quick_key;
  const bool new_lockout = (g[groupdata::lockout] == u"1") != header.lockout;
  if (!new_name && !new_key && !new_lockout) return false;
  return edit_merged(race ? tr("Car") : tr("Group Header"), merge, [&](const system_tables& t) {
    group_record& r = t.groups[table + 1];
    if (new_name) r[groupdata::name] = name;
    if (new_lockout) r[groupdata::lockout] = header.lockout ? QStringLiteral("1") : QStringLiteral("0");
    if (!new_key) return;
    r[groupdata::quick_key] = group_qkey_stored(header.quick_key);
    // Choosing a quick key enables that key in the system's group quick keys.
    if (!race && header.quick_key > 0)
      t.sys[sysdata::group_qkeys] = enable_group_qkey(t.sys[sysdata::group_qkeys], header.quick_key);
  });
}

bool table_document::add_car() {
  if (!record() || mode_ != table_mode::race) return false;
  const auto free =
      std::find_if(grid_.groups.begin(), grid_.groups.end(), [](const group_table& t) { return !t.visible; });
  if (free == grid_.groups.end()) return false;
  const int g = int(free - grid_.groups.begin());
  const int values = column_count(mode_);
  return edit(tr("Add Car"), [&](const system_tables& t) {
    // A car deleted before leaves its table behind: the new car starts empty.
    auto& rows = t.grid.groups[g].rows;
    rows.assign(rows.empty() ? 20 : rows.size(), QStringList(values));
    t.grid.groups[g].visible = true;
    t.groups[g + 1][groupdata::name] = new_car_name;
    t.groups[g + 1][groupdata::quick_key].clear();
    t.groups[g + 1][groupdata::lockout] = QStringLiteral("0");
    t.groups[g + 1][groupdata::in_use] = QStringLiteral("1");
  });
}

bool table_document::delete_car(int table) {
  if (!record() || mode_ != table_mode::race || table < 0 || table >= int(grid_.groups.size()) ||
      !grid_.groups[table].visible)
    return false;
  // The step shows the first car left.
  return edit(tr("Delete Car"), [&](const system_tables& t) {
    t.groups[table + 1][groupdata::name].clear();
    t.groups[table + 1][groupdata::in_use] = QStringLiteral("0");
    t.grid.groups[table].visible = false;
  });
}

void table_document::sort_cars(bool by_driver) {
  if (!record() || mode_ != table_mode::race) return;
  // Each car's record and table move together to positions 1, 2, 3, ...
  edit(by_driver ? tr("Sort Car by Driver") : tr("Sort Car#"), [by_driver](const system_tables& t) {
    std::vector<QString> names;
    std::vector<bool> used;
    for (int g = 0; g < int(t.grid.groups.size()); ++g) {
      names.push_back(t.groups[g + 1][groupdata::name]);
      used.push_back(t.grid.groups[g].visible);
    }
    lay_out_cars(t.grid, t.groups, by_driver ? cars_by_driver(names, used) : cars_by_number(names, used));
  });
}

table_scratch table_document::vultabel() const {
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

void table_document::createdata_fromtab(const table_scratch& scratch) {
  const int values = column_count(mode_);
  edit(tr("Copy Tables"), [&](const system_tables& t) {
    for (int g = 0; g < conv_groups && g < int(scratch.size()) && g < int(t.grid.groups.size()); ++g) {
      auto& rows = t.grid.groups[g].rows;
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

}  // namespace kav
