// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading systems of the scanner's list into free slots of the model: for
// each chosen row the chain of groups ("GIN") with their channels ("CIN") or
// IDs ("TIN"), a trunk system's frequencies ("TFQ") first. Each system's
// channel store is written as soon as the system is read; its records reach
// the model when the session closes.
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "link/list_walk.h"
#include "link/transfer_report.h"

namespace kav {

class comm_session;

class system_reader {
 public:
  explicit system_reader(comm_session& session) : session_(session) {}

  // Reads the systems of the given list rows (1-based). Without `add` the
  // model is cleared first; with it the systems join those in the model.
  void start(const std::vector<int>& rows, bool add);
  // The session closes during the read: what was read of the current system
  // is kept, marked as partial, and every system not reached is named.
  void interrupt();
  bool started() const { return started_; }
  // Puts the records of the systems read into the model, in slot order.
  void transfer();
  // Slots filled by the read so far, in read order.
  std::vector<int> read_slots() const;

 private:
  struct group_transfer {
    QString name, count, qkey, lockout, in_use;
  };
  struct read_target {
    int slot = 0;
    int row = 0;
    QStringList record;                                   // the list entry's SIN fields
    std::map<int, group_transfer> groups;                 // 1..
    std::vector<std::pair<QString, QString>> trunk_rows;  // frequency, second value
  };
  enum class walk_step { group, channel, id };

  void queue_step();
  void report_progress();
  void end();
  void trunk_frequency_walk();
  void group_walk();
  void on_walk_reply(const QString& reply);
  void next_walk_request();
  void close_group();
  void complete_system();
  void keep_interrupted_system();
  void write_empty_store();
  // The channel store of the current system could not be written: it is read in part.
  void store_failed(const QString& why);
  transfer_problem read_problem(int group, const QString& failure) const;

  comm_session& session_;
  bool started_ = false;
  std::vector<int> queue_rows_;
  std::size_t queue_pos_ = 0;
  QSet<int> taken_slots_;
  std::vector<read_target> targets_;  // the slot map, in read order
  read_target* current_ = nullptr;
  const scanner_entry* entry_ = nullptr;
  walk_step step_kind_ = walk_step::group;
  int group_no_ = 0;
  int channel_count_ = 0;
  int system_records_ = 0;  // channels or IDs of the current system read so far
  int next_group_ = 0;
  int next_channel_ = -1;
  int id_head_ = -1;
  QStringList group_lines_;
};

}  // namespace kav
