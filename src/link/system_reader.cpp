// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/system_reader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "link/comm_session.h"
#include "link/converters.h"
#include "link/reply.h"
#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"

namespace kav {

// With `add`, the model's systems and their slots stay; otherwise the model is cleared first and
// every slot is free.
void system_reader::start(const std::vector<int>& rows, bool add) {
  comm_session& s = session_;
  s.set_phase(comm_session::phase::reading);
  started_ = true;
  s.report_.clear();
  targets_.clear();
  current_ = nullptr;
  queue_rows_.clear();
  std::vector<scanner_entry>& entries = s.list_.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int row = int(i) + 1;
    // Ticks exactly the chosen rows. The queue holds them in ascending list order.
    entries[i].ticked = std::find(rows.begin(), rows.end(), row) != rows.end();
    if (entries[i].ticked) queue_rows_.push_back(row);
  }
  if (!add) s.model_.clear_everything();
  taken_slots_.clear();
  // Slots in use are never given to a system being read.
  for (int slot : s.model_.systems()) taken_slots_.insert(slot);
  s.read_trace_.open(s.model_.paths().file(QStringLiteral("readdata.txt")));
  // Rows read from a list that misses systems are not all the scanner holds.
  if (!s.list_.shortfall().isEmpty()) {
    transfer_problem p;
    p.failure = s.list_.shortfall();
    s.add_problem(p);
  }
  queue_pos_ = 0;
  // Reading starts after the read_queue delay.
  s.schedule(s.timing_.read_queue, [this] { queue_step(); });
}

void system_reader::queue_step() {
  comm_session& s = session_;
  // While stopping, the session is closed and no further row is read.
  if (s.stopping_) {
    s.close();
    return;
  }
  if (queue_pos_ >= queue_rows_.size()) {
    end();
    return;
  }
  const int row = queue_rows_[queue_pos_++];
  // The queue is ascending, so once one row exceeds max_slots every later row does too, and the
  // read ends.
  if (row > max_slots) {
    end();
    return;
  }
  int slot = 0;
  // Takes the lowest free slot. For example, with {1, 2, 4} taken, the system gets slot 3.
  for (int n = 1; n <= max_slots && slot == 0; ++n)
    if (!taken_slots_.contains(n)) slot = n;
  if (slot == 0) {
    s.read_trace_.line(QStringLiteral("no free slot for row %1").arg(row));
    emit s.message(
        QStringLiteral("No free system slot is left: the read stops here. The systems read so far are kept."));
    end();
    return;
  }
  taken_slots_.insert(slot);
  entry_ = &s.list_.entries()[row - 1];
  targets_.push_back(read_target{slot, row, entry_->record, {}, {}});
  // current_ is set after push_back, since push_back may move the earlier targets.
  current_ = &targets_.back();
  // Each system starts as complete in the report; transfer() marks the slot partial when that
  // changes.
  s.report_.systems.push_back({slot, entry_->name, transfer_outcome::state::complete});
  s.read_trace_.line(QStringLiteral("readtimer readpointer: row %1 slot %2").arg(row).arg(slot));
  system_records_ = 0;
  report_progress();
  group_no_ = 0;
  id_head_ = -1;
  // A quick key failure left over from the list read is recorded against this system.
  if (!entry_->qkeys_failure.isEmpty())
    s.add_problem(
        read_problem(0, QStringLiteral("group quick keys missing from read (%1)").arg(entry_->qkeys_failure)));
  // A trunked system walks its frequency chain first and then its ID groups; other kinds go
  // straight to the group walk.
  if (entry_->kind == 1) trunk_frequency_walk();
  else group_walk();
}

void system_reader::report_progress() {
  // How big a system is shows only at its end: each channel moves the bar by
  // a step that shrinks as the system grows, so the bar moves with every
  // channel and reaches a system's share only once the system is read.
  constexpr int per_system = 1000;
  constexpr int half_way = 100;  // channels at which a system shows half read
  const int done = std::max(int(queue_pos_) - 1, 0);
  // With 4 rows queued, the second one read and 100 channels so far, done is 1 and within is
  // 1000·100/200 = 500, so 1500 of 4000 is shown.
  const int within = per_system * system_records_ / (system_records_ + half_way);
  emit session_.progress(done * per_system + within, int(queue_rows_.size()) * per_system);
}

