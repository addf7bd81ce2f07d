// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "RS232C setup:": port number and line speed of the scanner link, this
// machine's serial devices, and the automatic detection of port and speed.
#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "link/link_timing.h"
#include "link/serial_port.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kav {

class scanner_detector;
class workspace;

class rs232_setup_dialog : public QDialog {
  Q_OBJECT
 public:
  // `port` serves the port scan and the detection; `devices` are the machine's
  // serial devices in port number order.
  rs232_setup_dialog(workspace& ws, scanner_port& port, const link_timing& timing,
                     std::vector<serial_device_info> devices, QWidget* parent = nullptr);
  ~rs232_setup_dialog() override;

  static constexpr int option_ports = 8;  // "com1" .. "com8"; higher numbers go in "other:"

  QRadioButton* port_button(int n) const { return ports_.at(std::size_t(n - 1)); }
  QRadioButton* other_button() const { return other_; }
  QLineEdit* other_box() const { return other_box_; }
  QComboBox* speed_list() const { return speeds_; }
  QTreeWidget* device_list() const { return device_list_; }
  QCheckBox* fixed_name_box() const { return fixed_name_; }
  QLabel* instructions() const { return instructions_; }
  QPushButton* ok_button() const { return ok_; }
  QPushButton* cancel_button() const { return cancel_; }
  QPushButton* device_manager_button() const { return device_manager_; }
  QPushButton* detect_button() const { return detect_; }

  // The port of the selected option, "other:" cut to 1..19; 0 when none is
  // selected or "other:" holds a device path.
  int chosen_port() const;
  // The device path in "other:" when it is selected; empty otherwise.
  QString typed_device() const;
  int chosen_baud() const;
  bool detecting() const { return detector_ != nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scan_ports();
  void show_settings(int port, int baud, const QString& device);
  void port_chosen();
  void save();
  void detect();
  void detection_over();
  QString fixed_name_of(int port) const;

  workspace& ws_;
  scanner_port& port_;
  link_timing timing_;
  std::vector<serial_device_info> devices_;
  std::unique_ptr<scanner_detector> detector_;

  QButtonGroup* port_group_ = nullptr;
  std::array<QRadioButton*, option_ports> ports_{};
  QRadioButton* other_ = nullptr;
  QLineEdit* other_box_ = nullptr;
  QComboBox* speeds_ = nullptr;
  QTreeWidget* device_list_ = nullptr;
  QCheckBox* fixed_name_ = nullptr;
  QLabel* instructions_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* device_manager_ = nullptr;
  QPushButton* detect_ = nullptr;
};

}  // namespace kav
