// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/data/scanner_model.h"

#include <QFile>
#include <algorithm>
#include <utility>

#include "model/data/channel_store.h"

namespace kav {

// The slot is looked up once, here, so it is made now if it was never used. Its address stays
// valid because each slot has its own allocation.
system_edit::system_edit(scanner_model& model, int n, const QObject* origin)
    : model_(&model), n_(n), origin_(origin), slot_(&model.slot(n)) {}

// The moved-from edit loses its model pointer, so only the new owner announces the change when it
// ends. Without this, one change would be announced twice.
system_edit::system_edit(system_edit&& other) noexcept
    : model_(std::exchange(other.model_, nullptr)), n_(other.n_), origin_(other.origin_), slot_(other.slot_) {}

// Announces through notify_changed, so editing a slot that is not in use changes its records
// without any signal.
system_edit::~system_edit() {
  if (model_) model_->notify_changed(n_, origin_);
}

// Both vectors have 201 entries, so slot numbers 1..200 index them directly. The slot pointers
// start empty.
scanner_model::scanner_model(const app_paths& paths)
    : paths_(paths), slots_(max_slots + 1), partial_(std::size_t(max_slots) + 1, false) {}

// Out-of-range slots are ignored, and no signal fires when the flag already has the requested
// value.
void scanner_model::set_partial(int n, bool on) {
  if (n < 1 || n > max_slots || partial_[std::size_t(n)] == on) return;
  partial_[std::size_t(n)] = on;
  emit partial_changed(n);
}

system_slot& scanner_model::slot(int n) {
  auto& made = slots_[std::size_t(n)];
  if (!made) made = std::make_unique<system_slot>();
  return *made;
}

// A slot that was never made reads as one shared, never-filled record set, so const readers never
// allocate.
const system_slot& scanner_model::slot(int n) const {
  static const system_slot never_used;
  const auto& made = slots_[std::size_t(n)];
  return made ? *made : never_used;
}

QString scanner_model::store_path(int n) const { return paths_.temp_file(QStringLiteral("temp%1.txt").arg(n)); }

bool scanner_model::in_use(int n) const { return std::find(order_.begin(), order_.end(), n) != order_.end(); }

void scanner_model::notify_changed(int n, const QObject* origin) {
  if (in_use(n)) emit system_changed(n, origin);
}

// Out-of-range and already listed slots are ignored, so the register never holds a slot twice. A
// new slot goes to the end of the browser order.
void scanner_model::add_system(int n) {
  if (n < 1 || n > max_slots || in_use(n)) return;
  order_.push_back(n);
  emit system_added(n);
}

void scanner_model::remove_system(int n) {
  if (!in_use(n)) return;
  order_.erase(std::remove(order_.begin(), order_.end(), n), order_.end());
  partial_[std::size_t(n)] = false;  // deleted: nothing is left to mark
  emit system_removed(n);
}

// Sorted copies compare the two lists as multisets. A new order {2,3,1} against {3,1,2} sorts to
// {1,2,3} on both sides and is accepted. A list that drops or adds a slot gets false, and nothing
// changes.
bool scanner_model::set_order(const std::vector<int>& order) {
  auto a = order, b = order_;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a != b) return false;
  // The same order is accepted without a signal.
  if (order_ == order) return true;
  order_ = order;
  emit order_changed();
  return true;
}

// Example: with slots 1, 2 and 4 registered, the first unmarked number is 3.
int scanner_model::find_free_slot() const {
  std::vector<bool> used(max_slots + 1, false);
  for (int n : order_) used[n] = true;
  for (int n = 1; n <= max_slots; ++n)
    if (!used[n]) return n;
  return 0;
}

// The slot stays in the register; only its store and records are emptied.
void scanner_model::clear_slot(int n) {
  if (n < 1 || n > max_slots) return;
  QFile::remove(store_path(n));
  // A slot that was never made already reads as empty.
  if (slots_[n]) slots_[n]->clear();
  set_partial(n, false);
  notify_changed(n);
}

// Only the fields it sets are written: sys fields 1..20, trs fields 2, 3, 4 and 6, and the name,
// count and in-use fields of groups 1..20. Everything else keeps its earlier value.
void scanner_model::fill_new_system(const QString& stem, int used, int n, const QString& cls) {
  system_slot& s = slot(n);
  const bool race = cls == sys_class::race;
  // Type 12 is the Race row of the type table and 3 is a trunk row, so the type agrees with the
  // class given.
  const QString type = race                      ? QStringLiteral("12")
                       : cls == sys_class::trunk ? QStringLiteral("3")
                                                 : QStringLiteral("0");
  // Value f - 1 goes to field f; name, type and class are overwritten right after the loop.
  const char* values[] = {"", "", "0",  "2",          "2", "0", "0", "0", "0", "",
                          "", "", "10", "1111111111", "",  "0", "8", "",  "",  ""};
  for (int f = 1; f <= sysdata::count; ++f) s.sys[f] = QString::fromLatin1(values[f - 1]);
  s.sys[sysdata::name] = stem + QString::number(n);
  s.sys[sysdata::type] = type;
  s.sys[sysdata::sys_class] = cls;
  for (int f : {2, 3, 4, 6}) s.trs[f] = QStringLiteral("1");
  const QString label = race ? QStringLiteral("Car") : QStringLiteral("Group");
  for (int g = 1; g <= conv_groups; ++g) {
    auto& grp = s.groups[g];
    grp[groupdata::name] = label + QString::number(g);
    grp[groupdata::channel_count] = QStringLiteral("0");
    // Example: used = 5 marks groups 1..5 in use and groups 6..20 not in use.
    grp[groupdata::in_use] = g <= used ? QStringLiteral("1") : QStringLiteral("0");
  }
  notify_changed(n);
}

result<> scanner_model::create_new_system(const QString& stem, int used, int n, const QString& cls) {
  if (n < 1 || n > max_slots) return {};
  fill_new_system(stem, used, n, cls);
  // The order is records, then store, then register, so system_added comes after both exist. A
  // failed store is only returned, not acted on.
  auto stored = create_empty_store(store_path(n), 20, used, kind_for_class(cls));
  add_system(n);
  return stored;
}

void scanner_model::clear_everything() {
  paths_.purge_temp();
  // Compared before the reset, so the status signal fires only when the status actually changes.
  const bool status_reset = qkey_status_ != default_qkey_status();
  qkey_status_ = default_qkey_status();
  order_.clear();
  for (auto& s : slots_)
    if (s) s->clear();
  std::fill(partial_.begin(), partial_.end(), false);
  current_system = 0;
  current_group = 0;
  // cleared fires before qkey_status_changed, so listeners see the empty register first.
  emit cleared();
  if (status_reset) emit qkey_status_changed();
}

void scanner_model::set_qkey_status(const QString& status) {
  if (status == qkey_status_) return;
  qkey_status_ = status;
  emit qkey_status_changed();
}

// Entry g of line_counts is group g + 1: counts {3, 0} mark group 1 in use and group 2 not. Groups
// past the list, or past 99, keep their value.
void scanner_model::sync_groups_in_use(int n, const std::vector<int>& line_counts) {
  auto& groups = slot(n).groups;
  for (std::size_t g = 0; g < line_counts.size() && g + 1 < groups.size(); ++g)
    groups[g + 1][groupdata::in_use] = line_counts[g] > 0 ? QStringLiteral("1") : QStringLiteral("0");
  notify_changed(n);
}

}  // namespace kav
