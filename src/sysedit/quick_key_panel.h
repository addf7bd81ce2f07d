// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "EasyPick QuickKey" panel: one button per quick key coloured by how
// many systems use it, a colour legend, and the list of systems on a key.
#include <QFrame>
#include <array>

#include "model/rules/system_params_rules.h"

class QListWidget;
class QPushButton;
class QTimer;

namespace kav {

class quick_key_panel : public QFrame {
  Q_OBJECT
 public:
  explicit quick_key_panel(QWidget* parent = nullptr);

  // Colours by users per key 0..9; the chosen key (0..9, or -1) gets a border.
  void show_usage(const std::array<int, 10>& users, int chosen_key);
  // The systems of the key pointed at last; filled 500 ms after pointing.
  void set_list(const QStringList& systems);
  QPushButton* key_button(int key) const { return buttons_[key]; }  // keys 1..9
  QListWidget* system_list() const { return list_; }

 signals:
  // A key button was pointed at or clicked: the owner fills the list for this key.
  void key_pointed(int key);
  // A key button was double-clicked.
  void key_chosen(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QPushButton*, 10> buttons_{};
  QListWidget* list_;
  QTimer* list_timer_;
  int pointed_ = -1;
};

}  // namespace kav
