// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `lo_editor`, "Global L/O Frequencies:": the scanner's global lockout list,
// read, edited and written back through lockout_exchange.
#include <QDialog>

#include "link/lockout_exchange.h"
#include "link/port_choice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kav {

class user_dialogs;

// A modal dialog that owns its lockout_exchange by value, so the exchange ends with the window;
// the port and the user's dialogs are held by reference and must outlive it.
class lockouts_window : public QDialog {
  Q_OBJECT
 public:
  // The target's device and baud are handed to the exchange when the window is built.
  lockouts_window(scanner_port& port, const link_timing& timing, const link_target& target, user_dialogs& dialogs,
                  QWidget* parent = nullptr);
  ~lockouts_window() override;

  QLineEdit* add_box() const { return add_box_; }
  QPushButton* add_button() const { return add_; }
  QPushButton* select_all_button() const { return select_all_; }
  QPushButton* unselect_all_button() const { return unselect_all_; }
  QPushButton* read_button() const { return read_; }
  QPushButton* send_button() const { return send_; }
  QPushButton* add_to_scanner_button() const { return add_to_scanner_; }
  QTreeWidget* list() const { return list_; }
  QLabel* status_line() const { return status_; }
  // Read-only access to the exchange, for example its list of entries.
  const lockout_exchange& exchange() const { return exchange_; }

  // The "Delete:" mark of the entry in this row.
  bool marked(int row) const;
  // A row that does not exist is ignored; a real change reaches the exchange's list through
  // itemChanged.
  void set_marked(int row, bool marked);

  void done(int result) override;

 private:
  void add_typed();
  void append_row(const lockout_entry& entry);
  void mark_all(bool marked);
  // The operation is one of lockout_exchange's bool() members; a false result makes start finish
  // at once.
  void start(bool (lockout_exchange::*operation)());
  void finished(bool ok);

  scanner_port& port_;
  user_dialogs& dialogs_;
  lockout_exchange exchange_;
  bool waiting_ = false;  // the wait cursor is shown

  QLineEdit* add_box_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* select_all_ = nullptr;
  QPushButton* unselect_all_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* add_to_scanner_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace kav