void system_reader::end() {
  comm_session& s = session_;
  // Shows the bar full before program mode is left.
  emit s.progress(1, 1);
  s.read_trace_.line(QStringLiteral("end progmode"));
  emit s.list_cleared();
  s.io_.cancel();
  // Once EPG is answered, the trace is closed, finished is emitted and the session closes after a
  // delay.
  s.io_.query(QStringLiteral("EPG"), s.timing_.epg_pause, [this](const QString&) {
    session_.read_trace_.close();
    emit session_.finished();
    session_.close_after_delay();
  });
}

void system_reader::trunk_frequency_walk() {
  comm_session& s = session_;
  s.io_.query(QStringLiteral("GIN, %1").arg(entry_->first_group), s.timing_.trunk_gin_query, [this](const QString& r) {
    // Without a GIN reply, nothing is known of frequencies or ID groups. id_head_ is still -1, so
    // group_walk writes an empty store.
    if (!well_formed(r, QStringLiteral("GIN"), 10)) {
      session_.add_problem(
          read_problem(0, QStringLiteral("trunk frequencies and ID groups missing from read (%1)").arg(reply_text(r))));
      group_walk();
      return;
    }
    // Field 8 heads the frequency chain. Field 6 points to the next group, where the ID groups
    // start.
    const int head = number_or(reply_field(r, 8), 0);
    // The ID groups follow the frequency group in its chain.
    const int after = number_or(reply_field(r, 6), -1);
    id_head_ = after > 0 ? after : -1;
    // With no frequency chain, the walk goes straight on to the ID groups.
    if (head < 1) {
      group_walk();
      return;
    }
    // Shared, because each reply callback calls the function again for the next index.
    auto request_tfq = std::make_shared<std::function<void(int, int)>>();
    // The function holds itself only weakly; the pending reply keeps it alive.
    *request_tfq = [this, weak = std::weak_ptr(request_tfq)](int index, int delay) {
      session_.io_.request(
          QStringLiteral("TFQ, %1").arg(index), delay, session_.timing_.watchdog,
          [this, request_tfq = weak.lock()](const QString& reply) {
            if (!well_formed(reply, QStringLiteral("TFQ"), 5)) {
              session_.add_problem(
                  read_problem(0, QStringLiteral("trunk frequency %1 missing from read (%2); so are the later ones")
                                      .arg(current_->trunk_rows.size() + 1)
                                      .arg(reply_text(reply))));
              group_walk();
              return;
            }
            session_.errors_ = 0;
            const QString f = reply_field(reply, 1);
            // Only a wire frequency of exactly 8 characters is converted. Any other value still
            // adds an empty row, so the row positions stay in line with the chain.
            if (f.size() == 8) current_->trunk_rows.emplace_back(frequency_from_wire(f), reply_field(reply, 2));
            else current_->trunk_rows.emplace_back(QString(), QString());
            const int next = number_or(reply_field(reply, 4), 0);
            // The chain ends at a next index below 1 or at 1000 rows; the ID groups follow.
            if (next < 1 || current_->trunk_rows.size() >= 1000) group_walk();
            else (*request_tfq)(next, session_.timing_.tfq_request);
          },
          session_.retry_on_failure());
    };
    (*request_tfq)(head, session_.timing_.tfq_request);
  });
}

void system_reader::group_walk() {
  comm_session& s = session_;
  step_kind_ = walk_step::group;
  channel_count_ = 0;
  group_lines_.clear();
  group_no_ = 0;
  next_group_ = 0;
  next_channel_ = -1;
  // A trunked system starts at the ID group after its frequency group; other kinds start at their
  // first group.
  const int head = entry_->kind == 1 ? id_head_ : entry_->first_group;
  // -1 and 0 both mean there is no group to walk.
  if (head == -1 || head == 0) {
    write_empty_store();
    current_ = nullptr;
    s.schedule(s.timing_.read_queue, [this] { queue_step(); });
    return;
  }
  s.io_.request(
      QStringLiteral("GIN,%1").arg(head), 0, s.timing_.watchdog, [this](const QString& r) { on_walk_reply(r); },
      s.retry_on_failure());
}

void system_reader::write_empty_store() {
  // The store kind letter: T for trunked, R for race, C for the other kinds.
  const QChar kind = entry_->kind == 1 ? u'T' : entry_->race ? u'R' : u'C';
  const QString path = session_.model_.store_path(current_->slot);
  if (const auto stored = create_empty_store(path, 10, 0, kind); !stored.ok()) store_failed(stored.message());
  const int groups = entry_->kind == 1 ? conv_groups : race_groups;
  // Every group is marked not in use in the data passed on to transfer().
  for (int g = 1; g <= groups; ++g) current_->groups[g].in_use = QStringLiteral("0");
  session_.read_trace_.line(QStringLiteral("system without groups"));
}

