#pragma once
// The scanner port on a real serial device, and the numbering of the
// machine's serial devices.
#include <QStringList>
#include <memory>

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

// Sorts device paths into the order above.
QStringList order_devices(QStringList paths);

// The device of port number n (1..19) among `devices`; empty when there is none.
// An explicit device path, when given, wins over the number.
QString device_for_port(int n, const QStringList& devices, const QString& explicit_device = {});

// What to tell the user when a port cannot be opened.
QString open_error_text(const open_result& r);

}  // namespace kav
