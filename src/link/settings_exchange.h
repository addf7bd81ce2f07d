// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and sending the Close Call window's settings.
#include "link/scanner_settings.h"
#include "link/wide_exchange.h"

namespace kav {

class settings_exchange : public wide_exchange {
  Q_OBJECT
 public:
  using wide_exchange::wide_exchange;

  // Reads the scanner's settings over `current`: what the scanner does not
  // answer keeps its value. False when an operation runs already.
  bool read(const scanner_settings& current);
  // Tidies the values (tidy_for_send, keeping ranges as read when asked) and
  // sends them, then reads the search ranges back. False when busy.
  bool send(const scanner_settings& s, bool keep_read_ranges = false);
  // After a send: the search ranges the scanner holds otherwise than sent, one line each.
  const QStringList& not_kept() const { return not_kept_; }

  // After a read: the settings read; after a send: the tidied values that were
  // sent (the window shows them, for example the exchanged range limits).
  const scanner_settings& settings() const { return settings_; }

 signals:
  // The firmware text of at least four characters, to be kept as "firmwarescanner".
  void firmware_read(const QString& text);

 private:
  void read_steps();
  void send_steps();
  // Reads a sent range back and compares; `may_blank`: a name the scanner
  // kept for an empty one is sent again as a blank instead of being reported.
  step read_back(int row, bool may_blank);

  scanner_settings settings_;
  QStringList not_kept_;
  std::vector<int> names_to_blank_;
};

}  // namespace kav