void system_reader::on_walk_reply(const QString& reply) {
  comm_session& s = session_;
  s.read_trace_.line(reply);
  const bool trunk = entry_->kind == 1;
  // Reached only on a channel or ID step whose reply is malformed.
  if (step_kind_ != walk_step::group &&
      !well_formed(reply, trunk ? QStringLiteral("TIN") : QStringLiteral("CIN"), trunk ? 9 : 13)) {
    // The channel chain is broken here: keep what the group has and go on
    // with the next group, so the group numbering stays right.
    s.error_path();
    s.read_trace_.line(QStringLiteral("channel error, rest of group %1 skipped").arg(group_no_));
    transfer_problem p = read_problem(
        group_no_, QStringLiteral("missing from read (%1); so are the group's later channels").arg(reply_text(reply)));
    p.channel = channel_count_ + 1;
    s.add_problem(p);
    // With no channel left, the next request follows next_group_ from the group's GIN reply.
    next_channel_ = -1;
    next_walk_request();
    return;
  }
  const int groups = trunk || !entry_->race ? conv_groups : race_groups;
  switch (step_kind_) {
    case walk_step::group: {
      if (!well_formed(reply, QStringLiteral("GIN"), 10)) {
        s.error_path();
        s.read_trace_.line(QStringLiteral("group error, system ends after group %1").arg(group_no_));
        s.add_problem(read_problem(
            group_no_ + 1,
            QStringLiteral("missing from read (%1); so are the system's later groups").arg(reply_text(reply))));
        // Both chains are cleared, so next_walk_request closes the system with what has been read.
        next_channel_ = -1;
        next_group_ = 0;
        next_walk_request();
        return;
      }
      s.group_trace_.line(reply);
      ++group_no_;
      channel_count_ = 0;
      group_transfer t;
      t.name = reply_field(reply, 2).remove(u'"');
      t.qkey = group_qkey_from_scanner(reply_field(reply, 3));
      t.lockout = QString::number(number_or(reply_field(reply, 4), 0));
      t.in_use = QStringLiteral("1");
      t.count = QStringLiteral("0");
      // GIN field 6 is the next group and field 8 is the group's first channel; -1 means none.
      next_group_ = number_or(reply_field(reply, 6), 0);
      next_channel_ = number_or(reply_field(reply, 8), -1);
      // A group past capacity is not stored, but its channels are still walked so the chain
      // reaches the next group.
      if (group_no_ > groups) {
        // The channel store has no room for it: its channels are walked past and named, not kept.
        transfer_problem p = read_problem(0, QStringLiteral("over %1 groups: dropped").arg(groups));
        p.group = group_no_;
        p.group_name = t.name;
        s.add_problem(p);
      } else if (reply_field(reply, 8) == u"-1" && reply_field(reply, 9) == u"-1") {
        group_lines_.append(empty_channel_line(trunk));
        channel_count_ = 1;
        t.count = QStringLiteral("1");
      }
      if (group_no_ <= groups) current_->groups[group_no_] = t;
      break;
    }
    case walk_step::channel:
    case walk_step::id: {
      ++channel_count_;
      ++system_records_;
      report_progress();
      emit s.activity(channel_count_);
      // The next channel is TIN field 8 or CIN field 12.
      next_channel_ = number_or(reply_field(reply, trunk ? 8 : 12), -1);
      const QString line = trunk ? id_line_from_reply(reply) : channel_line_from_reply(reply);
      // Channels are counted before this test, so the walk and numbering go on even for channels
      // that are not kept.
      if (group_no_ < 1 || group_no_ > groups) break;
      // An extra channel is named in a problem, and the chain is still followed to reach the next
      // group.
      if (channel_count_ > max_lines_per_group) {
        // A group of the channel store holds 200 lines; more would shift every later group.
        transfer_problem p =
            read_problem(group_no_, QStringLiteral("over %1 channels: dropped").arg(max_lines_per_group));
        p.channel = channel_count_;
        p.channel_name = line_field(line, 2, 0) + u' ' + line_field(line, 1, 0);
        s.add_problem(p);
        break;
      }
      group_lines_.append(line);
      if (!trunk) {
        const QString name = reply_field(reply, 1).trimmed();
        if (!name.isEmpty()) emit s.channel_name_read(name);
      }
      // The count is updated with each channel, so a store written after an interruption holds the
      // right count.
      current_->groups[group_no_].count = QString::number(channel_count_);
      break;
    }
  }
  // A good reply resets the session's error count.
  s.errors_ = 0;
  next_walk_request();
}

