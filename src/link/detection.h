// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the scanner: the port scan over port numbers 1..19, automatic
// detection of port and rate, and the short connection check that the
// scanner-wide settings windows run before each read or send.
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

#include "link/link_io.h"
#include "link/trace_file.h"

namespace kav {

constexpr int max_port_number = 19;

// Rates in the order detection tries them.
const std::vector<int>& detection_rates();

class scanner_detector : public QObject {
  Q_OBJECT
 public:
  // `devices[n - 1]` is the device of port number n (empty when there is none).
  // `named` are devices given by their path (com246.ini, typed by the user):
  // detection tries them before the numbered ports.
  scanner_detector(scanner_port& port, const link_timing& timing, QStringList devices, QStringList named = {},
                   QObject* parent = nullptr);

  // Opens and closes every port; true for those that opened. Index 0 is port 1.
  std::vector<bool> scan();
  // Scans, then probes the named devices and the available ports; writes the log to `log_path`.
  void detect(const QString& log_path, const QString& product_label);
  // The device of the last success.
  const QString& found_device() const { return found_device_; }

 signals:
  // `port` is 0 when the scanner answered on one of the named devices.
  void detected(int port, int baud, const QString& message);
  void not_detected(const QString& message);

 private:
  void probe(std::size_t port_pos, std::size_t rate_pos);
  void next_port(std::size_t port_pos);

  scanner_port& port_;
  link_io io_;
  QStringList devices_;
  QStringList named_;
  struct candidate {
    int port;  // 0: a named device
    QString device;
  };
  std::vector<candidate> candidates_;  // in the order they are probed
  QString found_device_;
  trace_file log_;
  QString product_;
  QString last_reply_;
};

// The connection check of the settings windows: opens the port, enters
// program mode with short pauses and judges the replies. `done` gets an empty
// text when the scanner answered, else the message to show.
// `min_length`: a reply of at most this many characters counts as none.
void connection_check(link_io& io, const QString& device, int baud, int min_length,
                      std::function<void(const QString& error)> done);

}  // namespace kav
