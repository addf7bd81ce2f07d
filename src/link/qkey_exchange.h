// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status of the scanner's system quick keys: 100 characters, ten blocks
// of ten, each "0", "1" or "2" as the scanner reports it. The window shows
// the first ten as key boxes: box b is character b + 1, and box 9 is key 0.
#include <array>

#include "link/wide_exchange.h"

namespace kav {

constexpr int qkey_boxes = 10;
constexpr int qkey_status_size = 100;

// The boxes ticked for a status: character "1" ticks, "0" and "2" do not.
std::array<bool, qkey_boxes> qkey_ticked(const QString& status);
// The boxes with the green background after a read: character "2".
std::array<bool, qkey_boxes> qkey_green(const QString& status);
// The status the boxes store: "1" ticked, "2" unticked; characters 11..100 are "1".
QString qkey_status_from_boxes(const std::array<bool, qkey_boxes>& ticked);
// A reply to "QSL" over `current`: every character "0", "1" or "2" of the ten
// blocks replaces its place in the status; any other keeps it.
QString qkey_status_from_reply(const QString& current, const QString& reply);
// A status cut or filled with "1" to 100 characters.
QString full_qkey_status(const QString& status);

class qkey_exchange : public wide_exchange {
  Q_OBJECT
 public:
  using wide_exchange::wide_exchange;

  // Reads the status over `current`. False when an operation runs already.
  bool read(const QString& current);
  // Sends the status as "QSL" and ten blocks. False when busy.
  bool send(const QString& status);

  // The status read, or the one sent.
  const QString& qkeys() const { return status_; }

 private:
  QString status_;
};

}  // namespace kav
