#include "link/comm_session.h"

#include <QFile>
#include <algorithm>

#include "link/converters.h"
#include "link/qkey_exchange.h"
#include "link/reply.h"
#include "link/serial_port.h"
#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"

namespace kav {
namespace {

const QString wait_text = QStringLiteral("WAIT reading data from scanner");
const QString baud_text = QStringLiteral("time-out, check baudrate settings match in scanner and software.");

// The problem of a system read whose channels could not be written to its store.
QString not_stored(const problem_report& store) {
  return QStringLiteral("the channels could not be stored: ") + store.message();
}

int to_int(const QString& s, int fallback) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : fallback;
}

QString shown(QString reply) { return reply.remove(u'\r').remove(u'\n'); }

// Why the scanner did not take a set command: "refused (ERR)", "refused (NG)",
// "no reply"; empty when it did.
QString refusal(const QString& reply, bool complete) {
  if (!complete) return QStringLiteral("no reply");
  const QString f = reply_field(reply, 1).trimmed();
  return f == u"ERR" || f == u"NG" ? QStringLiteral("refused (%1)").arg(f) : QString();
}

}  // namespace

comm_session::comm_session(scanner_port& port, scanner_model& model, const link_timing& timing, session_options options,
                           link_questions& questions, QObject* parent)
    : QObject(parent),
      port_(port),
      model_(model),
      timing_(timing),
      options_(std::move(options)),
      io_(port, timing),
      questions_(questions) {
  step_timer_.setSingleShot(true);
  step_timer_.setTimerType(Qt::PreciseTimer);
  for (trace_file* t : {&read_trace_, &send_trace_, &group_trace_, &overwrite_trace_})
    t->set_reporter([this](const QString& text) { emit message(text); });
  connect(&step_timer_, &QTimer::timeout, this, [this] {
    auto step = std::move(step_);
    step_ = nullptr;
    if (step) step();
  });
  connect(&port_, &scanner_port::lost, this, [this](const QString& reason) {
    if (phase_ == phase::closing || phase_ == phase::closed) return;
    emit message(QStringLiteral("The connection to the scanner was lost (%1).").arg(reason));
    close();
  });
}

comm_session::~comm_session() {
  io_.cancel();
  step_timer_.stop();
}

void comm_session::set_phase(phase p) {
  if (phase_ == p) return;
  phase_ = p;
  emit phase_changed(p);
}

void comm_session::add_problem(transfer_problem p) {
  for (transfer_outcome& o : report_.systems)
    if (p.slot > 0 && o.slot == p.slot && o.how == transfer_outcome::state::complete)
      o.how = transfer_outcome::state::partial;
  (phase_ == phase::reading ? read_trace_ : send_trace_).line(QStringLiteral("problem: ") + p.text());
  report_.problems.push_back(p);
  emit problem(p);
}

void comm_session::set_outcome(int slot, transfer_outcome::state how) {
  for (transfer_outcome& o : report_.systems)
    if (o.slot == slot) o.how = how;
}

void comm_session::schedule(int ms, std::function<void()> step) {
  step_ = std::move(step);
  step_timer_.start(std::max(ms, 0));
}

void comm_session::start() {
  if (!group_trace_.is_open()) group_trace_.open(model_.paths().temp_file(QStringLiteral("groupdata.txt")));
  schedule(timing_.connect_delay, [this] { connect_to_scanner(); });
}

// ---------------------------------------------------------------- connect

void comm_session::connect_to_scanner() {
  if (phase_ != phase::idle && phase_ != phase::connected) return;
  reconnect();
}

void comm_session::reconnect() {
  if (stopping_ || phase_ == phase::closing || phase_ == phase::closed) return;
  if (!group_trace_.is_open()) group_trace_.open(model_.paths().temp_file(QStringLiteral("groupdata.txt")));
  set_phase(phase::connecting);
  emit connect_caption(QStringLiteral("Connect To ") + options_.model);
  entries_.clear();
  emit list_cleared();
  const open_result r = port_.open(options_.device, options_.baud);
  if (!r.ok()) {
    emit message(open_error_text(r));
    if (abandon_waiting_send(open_error_text(r))) return;
    set_phase(phase::idle);
    return;
  }
  io_.query(QStringLiteral("MDL"), timing_.mdl_query, [this](const QString& reply) {
    if (!reply.contains(options_.model)) {
      emit message(QStringLiteral("No %1 detected. Check scanner is connected and switched on.").arg(options_.model));
      if (abandon_waiting_send(QStringLiteral("no model reply"))) return;
      close_after_delay();
      return;
    }
    emit status(wait_text);
    preamble();
  });
}

void comm_session::program_query(const QString& command, link_io::reply_fn done) {
  io_.query(QStringLiteral("PRG"), timing_.program_pause, [this, command, done = std::move(done)](const QString&) {
    io_.query(command, timing_.program_pause, done);
  });
}

