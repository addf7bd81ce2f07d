// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-process scanner behind the port interface: it answers from a
// scanner_memory and can be told to misbehave (stay silent, answer in pieces,
// answer with a forced reply, run out of memory, be absent, busy or unplugged).
#include <QMap>
#include <QStringList>
#include <deque>

#include "link/scanner_memory.h"
#include "link/scanner_port.h"

namespace kav {

class fake_scanner : public scanner_port {
  Q_OBJECT
 public:
  explicit fake_scanner(QObject* parent = nullptr);

  open_result open(const QString& device, int baud) override;
  void close() override;
  bool is_open() const override { return open_; }
  void write(const QByteArray& bytes) override;
  QByteArray read_all() override;

  scanner_memory memory;

  // Where the scanner is: the device it hangs on and the rate it answers at.
  QString device = QStringLiteral("/dev/ttyFAKE0");
  int baud = 115200;
  QStringList absent_devices;       // devices that do not exist (all but `device` and busy ones exist)
  QStringList busy_devices;         // devices held by another program
  bool only_known_devices = false;  // when set, only `device` and busy_devices exist

  int reply_delay_ms = 0;         // time before the reply begins
  int pieces = 1;                 // a reply arrives in this many pieces
  int piece_gap_ms = 5;           // time between pieces
  bool silent = false;            // answer nothing
  int silent_after = -1;          // answer nothing from the n-th command on (counting from 0); -1 never
  int unplug_after = -1;          // the device goes away when the n-th command arrives; -1 never
  bool truncate_replies = false;  // replies lose their carriage return

  // Replies to use instead of the memory's, per command word, first in first out;
  // a carriage return is added unless `line_end` is false.
  void force(const QString& word, const QString& reply, int times = 1, bool line_end = true);
  // A reply for the n-th command (from 0) with this word only.
  void force_nth(const QString& word, int n, const QString& reply, bool line_end = true);
  // The reply for a command word, permanently.
  void force_always(const QString& word, const QString& reply);
  // The memory answers the word again.
  void stop_forcing(const QString& word) { always_.remove(word); }

  const QStringList& received() const { return received_; }  // every line, without its carriage return
  void clear_received() { received_.clear(); }
  int opens() const { return opens_; }

 private:
  void handle_line(const QString& line);
  void deliver(QByteArray bytes);

  bool open_ = false;
  bool garbled_ = false;  // opened at a rate the scanner does not use
  int opens_ = 0;
  QByteArray input_, output_;
  QStringList received_;
  QMap<QString, std::deque<QString>> forced_;
  QMap<QString, QString> always_;
  QMap<QString, QMap<int, QString>> nth_;
  QMap<QString, int> word_count_;
};

}  // namespace kav
