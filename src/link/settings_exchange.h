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
  // Tidies the values (tidy_for_send) and sends them. False when busy.
  bool send(const scanner_settings& s);

  // After a read: the settings read; after a send: the tidied values that were
  // sent (the window shows them, for example the exchanged range limits).
  const scanner_settings& settings() const { return settings_; }

 signals:
  // The firmware text of at least four characters, to be kept as "firmwarescanner".
  void firmware_read(const QString& text);

 private:
  void read_steps();
  void send_steps();

  scanner_settings settings_;
};

}  // namespace kav
