// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_port.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <unistd.h>

namespace kav {

serial_port::serial_port(QObject* parent) : scanner_port(parent), port_(std::make_unique<QSerialPort>()) {
  // Data from the device is forwarded as the interface's ready_read signal, so the exchanges never
  // touch QSerialPort directly.
  connect(port_.get(), &QSerialPort::readyRead, this, &scanner_port::ready_read);
  connect(port_.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
    // The isOpen check means only a failure on an open device is reported. The error text is taken
    // before closing, and closing makes is_open() false at once.
    if (e == QSerialPort::ResourceError && port_->isOpen()) {
      const QString reason = port_->errorString();
      port_->close();
      emit lost(reason);
    }
  });
}

serial_port::~serial_port() = default;

open_result serial_port::open(const QString& device, int baud) {
  if (port_->isOpen()) port_->close();
  open_result r;
  r.device = device;
  // An empty device name is reported as absent (8002) without touching the port.
  if (device.isEmpty()) {
    r.status = open_status::absent;
    r.code = 8002;
    return r;
  }
  port_->setPortName(device);
  port_->setBaudRate(baud);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::NoFlowControl);
  // On success r still holds its defaults, status ok and code 0.
  if (port_->open(QIODevice::ReadWrite)) return r;

  r.detail = port_->errorString();
  // A bare name such as "ttyUSB0" is looked up under /dev for the access check below.
  const QString path = QFileInfo(device).isAbsolute() ? device : QStringLiteral("/dev/") + device;
  switch (port_->error()) {
    case QSerialPort::DeviceNotFoundError:
      r.status = open_status::absent;
      r.code = 8002;
      break;
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
      // Qt reports a device held by another program as a permission error
      // too; only a device we may not use at all is a real permission problem.
      if (QFileInfo::exists(path) && ::access(path.toLocal8Bit().constData(), R_OK | W_OK) != 0) {
        // A device that exists but lacks read/write access for this user is denied (8001). A
        // missing path, or one that can be accessed, counts as busy (8005).
        r.status = open_status::denied;
        r.code = 8001;
      } else {
        r.status = open_status::busy;
        r.code = 8005;
      }
      break;
    default:
      r.status = open_status::other;
      // Other errors are numbered 8010 plus Qt's error value, and open_error_text shows that
      // number as it is.
      r.code = 8010 + int(port_->error());
      break;
  }
  // The error is cleared so a later errorOccurred or error() check does not see this failed open.
  port_->clearError();
  return r;
}

void serial_port::close() {
  if (port_->isOpen()) port_->close();
}

bool serial_port::is_open() const { return port_->isOpen(); }

void serial_port::write(const QByteArray& bytes) {
  // Bytes written while the port is closed are silently dropped.
  if (!port_->isOpen()) return;
  port_->write(bytes);
  // Out now rather than on the next pass of the event loop: the command's
  // timer has already run its course.
  port_->flush();
}

QByteArray serial_port::read_all() { return port_->isOpen() ? port_->readAll() : QByteArray(); }

namespace {

int kind_rank(const QString& name) {
  // Lower ranks sort first: ttyUSB, then ttyACM, then ttyS, then any other name.
  if (name.startsWith(QLatin1String("ttyUSB"))) return 0;
  if (name.startsWith(QLatin1String("ttyACM"))) return 1;
  if (name.startsWith(QLatin1String("ttyS"))) return 2;
  return 3;
}

int trailing_number(const QString& name) {
  static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
  const auto m = digits.match(name);
  // A name with no trailing digits gives -1, so it sorts before numbered names of the same kind.
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

QStringList order_devices(QStringList paths) {
  // The comparison is numeric, so ttyUSB2 comes before ttyUSB10. For example ttyS0, ttyUSB10,
  // ttyACM0 and ttyUSB2 order as ttyUSB2, ttyUSB10, ttyACM0, ttyS0. Equal kind and number fall
  // back to the name.
  std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
    const QString na = QFileInfo(a).fileName(), nb = QFileInfo(b).fileName();
    const int ka = kind_rank(na), kb = kind_rank(nb);
    if (ka != kb) return ka < kb;
    const int ia = trailing_number(na), ib = trailing_number(nb);
    if (ia != ib) return ia < ib;
    return na < nb;
  });
  return paths;
}

QStringList serial_devices() {
  QStringList paths;
  for (const serial_device_info& d : serial_device_infos()) paths.append(d.path);
  return paths;
}

QString serial_device_info::text() const {
  QStringList parts;
  // Blank parts are skipped, so a device with no details shows just its path.
  for (const QString& p : {description, manufacturer}) {
    if (!p.trimmed().isEmpty()) parts.append(p.trimmed());
  }
  if (!serial_number.trimmed().isEmpty()) parts.append(QStringLiteral("serial ") + serial_number.trimmed());
  return parts.isEmpty() ? path : path + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

std::vector<serial_device_info> serial_device_infos() {
  QMap<QString, QSerialPortInfo> by_path;
  // Keying on system location keeps one entry per device path even if Qt lists it twice.
  for (const auto& info : QSerialPortInfo::availablePorts()) by_path.insert(info.systemLocation(), info);
  std::vector<serial_device_info> out;
  for (const QString& path : order_devices(by_path.keys())) {
    const QSerialPortInfo& info = by_path[path];
    out.push_back({path, info.description(), info.manufacturer(), info.serialNumber(), fixed_device_name(path)});
  }
  return out;
}

QString fixed_device_name(const QString& device, const QString& by_id_dir) {
  // canonicalFilePath is empty when the device does not exist, so a missing device matches no
  // link.
  const QString target = QFileInfo(device).canonicalFilePath();
  if (target.isEmpty()) return {};
  for (const QFileInfo& link :
       QDir(by_id_dir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    // Links are scanned in name order and the first one resolving to the same file wins.
    if (link.isSymLink() && link.canonicalFilePath() == target) return link.absoluteFilePath();
  }
  return {};
}

QString device_for_port(int n, const QStringList& devices, const QString& explicit_device) {
  if (!explicit_device.isEmpty()) return explicit_device;
  // Port numbers count from 1; 0, a negative number or one past the list gives an empty name.
  if (n < 1 || n > devices.size()) return {};
  return devices[n - 1];
}

QString open_error_text(const open_result& r) {
  switch (r.status) {
    case open_status::ok: return {};
    case open_status::absent:
    // Absent and busy get the same message, because Qt reports a held device in ways that cannot
    // always be told apart from a missing one.
    case open_status::busy: return QStringLiteral("Serial port is not available or used by other software.");
    case open_status::denied:
      return QStringLiteral(
                 "No permission to use the serial port %1. Add your user to the group that owns it "
                 "(on Debian: sudo adduser $USER dialout), then log out and in again.")
          .arg(r.device);
    case open_status::other: break;
  }
  return QString::number(r.code);
}

}  // namespace kav
