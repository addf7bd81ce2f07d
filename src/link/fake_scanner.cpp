// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/fake_scanner.h"

#include <QTimer>
#include <algorithm>

#include "model/base/cp1252.h"

namespace kav {

fake_scanner::fake_scanner(QObject* parent) : scanner_port(parent) {}

// Closing first discards any undelivered output of an earlier open. The busy test comes after the
// existence test, and busy devices count as existing even under only_known_devices, so they report
// busy. A wrong device or rate still opens, but sets garbled_: with baud 115200, open(device,
// 9600) succeeds and every reply is the fixed garbage bytes.
open_result fake_scanner::open(const QString& dev, int rate) {
  close();
  open_result r;
  r.device = dev;
  const bool exists = !absent_devices.contains(dev) && !dev.isEmpty() &&
                      (!only_known_devices || dev == device || busy_devices.contains(dev));
  if (!exists) {
    r.status = open_status::absent;
    r.code = 8002;
    return r;
  }
  if (busy_devices.contains(dev)) {
    r.status = open_status::busy;
    r.code = 8005;
    return r;
  }
  open_ = true;
  ++opens_;
  garbled_ = dev != device || rate != baud;
  input_.clear();
  output_.clear();
  return r;
}

// Partial input is kept here and cleared only by the next successful open.
void fake_scanner::close() {
  open_ = false;
  output_.clear();
}

// A count of zero or less queues nothing. force("MDL", "X", 2) queues "X\r" twice.
void fake_scanner::force(const QString& word, const QString& reply, int times, bool line_end) {
  const QString text = line_end && !reply.endsWith(u'\r') ? reply + u'\r' : reply;
  auto& queue = forced_[word];
  queue.insert(queue.end(), std::size_t(std::max(times, 0)), text);
}

void fake_scanner::force_nth(const QString& word, int n, const QString& reply, bool line_end) {
  nth_[word][n] = line_end && !reply.endsWith(u'\r') ? reply + u'\r' : reply;
}

void fake_scanner::force_always(const QString& word, const QString& reply) { always_[word] = reply; }

// Only text up to a carriage return is handled; a trailing part waits for the next write. The loop
// stops once a line has unplugged the device.
void fake_scanner::write(const QByteArray& bytes) {
  if (!open_) return;
  input_ += bytes;
  qsizetype cr;
  while ((cr = input_.indexOf('\r')) >= 0) {
    const QString line = from_cp1252(input_.left(cr));
    input_.remove(0, cr + 1);
    handle_line(line);
    if (!open_) return;
  }
}

// n counts lines from 0 before this one is recorded, so unplug_after 0 unplugs at the first
// command, and that command still appears in received(). The lost signal is queued so the writer
// is not re-entered.
void fake_scanner::handle_line(const QString& line) {
  const int n = int(received_.size());
  received_.append(line);
  if (unplug_after >= 0 && n >= unplug_after) {
    open_ = false;
    absent_devices.append(device);
    QTimer::singleShot(0, this, [this] { emit lost(QStringLiteral("device removed")); });
    return;
  }
  // Silent and garbled lines are still recorded, but they do not advance the per-word counts used
  // by force_nth.
  if (silent || (silent_after >= 0 && n >= silent_after)) return;
  if (garbled_) {
    deliver(QByteArray("\xfe\x80\x19", 3));
    return;
  }
  // Precedence: an nth reply, then the forced queue, then the permanent reply, then the memory. An
  // nth reply leaves the forced queue untouched.
  const QString word = line.section(u',', 0, 0).trimmed();
  QString reply;
  const int occurrence = word_count_[word]++;
  if (nth_.value(word).contains(occurrence)) {
    reply = nth_[word][occurrence];
  } else if (auto it = forced_.find(word); it != forced_.end() && !it->empty()) {
    reply = it->front();
    it->pop_front();
  } else if (always_.contains(word)) {
    reply = always_[word];
    if (!reply.endsWith(u'\r')) reply += u'\r';
  } else {
    // When the memory has no answer, nothing is delivered.
    auto a = memory.answer(line);
    if (!a) return;
    reply = *a;
  }
  // chop(1) drops the last character, the carriage return when the reply ends with one.
  if (truncate_replies) reply.chop(1);
  deliver(to_cp1252(reply));
}

void fake_scanner::deliver(QByteArray bytes) {
  // count lies between 1 and the byte count, and pieces use a rounded-up size: 10 bytes in 3
  // pieces give 4, 4 and 2. Six bytes asked for in 4 pieces give size 2, and the fourth piece is
  // empty, which ends the loop.
  const int count = std::max(1, std::min(pieces, int(bytes.size())));
  const qsizetype size = (bytes.size() + count - 1) / count;
  for (int i = 0; i < count; ++i) {
    const QByteArray piece = bytes.mid(i * size, size);
    if (piece.isEmpty()) break;
    const int at = reply_delay_ms + i * piece_gap_ms;
    if (at == 0 && i == 0) {
      // Available at once, announced when control returns to the event loop.
      output_ += piece;
      QTimer::singleShot(0, this, [this] {
        if (open_ && !output_.isEmpty()) emit ready_read();
      });
    } else {
      // Piece i arrives at reply_delay_ms + i * piece_gap_ms. A piece whose time comes after close
      // is dropped.
      QTimer::singleShot(at, this, [this, piece] {
        if (!open_) return;
        output_ += piece;
        emit ready_read();
      });
    }
  }
}

// Swapping hands out everything buffered and leaves the buffer empty.
QByteArray fake_scanner::read_all() {
  QByteArray out;
  out.swap(output_);
  return out;
}

}  // namespace kav
