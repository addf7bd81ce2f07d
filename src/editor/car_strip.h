// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The car strip of a race system: car number, driver, car name, lockout and
// quick key of the current car, and the car buttons.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

class car_strip : public QWidget {
  Q_OBJECT
 public:
  explicit car_strip(QWidget* parent = nullptr);

  struct values {
    QString name;
    int quick_key = 0;  // 0 "None", 1..9, 10 "0"
    bool lockout = false;
  };
  void load(const values& v);
  // The car name from the boxes, and the other fields.
  values current() const;
  bool changed() const { return changed_; }
  void clear_changed() { changed_ = false; }
  void show_name(const QString& name);

  QLineEdit* number_box() const { return number_; }
  QLineEdit* driver_box() const { return driver_; }
  QLineEdit* text_box() const { return text_; }
  QCheckBox* lockout_box() const { return lockout_; }
  QComboBox* quick_key_box() const { return qkey_; }

 signals:
  void store_due();  // Enter in the number or driver box
  void edited();     // the user changed a field: there is something to store
  void add_car();
  void delete_car();
  void sort_cars();
  void step(int direction);  // -1 previous, +1 next

 private:
  QLineEdit* number_;
  QLineEdit* driver_;
  QLineEdit* text_;
  QCheckBox* lockout_;
  QComboBox* qkey_;
  bool changed_ = false;
  bool loading_ = false;
};

}  // namespace kav
