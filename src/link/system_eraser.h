// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Erasing systems from the scanner ("DSY"), after asking, from the last
// chosen row of the list to the first; the list is read again afterwards.
// An erase made for a send hands over to the sender when it ends.
#include <QString>
#include <vector>

namespace kav {

class comm_session;

class system_eraser {
 public:
  explicit system_eraser(comm_session& session) : session_(session) {}

  // Erases the systems of the given list rows (1-based) once the questions
  // say yes; `for_send` when a send waits for the erase.
  void start(const std::vector<int>& rows, bool for_send);
  // Marks the rows and asks whether they may be erased.
  bool confirm(const std::vector<int>& rows);

 private:
  void step();
  void done(bool ok, const QString& why);

  comm_session& session_;
  int pos_ = 0;  // the row being erased, counting down
  bool for_send_ = false;
};

}  // namespace kav
