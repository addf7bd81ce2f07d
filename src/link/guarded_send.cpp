// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/guarded_send.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "link/qkey_exchange.h"
#include "link/read_back.h"
#include "model/formats/profile.h"

namespace kav {

// Any message from any step, a stop, a stall or a declined send makes the run incomplete, even
// when the report is fine.
bool guarded_send_result::ran_to_its_end() const {
  return stopped.isEmpty() && connected && send_finished && !declined && !stalled && !interrupted && messages.isEmpty();
}

bool guarded_send_result::sent_in_full() const { return ran_to_its_end() && report.ok(); }

// The read back counts only when it was asked for.
bool guarded_send_result::ok() const {
  return sent_in_full() && (!verify_asked || (verified && difference_lines.isEmpty()));
}

// Each difference must come from a trunk row. When a quick-key status line is added, the lines
// outnumber the differences and the test fails.
bool guarded_send_result::only_keypad_left() const {
  // The quick-key status has lines of its own, without a difference.
  const bool read_back_ok = !verify_asked || (verified && difference_lines.size() == qsizetype(differences.size()) &&
                                              std::all_of(differences.begin(), differences.end(),
                                                          [](const difference& d) { return d.trunk_row > 0; }));
  return ran_to_its_end() && report.only_keypad_left() && read_back_ok;
}

guarded_send::guarded_send(scanner_port& port, scanner_model& model, const link_timing& timing, session_options options,
                           link_questions& questions, QObject* parent)
    : QObject(parent),
      port_(port),
      model_(model),
      timing_(timing),
      options_(std::move(options)),
      questions_(questions) {}

guarded_send::~guarded_send() = default;

QString guarded_send::folder_name(const QDateTime& when) {
  return QString::fromUtf16(before_send_prefix) + backup_folder_name(when);
}

// stage_changed is emitted only on an actual change.
void guarded_send::set_stage(stage s) {
  if (stage_ == s) return;
  stage_ = s;
  emit stage_changed(s);
}

// Calls while a sequence runs are ignored. A backup step is made only when the request erases
// something and asks for a backup; otherwise sending starts at once.
void guarded_send::start(const guarded_send_request& request, const QDateTime& when) {
  if (stage_ != stage::idle && stage_ != stage::done) return;
  request_ = request;
  when_ = when;
  stopping_ = false;
  result_ = {};
  result_.verify_asked = request.verify;
  backed_up_.clear();
  backup_made_ = false;
  list_shortfall_.clear();
  const bool erases = request_.clear != comm_session::clear_mode::none;
  if (erases && request_.backup) {
    make_scratch();
    run_step(stage::backing_up, *scratch_, false);
  } else {
    start_send();
  }
}

// The session's closing reaches step_closed, which sees stopping_ and starts no further step.
void guarded_send::stop() {
  if (stage_ == stage::idle || stage_ == stage::done || stopping_) return;
  stopping_ = true;
  result_.interrupted = true;
  if (session_) session_->close();
}

// Each read gets a new model in a new app_paths from the same home, so the read back never sees
// the backup's systems.
void guarded_send::make_scratch() {
  // The session reads into the scratch model: it goes first.
  session_.reset();
  scratch_.reset();
  scratch_paths_ = std::make_unique<app_paths>(model_.paths().home());
  scratch_ = std::make_unique<scanner_model>(*scratch_paths_);
}

// Only the sending step gets the caller's questions. The backup and the read back get
// reading_only_, which refuses them. The per-step flags are reset before any signal of the new
// session can arrive.
void guarded_send::run_step(stage s, scanner_model& model, bool switch_off) {
  set_stage(s);
  session_options options = options_;
  options.switch_off = switch_off;
  session_ =
      std::make_unique<comm_session>(port_, model, timing_, options, s == stage::sending ? questions_ : reading_only_);
  comm_session* session = session_.get();
  step_connected_ = step_finished_ = step_stalled_ = step_declined_ = false;
  rows_asked_ = 0;
  connect(session, &comm_session::status, this, &guarded_send::status);
  connect(session, &comm_session::progress, this, &guarded_send::progress);
  connect(session, &comm_session::message, this, [this](const QString& text) {
    result_.messages.append(text);
    emit message(text);
  });
  connect(session, &comm_session::list_ready, this, [this] {
    if (step_connected_) return;  // the list is read again after an erase
    step_connected_ = true;
    when_connected();
  });
  // Stalls and declines only close the session here; step_closed records them in the result.
  connect(session, &comm_session::stalled, this, [this, session] {
    step_stalled_ = true;
    session->close();
  });
  connect(session, &comm_session::send_declined, this, [this, session] {
    step_declined_ = true;
    session->close();
  });
  connect(session, &comm_session::finished, this, [this] { step_finished_ = true; });
  connect(session, &comm_session::phase_changed, this, [this, session](comm_session::phase p) {
    // Not connected (no port, no scanner): the session waits idle; this step is over.
    if (p == comm_session::phase::idle && !step_connected_) session->close();
  });
  // Queued: the next step replaces this session, which must not happen inside its own signal.
  connect(session, &comm_session::closed, this, &guarded_send::step_closed, Qt::QueuedConnection);
  emit session_started(session);
  session->start();
}

// This runs once per step, at the first list. The backup picks the rows the erase would take,
// sending hands over to the session, and verifying reads the rows rows_sent finds.
void guarded_send::when_connected() {
  comm_session& s = *session_;
  std::vector<int> rows;
  switch (stage_) {
    case stage::backing_up:
      // A list that misses systems cannot say which systems the erase would take.
      list_shortfall_ = s.list_shortfall();
      if (!list_shortfall_.isEmpty()) {
        s.close();
        return;
      }
      if (request_.clear == comm_session::clear_mode::all) {
        rows = all_rows(s.scanner_list());
      } else {
        // The backup's session reads into a model of its own: the names are those of the systems sent.
        QStringList names;
        for (int slot : request_.slot_list) names.append(model_.slot(slot).sys[sysdata::name]);
        rows = rows_with_names(s.scanner_list(), names);
      }
      // Rows are 1-based: row 1 is scanner_list()[0].
      for (int row : rows) backed_up_.push_back(s.scanner_list()[std::size_t(row - 1)]);
      break;
    case stage::sending:
      if (backup_made_) s.send_after_backup(request_.slot_list, request_.clear, backed_up_);
      else s.send(request_.slot_list, request_.clear);
      return;
    case stage::verifying: rows = rows_sent(); break;
    default: return;
  }
  rows_asked_ = int(rows.size());
  // With no rows the session closes at once. For the backup, step_closed then finds rows_asked_ 0
  // and goes straight to the send.
  if (rows.empty()) s.close();
  else s.read(rows, false);
}

// The sent systems are the last of their names in the scanner's list (a send
// appends); each sent slot takes one row, the later slots the later rows.
std::vector<int> guarded_send::rows_sent() const {
  // Slots are matched last first, each against the latest unmatched row of its name. With list [A,
  // B, A] and two slots named A, the rows are 3 and 1, returned as [1, 3]. A slot whose name is
  // not listed adds no row.
  const std::vector<scanner_entry>& list = session_->scanner_list();
  std::vector<bool> taken(list.size(), false);
  std::vector<int> rows;
  for (auto slot = request_.slot_list.rbegin(); slot != request_.slot_list.rend(); ++slot) {
    const QString name = model_.slot(*slot).sys[sysdata::name].trimmed();
    for (std::size_t i = list.size(); i-- > 0;)
      if (!taken[i] && list[i].name.trimmed() == name) {
        taken[i] = true;
        rows.push_back(int(i) + 1);
        break;
      }
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// A stall in any step stays in the result. Verifying starts only when the send connected, was not
// declined and no stop came. Otherwise verify_failure gives the reason, and a declined send gets
// the "nothing was sent" text.
void guarded_send::step_closed() {
  result_.stalled = result_.stalled || step_stalled_;
  switch (stage_) {
    case stage::backing_up: finish_backup(); return;
    case stage::sending:
      result_.connected = step_connected_;
      result_.send_finished = step_finished_;
      result_.declined = step_declined_;
      result_.report = session_->report();
      if (request_.verify && !stopping_ && step_connected_ && !step_declined_) {
        make_scratch();
        run_step(stage::verifying, *scratch_, options_.switch_off);
        return;
      }
      if (request_.verify)
        result_.verify_failure = stopping_ ? QStringLiteral("interrupted before the read back")
                                           : QStringLiteral("nothing was sent, so nothing was read back");
      end();
      return;
    case stage::verifying:
      finish_verify();
      end();
      return;
    default: return;
  }
}

// The checks run in this order: stop, connection, list shortfall, then the completeness of the
// read. Each failure ends the sequence before anything is erased.
void guarded_send::finish_backup() {
  const auto stop_here = [this](const QString& why) {
    result_.stopped = why;
    emit message(why);
    end();
  };
  if (stopping_) return stop_here(QStringLiteral("Interrupted before the erase: nothing was erased or sent."));
  if (!step_connected_)
    return stop_here(
        QStringLiteral("The systems to be erased could not be read (no connection): nothing was "
                       "erased or sent."));
  if (!list_shortfall_.isEmpty())
    return stop_here(QStringLiteral("The systems to be erased could not all be listed: nothing was erased or "
                                    "sent.\n  ") +
                     list_shortfall_);
  backup_made_ = true;
  // backup_made_ is set even here, so the send goes through send_after_backup with an empty
  // backed_up_.
  if (rows_asked_ == 0) {
    start_send();  // nothing in the scanner will be erased
    return;
  }
  const transfer_report& report = session_->report();
  const bool without_status = session_->scanner_qkey_status().isEmpty();
  // The backup is complete only without a stall, with a reported quick-key status, with an ok
  // report, with one read system per row asked, and with every system outcome complete.
  bool complete = !step_stalled_ && !without_status && report.ok() && int(scratch_->systems().size()) == rows_asked_;
  for (const transfer_outcome& o : report.systems) complete = complete && o.how == transfer_outcome::state::complete;
  if (!complete) {
    QString why = QStringLiteral(
        "The systems to be erased could not all be read for the backup: nothing was "
        "erased or sent.");
    for (const transfer_problem& p : report.problems) why += QStringLiteral("\n  ") + p.text();
    // The backup's profile would hold a made-up status.
    if (without_status) why += QStringLiteral("\n  The scanner did not report its system quick-key status.");
    if (step_stalled_) why += QStringLiteral("\n  The scanner stopped answering.");
    return stop_here(why);
  }

  QString folder = model_.paths().backup() + u'/' + folder_name(when_);
  // An existing folder gets a suffix: first " (2)", then " (3)", until the name is free.
  for (int n = 2; QFileInfo::exists(folder); ++n)
    folder = model_.paths().backup() + u'/' + folder_name(when_) + QStringLiteral(" (%1)").arg(n);
  if (!QDir().mkpath(folder))
    return stop_here(QStringLiteral("The backup folder %1 cannot be created: nothing was erased or sent.").arg(folder));
  // give_up removes the partly written folder before stopping.
  const auto give_up = [&](const QString& why) {
    QDir(folder).removeRecursively();
    stop_here(QStringLiteral("The backup could not be written (%1): nothing was erased or sent.").arg(why));
  };
  // The scanner's reported status goes into the scratch model, so the written profile holds that
  // status.
  scratch_->set_qkey_status(session_->scanner_qkey_status());
  const auto files = write_system_folder(*scratch_, folder, QStringLiteral("scanner.pfl"));
  if (!files.ok()) return give_up(files.message());
  result_.backup_folder = folder;
  result_.backup_files = files.value;
  emit status(QStringLiteral("The systems to be erased are kept in ") + folder);
  start_send();
}

// The backup's session and model are released before the send. A stop between steps ends the
// sequence here. The scanner is switched off after the send only when no read back follows; the
// read back then switches off per options_.
void guarded_send::start_send() {
  session_.reset();
  scratch_.reset();
  scratch_paths_.reset();
  if (stopping_) return end();
  run_step(stage::sending, model_, options_.switch_off && !request_.verify);
}

// Without a connection nothing is compared. An incomplete read back is still compared, but
// verified stays false because verify_failure is set.
void guarded_send::finish_verify() {
  if (!step_connected_) {
    result_.verify_failure = QStringLiteral("the scanner could not be reached again to read the systems back");
    return;
  }
  const transfer_report& report = session_->report();
  QStringList incomplete;
  for (const transfer_problem& p : report.problems) incomplete.append(p.text());
  if (step_stalled_) incomplete.append(QStringLiteral("the scanner stopped answering"));
  if (result_.interrupted) incomplete.append(QStringLiteral("interrupted"));
  if (!incomplete.isEmpty())
    result_.verify_failure = QStringLiteral("the read back was incomplete: ") + incomplete.join(u"; ");

  std::vector<system_snapshot> sent, held;
  for (int slot : request_.slot_list) sent.push_back(take_snapshot(model_, slot));
  for (int slot : scratch_->systems()) held.push_back(take_snapshot(*scratch_, slot));
  result_.differences = compare_system_sets(sent, held, diff_scope::scanner, channel_read_back);
  for (const difference& d : result_.differences)
    result_.difference_lines.append(difference_text(d, QStringLiteral("sent"), QStringLiteral("scanner")));
  // The quick-key status is compared only when quick keys were sent. A missing status counts as a
  // difference line.
  if (options_.send_qkeys) {
    const QString wanted = full_qkey_status(model_.qkey_status());
    const QString held_status = session_->scanner_qkey_status();
    if (held_status.isEmpty())
      result_.difference_lines.append(QStringLiteral("System quick-key status: the scanner did not report it"));
    else if (held_status != wanted)
      result_.difference_lines.append(
          QStringLiteral("System quick-key status: \"%1\" != \"%2\"").arg(wanted, held_status));
  }
  result_.verified = result_.verify_failure.isEmpty();
}

void guarded_send::end() {
  set_stage(stage::done);
  emit finished();
}

}  // namespace kav
