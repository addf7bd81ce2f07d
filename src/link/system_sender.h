// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sending systems of the model to the scanner: each system created ("CSY")
// and given its parameters, each group in use created and named, each
// channel or ID created and given its values, then the group quick keys; at
// the end the system quick-key status. The systems it replaces are erased
// first when the send asks for it. A trunk system's frequencies have no
// command to write them: each system that holds some gets a problem that
// lists them.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "link/list_walk.h"
#include "link/trace_file.h"
#include "link/transfer_report.h"

namespace kav {

class comm_session;

// What a send erases first: nothing, every system of the scanner, or the
// systems named like the ones sent.
enum class clear_mode { none, all, same_names };

class system_sender {
 public:
  explicit system_sender(comm_session& session);

  // Sends the systems of the given slots, in this order, after the erase
  // `clear` asks for. The erase needs a list that holds every system of the
  // scanner; with `backed_up` it takes exactly those systems. Afterwards the
  // list is read again: a system still in it stops the send before anything
  // is created.
  void start(const std::vector<int>& slot_list, clear_mode clear, std::optional<std::vector<scanner_entry>> backed_up);
  // The send does nothing and the session stays connected; `text` (if any) is shown.
  void decline(const QString& text);
  // The send ends before its last step; what it leaves out becomes problems.
  void end_early();
  // Names what a send that ends now leaves out: the rest of the current group
  // and system, the systems after it and the quick-key status. Once per send.
  void note_rest_not_sent();

  // After an erase the list is read again; the send waits for it when `waits`.
  void wait_for_list(bool waits) { send_waits_ = waits; }
  // The list has been read: a send that waited for it starts once the erase is found done.
  void list_ready();
  // The list could not be read again: a send that waited for it ends, and true is returned.
  bool abandon_waiting(const QString& why);

 private:
  // The rows to erase for `clear`, checked against the list and the backup;
  // no value when the send must stop before erasing (the problems say why).
  std::optional<std::vector<int>> rows_to_erase(clear_mode clear,
                                                const std::optional<std::vector<scanner_entry>>& backed_up);
  // Ends the send before anything is erased or created, with these problems.
  void stop_before_erasing(std::vector<transfer_problem> problems);
  void send_loop_start();
  void send_next_system();
  void create_system();
  // The scanner takes a trunk system's frequencies only from its keypad: those
  // the system holds are named as not written, so none is lost unsaid.
  void note_unwritten_frequencies();
  void send_system_params();
  void send_next_group();
  void create_group();
  void send_group_params();
  void send_next_channel();
  void create_channel(int tries);
  void send_channel_values();
  void send_group_qkeys();
  void end_send();
  transfer_problem send_problem(int group, int channel, const QString& failure) const;
  void check_set_reply(const QString& reply, bool complete, int group, int channel, const QString& what);
  void set_outcome(int slot, transfer_outcome::state how);

  comm_session& session_;
  trace_file overwrite_trace_;
  bool abort_ = false;
  bool send_waits_ = false;
  bool send_over_ = true;  // the rest of the send has been accounted for
  std::vector<int> send_slots_;
  std::vector<scanner_entry> erased_;  // what the erase took from the list
  std::size_t send_pos_ = 0;
  int send_slot_ = 0;
  int sys_index_ = 0;
  int group_g_ = 0;
  int group_index_ = 0;
  QStringList channel_lines_;
  int channel_pos_ = 0;
  int channel_index_ = 0;
  QString converted_;
};

}  // namespace kav
