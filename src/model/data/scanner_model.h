// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open systems: per-slot records in memory, channels in per-slot store
// files, and the register of slots in use in browser order. The model
// announces every change, so the views reload instead of polling.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "model/base/app_paths.h"
#include "model/base/result.h"
#include "model/data/records.h"

namespace kav {

class scanner_model;

// A change of one system's records that is announced when it ends, so no
// writer can forget to tell the views:
//   { system_edit s = model.edit(n, this); s->sys[sysdata::name] = name; }
class system_edit {
 public:
  system_edit(scanner_model& model, int n, const QObject* origin);
  system_edit(system_edit&& other) noexcept;
  system_edit(const system_edit&) = delete;
  system_edit& operator=(const system_edit&) = delete;
  system_edit& operator=(system_edit&&) = delete;
  ~system_edit();

  system_slot& operator*() const { return *slot_; }
  system_slot* operator->() const { return slot_; }

 private:
  scanner_model* model_;
  int n_;
  const QObject* origin_;
  system_slot* slot_;
};

class scanner_model : public QObject {
  Q_OBJECT
 public:
  explicit scanner_model(const app_paths& paths);

  const app_paths& paths() const { return paths_; }
  // A slot is made when first changed; one never used reads as empty.
  system_slot& slot(int n);
  const system_slot& slot(int n) const;
  // Changes slot n's records; the change is announced when the edit ends.
  // `origin` lets a view know its own write-back.
  [[nodiscard]] system_edit edit(int n, const QObject* origin = nullptr) { return {*this, n, origin}; }
  // Announces a change made some other way (a channel store written in place).
  // Slots not in use are nobody's view: nothing is announced for them.
  void notify_changed(int n, const QObject* origin = nullptr);
  QString store_path(int n) const;

  // The register: a slot is in use exactly when it is listed here. The order
  // is the browser's order.
  const std::vector<int>& systems() const { return order_; }
  bool in_use(int n) const;
  void add_system(int n);
  void remove_system(int n);
  // Reorders the register; `order` must hold the same slots.
  bool set_order(const std::vector<int>& order);

  // Lowest free slot 1..200, or 0 when all are taken.
  int find_free_slot() const;
  // Deletes the slot's channel store and empties all its records.
  void clear_slot(int n);
  // Fills slot n with a new system named stem + n and registers it. Groups
  // 1..used are in use; the channel store gets 20 rows per group. A store that
  // cannot be written is a problem; the system is registered all the same, and
  // the editor shows it empty and writes its store when it is saved.
  result<> create_new_system(const QString& stem, int used, int n, const QString& cls);
  // The records of a new system, without registering it or writing a store.
  void fill_new_system(const QString& stem, int used, int n, const QString& cls);
  // Empties the register, every slot and the working folder; resets the quick-key status.
  void clear_everything();

  // Sets field 5 of every group from the line counts of the slot's store.
  void sync_groups_in_use(int n, const std::vector<int>& line_counts);

  // A system that came in only in part (a read that failed or was stopped)
  // stays marked until it is saved or deleted, so no one takes it for whole.
  bool partial(int n) const { return n >= 1 && n <= max_slots && partial_[std::size_t(n)]; }
  void set_partial(int n, bool on);

  const QString& qkey_status() const { return qkey_status_; }  // 100 characters
  void set_qkey_status(const QString& status);

  int current_system = 0;
  int current_group = 0;  // 0..98

  static QString default_qkey_status() { return QString(qkey_status_length, u'1'); }

 signals:
  void system_added(int n);
  void system_changed(int n, const QObject* origin);
  void system_removed(int n);
  void order_changed();
  void qkey_status_changed();
  void partial_changed(int n);
  // Every system is gone (the slots are empty, the register too).
  void cleared();

 private:
  const app_paths& paths_;
  // 0..200; slot 0 is never a system. Made on first use: most runs touch few of them.
  std::vector<std::unique_ptr<system_slot>> slots_;
  std::vector<int> order_;
  std::vector<bool> partial_;  // by slot
  QString qkey_status_ = default_qkey_status();
};

}  // namespace kav
