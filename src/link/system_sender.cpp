// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/system_sender.h"

#include <algorithm>

#include "link/comm_session.h"
#include "link/converters.h"
#include "link/reply.h"
#include "model/base/fields.h"
#include "model/data/channel_store.h"

namespace kav {
namespace {

// Why the scanner did not take a set command: "refused (ERR)", "refused (NG)",
// "no reply"; empty when it did.
QString refusal(const QString& reply, bool complete) {
  // A reply that did not arrive in full counts as "no reply" whatever it holds. Otherwise only the
  // trimmed field 1 decides: exactly "ERR" gives "refused (ERR)", exactly "NG" gives "refused
  // (NG)", and any other value gives an empty string, which callers treat as accepted.
  if (!complete) return QStringLiteral("no reply");
  const QString f = reply_field(reply, 1).trimmed();
  return f == u"ERR" || f == u"NG" ? QStringLiteral("refused (%1)").arg(f) : QString();
}

// Fills in only the system name and the failure text; slot, group and channel keep the defaults of
// transfer_problem, so these problems point at no particular group or channel.
transfer_problem system_problem(const QString& name, const QString& failure) {
  transfer_problem p;
  p.system = name;
  p.failure = failure;
  return p;
}

// Whether `e` is one of the systems of `list`.
bool listed(const std::vector<scanner_entry>& list, const scanner_entry& e) {
  // Matching goes through same_system rather than field-by-field equality, with a linear scan of
  // the list.
  return std::any_of(list.begin(), list.end(), [&](const scanner_entry& l) { return same_system(l, e); });
}

}  // namespace

system_sender::system_sender(comm_session& session) : session_(session) {
  // The lambda captures this, so overwrite_trace_ reports through the session only while this
  // sender exists.
  overwrite_trace_.set_reporter([this](const QString& text) { emit session_.message(text); });
}

void system_sender::start(const std::vector<int>& slot_list, clear_mode clear,
                          std::optional<std::vector<scanner_entry>> backed_up) {
  comm_session& s = session_;
  // The report is rebuilt with one outcome per selected slot, all in state none. set_outcome later
  // marks a slot complete once its system is created, and note_rest_not_sent reads that state to
  // tell a created system from one never made.
  s.report_.clear();
  send_slots_ = slot_list;
  send_pos_ = 0;
  send_slot_ = 0;
  send_over_ = false;
  erased_.clear();
  for (int slot : send_slots_)
    s.report_.systems.push_back({slot, s.model_.slot(slot).sys[sysdata::name], transfer_outcome::state::none});
  if (slot_list.empty()) {
    // decline sets the phase to connected and emits send_declined; it never emits finished, unlike
    // end_send.
    decline(QStringLiteral("No systems selected."));
    return;
  }
  s.set_phase(comm_session::phase::sending);
  // clear and backed_up are captured by value because start returns before the MDL reply arrives.
  // Any reply containing "230" anywhere passes the model check.
  s.io_.query(QStringLiteral("MDL"), s.timing_.mdl_query, [this, clear, backed_up](const QString& reply) {
    comm_session& s = session_;
    if (!reply.contains(QStringLiteral("230"))) {
      decline(QStringLiteral("Wrong Scanner Model"));
      return;
    }
    const std::optional<std::vector<int>> rows = rows_to_erase(clear, backed_up);
    // nullopt means rows_to_erase has already reported the problems and ended the send; an empty
    // vector means there is nothing to erase, so sending starts at once.
    if (!rows) return;
    if (rows->empty()) {
      send_loop_start();
      return;
    }
    // Rows are 1-based, hence row - 1. Copies of the erased entries are kept so that list_ready
    // can check, once the list has been read again, that each one is gone.
    for (int row : *rows) erased_.push_back(s.list_.entries()[row - 1]);
    s.set_phase(comm_session::phase::connected);
    s.eraser_.start(*rows, true);
  });
}

std::optional<std::vector<int>> system_sender::rows_to_erase(
    clear_mode clear, const std::optional<std::vector<scanner_entry>>& backed_up) {
  comm_session& s = session_;
  const std::vector<scanner_entry>& entries = s.list_.entries();
  std::vector<int> rows;
  // With clear_mode::none nothing is erased and no list or backup checks are made.
  if (clear == clear_mode::none) return rows;
  // A system missing from the list would escape the erase, or the backup.
  if (!s.list_.shortfall().isEmpty()) {
    stop_before_erasing({system_problem(QString(), s.list_.shortfall())});
    return std::nullopt;
  }
  // This is the session's own rows_to_erase, which picks the list rows for the chosen slots and
  // clear mode.
  rows = s.rows_to_erase(send_slots_, clear);
  if (clear == clear_mode::same_names) {
    // Writes one line per row to a temp file, for example "same name: row 3 <name>", and the
    // reporter set in the constructor forwards it to the session.
    overwrite_trace_.open(s.model_.paths().temp_file(QStringLiteral("overwrite.log")));
    for (int row : rows)
      overwrite_trace_.line(QStringLiteral("same name: row %1 %2").arg(row).arg(entries[row - 1].name));
    overwrite_trace_.close();
  }
  if (!backed_up) return rows;
  std::vector<scanner_entry> picked;
  for (int row : rows) picked.push_back(entries[row - 1]);
  std::vector<transfer_problem> problems;
  // The comparison runs both ways. A backed-up system missing from the picked rows, or a picked
  // row missing from the backup, stops everything before the erase, so the erase never takes a
  // system the backup does not hold.
  for (const scanner_entry& b : *backed_up)
    if (!listed(picked, b))
      problems.push_back(system_problem(b.name, QStringLiteral("kept in the backup, but no longer in the scanner")));
  for (const scanner_entry& e : picked)
    if (!listed(*backed_up, e)) problems.push_back(system_problem(e.name, QStringLiteral("not in the backup")));
  if (problems.empty()) return rows;
  stop_before_erasing(std::move(problems));
  return std::nullopt;
}

void system_sender::stop_before_erasing(std::vector<transfer_problem> problems) {
  for (transfer_problem& p : problems) session_.add_problem(std::move(p));
  emit session_.message(QStringLiteral("Nothing was erased or sent."));
  // send_slot_ is still 0 from start, so end_early lists every selected slot as not sent.
  end_early();
}

void system_sender::decline(const QString& text) {
  if (!text.isEmpty()) emit session_.message(text);
  session_.set_phase(comm_session::phase::connected);
  emit session_.send_declined();
}

void system_sender::list_ready() {
  // Only a sender waiting for the re-read list acts here. Clearing the flag first turns a repeated
  // call into a no-op.
  if (!send_waits_) return;
  send_waits_ = false;
  comm_session& s = session_;
  s.set_phase(comm_session::phase::sending);
  // Every system the erase took must be gone, or the send would add to what is still there.
  std::vector<transfer_problem> problems;
  if (!s.list_.shortfall().isEmpty())
    problems.push_back(
        system_problem(QString(), s.list_.shortfall() + QStringLiteral(": the erase cannot be checked")));
  for (const scanner_entry& e : erased_) {
    if (!listed(s.list_.entries(), e)) continue;
    // The name is taken out of the report's erased list, so the report no longer claims an erase
    // that the list shows did not happen.
    s.report_.erased.removeOne(e.name);
    problems.push_back(system_problem(e.name, QStringLiteral("not erased: still in the scanner")));
  }
  if (problems.empty()) {
    send_loop_start();
    return;
  }
  for (transfer_problem& p : problems) s.add_problem(std::move(p));
  emit s.message(QStringLiteral("The erase is not complete: nothing was sent."));
  // Any single problem, whether an incomplete list or one system still present, ends the send
  // before any system is created.
  end_early();
}

bool system_sender::abandon_waiting(const QString& why) {
  // The return value tells the caller whether the sender was waiting and has now handled the
  // failure; false means nothing was changed.
  if (!send_waits_) return false;
  // The list could not be read again after the erase: nothing is sent.
  send_waits_ = false;
  session_.set_phase(comm_session::phase::sending);
  session_.send_trace_.line(QStringLiteral("no list after the erase: ") + why);
  end_early();
  return true;
}

void system_sender::send_loop_start() {
  comm_session& s = session_;
  s.set_phase(comm_session::phase::sending);
  abort_ = false;
  s.send_trace_.open(s.model_.paths().file(QStringLiteral("senddata.txt")));
  send_pos_ = 0;
  // The total is one more than the number of systems, and each system reports its 1-based
  // position. With 3 slots the steps go 0, 1, 2, 3 of 4.
  emit s.progress(0, int(send_slots_.size()) + 1);
  send_next_system();
}

// Builds the problem from the slot being sent, send_slot_. The channel name comes from converted_,
// the line converted most recently: field 0, then field 1, which is turned from wire form into a
// frequency only for conventional system types.
transfer_problem system_sender::send_problem(int group, int channel, const QString& failure) const {
  const system_slot& s = session_.model_.slot(send_slot_);
  transfer_problem p;
  p.system = s.sys[sysdata::name];
  p.slot = send_slot_;
  p.group = group;
  if (group > 0) p.group_name = s.groups[group][groupdata::name];
  p.channel = channel;
  if (channel > 0) {
    const QString value = converted_.section(u',', 1, 1);
    p.channel_name = converted_.section(u',', 0, 0) + u' ' +
                     (conventional_code(s.sys[sysdata::type]) ? frequency_from_wire(value) : value);
  }
  p.failure = failure;
  return p;
}

void system_sender::check_set_reply(const QString& reply, bool complete, int group, int channel, const QString& what) {
  const QString why = refusal(reply, complete);
  // The failure text is the caller's label followed by the reason, for example "values refused
  // (NG)".
  if (!why.isEmpty()) session_.add_problem(send_problem(group, channel, what + u' ' + why));
}

void system_sender::set_outcome(int slot, transfer_outcome::state how) {
  // Every outcome with a matching slot is updated, not just the first one.
  for (transfer_outcome& o : session_.report_.systems)
    if (o.slot == slot) o.how = how;
}

void system_sender::send_next_system() {
  comm_session& s = session_;
  // While the session is stopping, no further command is sent and nothing is ended from here.
  if (s.stopping_) return;
  if (send_pos_ >= send_slots_.size()) {
    // With every slot done, send_slot_ 0 marks that no system is being sent, so a later
    // note_rest_not_sent names no half-sent system.
    send_slot_ = 0;
    if (!s.options_.send_qkeys) {
      end_send();
      return;
    }
    s.io_.send_and_wait(
        qsl_command(s.model_.qkey_status()), QStringLiteral("QSL"), s.timing_.read_timeout,
        [this](const QString& r, bool complete) {
          session_.send_trace_.line(QStringLiteral("qsl: ") + r);
          // A refused or missing QSL reply is recorded as a problem, but the send still ends
          // normally through end_send.
          if (const QString why = refusal(r, complete); !why.isEmpty())
            session_.add_problem(system_problem(QString(), QStringLiteral("system quick-key status ") + why));
          end_send();
        });
    return;
  }
  // The position advances before the system exists in the scanner. note_rest_not_sent steps it
  // back when the slot's outcome is still none.
  send_slot_ = send_slots_[send_pos_++];
  group_g_ = 0;
  channel_lines_.clear();
  channel_pos_ = 0;
  emit s.progress(int(send_pos_), int(send_slots_.size()) + 1);
  s.program_query(QStringLiteral("MEM"), [this](const QString& mem) {
    // The memory figure is clamped to 0..100, so a parsed 130 is shown as 100 and -1 as 0.
    emit session_.memory_used(std::clamp(single_number(mem), 0, 100));
    create_system();
  });
}

void system_sender::create_system() {
  comm_session& s = session_;
  const system_record& sys = s.model_.slot(send_slot_).sys;
  s.io_.flush();
  s.io_.send_and_wait(QStringLiteral("CSY,") + type_word_for_code(sys[sysdata::type]), QStringLiteral("CSY"),
                      s.timing_.csy_wait, [this](const QString& r, bool complete) {
                        comm_session& s = session_;
                        s.send_trace_.line(QStringLiteral("sys created: ") + r);
                        QString error, why;
                        // The checks are substring tests in this order, so a reply holding both
                        // "ERR" and "-1" counts as ERR. Only "-1" sets abort_.
                        if (r.contains(QStringLiteral("ERR"))) {
                          error = QStringLiteral("Error Creating New System");
                          why = QStringLiteral("refused (ERR)");
                        } else if (r.contains(QStringLiteral("NG"))) {
                          error = QStringLiteral("Error Creating New System, Scanner Not in Program Mode");
                          why = QStringLiteral("refused (NG)");
                        } else if (r.contains(QStringLiteral("-1"))) {
                          abort_ = true;
                          error = QStringLiteral("Error Creating New System, No Resources Available");
                          why = QStringLiteral("no free memory (-1)");
                        } else {
                          sys_index_ = number_after(r, QStringLiteral("CSY"));
                          // An index of 0 or less, or a reply cut short, is treated as no reply
                          // even when some text arrived.
                          if (!complete || sys_index_ <= 0) {
                            s.send_trace_.line(QStringLiteral("timeout create system"));
                            error = QStringLiteral("Error Creating New System, no reply from the scanner");
                            why = QStringLiteral("no reply");
                          }
                        }
                        if (!error.isEmpty()) {
                          emit s.message(error);
                          s.add_problem(send_problem(0, 0, QStringLiteral("not created: ") + why));
                          // Clearing send_slot_ stops note_rest_not_sent from stepping send_pos_
                          // back, so the failed system is reported only once, as "not created",
                          // and only the later slots as "not sent".
                          send_slot_ = 0;  // nothing of it is in the scanner
                          end_early();
                          return;
                        }
                        // The outcome is marked complete as soon as the system exists. Later group
                        // or channel failures add problems but leave it complete, which lets
                        // note_rest_not_sent list what is left of it.
                        set_outcome(send_slot_, transfer_outcome::state::complete);
                        note_unwritten_frequencies();
                        emit s.send_status(QStringLiteral("%1:%2").arg(send_pos_).arg(sys_index_));
                        send_system_params();
                      });
}

void system_sender::note_unwritten_frequencies() {
  const system_slot& s = session_.model_.slot(send_slot_);
  const std::vector<int> rows = trunk_frequency_rows(s);
  if (rows.empty()) return;
  QStringList listed;
  for (int r : rows) {
    const QString lcn = s.trkfr[r][3].trimmed();
    // Column 1 is the frequency, and column 3 is added as an LCN only when it is above 0. Two rows
    // might read "851.0125 (LCN 5), 852.0000", giving "2 trunk frequencies not written ...".
    listed << s.trkfr[r][1].trimmed() + (lcn.toInt() > 0 ? QStringLiteral(" (LCN %1)").arg(lcn) : QString());
  }
  const int n = int(rows.size());
  transfer_problem p = send_problem(0, 0,
                                    QStringLiteral("%1 trunk %2 not written (the scanner takes them only from its "
                                                   "keypad): %3")
                                        .arg(n)
                                        .arg(n == 1 ? QStringLiteral("frequency") : QStringLiteral("frequencies"))
                                        .arg(listed.join(QStringLiteral(", "))));
  p.keypad_only = true;
  session_.add_problem(std::move(p));
}

void system_sender::send_system_params() {
  comm_session& s = session_;
  const QString cmd = sin_command(sys_index_, s.model_.slot(send_slot_).sys);
  emit s.status(cmd);
  s.io_.send_and_wait(cmd, QStringLiteral("SIN"), s.timing_.read_timeout, [this](const QString& r, bool complete) {
    session_.send_trace_.line(complete ? r : QStringLiteral("timeout send systempars"));
    // A stop requested while SIN was pending ends the chain here, before any group is created.
    if (session_.stopping_) return;
    check_set_reply(r, complete, 0, 0, QStringLiteral("parameters"));
    // Resetting to 0 makes send_next_group start its search at group 1.
    group_g_ = 0;
    send_next_group();
  });
}

void system_sender::send_next_group() {
  if (session_.stopping_) return;
  const system_slot& s = session_.model_.slot(send_slot_);
  // System type "12" uses race_groups slots and every other type uses conv_groups. Group numbers
  // run 1..that count.
  const int groups = s.sys[sysdata::type] == u"12" ? race_groups : conv_groups;
  do {
    ++group_g_;
  } while (group_g_ <= groups && s.groups[group_g_][groupdata::in_use] != u"1");
  if (group_g_ > groups) {
    send_group_qkeys();
    return;
  }
  create_group();
}

void system_sender::create_group() {
  // Channel state is cleared before the pause so that a send ended while the group is being
  // created counts no channels as left over.
  channel_lines_.clear();
  channel_pos_ = 0;
  session_.io_.pause(session_.timing_.group_create_pause, [this] {
    comm_session& s = session_;
    s.io_.flush();
    const bool conv = conventional_code(s.model_.slot(send_slot_).sys[sysdata::type]);
    const QString word = conv ? QStringLiteral("AGC") : QStringLiteral("AGT");
    s.io_.send_and_wait(word + u',' + QString::number(sys_index_), word, s.timing_.agc_wait,
                        [this, word](const QString& r, bool complete) {
                          comm_session& s = session_;
                          s.send_trace_.line(QStringLiteral("groupcreated: ") + r);
                          QString error, why;
                          // Unlike system creation, "-1" is tested first here, so a reply holding
                          // both "-1" and "ERR" counts as no free memory and sets abort_.
                          if (r.contains(QStringLiteral("-1"))) {
                            abort_ = true;
                            error = QStringLiteral(" Error Creating New Group, No Resources Available") +
                                    QStringLiteral(" (scanner reply: %1)").arg(shown_reply(r));
                            why = QStringLiteral("no free memory (-1)");
                          } else if (r.contains(QStringLiteral("ERR"))) {
                            error = QStringLiteral("Error Creating New Group");
                            why = QStringLiteral("refused (ERR)");
                          } else if (r.contains(QStringLiteral("NG"))) {
                            error = QStringLiteral("Error Creating New Group, Scanner Not in Program Mode");
                            why = QStringLiteral("refused (NG)");
                          } else {
                            group_index_ = number_after(r, word);
                            if (!complete || group_index_ <= 0) {
                              s.send_trace_.line(QStringLiteral("timeout create_group"));
                              error = QStringLiteral("Error Creating New Group, no reply from the scanner");
                              why = QStringLiteral("no reply");
                            }
                          }
                          if (!error.isEmpty()) {
                            // Never go on into a group the scanner did not create.
                            emit s.message(error);
                            s.add_problem(send_problem(group_g_, 0, QStringLiteral("not created: ") + why));
                            // send_slot_ stays set and the outcome is complete, so end_early lists
                            // the groups after this one and the group quick keys as not sent.
                            end_early();
                            return;
                          }
                          emit s.status(QStringLiteral("Group %1: %2").arg(group_g_).arg(group_index_));
                          send_group_params();
                        });
  });
}

void system_sender::send_group_params() {
  comm_session& s = session_;
  const QString cmd = gin_command(group_index_, s.model_.slot(send_slot_).groups[group_g_]);
  s.io_.send_and_wait(cmd, QStringLiteral("GIN"), s.timing_.read_timeout, [this](const QString& r, bool complete) {
    session_.send_trace_.line(complete ? r : QStringLiteral("timeout send groupdata"));
    check_set_reply(r, complete, group_g_, 0, QStringLiteral("name"));
    // A store that cannot be read sends the group without channels, and says so.
    const auto lines = read_group_lines(session_.model_.store_path(send_slot_), group_g_);
    if (!lines.ok())
      session_.add_problem(
          send_problem(group_g_, 0, QStringLiteral("channels not sent: cannot read ") + lines.message()));
    channel_lines_ = lines.value;
    // channel_pos_ starts at 0 and is raised before each line is used, so in problems it is the
    // 1-based position of the current line.
    channel_pos_ = 0;
    send_next_channel();
  });
}

void system_sender::send_next_channel() {
  if (session_.stopping_) return;
  const bool conv = conventional_code(session_.model_.slot(send_slot_).sys[sysdata::type]);
  // Lines that convert to an empty string are skipped without a command. The loop also stops once
  // abort_ is set by a failed channel or a full memory.
  while (!abort_ && channel_pos_ < channel_lines_.size()) {
    const QString& line = channel_lines_[channel_pos_++];
    converted_ = conv ? convert_channel(line) : convert_id(line);
    if (!converted_.isEmpty()) {
      create_channel(1);
      return;
    }
  }
  if (abort_) {
    end_early();
    return;
  }
  send_next_group();
}

// tries counts attempts starting at 1. An ERR reply is retried while tries is below 5, so ERR on
// the fifth attempt gives up.
void system_sender::create_channel(int tries) {
  comm_session& s = session_;
  s.io_.flush();
  const bool conv = conventional_code(s.model_.slot(send_slot_).sys[sysdata::type]);
  const QString word = conv ? QStringLiteral("ACC") : QStringLiteral("ACT");
  s.io_.send_and_wait(word + u',' + QString::number(group_index_), word, s.timing_.read_timeout,
                      [this, word, conv, tries](const QString& r, bool complete) {
                        comm_session& s = session_;
                        s.send_trace_.line(QStringLiteral("channel_created ") + r);
                        if (r.contains(QStringLiteral("ERR")) && tries < 5) {
                          create_channel(tries + 1);
                          return;
                        }
                        channel_index_ = -1;
                        QString why;
                        if (r.contains(QStringLiteral("ERR"))) {
                          s.send_trace_.line(QStringLiteral("channel not created after 5 tries"));
                          why = QStringLiteral("refused (ERR) 5 times");
                        } else if (r.contains(QStringLiteral("NG"))) {
                          emit s.message(QStringLiteral("Error Creating New System, Scanner Not in Program Mode"));
                          why = QStringLiteral("refused (NG)");
                        } else if (r.contains(QStringLiteral("-1"))) {
                          emit s.message(conv ? QStringLiteral("Error Creating New Channel, No Resources Available")
                                              : QStringLiteral("Error Creating New Trunk Channel, No Resources "
                                                               "Available, A trunk system can only store 200 id's"));
                          why = QStringLiteral("no free memory (-1)");
                        } else {
                          channel_index_ = number_after(r, word);
                          if (!complete || channel_index_ <= 0) {
                            s.send_trace_.line(QStringLiteral("timeout get_channelindex"));
                            channel_index_ = -1;
                            why = QStringLiteral("no reply");
                          }
                        }
                        // A failed channel sets abort_ and hands over to send_next_channel, which
                        // sees the flag and ends the send early. channel_pos_ already points past
                        // this line, so that line is not counted again among those left.
                        if (channel_index_ < 0) {
                          s.add_problem(send_problem(group_g_, channel_pos_, QStringLiteral("not created: ") + why));
                          abort_ = true;
                          send_next_channel();
                          return;
                        }
                        send_channel_values();
                      });
}

void system_sender::send_channel_values() {
  comm_session& s = session_;
  const bool conv = conventional_code(s.model_.slot(send_slot_).sys[sysdata::type]);
  const QString word = conv ? QStringLiteral("CIN") : QStringLiteral("TIN");
  // The command is the word, the scanner's channel index, then the converted line as it stands,
  // for example "CIN,<index>,<converted fields>".
  const QString cmd = QStringLiteral("%1,%2,%3").arg(word).arg(channel_index_).arg(converted_);
  emit s.status(cmd);
  s.io_.send_and_wait(cmd, word, s.timing_.read_timeout, [this](const QString& r, bool complete) {
    if (!complete) session_.send_trace_.line(QStringLiteral("timeout send channel ") + r);
    // A refused or missing value reply is only recorded; the next channel is still sent.
    check_set_reply(r, complete, group_g_, channel_pos_, QStringLiteral("values"));
    session_.io_.flush();
    send_next_channel();
  });
}

void system_sender::send_group_qkeys() {
  comm_session& s = session_;
  // The QGL command carries the system's group quick-key field and is sent after all of its
  // groups.
  const QString cmd = qgl_command(sys_index_, s.model_.slot(send_slot_).sys[sysdata::group_qkeys]);
  s.io_.send_and_wait(cmd, QStringLiteral("QGL"), s.timing_.read_timeout, [this](const QString& r, bool complete) {
    session_.send_trace_.line(QStringLiteral("qgl: ") + r);
    check_set_reply(r, complete, 0, 0, QStringLiteral("group quick keys"));
    // The next system follows whatever the QGL reply was.
    send_next_system();
  });
}

void system_sender::note_rest_not_sent() {
  // send_over_ makes this run at most once per send, and end_send sets it too, so a normal end
  // never adds "not sent" problems afterwards.
  if (send_over_) return;
  send_over_ = true;
  const scanner_model& model = session_.model_;
  const transfer_outcome* current = session_.report_.outcome_for_slot(send_slot_);
  // A slot whose outcome is not none exists in the scanner in part. Its unsent channels of the
  // current group are counted using the same conversion test as sending, then each later group
  // still in use and the group quick keys are listed.
  if (send_slot_ > 0 && current && current->how != transfer_outcome::state::none) {
    const system_slot& s = model.slot(send_slot_);
    const bool conv = conventional_code(s.sys[sysdata::type]);
    int left = 0;
    for (qsizetype i = channel_pos_; i < channel_lines_.size(); ++i)
      if (!(conv ? convert_channel(channel_lines_[i]) : convert_id(channel_lines_[i])).isEmpty()) ++left;
    if (left > 0)
      session_.add_problem(send_problem(group_g_, 0, QStringLiteral("%1 more channel(s) not sent").arg(left)));
    const int groups = s.sys[sysdata::type] == u"12" ? race_groups : conv_groups;
    // std::max keeps the loop from starting at group 0 when group_g_ is still 0, that is, before
    // any group was started.
    for (int g = std::max(group_g_ + 1, 1); g <= groups; ++g)
      if (s.groups[g][groupdata::in_use] == u"1") session_.add_problem(send_problem(g, 0, QStringLiteral("not sent")));
    session_.add_problem(send_problem(0, 0, QStringLiteral("group quick keys not sent")));
  } else if (send_slot_ > 0) {
    --send_pos_;  // taken from the list, but not created yet
  }
  // Each slot from send_pos_ onward gets its own "not sent" problem carrying its slot number. With
  // 4 slots and the third never created, send_pos_ is stepped back to 2 and slots three and four
  // are named.
  for (std::size_t i = send_pos_; i < send_slots_.size(); ++i) {
    transfer_problem p = system_problem(model.slot(send_slots_[i]).sys[sysdata::name], QStringLiteral("not sent"));
    p.slot = send_slots_[i];
    session_.add_problem(p);
  }
  // The quick-key status is always counted as unsent here, because end_early is reached only
  // before the QSL stage.
  if (session_.options_.send_qkeys)
    session_.add_problem(system_problem(QString(), QStringLiteral("system quick-key status not sent")));
}

void system_sender::end_early() {
  // The unsent parts are recorded before the trace is closed and finished is emitted.
  note_rest_not_sent();
  end_send();
}

void system_sender::end_send() {
  // Setting send_over_ here also blocks any note_rest_not_sent that might come after the end.
  send_over_ = true;
  session_.send_trace_.close();
  emit session_.finished();
  // The session closes after a delay rather than at once; the sender does no further work after
  // this.
  session_.close_after_delay();
}

}  // namespace kav