void comm_session::preamble() {
  const int pp = timing_.program_pause;
  io_.query(QStringLiteral("KEY,H,P"), pp, [this, pp](const QString&) {
    io_.query(QStringLiteral("PRG"), pp, [this, pp](const QString&) {
      io_.query(QStringLiteral("SCT"), pp, [this](const QString& sct) {
        sct_ = std::max(single_number(sct), 0);
        emit progress(0, 3 * sct_ + 10);
        program_query(QStringLiteral("SIH"), [this](const QString& sih) {
          const int first = single_number(sih, 0);
          program_query(QStringLiteral("MEM"), [this, first](const QString& mem) {
            emit memory_used(std::clamp(single_number(mem), 0, 100));
            io_.flush();
            io_.query(QStringLiteral("VER"), timing_.ver_query, [this, first](const QString& ver) {
              emit firmware(shown(single_value(ver)));
              if (first == 0) {
                emit message(QStringLiteral("No communication:\n- check scanner is switched ON\n- check cable is "
                                            "properly connected\n- check a baudrate is selected in the scanner\n\n"
                                            "Select %1 _ Rs232 setup to setup serial communication parameters.\n")
                                 .arg(options_.model));
                if (abandon_waiting_send(QStringLiteral("no communication"))) return;
                set_phase(phase::idle);
                return;
              }
              list_walk(first);
            });
          });
        });
      });
    });
  });
}

// ---------------------------------------------------------------- system list walk

void comm_session::list_walk(int first) {
  set_phase(phase::listing);
  entries_.clear();
  seen_indexes_.clear();
  emit list_cleared();
  errors_ = 0;
  rows_ = 0;
  first_index_ = first;
  request_system(first, 0);
}

void comm_session::request_system(int index, int delay) {
  first_index_ = index;  // the index this request asks for
  io_.request(
      QStringLiteral("SIN, %1").arg(index), delay, timing_.watchdog, [this](const QString& r) { on_system_reply(r); },
      [this](link_io::failure f) {
        if (failure_retry(f)) io_.repeat();
      });
}

bool comm_session::failure_retry(link_io::failure f) {
  if (f == link_io::failure::loop_timeout) {
    emit message(QStringLiteral("loop timeout"));
    error_path();
  } else {
    ++errors_;
    io_.flush();
  }
  read_trace_.line(QStringLiteral("no reply: ") + io_.last_command());
  if (errors_ < 6) return true;
  stall();
  return false;
}

void comm_session::error_path() {
  ++errors_;
  if (errors_ > 10) emit message(baud_text);
}

void comm_session::stall() {
  read_trace_.line(QStringLiteral("requests stopped after repeated failures"));
  emit status(QStringLiteral("No reply from the scanner: requests stopped."));
  emit stalled();
}

void comm_session::on_system_reply(const QString& reply) {
  if (reply.contains(QStringLiteral("SIN,ERR"))) {
    if (entries_.empty()) {
      emit connect_caption(QStringLiteral("Connected"));
      list_done();
    } else {
      qgl_phase(1);
    }
    return;
  }
  ++rows_;
  emit status(wait_text + QStringLiteral(" - ") + QString::number(rows_));
  emit activity(rows_);
  const int next = to_int(reply_field(reply, 11), 0);
  if (next == 0) {
    --rows_;
    error_path();
    if (errors_ < 6) io_.repeat();
    else stall();
    return;
  }
  errors_ = 0;
  scanner_entry e;
  e.index = first_index_;
  e.next = next;
  QStringList record = split_reply(reply);
  while (record.size() < 14) record.append(QString());
  e.record = record;
  e.kind = kind_for_word(record[1]);
  e.race = record[1] == u"RACE";
  e.first_group = to_int(record[12], -1);
  e.last_group = to_int(record[13], -1);
  e.name = record[2];
  e.label = type_label_for_word(record[1]);
  entries_.push_back(e);
  seen_indexes_.insert(e.index);
  emit list_row(rows_, e.name, e.label);
  emit progress(rows_, 3 * sct_ + 10);
  if (next >= 0 && rows_ < 7603 && !seen_indexes_.contains(next)) request_system(next, timing_.system_request);
  else qgl_phase(1);
}

void comm_session::qgl_phase(int q) {
  if (q > int(entries_.size())) {
    emit connect_caption(QStringLiteral("Connected"));
    emit status(QString());
    io_.query(QStringLiteral("QSL"), timing_.qsl_query, [this](const QString& reply) {
      const QStringList f = split_reply(reply);
      scanner_qkeys_ = f.size() > 1 && f[0] == u"QSL" && f[1] != u"ERR" && f[1] != u"NG"
                           ? qkey_status_from_reply(scanner_model::default_qkey_status(), reply)
                           : QString();
      emit status(QStringLiteral("OK"));
      list_done();
    });
    return;
  }
  io_.request(
      QStringLiteral("QGL, %1").arg(entries_[q - 1].index), timing_.qgl_request, timing_.watchdog,
      [this, q](const QString& reply) {
        const QStringList f = split_reply(reply);
        entries_[q - 1].record[10] = f.size() == 2 ? f[1] : QStringLiteral("0");
        errors_ = 0;
        emit status(wait_text + QStringLiteral(" - ") + QString::number(q + 1));
        qgl_phase(q + 1);
      },
      [this](link_io::failure f) {
        if (failure_retry(f)) io_.repeat();
      });
}

void comm_session::list_done() {
  set_phase(phase::connected);
  emit list_ready();
  if (send_waits_) {
    send_waits_ = false;
    send_loop_start();
  }
}

// ---------------------------------------------------------------- read

void comm_session::read(const std::vector<int>& rows, bool add) {
  if (phase_ != phase::connected) return;
  set_phase(phase::reading);
  read_started_ = true;
  report_.clear();
  targets_.clear();
  current_ = nullptr;
  queue_rows_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const int row = int(i) + 1;
    entries_[i].ticked = std::find(rows.begin(), rows.end(), row) != rows.end();
    if (entries_[i].ticked) queue_rows_.push_back(row);
  }
  if (!add) model_.clear_everything();
  taken_slots_.clear();
  for (int s : model_.systems()) taken_slots_.insert(s);
  read_trace_.open(model_.paths().file(QStringLiteral("readdata.txt")));
  queue_pos_ = 0;
  schedule(timing_.read_queue, [this] { read_queue_step(); });
}

