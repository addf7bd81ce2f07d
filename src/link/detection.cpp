// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/detection.h"

namespace kav {

// The function-local static is built on the first call, and every later call returns the same
// vector, so probe can index it step by step.
const std::vector<int>& detection_rates() {
  static const std::vector<int> rates{115200, 57600, 9600, 19200, 38400};
  return rates;
}

// named_ loses empty entries, and removeDuplicates keeps each device's first position, so a device
// given twice is probed once.
scanner_detector::scanner_detector(scanner_port& port, const link_timing& timing, QStringList devices,
                                   QStringList named, QObject* parent)
    : QObject(parent), port_(port), io_(port, timing), devices_(std::move(devices)), named_(std::move(named)) {
  named_.removeAll(QString());
  named_.removeDuplicates();
}

// Each port is opened at 9600 only to learn whether it opens. devices_.value() yields an empty
// string past the list's end, so port numbers without a device stay false, and the result always
// has max_port_number entries.
std::vector<bool> scanner_detector::scan() {
  std::vector<bool> result(max_port_number, false);
  for (int n = 1; n <= max_port_number; ++n) {
    const QString device = devices_.value(n - 1);
    if (device.isEmpty()) continue;
    result[n - 1] = port_.open(device, 9600).ok();
    port_.close();
  }
  return result;
}

// The scan runs before the log opens. Candidates are rebuilt on each call: named devices first
// with port 0, then the ports that opened, in ascending number. next_port(0) starts the
// asynchronous chain.
void scanner_detector::detect(const QString& log_path, const QString& product_label) {
  product_ = product_label;
  last_reply_.clear();
  const std::vector<bool> found = scan();
  found_device_.clear();
  log_.open(log_path);
  candidates_.clear();
  for (const QString& device : named_) {
    log_.line(QStringLiteral("device %1").arg(device));
    candidates_.push_back({0, device});
  }
  for (int n = 1; n <= max_port_number; ++n) {
    log_.line(QStringLiteral("comport#%1 Status: %2")
                  .arg(n)
                  .arg(found[n - 1] ? QStringLiteral("Available") : QStringLiteral("Not Available")));
    if (found[n - 1]) candidates_.push_back({n, devices_.value(n - 1)});
  }
  next_port(0);
}

void scanner_detector::next_port(std::size_t port_pos) {
  if (port_pos > 0) log_.close();  // only the first device tried is logged
  if (port_pos >= candidates_.size()) {
    log_.close();
    // last_reply_ is the carriage-return-free reply of the last query made, empty when no
    // candidate opened at any rate.
    emit not_detected(last_reply_ +
                      QStringLiteral(" Software has not detected your scanner, please check scanner is switched ON "
                                     "and connected. Read instructions how to setup scanner communication."));
    return;
  }
  const candidate& c = candidates_[port_pos];
  log_.line(c.port > 0 ? QStringLiteral("comport: %1").arg(c.port) : QStringLiteral("device: ") + c.device);
  probe(port_pos, 0);
}

// Rates are tried in detection_rates() order. A rate whose open fails is skipped without sending
// anything, and after the last rate the chain moves to the next candidate. The chain ends with one
// detected or one not_detected.
void scanner_detector::probe(std::size_t port_pos, std::size_t rate_pos) {
  if (rate_pos >= detection_rates().size()) {
    next_port(port_pos + 1);
    return;
  }
  const int number = candidates_[port_pos].port;
  const QString device = candidates_[port_pos].device;
  const int rate = detection_rates()[rate_pos];
  if (!port_.open(device, rate).ok()) {
    probe(port_pos, rate_pos + 1);
    return;
  }
  const int pause = io_.timing().detect_pause;
  // The first MDL is sent without reading its answer. Only the reply to the second, queried after
  // detect_pause, is judged.
  io_.send(QStringLiteral("MDL"));
  io_.pause(pause, [this, pause, port_pos, rate_pos, number, device, rate] {
    io_.query(QStringLiteral("MDL"), pause, [this, port_pos, rate_pos, number, device, rate](const QString& reply) {
      last_reply_ = reply;
      last_reply_.remove(u'\r');
      // The raw reply must contain both "USC" and "230". last_reply_ is stored only after its
      // carriage returns are removed.
      if (reply.contains(QStringLiteral("USC")) && reply.contains(QStringLiteral("230"))) {
        port_.close();
        log_.close();
        found_device_ = device;
        // The port is closed before the signal, so the receiver reopens it with this number or
        // found_device() and this rate.
        emit detected(number, rate, product_ + QStringLiteral(" has succesfully detected your scanner!"));
        return;
      }
      log_.line(QStringLiteral("%1: %2").arg(rate).arg(reply));
      port_.close();
      probe(port_pos, rate_pos + 1);
    });
  });
}

// The two replies are joined before the length test. For example, with min_length 5, replies ""
// and "OK\r" give 3 characters, which counts as no scanner.
void connection_check(link_io& io, const QString& device, int baud, int min_length,
                      std::function<void(const QString& error)> done) {
  if (!io.port().open(device, baud).ok()) {
    done(QStringLiteral("Error, comport not available"));
    return;
  }
  const int pause = io.timing().settings_pause;
  io.query(QStringLiteral("KEY,H,P"), pause, [&io, pause, min_length, done](const QString& first) {
    io.query(QStringLiteral("PRG"), pause, [first, min_length, done](const QString& second) {
      const QString reply = first + second;
      done(reply.size() <= min_length ? QStringLiteral("Scanner not connected.") : QString());
    });
  });
}

}  // namespace kav
