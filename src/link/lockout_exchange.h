// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scanner's global lockout list: the list as the Global L/O Frequencies
// window holds it, and its read, send and add exchanges.
#include <vector>

#include "link/wide_exchange.h"

namespace kav {

struct lockout_entry {
  QString key;          // eight digits, "#" and the number of entries before it was added
  bool marked = false;  // "Delete:" ticked

  QString digits() const { return key.left(8); }
  // IIII.DDDD
  QString frequency() const;
};

// Whether a typed frequency or a line of a list names one: a number above 0
// (add_typed makes something of any text).
bool lockout_frequency_text(const QString& text);

class lockout_list {
 public:
  // A typed frequency, normalised; false (nothing added) for an empty text.
  bool add_typed(const QString& text);
  // Eight digits as the scanner reports them; false when they are not eight digits.
  bool add_digits(const QString& digits);
  void clear() { entries_.clear(); }
  void mark_all(bool marked);
  void set_marked(std::size_t i, bool marked) { entries_.at(i).marked = marked; }
  const std::vector<lockout_entry>& entries() const { return entries_; }

 private:
  std::vector<lockout_entry> entries_;
};

class lockout_exchange : public wide_exchange {
  Q_OBJECT
 public:
  using wide_exchange::wide_exchange;

  // The scanner's list replaces the list. False when an operation runs already.
  bool read();
  // Unlocks every listed frequency, then locks the unmarked ones again and
  // reads the list back: marked entries leave the scanner's list.
  bool send();
  // Locks the unmarked entries, then reads the list back. The port stays
  // open after each operation until close() (as the window keeps it).
  bool add_to_scanner();

  lockout_list& list() { return list_; }
  const lockout_list& list() const { return list_; }

  // A scanner that keeps answering is stopped after this many entries.
  static constexpr int max_entries = 1000;

 signals:
  void list_cleared();
  void entry_added(const QString& key, const QString& frequency);
  void beep();

 private:
  void read_list();
  void next_frequency();
  void request_frequency();
  void lock_unmarked();
  void unlock_all();

  lockout_list list_;
};

}  // namespace kav