void comm_session::read_queue_step() {
  if (stopping_) {
    close();
    return;
  }
  if (queue_pos_ >= queue_rows_.size()) {
    end_read();
    return;
  }
  const int row = queue_rows_[queue_pos_++];
  if (row > max_slots) {
    end_read();
    return;
  }
  int slot = 0;
  for (int n = 1; n <= max_slots && slot == 0; ++n)
    if (!taken_slots_.contains(n)) slot = n;
  if (slot == 0) {
    read_trace_.line(QStringLiteral("no free slot for row %1").arg(row));
    emit message(QStringLiteral("No free system slot is left: the read stops here. The systems read so far are kept."));
    end_read();
    return;
  }
  taken_slots_.insert(slot);
  entry_ = &entries_[row - 1];
  targets_.push_back(read_target{slot, row, entry_->record, {}, {}});
  current_ = &targets_.back();
  report_.systems.push_back({slot, entry_->name, transfer_outcome::state::complete});
  read_trace_.line(QStringLiteral("readtimer readpointer: row %1 slot %2").arg(row).arg(slot));
  emit progress(int(queue_pos_), int(queue_rows_.size()));
  group_no_ = 0;
  id_head_ = -1;
  if (entry_->kind == 1) trunk_frequency_walk();
  else group_walk();
}

void comm_session::end_read() {
  read_trace_.line(QStringLiteral("end progmode"));
  emit list_cleared();
  io_.cancel();
  io_.query(QStringLiteral("EPG"), timing_.epg_pause, [this](const QString&) {
    read_trace_.close();
    emit finished();
    close_after_delay();
  });
}

void comm_session::trunk_frequency_walk() {
  io_.query(QStringLiteral("GIN, %1").arg(entry_->first_group), timing_.trunk_gin_query, [this](const QString& r) {
    const int head = to_int(reply_field(r, 8), 0);
    // The ID groups follow the frequency group in its chain.
    const int after = to_int(reply_field(r, 6), -1);
    id_head_ = after > 0 ? after : -1;
    if (head < 1) {
      group_walk();
      return;
    }
    auto request_tfq = std::make_shared<std::function<void(int, int)>>();
    *request_tfq = [this, request_tfq](int index, int delay) {
      io_.request(
          QStringLiteral("TFQ, %1").arg(index), delay, timing_.watchdog,
          [this, request_tfq](const QString& reply) {
            errors_ = 0;
            const QString f = reply_field(reply, 1);
            if (f.size() == 8) current_->trunk_rows.emplace_back(frequency_from_wire(f), reply_field(reply, 2));
            else current_->trunk_rows.emplace_back(QString(), QString());
            const int next = to_int(reply_field(reply, 4), 0);
            if (next < 1 || current_->trunk_rows.size() >= 1000) group_walk();
            else (*request_tfq)(next, timing_.tfq_request);
          },
          [this](link_io::failure fl) {
            if (failure_retry(fl)) io_.repeat();
          });
    };
    (*request_tfq)(head, timing_.tfq_request);
  });
}

void comm_session::group_walk() {
  step_kind_ = walk_step::group;
  channel_count_ = 0;
  group_lines_.clear();
  group_no_ = 0;
  next_group_ = 0;
  next_channel_ = -1;
  const int head = entry_->kind == 1 ? id_head_ : entry_->first_group;
  if (head == -1 || head == 0) {
    write_empty_store();
    current_ = nullptr;
    schedule(timing_.read_queue, [this] { read_queue_step(); });
    return;
  }
  io_.request(
      QStringLiteral("GIN,%1").arg(head), 0, timing_.watchdog, [this](const QString& r) { on_walk_reply(r); },
      [this](link_io::failure f) {
        if (failure_retry(f)) io_.repeat();
      });
}

void comm_session::write_empty_store() {
  const QChar kind = entry_->kind == 1 ? u'T' : entry_->race ? u'R' : u'C';
  if (const auto stored = create_empty_store(model_.store_path(current_->slot), 10, 0, kind); !stored.ok())
    add_problem(read_problem(0, not_stored(stored)));
  const int groups = entry_->kind == 1 ? conv_groups : race_groups;
  for (int g = 1; g <= groups; ++g) current_->groups[g].in_use = QStringLiteral("0");
  read_trace_.line(QStringLiteral("system without groups"));
}

