// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the recovery copy of this instance (see recovery_copy.h) up to date
// while the program runs: a moment after changes settle, every open system
// whose file no longer holds it as it is (or that never had a file) is copied,
// with what the editors hold and have not written back yet. A proper close
// discards the copy.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <chrono>
#include <map>
#include <set>

#include "model/base/result.h"

namespace kav {

class scanner_model;
struct channel_grid;
struct system_slot;

// What the windows hold of a system and have not handed to the model yet.
class unwritten_input {
 public:
  virtual ~unwritten_input() = default;
  // The channel tables of slot n as an editor holds them; null when none does.
  virtual const channel_grid* tables(int n) const = 0;
  // Puts what was typed for slot n's records into `records`.
  virtual void records(int n, system_slot& records) const = 0;
};

class recovery_keeper : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds settle_time{2000};

  // The copy is written `settle` after the last change, and never later than
  // five times that after the first change not yet copied, however busy the user.
  explicit recovery_keeper(scanner_model& model, std::chrono::milliseconds settle = settle_time,
                           QObject* parent = nullptr);

  void set_input(const unwritten_input* input) { input_ = input; }
  // A window took input for slot n that the model does not hold yet.
  void input_changed(int n);

  // Whether the system in slot n differs from its own file (as of the last copy or save).
  bool unsaved(int n) const { return unsaved_.count(n) > 0; }
  int unsaved_count() const { return int(unsaved_.size()); }
  // A change waits to be copied.
  bool due() const { return timer_.isActive(); }

  // Brings the copy up to date now (what the timer does).
  result<> write_now();
  // The program closes properly: the copy is removed and no longer kept.
  void discard();

 signals:
  void unsaved_changed(int n, bool unsaved);
  // The copy could not be written (the timer's pass has nobody else to tell).
  void copy_failed(const QString& problem);

 private:
  void changed(int n);
  void schedule();
  void set_unsaved(int n, bool on);
  result<QByteArray> image(int n) const;

  scanner_model& model_;
  const unwritten_input* input_ = nullptr;
  std::chrono::milliseconds settle_;
  QTimer timer_;
  QElapsedTimer first_change_;
  std::set<int> dirty_;  // slots changed since the last copy
  std::set<int> unsaved_;
  // Systems without a file that were open before the keeper started (the start-up's new
  // system), as they were then and as the editors write them back untouched: a write-back
  // that changes nothing does not make them unsaved.
  std::map<int, std::array<QByteArray, 2>> untouched_;
  bool discarded_ = false;
};

}  // namespace kav