void system_reader::close_group() {
  // A group that ended without any line still keeps one empty line.
  if (group_no_ < 1 || channel_count_ > 0) return;
  auto it = current_->groups.find(group_no_);
  if (it == current_->groups.end()) return;  // a group the store has no room for
  const bool trunk = entry_->kind == 1;
  group_lines_.append(empty_channel_line(trunk));
  channel_count_ = 1;
  it->second.count = QStringLiteral("1");
}

void system_reader::next_walk_request() {
  comm_session& s = session_;
  // A guard against a chain that never ends, such as a loop of indexes.
  const bool runaway = group_no_ > 999 || channel_count_ > 5000;
  // No channel and no group are left, so the system ends.
  if ((next_channel_ < 0 && next_group_ <= 0) || runaway) {
    if (runaway) s.read_trace_.line(QStringLiteral("chain too long, system ends"));
    close_group();
    // The next step counts from the system's last reply; writing its store takes part of that time.
    s.schedule(s.timing_.read_queue, [this] { queue_step(); });
    complete_system();
    current_ = nullptr;
    return;
  }
  auto on_reply = [this](const QString& r) { on_walk_reply(r); };
  // The current group's channels are walked before the next group is asked for.
  if (next_channel_ >= 0) {
    const bool trunk = entry_->kind == 1;
    step_kind_ = trunk ? walk_step::id : walk_step::channel;
    s.io_.request((trunk ? QStringLiteral("TIN, %1") : QStringLiteral("CIN, %1")).arg(next_channel_),
                  s.timing_.group_request, s.timing_.watchdog, on_reply, s.retry_on_failure());
  } else {
    close_group();
    step_kind_ = walk_step::group;
    s.io_.request(QStringLiteral("GIN, %1").arg(next_group_), s.timing_.group_request, s.timing_.watchdog, on_reply,
                  s.retry_on_failure());
  }
}

void system_reader::complete_system() {
  const QChar kind = entry_->kind == 1 ? u'T' : entry_->race ? u'R' : u'C';
  const int groups = groups_for_kind(kind);
  QStringList rows, counts;
  for (int g = 1; g <= groups; ++g) {
    auto it = current_->groups.find(g);
    const bool read = it != current_->groups.end() && !it->second.count.isEmpty();
    // A group with 5 lines gives grid_rows_for(5) and the count "5". An unread group gives
    // grid_rows_for(0) and an empty count.
    rows << QString::number(grid_rows_for(read ? number_or(it->second.count, 0) : 0));
    counts << (read ? it->second.count : QString());
  }
  const app_paths& paths = session_.model_.paths();
  // The group file of the system just read, for diagnosis; replaced for every system.
  if (const auto traced = save_lines(paths.temp_file(QStringLiteral("tread.txt")), group_lines_); !traced.ok())
    session_.read_trace_.line(QStringLiteral("not written: ") + traced.message());
  // The store holds the rows line, then the counts line, then every group line.
  QStringList out{count_line(kind, rows), count_line(kind, counts)};
  out += group_lines_;
  const QString store = session_.model_.store_path(current_->slot);
  if (const auto stored = save_lines(store, out); !stored.ok()) store_failed(stored.message());
  session_.read_trace_.line(QStringLiteral("system complete: slot %1, %2 groups").arg(current_->slot).arg(group_no_));
}

void system_reader::store_failed(const QString& why) {
  // The system is read, but the program does not hold its channels; an older
  // store left in the slot's place belongs to another system.
  if (QFileInfo(session_.model_.store_path(current_->slot)).isFile())
    QFile::remove(session_.model_.store_path(current_->slot));
  session_.add_problem(read_problem(0, QStringLiteral("the channels could not be stored: ") + why));
}

transfer_problem system_reader::read_problem(int group, const QString& failure) const {
  transfer_problem p;
  p.system = entry_->name;
  p.slot = current_->slot;
  p.group = group;
  // Groups are keyed from 1, so group 0 finds no entry and system-wide problems carry no group
  // name.
  if (auto it = current_->groups.find(group); it != current_->groups.end()) p.group_name = it->second.name;
  p.failure = failure;
  return p;
}