void comm_session::on_walk_reply(const QString& reply) {
  read_trace_.line(reply);
  if (reply.contains(QStringLiteral("CIN,ERR")) || reply.contains(QStringLiteral("TIN,ERR"))) {
    // The channel chain is broken here: keep what the group has and go on
    // with the next group, so the group numbering stays right.
    error_path();
    read_trace_.line(QStringLiteral("channel error, rest of group %1 skipped").arg(group_no_));
    transfer_problem p =
        read_problem(group_no_, QStringLiteral("missing from read (%1); so are the group's later channels")
                                    .arg(reply_field(reply, 0) + QStringLiteral(",ERR")));
    p.channel = channel_count_ + 1;
    add_problem(p);
    next_channel_ = -1;
    next_walk_request();
    return;
  }
  const bool trunk = entry_->kind == 1;
  const int groups = trunk || !entry_->race ? conv_groups : race_groups;
  switch (step_kind_) {
    case walk_step::group: {
      if (reply.contains(QStringLiteral("GIN,ERR")) || split_reply(reply).size() < 10) {
        error_path();
        read_trace_.line(QStringLiteral("group error, system ends after group %1").arg(group_no_));
        add_problem(read_problem(
            group_no_ + 1, QStringLiteral("missing from read (%1); so are the system's later groups")
                               .arg(reply.contains(QStringLiteral("GIN,ERR")) ? QStringLiteral("GIN,ERR")
                                                                              : QStringLiteral("damaged reply"))));
        next_channel_ = -1;
        next_group_ = 0;
        next_walk_request();
        return;
      }
      group_trace_.line(reply);
      ++group_no_;
      channel_count_ = 0;
      group_transfer t;
      t.name = reply_field(reply, 2).remove(u'"');
      t.qkey = group_qkey_from_scanner(reply_field(reply, 3));
      t.lockout = QString::number(to_int(reply_field(reply, 4), 0));
      t.in_use = QStringLiteral("1");
      t.count = QStringLiteral("0");
      next_group_ = to_int(reply_field(reply, 6), 0);
      next_channel_ = to_int(reply_field(reply, 8), -1);
      if (group_no_ > groups) {
        // The channel store has no room for it: its channels are walked past and named, not kept.
        transfer_problem p = read_problem(0, QStringLiteral("over %1 groups: dropped").arg(groups));
        p.group = group_no_;
        p.group_name = t.name;
        add_problem(p);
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
      emit activity(channel_count_);
      next_channel_ = to_int(reply_field(reply, trunk ? 8 : 12), -1);
      const QString line = trunk ? id_line_from_reply(reply) : channel_line_from_reply(reply);
      if (group_no_ < 1 || group_no_ > groups) break;
      if (channel_count_ > max_lines_per_group) {
        // A group of the channel store holds 200 lines; more would shift every later group.
        transfer_problem p =
            read_problem(group_no_, QStringLiteral("over %1 channels: dropped").arg(max_lines_per_group));
        p.channel = channel_count_;
        p.channel_name = line_field(line, 2, 0) + u' ' + line_field(line, 1, 0);
        add_problem(p);
        break;
      }
      group_lines_.append(line);
      if (!trunk) {
        const QString name = reply_field(reply, 1).trimmed();
        if (!name.isEmpty()) emit channel_name_read(name);
      }
      current_->groups[group_no_].count = QString::number(channel_count_);
      break;
    }
  }
  errors_ = 0;
  next_walk_request();
}

void comm_session::close_group() {
  // A group that ended without any line still keeps one empty line.
  if (group_no_ < 1 || channel_count_ > 0) return;
  auto it = current_->groups.find(group_no_);
  if (it == current_->groups.end()) return;  // a group the store has no room for
  const bool trunk = entry_->kind == 1;
  group_lines_.append(empty_channel_line(trunk));
  channel_count_ = 1;
  it->second.count = QStringLiteral("1");
}

void comm_session::next_walk_request() {
  const bool runaway = group_no_ > 999 || channel_count_ > 5000;
  if ((next_channel_ < 0 && next_group_ <= 0) || runaway) {
    if (runaway) read_trace_.line(QStringLiteral("chain too long, system ends"));
    close_group();
    // The next step counts from the system's last reply; writing its store takes part of that time.
    schedule(timing_.read_queue, [this] { read_queue_step(); });
    complete_system();
    current_ = nullptr;
    return;
  }
  auto on_reply = [this](const QString& r) { on_walk_reply(r); };
  auto on_fail = [this](link_io::failure f) {
    if (failure_retry(f)) io_.repeat();
  };
  if (next_channel_ >= 0) {
    const bool trunk = entry_->kind == 1;
    step_kind_ = trunk ? walk_step::id : walk_step::channel;
    io_.request((trunk ? QStringLiteral("TIN, %1") : QStringLiteral("CIN, %1")).arg(next_channel_),
                timing_.group_request, timing_.watchdog, on_reply, on_fail);
  } else {
    close_group();
    step_kind_ = walk_step::group;
    io_.request(QStringLiteral("GIN, %1").arg(next_group_), timing_.group_request, timing_.watchdog, on_reply, on_fail);
  }
}

void comm_session::complete_system() {
  const QChar kind = entry_->kind == 1 ? u'T' : entry_->race ? u'R' : u'C';
  const int groups = groups_for_kind(kind);
  QStringList rows, counts;
  for (int g = 1; g <= groups; ++g) {
    auto it = current_->groups.find(g);
    const bool read = it != current_->groups.end() && !it->second.count.isEmpty();
    rows << QString::number(grid_rows_for(read ? to_int(it->second.count, 0) : 0));
    counts << (read ? it->second.count : QString());
  }
  // The group file of the system just read, for diagnosis; replaced for every system.
  if (const auto traced = save_lines(model_.paths().temp_file(QStringLiteral("tread.txt")), group_lines_); !traced.ok())
    read_trace_.line(QStringLiteral("not written: ") + traced.message());
  QStringList out{count_line(kind, rows), count_line(kind, counts)};
  out += group_lines_;
  if (const auto stored = save_lines(model_.store_path(current_->slot), out); !stored.ok())
    add_problem(read_problem(0, not_stored(stored)));
  read_trace_.line(QStringLiteral("system complete: slot %1, %2 groups").arg(current_->slot).arg(group_no_));
}

transfer_problem comm_session::read_problem(int group, const QString& failure) const {
  transfer_problem p;
  p.system = entry_->name;
  p.slot = current_->slot;
  p.group = group;
  if (auto it = current_->groups.find(group); it != current_->groups.end()) p.group_name = it->second.name;
  p.failure = failure;
  return p;
}

// A read that ends inside a system keeps what was read of it, marked as partial.
void comm_session::keep_interrupted_system() {
  if (!current_) return;
  QString where = QStringLiteral("read interrupted");
  if (group_no_ > 0)
    where += QStringLiteral(" in group %1 after %2 channel(s)")
                 .arg(group_no_)
                 .arg(std::min(channel_count_, max_lines_per_group));
  add_problem(read_problem(0, where + QStringLiteral("; the rest is missing")));
  complete_system();
  current_ = nullptr;
}

std::vector<int> comm_session::read_slots() const {
  std::vector<int> slot_list;
  for (const auto& t : targets_) slot_list.push_back(t.slot);
  return slot_list;
}

void comm_session::transfer() {
  std::vector<const read_target*> order;
  for (const auto& t : targets_) order.push_back(&t);
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->slot < b->slot; });
  std::vector<int> slot_list;
  for (const read_target* t : order) {
    const QStringList& r = t->record;
    system_slot& s = model_.slot(t->slot);
    s.clear();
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
    for (int f = 1; f <= 17; ++f) s.trs[f] = QStringLiteral("0");
    s.trs[7] = QStringLiteral("1");
    for (int f : {10, 13, 16}) s.trs[f] = QStringLiteral("000.0");
    s.trs[18] = s.trs[19] = QString();
    for (std::size_t k = 0; k < t->trunk_rows.size() && k < std::size_t(trkfr_rows); ++k) {
      s.trkfr[k + 1][1] = t->trunk_rows[k].first;
      s.trkfr[k + 1][2] = QString();
      s.trkfr[k + 1][3] = t->trunk_rows[k].second;
    }
    const int groups = s.sys[sysdata::sys_class] == sys_class::race ? race_groups : conv_groups;
    for (const auto& [g, gt] : t->groups) {
      if (g < 1 || g > groups) continue;
      s.groups[g][groupdata::name] = gt.name;
      s.groups[g][groupdata::channel_count] = gt.count;
      s.groups[g][groupdata::quick_key] = gt.qkey;
      s.groups[g][groupdata::lockout] = gt.lockout;
      s.groups[g][groupdata::in_use] = gt.in_use;
    }
    model_.add_system(t->slot);
    slot_list.push_back(t->slot);
  }
  targets_.clear();
  read_started_ = false;
  emit systems_transferred(slot_list);
}

