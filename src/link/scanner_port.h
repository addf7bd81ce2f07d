// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line to the scanner. The exchanges only see this interface, so the same
// code drives a serial device or the in-process fake scanner.
#include <QByteArray>
#include <QObject>
#include <QString>

namespace kav {

enum class open_status { ok, absent, busy, denied, other };

struct open_result {
  open_status status = open_status::ok;
  int code = 0;    // 8002 absent, 8005 busy, else the platform's number (0 when fine)
  QString device;  // the device that was tried
  QString detail;  // the platform's own words

  bool ok() const { return status == open_status::ok; }
};

class scanner_port : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~scanner_port() override = default;

  // Opens the device at the rate with 8 data bits, no parity, 1 stop bit;
  // closes it first when open.
  virtual open_result open(const QString& device, int baud) = 0;
  virtual void close() = 0;
  virtual bool is_open() const = 0;
  virtual void write(const QByteArray& bytes) = 0;
  virtual QByteArray read_all() = 0;

 signals:
  void ready_read();
  // The device went away or failed while open (for example unplugged).
  void lost(const QString& reason);
};

}  // namespace kav