// A read that ends inside a system keeps what was read of it, marked as partial.
void system_reader::keep_interrupted_system() {
  // Nothing is being read between systems or after the last one.
  if (!current_) return;
  QString where = QStringLiteral("read interrupted");
  // The minimum is used because channels over the limit are counted but dropped.
  if (group_no_ > 0)
    where += QStringLiteral(" in group %1 after %2 channel(s)")
                 .arg(group_no_)
                 .arg(std::min(channel_count_, max_lines_per_group));
  session_.add_problem(read_problem(0, where + QStringLiteral("; the rest is missing")));
  // Writes the store from what has been read so far.
  complete_system();
  current_ = nullptr;
}

void system_reader::interrupt() {
  keep_interrupted_system();
  // queue_pos_ is already past the interrupted row, so only untouched rows are reported as not
  // read, with slot 0.
  for (std::size_t i = queue_pos_; i < queue_rows_.size(); ++i) {
    const scanner_entry& e = session_.list_.entries()[queue_rows_[i] - 1];
    session_.report_.systems.push_back({0, e.name, transfer_outcome::state::none});
    transfer_problem p;
    p.system = e.name;
    p.failure = QStringLiteral("not read");
    session_.add_problem(p);
  }
}

std::vector<int> system_reader::read_slots() const {
  std::vector<int> slot_list;
  for (const auto& t : targets_) slot_list.push_back(t.slot);
  return slot_list;
}

void system_reader::transfer() {
  scanner_model& model = session_.model_;
  std::vector<const read_target*> order;
  for (const auto& t : targets_) order.push_back(&t);
  // Slots are filled in ascending order whatever order they were read in.
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->slot < b->slot; });
  std::vector<int> slot_list;
  for (const read_target* t : order) {
    const QStringList& r = t->record;
    {
      // A slot read again is announced as changed once it is whole; a new one as added below.
      const system_edit edit = model.edit(t->slot);
      // The slot is cleared, so nothing of an earlier system stays in it.
      system_slot& s = *edit;
      s.clear();
      // Type and class both come from the word in record field 1.
      const QString word = r[1];
      s.sys[sysdata::name] = r[2];
      s.sys[sysdata::quick_key] = system_qkey_from_scanner(r[3]);
      s.sys[sysdata::lockout] = r[5];
      s.sys[sysdata::hold_time] = r[4];
      s.sys[sysdata::delay] = r[7];
      s.sys[sysdata::attenuator] = r[6];
      s.sys[sysdata::data_skip] = r[8];
      s.sys[sysdata::alert] = QString();
      s.sys[sysdata::type] = type_code_for_word(word);
      s.sys[sysdata::sys_class] = class_for_word(word);
      s.sys[sysdata::group_qkeys] = r[10];
      s.sys[sysdata::apco_threshold] = QString();
      // Defaults: trs fields 1 to 17 are "0", field 7 is "1", fields 10, 13 and 16 are "000.0",
      // and fields 18 and 19 are empty.
      for (int f = 1; f <= 17; ++f) s.trs[f] = QStringLiteral("0");
      s.trs[7] = QStringLiteral("1");
      for (int f : {10, 13, 16}) s.trs[f] = QStringLiteral("000.0");
      s.trs[18] = s.trs[19] = QString();
      // At most trkfr_rows of the up to 1000 frequencies read are copied; column 2 is left empty.
      for (std::size_t k = 0; k < t->trunk_rows.size() && k < std::size_t(trkfr_rows); ++k) {
        s.trkfr[k + 1][1] = t->trunk_rows[k].first;
        s.trkfr[k + 1][2] = QString();
        s.trkfr[k + 1][3] = t->trunk_rows[k].second;
      }
      // The race class takes race_groups, and every other class conv_groups.
      const int groups = s.sys[sysdata::sys_class] == sys_class::race ? race_groups : conv_groups;
      for (const auto& [g, gt] : t->groups) {
        if (g < 1 || g > groups) continue;
        s.groups[g][groupdata::name] = gt.name;
        s.groups[g][groupdata::channel_count] = gt.count;
        s.groups[g][groupdata::quick_key] = gt.qkey;
        s.groups[g][groupdata::lockout] = gt.lockout;
        s.groups[g][groupdata::in_use] = gt.in_use;
      }
    }
    // Runs after the edit's block has closed.
    model.add_system(t->slot);
    const transfer_outcome* outcome = session_.report_.outcome_for_slot(t->slot);
    // The slot is marked partial when its report outcome exists and is not complete.
    model.set_partial(t->slot, outcome && outcome->how != transfer_outcome::state::complete);
    slot_list.push_back(t->slot);
  }
  targets_.clear();
  // Targets are cleared and started_ reset, so one read is transferred once.
  started_ = false;
  emit session_.systems_transferred(slot_list);
}

}  // namespace kav