// ---------------------------------------------------------------- deletion

std::vector<int> rows_with_names(const std::vector<scanner_entry>& list, const QStringList& names) {
  QSet<QString> wanted;
  for (const QString& n : names) wanted.insert(n.trimmed());
  std::vector<int> rows;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (wanted.contains(list[i].name.trimmed())) rows.push_back(int(i) + 1);
  return rows;
}

std::vector<int> comm_session::rows_named_like(const std::vector<int>& slot_list) const {
  QStringList names;
  for (int slot : slot_list) names.append(model_.slot(slot).sys[sysdata::name]);
  return rows_with_names(entries_, names);
}

void comm_session::delete_systems(const std::vector<int>& rows) {
  if (phase_ != phase::connected) return;
  start_deletion(rows, false);
}

void comm_session::delete_all() {
  std::vector<int> rows;
  for (std::size_t i = 0; i < entries_.size(); ++i) rows.push_back(int(i) + 1);
  delete_systems(rows);
}

void comm_session::start_deletion(const std::vector<int>& rows, bool for_send) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    entries_[i].ticked = std::find(rows.begin(), rows.end(), int(i) + 1) != rows.end();
  if (!questions_.confirm(QStringLiteral("Warning"),
                          QStringLiteral("This will erase the selected System(s), Select YES to continue."))) {
    if (for_send) decline_send(QString());
    else set_phase(phase::connected);
    return;
  }
  delete_for_send_ = for_send;
  set_phase(phase::deleting);
  delete_pos_ = int(entries_.size()) + 1;
  schedule(timing_.delete_queue, [this] { deletion_step(); });
}

void comm_session::deletion_step() {
  if (stopping_) return;
  --delete_pos_;
  emit status(QStringLiteral("Please Wait, Erasing System(s) "));
  if (delete_pos_ <= 0) {
    deletion_done(true, QString());
    return;
  }
  if (!entries_[delete_pos_ - 1].ticked) {
    schedule(timing_.delete_queue, [this] { deletion_step(); });
    return;
  }
  program_query(QStringLiteral("MEM"), [this](const QString& mem) {
    emit memory_used(std::clamp(single_number(mem), 0, 100));
    emit status(QStringLiteral("Please Wait, Erasing System: ") + QString::number(delete_pos_));
    io_.flush();
    io_.query(QStringLiteral("PRG"), timing_.program_pause, [this](const QString&) {
      io_.flush();
      const int index = entries_[delete_pos_ - 1].index;
      io_.request(
          QStringLiteral("DSY,%1").arg(index), 0, timing_.watchdog,
          [this](const QString& reply) {
            if (!reply.contains(QStringLiteral("DSY,OK"))) {
              const QString text = shown(reply);
              deletion_done(false, text.isEmpty() ? QStringLiteral("no reply") : text);
              return;
            }
            entries_.erase(entries_.begin() + (delete_pos_ - 1));
            emit list_row_removed(delete_pos_);
            schedule(timing_.delete_queue, [this] { deletion_step(); });
          },
          [this](link_io::failure) { deletion_done(false, QStringLiteral("no reply")); });
    });
  });
}

