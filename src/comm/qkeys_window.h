// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `form_sysqkeys`, "System Quickkeys ": the on/off status of the scanner's
// system quick keys as the model keeps it, read from and sent to the scanner
// through qkey_exchange.
#include <QDialog>
#include <QTimer>
#include <array>

#include "link/port_choice.h"
#include "link/qkey_exchange.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kav {

class scanner_model;
class user_dialogs;

class qkeys_window : public QDialog {
  Q_OBJECT
 public:
  // `exchange_buttons`: "Read From Scanner" and "Send To Scanner" are shown.
  qkeys_window(scanner_model& model, bool exchange_buttons, scanner_port& port, const link_timing& timing,
               const link_target& target, user_dialogs& dialogs, QWidget* parent = nullptr);
  ~qkeys_window() override;

  static constexpr int hover_delay_ms = 500;

  // Box b (0..9) shows character b + 1 of the status; box 9 is key 0 and hidden.
  QCheckBox* key_box(int b) const { return boxes_.at(std::size_t(b)); }
  bool green(int b) const;
  QPushButton* on_button() const { return on_; }
  QPushButton* off_button() const { return off_; }
  QPushButton* read_button() const { return read_; }
  QPushButton* send_button() const { return send_; }
  QPushButton* auto_enable_button() const { return auto_enable_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }
  QLabel* assigned_caption() const { return assigned_caption_; }
  QListWidget* assigned_list() const { return assigned_; }
  QLabel* status_line() const { return status_; }

  // The mouse moved over box b.
  void hover(int b);
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show_status();
  void show_assigned_keys();
  void set_green(int b, bool on);
  void tick_all(bool on);
  void auto_enable();
  std::array<bool, qkey_boxes> ticked() const;
  void list_systems(int key);
  void start_read();
  void start_send();
  void finished(bool ok);

  scanner_model& model_;
  scanner_port& port_;
  user_dialogs& dialogs_;
  qkey_exchange exchange_;
  enum class operation { none, read, send } running_ = operation::none;
  bool check_failed_ = false;  // the running operation ended at the connection check
  int last_hovered_key_ = -1;
  int hovered_key_ = -1;
  QTimer hover_timer_;

  std::array<QCheckBox*, qkey_boxes> boxes_{};
  QPushButton* on_ = nullptr;
  QPushButton* off_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* auto_enable_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* assigned_caption_ = nullptr;
  QListWidget* assigned_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace kav
