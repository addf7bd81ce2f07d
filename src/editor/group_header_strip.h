// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The group header strip: group name, group quick key and group lockout of
// the current group. A change is stored by the owner within 250 ms, on Enter
// in the name box, or at a group switch.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;

namespace kav {

class group_header_strip : public QWidget {
  Q_OBJECT
 public:
  explicit group_header_strip(QWidget* parent = nullptr);

  struct values {
    QString name;
    int quick_key = 0;  // drop-down position: 0 "None", 1..9, 10 "0"
    bool lockout = false;
  };
  // Loads the strip without marking it changed.
  void load(const values& v);
  values current() const;
  bool changed() const { return changed_; }
  bool quick_key_changed() const { return qkey_changed_; }
  void clear_changed();

  QLineEdit* name_box() const { return name_; }
  QComboBox* quick_key_box() const { return qkey_; }
  QCheckBox* lockout_box() const { return lockout_; }

 signals:
  // The header should be stored now (250 ms after an edit, or Enter in the name box).
  void store_due();
  // The user changed a field: there is something to store.
  void edited();
  // The name box gained or lost the focus (the Edit menu is disabled while it has it).
  void name_focus_changed(bool has_focus);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void mark();

  QLineEdit* name_;
  QComboBox* qkey_;
  QCheckBox* lockout_;
  QTimer* timer_;
  bool changed_ = false;
  bool qkey_changed_ = false;
  bool loading_ = false;
};

}  // namespace kav