void comm_session::deletion_done(bool ok, const QString& why) {
  emit status(QString());
  if (!ok) {
    const QString name = entries_[delete_pos_ - 1].name;
    emit message(QStringLiteral("Error Erasing System %1 (scanner reply: %2). Nothing more is erased%3.")
                     .arg(name, why, delete_for_send_ ? QStringLiteral(" and nothing is sent") : QString()));
    if (!delete_for_send_) {
      set_phase(phase::connected);
      return;
    }
    // The send that waited for the erase ends here, and so does the session.
    delete_for_send_ = false;
    transfer_problem p;
    p.system = name;
    p.failure = QStringLiteral("not erased (scanner reply: %1)").arg(why);
    add_problem(p);
    end_send_early();
    return;
  }
  // The list is read again; a send that waited for the deletion starts when it is complete.
  send_waits_ = delete_for_send_;
  delete_for_send_ = false;
  reconnect();
}

// ---------------------------------------------------------------- send

void comm_session::send(const std::vector<int>& slot_list, clear_mode clear) {
  if (phase_ != phase::connected) return;
  report_.clear();
  send_slots_ = slot_list;
  send_pos_ = 0;
  send_slot_ = 0;
  send_over_ = false;
  for (int slot : send_slots_)
    report_.systems.push_back({slot, model_.slot(slot).sys[sysdata::name], transfer_outcome::state::none});
  if (slot_list.empty()) {
    decline_send(QStringLiteral("No systems selected."));
    return;
  }
  set_phase(phase::sending);
  io_.query(QStringLiteral("MDL"), timing_.mdl_query, [this, clear](const QString& reply) {
    if (!reply.contains(QStringLiteral("230"))) {
      decline_send(QStringLiteral("Wrong Scanner Model"));
      return;
    }
    std::vector<int> rows;
    if (clear == clear_mode::all) {
      for (std::size_t i = 0; i < entries_.size(); ++i) rows.push_back(int(i) + 1);
    } else if (clear == clear_mode::same_names) {
      overwrite_trace_.open(model_.paths().temp_file(QStringLiteral("overwrite.log")));
      rows = rows_named_like(send_slots_);
      for (int row : rows)
        overwrite_trace_.line(QStringLiteral("same name: row %1 %2").arg(row).arg(entries_[row - 1].name));
      overwrite_trace_.close();
    }
    if (rows.empty()) {
      send_loop_start();
      return;
    }
    set_phase(phase::connected);
    start_deletion(rows, true);
  });
}

void comm_session::decline_send(const QString& text) {
  if (!text.isEmpty()) emit message(text);
  set_phase(phase::connected);
  emit send_declined();
}

bool comm_session::abandon_waiting_send(const QString& why) {
  if (!send_waits_) return false;
  // The list could not be read again after the erase: nothing is sent.
  send_waits_ = false;
  set_phase(phase::sending);
  send_trace_.line(QStringLiteral("no list after the erase: ") + why);
  end_send_early();
  return true;
}

void comm_session::send_loop_start() {
  set_phase(phase::sending);
  abort_ = false;
  send_trace_.open(model_.paths().file(QStringLiteral("senddata.txt")));
  send_pos_ = 0;
  emit progress(0, int(send_slots_.size()) + 1);
  send_next_system();
}

transfer_problem comm_session::send_problem(int group, int channel, const QString& failure) const {
  const system_slot& s = model_.slot(send_slot_);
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

void comm_session::check_set_reply(const QString& reply, bool complete, int group, int channel, const QString& what) {
  const QString why = refusal(reply, complete);
  if (!why.isEmpty()) add_problem(send_problem(group, channel, what + u' ' + why));
}

void comm_session::send_next_system() {
  if (stopping_) return;
  if (send_pos_ >= send_slots_.size()) {
    send_slot_ = 0;
    if (!options_.send_qkeys) {
      end_send();
      return;
    }
    io_.send_and_wait(qsl_command(model_.qkey_status()), QStringLiteral("QSL"), timing_.read_timeout,
                      [this](const QString& r, bool complete) {
                        send_trace_.line(QStringLiteral("qsl: ") + r);
                        if (const QString why = refusal(r, complete); !why.isEmpty()) {
                          transfer_problem p;
                          p.failure = QStringLiteral("system quick-key status ") + why;
                          add_problem(p);
                        }
                        end_send();
                      });
    return;
  }
  send_slot_ = send_slots_[send_pos_++];
  group_g_ = 0;
  channel_lines_.clear();
  channel_pos_ = 0;
  emit progress(int(send_pos_), int(send_slots_.size()) + 1);
  program_query(QStringLiteral("MEM"), [this](const QString& mem) {
    emit memory_used(std::clamp(single_number(mem), 0, 100));
    create_system();
  });
}

void comm_session::create_system() {
  const system_record& sys = model_.slot(send_slot_).sys;
  io_.flush();
  io_.send_and_wait(QStringLiteral("CSY,") + type_word_for_code(sys[sysdata::type]), QStringLiteral("CSY"),
                    timing_.csy_wait, [this](const QString& r, bool complete) {
                      send_trace_.line(QStringLiteral("sys created: ") + r);
                      QString error, why;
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
                        if (!complete || sys_index_ <= 0) {
                          send_trace_.line(QStringLiteral("timeout create system"));
                          error = QStringLiteral("Error Creating New System, no reply from the scanner");
                          why = QStringLiteral("no reply");
                        }
                      }
                      if (!error.isEmpty()) {
                        emit message(error);
                        add_problem(send_problem(0, 0, QStringLiteral("not created: ") + why));
                        send_slot_ = 0;  // nothing of it is in the scanner
                        end_send_early();
                        return;
                      }
                      set_outcome(send_slot_, transfer_outcome::state::complete);
                      emit send_status(QStringLiteral("%1:%2").arg(send_pos_).arg(sys_index_));
                      send_system_params();
                    });
}

