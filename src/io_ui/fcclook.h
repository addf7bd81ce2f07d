// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "FCC lookup": the public licence search for one frequency in one state,
// opened in the user's browser. The address comes from io/fcc_lookup.
#include <QWidget>

#include "io_ui/url_opener.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class settings_store;

class fcclook : public QWidget {
  Q_OBJECT
 public:
  explicit fcclook(settings_store& store, QWidget* parent = nullptr);

  void set_url_opener(url_opener open) { open_ = std::move(open); }
  // F3 in an editor: takes the frequency, shows the window and runs "Go".
  void look_up(const QString& frequency);
  // Nothing happens while the frequency box is empty.
  void go();

  QComboBox* state_list() const { return state_; }
  QLineEdit* frequency_box() const { return frequency_; }
  QPushButton* go_button() const { return go_; }
  // Hidden; holds the address last opened.
  QLabel* address_label() const { return address_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  settings_store& store_;
  url_opener open_ = open_in_browser;
  QComboBox* state_ = nullptr;
  QLineEdit* frequency_ = nullptr;
  QPushButton* go_ = nullptr;
  QLabel* address_ = nullptr;
};

}  // namespace kav
