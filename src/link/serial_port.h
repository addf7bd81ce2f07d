// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scanner port on a real serial device, and the numbering of the
// machine's serial devices.
#include <QStringList>
#include <memory>
#include <vector>

#include "link/scanner_port.h"

class QSerialPort;

namespace kav {

class serial_port : public scanner_port {
  Q_OBJECT
 public:
  explicit serial_port(QObject* parent = nullptr);
  ~serial_port() override;

  open_result open(const QString& device, int baud) override;
  void close() override;
  bool is_open() const override;
  void write(const QByteArray& bytes) override;
  QByteArray read_all() override;

 private:
  std::unique_ptr<QSerialPort> port_;
};

// The serial devices of this machine in the order that port numbers 1..19
// follow: USB serial adapters (ttyUSB0, ttyUSB1 ...), then USB modems and
// CDC devices (ttyACM0 ...), then built-in ports (ttyS0 ...), then any other
// device, each kind by its number. The same devices always give the same order;
// a device that is unplugged moves the ones after it up.
QStringList serial_devices();

// A serial device and what the system knows about it.
struct serial_device_info {
  QString path;          // "/dev/ttyUSB0"
  QString description;   // "FT232R USB UART"
  QString manufacturer;  // "FTDI"
  QString serial_number;
  QString fixed_name;  // its /dev/serial/by-id link, which stays when adapters are replugged; empty when none

  // "/dev/ttyUSB0: FT232R USB UART, FTDI, serial A12345"
  QString text() const;
};

// serial_devices() with their details, in the same order.
std::vector<serial_device_info> serial_device_infos();

// The link in `by_id_dir` that points at `device`; empty when there is none.
QString fixed_device_name(const QString& device, const QString& by_id_dir = QStringLiteral("/dev/serial/by-id"));

// Sorts device paths into the order above.
QStringList order_devices(QStringList paths);

// The device of port number n (1..19) among `devices`; empty when there is none.
// An explicit device path, when given, wins over the number.
QString device_for_port(int n, const QStringList& devices, const QString& explicit_device = {});

// What to tell the user when a port cannot be opened.
QString open_error_text(const open_result& r);

}  // namespace kav