void comm_session::send_system_params() {
  const QString cmd = sin_command(sys_index_, model_.slot(send_slot_).sys);
  emit status(cmd);
  io_.send_and_wait(cmd, QStringLiteral("SIN"), timing_.read_timeout, [this](const QString& r, bool complete) {
    send_trace_.line(complete ? r : QStringLiteral("timeout send systempars"));
    if (stopping_) return;
    check_set_reply(r, complete, 0, 0, QStringLiteral("parameters"));
    group_g_ = 0;
    send_next_group();
  });
}

void comm_session::send_next_group() {
  if (stopping_) return;
  const system_slot& s = model_.slot(send_slot_);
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

void comm_session::create_group() {
  channel_lines_.clear();
  channel_pos_ = 0;
  io_.pause(timing_.group_create_pause, [this] {
    io_.flush();
    const bool conv = conventional_code(model_.slot(send_slot_).sys[sysdata::type]);
    const QString word = conv ? QStringLiteral("AGC") : QStringLiteral("AGT");
    io_.send_and_wait(word + u',' + QString::number(sys_index_), word, timing_.agc_wait,
                      [this, word](const QString& r, bool complete) {
                        send_trace_.line(QStringLiteral("groupcreated: ") + r);
                        QString error, why;
                        if (r.contains(QStringLiteral("-1"))) {
                          abort_ = true;
                          error = QStringLiteral(" Error Creating New Group, No Resources Available") +
                                  QStringLiteral(" (scanner reply: %1)").arg(shown(r));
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
                            send_trace_.line(QStringLiteral("timeout create_group"));
                            error = QStringLiteral("Error Creating New Group, no reply from the scanner");
                            why = QStringLiteral("no reply");
                          }
                        }
                        if (!error.isEmpty()) {
                          // Never go on into a group the scanner did not create.
                          emit message(error);
                          add_problem(send_problem(group_g_, 0, QStringLiteral("not created: ") + why));
                          end_send_early();
                          return;
                        }
                        emit status(QStringLiteral("Group %1: %2").arg(group_g_).arg(group_index_));
                        send_group_params();
                      });
  });
}

void comm_session::send_group_params() {
  const QString cmd = gin_command(group_index_, model_.slot(send_slot_).groups[group_g_]);
  io_.send_and_wait(cmd, QStringLiteral("GIN"), timing_.read_timeout, [this](const QString& r, bool complete) {
    send_trace_.line(complete ? r : QStringLiteral("timeout send groupdata"));
    check_set_reply(r, complete, group_g_, 0, QStringLiteral("name"));
    // A store that cannot be read sends the group without channels, and says so.
    const auto lines = read_group_lines(model_.store_path(send_slot_), group_g_);
    if (!lines.ok())
      add_problem(send_problem(group_g_, 0, QStringLiteral("channels not sent: cannot read ") + lines.message()));
    channel_lines_ = lines.value;
    channel_pos_ = 0;
    send_next_channel();
  });
}

void comm_session::send_next_channel() {
  if (stopping_) return;
  const bool conv = conventional_code(model_.slot(send_slot_).sys[sysdata::type]);
  while (!abort_ && channel_pos_ < channel_lines_.size()) {
    const QString& line = channel_lines_[channel_pos_++];
    converted_ = conv ? convert_channel(line) : convert_id(line);
    if (!converted_.isEmpty()) {
      create_channel(1);
      return;
    }
  }
  if (abort_) {
    end_send_early();
    return;
  }
  send_next_group();
}

void comm_session::create_channel(int tries) {
  io_.flush();
  const bool conv = conventional_code(model_.slot(send_slot_).sys[sysdata::type]);
  const QString word = conv ? QStringLiteral("ACC") : QStringLiteral("ACT");
  io_.send_and_wait(word + u',' + QString::number(group_index_), word, timing_.read_timeout,
                    [this, word, conv, tries](const QString& r, bool complete) {
                      send_trace_.line(QStringLiteral("channel_created ") + r);
                      if (r.contains(QStringLiteral("ERR")) && tries < 5) {
                        create_channel(tries + 1);
                        return;
                      }
                      channel_index_ = -1;
                      QString why;
                      if (r.contains(QStringLiteral("ERR"))) {
                        send_trace_.line(QStringLiteral("channel not created after 5 tries"));
                        why = QStringLiteral("refused (ERR) 5 times");
                      } else if (r.contains(QStringLiteral("NG"))) {
                        emit message(QStringLiteral("Error Creating New System, Scanner Not in Program Mode"));
                        why = QStringLiteral("refused (NG)");
                      } else if (r.contains(QStringLiteral("-1"))) {
                        emit message(conv ? QStringLiteral("Error Creating New Channel, No Resources Available")
                                          : QStringLiteral("Error Creating New Trunk Channel, No Resources "
                                                           "Available, A trunk system can only store 200 id's"));
                        why = QStringLiteral("no free memory (-1)");
                      } else {
                        channel_index_ = number_after(r, word);
                        if (!complete || channel_index_ <= 0) {
                          send_trace_.line(QStringLiteral("timeout get_channelindex"));
                          channel_index_ = -1;
                          why = QStringLiteral("no reply");
                        }
                      }
                      if (channel_index_ < 0) {
                        add_problem(send_problem(group_g_, channel_pos_, QStringLiteral("not created: ") + why));
                        abort_ = true;
                        send_next_channel();
                        return;
                      }
                      send_channel_values();
                    });
}

void comm_session::send_channel_values() {
  const bool conv = conventional_code(model_.slot(send_slot_).sys[sysdata::type]);
  const QString word = conv ? QStringLiteral("CIN") : QStringLiteral("TIN");
  const QString cmd = QStringLiteral("%1,%2,%3").arg(word).arg(channel_index_).arg(converted_);
  emit status(cmd);
  io_.send_and_wait(cmd, word, timing_.read_timeout, [this](const QString& r, bool complete) {
    if (!complete) send_trace_.line(QStringLiteral("timeout send channel ") + r);
    check_set_reply(r, complete, group_g_, channel_pos_, QStringLiteral("values"));
    io_.flush();
    send_next_channel();
  });
}

void comm_session::send_group_qkeys() {
  const QString cmd = qgl_command(sys_index_, model_.slot(send_slot_).sys[sysdata::group_qkeys]);
  io_.send_and_wait(cmd, QStringLiteral("QGL"), timing_.read_timeout, [this](const QString& r, bool complete) {
    send_trace_.line(QStringLiteral("qgl: ") + r);
    check_set_reply(r, complete, 0, 0, QStringLiteral("group quick keys"));
    send_next_system();
  });
}

// What a send that ends before its last step leaves out: the rest of the
// current group and system, the systems after it and the quick-key status.
void comm_session::note_rest_not_sent() {
  if (send_over_) return;
  send_over_ = true;
  const transfer_outcome* current = report_.outcome_for_slot(send_slot_);
  if (send_slot_ > 0 && current && current->how != transfer_outcome::state::none) {
    const system_slot& s = model_.slot(send_slot_);
    const bool conv = conventional_code(s.sys[sysdata::type]);
    int left = 0;
    for (qsizetype i = channel_pos_; i < channel_lines_.size(); ++i)
      if (!(conv ? convert_channel(channel_lines_[i]) : convert_id(channel_lines_[i])).isEmpty()) ++left;
    if (left > 0) add_problem(send_problem(group_g_, 0, QStringLiteral("%1 more channel(s) not sent").arg(left)));
    const int groups = s.sys[sysdata::type] == u"12" ? race_groups : conv_groups;
    for (int g = std::max(group_g_ + 1, 1); g <= groups; ++g)
      if (s.groups[g][groupdata::in_use] == u"1") add_problem(send_problem(g, 0, QStringLiteral("not sent")));
    add_problem(send_problem(0, 0, QStringLiteral("group quick keys not sent")));
  } else if (send_slot_ > 0) {
    --send_pos_;  // taken from the list, but not created yet
  }
  for (std::size_t i = send_pos_; i < send_slots_.size(); ++i) {
    transfer_problem p;
    p.system = model_.slot(send_slots_[i]).sys[sysdata::name];
    p.slot = send_slots_[i];
    p.failure = QStringLiteral("not sent");
    add_problem(p);
  }
  if (options_.send_qkeys) {
    transfer_problem p;
    p.failure = QStringLiteral("system quick-key status not sent");
    add_problem(p);
  }
}

void comm_session::end_send_early() {
  note_rest_not_sent();
  end_send();
}

void comm_session::end_send() {
  send_over_ = true;
  send_trace_.close();
  emit finished();
  close_after_delay();
}

// ---------------------------------------------------------------- closing

void comm_session::close_after_delay() {
  schedule(timing_.close_delay, [this] {
    stopping_ = true;
    if (options_.switch_off && port_.is_open()) io_.send(QStringLiteral("POF"));
    read_trace_.close();
    send_trace_.close();
    close();
  });
}

void comm_session::close() {
  if (phase_ == phase::closing || phase_ == phase::closed) return;
  if (phase_ == phase::reading) {
    keep_interrupted_system();
    for (std::size_t i = queue_pos_; i < queue_rows_.size(); ++i) {
      const scanner_entry& e = entries_[queue_rows_[i] - 1];
      report_.systems.push_back({0, e.name, transfer_outcome::state::none});
      transfer_problem p;
      p.system = e.name;
      p.failure = QStringLiteral("not read");
      add_problem(p);
    }
  } else if (phase_ == phase::sending || phase_ == phase::deleting) {
    note_rest_not_sent();
  }
  set_phase(phase::closing);
  stopping_ = true;
  abort_ = true;
  step_timer_.stop();
  step_ = nullptr;
  io_.cancel();
  read_trace_.close();
  send_trace_.close();
  group_trace_.close();
  overwrite_trace_.close();
  auto finish = [this] {
    port_.close();
    QFile::remove(model_.paths().temp_file(QStringLiteral("tread.txt")));
    QFile::remove(model_.paths().temp_file(QStringLiteral("trunkpars.txt")));
    if (read_started_) transfer();
    set_phase(phase::closed);
    emit closed();
  };
  if (port_.is_open()) {
    io_.send(QStringLiteral("EPG"));
    io_.pause(timing_.epg_pause, finish);
  } else {
    finish();
  }
}

}  // namespace kav
