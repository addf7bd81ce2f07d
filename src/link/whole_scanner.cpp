// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/whole_scanner.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "link/settings_file.h"
#include "model/base/text_file.h"
#include "model/formats/profile.h"
#include "model/rules/value_rules.h"

namespace kav {

namespace {

// Zero gives "no systems", one gives "1 system", and any other count gives "N systems".
QString counted(int n, const QString& one, const QString& many) {
  if (n == 0) return QStringLiteral("no ") + many;
  return n == 1 ? QStringLiteral("1 ") + one : QStringLiteral("%1 ").arg(n) + many;
}

// The lines of a backup's settings that the send had to change on their way to
// the scanner, each with what was sent instead. Of what the send tidies, only the
// opening message and the search ranges reach the scanner (the SAME lines stay in
// the file); a blank opening-message line travels as "_", since the scanner takes
// no empty line, and a range limit may be written otherwise (225 for 0225.0000)
// and still be the same frequency.
QStringList changed_on_the_way(const scanner_settings& backup, const scanner_settings& sent) {
  // Lines are paired by their position in the two files. Lines beyond the shorter list are never
  // compared.
  const QStringList before = settings_file_lines(backup), after = settings_file_lines(sent);
  QStringList changed;
  for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
    const QString &was = before[i], &is = after[i];
    const bool opening = was.startsWith(u"OPM");
    // Only OPM lines and lines starting with CS are looked at, and an unchanged line is skipped.
    if (was == is || (!opening && !was.startsWith(u"CS"))) continue;
    // A blank opening message written as "OPM...=" and sent as "...=_" is not reported as a
    // change.
    if (opening && was.endsWith(u'=') && is.endsWith(u"=_")) continue;
    const bool limit = was.startsWith(u"CSSTR") || was.startsWith(u"CSEND");
    // The two range limits are compared by leading_value of the text after the first '=', so "225"
    // and "0225.0000" pass as the same frequency.
    if (limit && leading_value(was.section(u'=', 1)) == leading_value(is.section(u'=', 1))) continue;
    changed << QStringLiteral("settings: the backup's %1 could only be sent as %2").arg(was, is);
  }
  return changed;
}

}  // namespace

const QString whole_scanner::profile_name = QStringLiteral("scanner.pfl");
const QString whole_scanner::settings_name = QStringLiteral("scanner.cgf");
const QString whole_scanner::lockouts_name = QStringLiteral("lockouts.txt");
const QString whole_scanner::manifest_name = QStringLiteral("manifest.txt");

whole_scanner::whole_scanner(scanner_port& port, const QString& home, const link_timing& timing,
                             session_options options, link_questions& questions, QObject* parent)
    : QObject(parent), port_(port), home_(home), timing_(timing), options_(std::move(options)), questions_(questions) {}

whole_scanner::~whole_scanner() = default;

// Entering the systems part resets the overall figure to 0, which starts a new run. Every part but
// done also reports 0 percent, which part_progress turns into that part's base value.
void whole_scanner::set_part(part p) {
  if (part_ == p) return;
  part_ = p;
  emit part_changed(p);
  if (p == part::systems) progress_ = 0;
  if (p != part::done) part_progress(0);
}

void whole_scanner::part_progress(int percent) {
  if (part_ == part::idle || part_ == part::done) return;
  // A part's engines count from 0 again in each step; the figure over all parts never goes back.
  const int value = (int(part_) - int(part::systems)) * 100 + std::clamp(percent, 0, 100);
  // A lower figure is dropped, for example a new step that restarts at 0, so the bar never moves
  // back.
  if (value < progress_) return;
  progress_ = value;
  emit progress(value, part_count * 100);
}

// Every failure is both kept in the result and emitted at once as a message.
void whole_scanner::fail(const QString& text) {
  result_.problems.append(text);
  emit message(text);
}

// keypad_lines_ is the number of problems left when the systems step ended with only keypad items;
// it stays 0 otherwise. A part counts as failed only when more problems came after those.
bool whole_scanner::part_failed() const { return result_.problems.size() > keypad_lines_; }

QString whole_scanner::summary() const {
  const QString parts =
      QStringLiteral("%1, the settings and %2")
          .arg(counted(result_.systems, QStringLiteral("system"), QStringLiteral("systems")),
               counted(result_.lockouts, QStringLiteral("global lockout"), QStringLiteral("global lockouts")));
  // In a restore, a declined question is checked first, then a clean result, then a result whose
  // only problems are the keypad lines of the systems step.
  if (restoring_) {
    if (result_.declined) return QStringLiteral("Cancelled: nothing was erased.");
    if (result_.ok())
      return QStringLiteral("Restored from %1: %2, each read back and found equal.").arg(folder_, parts);
    if (keypad_lines_ > 0 && !part_failed() && !result_.interrupted)
      return QStringLiteral("Restored from %1: %2, but for the trunk frequencies listed.").arg(folder_, parts);
    return result_.interrupted ? QStringLiteral("The restore was stopped.")
                               : QStringLiteral("The restore did not go through.");
  }
  // In a backup, any problem makes it incomplete, and result_.files decides whether anything was
  // written at all.
  if (result_.ok()) return QStringLiteral("Backed up into %1: %2.").arg(folder_, parts);
  if (result_.interrupted)
    return result_.files.isEmpty()
               ? QStringLiteral("The backup was stopped: nothing was written.")
               : QStringLiteral("The backup was stopped; what was read before is in %1.").arg(folder_);
  return result_.files.isEmpty()
             ? QStringLiteral("Nothing was backed up.")
             : QStringLiteral("The backup is incomplete; what could be read is in %1.").arg(folder_);
}

void whole_scanner::end() {
  // Runs only once per operation: after set_part(done), any later call returns at once. This
  // matters because several paths can each reach end().
  if (part_ == part::done) return;
  // Every part went through, perhaps but for what only the keypad can enter.
  const bool through = !part_failed() && !result_.interrupted;
  // The bar is filled only when every part went through; otherwise it stays where the last part
  // left it.
  if (through) emit progress(part_count * 100, part_count * 100);
  // keypad_lines_ is nonzero only in a restore whose systems step left nothing but keypad-only
  // problems.
  if (keypad_lines_ > 0)
    result_.holdings.append(
        QStringLiteral("The trunk frequencies listed are not in the scanner: only its keypad can enter them."));
  set_part(part::done);
  result_.summary = summary();
  emit status(result_.summary);
  emit finished();
}

template <class exchange_type>
exchange_type& whole_scanner::start_part(part p, std::unique_ptr<exchange_type>& slot) {
  // Any earlier exchange held in slot is destroyed and replaced by a new one on the shared port,
  // aimed at the configured device and speed. Its progress, status and messages are routed through
  // this object. The handlers that capture &exchange rely on slot keeping it alive until the next
  // start_part.
  set_part(p);
  slot = std::make_unique<exchange_type>(port_, timing_);
  exchange_type& exchange = *slot;
  exchange.set_target(options_.device, options_.baud);
  connect(&exchange, &wide_exchange::progress, this, &whole_scanner::part_progress);
  connect(&exchange, &wide_exchange::status, this, &whole_scanner::status);
  connect(&exchange, &wide_exchange::message, this, &whole_scanner::message);
  return exchange;
}

void whole_scanner::stop() {
  // Does nothing when no operation runs or when a stop is already under way. Otherwise it marks
  // the result interrupted and stops each engine that exists; only settings and lockout exchanges
  // that are busy are stopped.
  if (part_ == part::idle || part_ == part::done || stopping_) return;
  stopping_ = true;
  result_.interrupted = true;
  if (session_) session_->close();
  if (send_) send_->stop();
  const QString why = QStringLiteral("interrupted");
  if (settings_exchange_ && settings_exchange_->busy()) settings_exchange_->stop(why);
  if (lockout_exchange_ && lockout_exchange_->busy()) lockout_exchange_->stop(why);
}

void whole_scanner::backup(const QString& folder, const QDateTime& when) {
  // Ignored while another backup or restore is running.
  if (part_ != part::idle && part_ != part::done) return;
  restoring_ = false;
  keypad_lines_ = 0;
  stopping_ = false;
  result_ = {};
  folder_ = folder;
  when_ = when;
  firmware_.clear();
  // part_ is set directly rather than through set_part, so no part_changed is emitted for idle.
  // The set_part(systems) that follows then does emit it and resets the figure.
  part_ = part::idle;
  if (!QDir().mkpath(folder)) {
    // The failure is placed under the systems part, and end() then finishes at once without any
    // exchange with the scanner.
    set_part(part::systems);
    fail(QStringLiteral("The folder %1 cannot be created.").arg(folder));
    end();
    return;
  }
  read_systems();
}

// A model of its own in a working folder of its own: the program's open systems stay as they are.
static void make_scratch(const QString& home, std::unique_ptr<app_paths>& paths,
                         std::unique_ptr<scanner_model>& model) {
  // The old model is destroyed before the paths it was built on are replaced.
  model.reset();
  paths = std::make_unique<app_paths>(home);
  model = std::make_unique<scanner_model>(*paths);
}

void whole_scanner::read_systems() {
  set_part(part::systems);
  // The previous session is destroyed first, because it refers to the scratch model that is
  // rebuilt next.
  session_.reset();
  make_scratch(home_, scratch_paths_, scratch_);
  session_options options = options_;
  // switch_off is cleared for this session, since the settings and lockout parts follow on the
  // same port.
  options.switch_off = false;
  session_ = std::make_unique<comm_session>(port_, *scratch_, timing_, options, reading_only_);
  comm_session* s = session_.get();
  systems_connected_ = systems_stalled_ = false;
  connect(s, &comm_session::status, this, &whole_scanner::status);
  // Every session message is kept as a problem of the backup.
  connect(s, &comm_session::message, this, [this](const QString& text) { fail(text); });
  connect(s, &comm_session::firmware, this, [this](const QString& text) { firmware_ = text; });
  connect(s, &comm_session::progress, this, [this](int value, int maximum) {
    if (maximum > 0) part_progress(value * 100 / maximum);
  });
  // Only the first list_ready is acted on. A shortfall in the list closes the session without
  // reading. An empty scanner closes the session at once, so systems_read finds no systems.
  connect(s, &comm_session::list_ready, this, [this, s] {
    if (systems_connected_) return;
    systems_connected_ = true;
    if (!s->list_shortfall().isEmpty()) {
      fail(s->list_shortfall());
      s->close();
      return;
    }
    const std::vector<int> rows = all_rows(s->scanner_list());
    if (rows.empty()) s->close();
    else s->read(rows, false);
  });
  // A stall closes the session, and systems_read then adds "The scanner stopped answering."
  connect(s, &comm_session::stalled, this, [this, s] {
    systems_stalled_ = true;
    s->close();
  });
  // A session that goes idle without ever delivering the list is closed, so systems_read reports
  // that the scanner was not reached.
  connect(s, &comm_session::phase_changed, this, [this, s](comm_session::phase p) {
    if (p == comm_session::phase::idle && !systems_connected_) s->close();
  });
  // Queued: the next part must not start inside the session's own signal.
  connect(s, &comm_session::closed, this, &whole_scanner::systems_read, Qt::QueuedConnection);
  s->start();
}

void whole_scanner::systems_read() {
  const transfer_report& report = session_->report();
  for (const transfer_problem& p : report.problems) fail(p.text());
  if (systems_stalled_) fail(QStringLiteral("The scanner stopped answering."));
  if (!systems_connected_) fail(QStringLiteral("The scanner was not reached: nothing was backed up."));
  // Without the list nothing is written and the backup ends here, the same as after a stop.
  if (stopping_ || !systems_connected_) return end();
  // An empty status leaves the scratch model's own quick-key status in place, which the message
  // describes as all keys on.
  if (session_->scanner_qkey_status().isEmpty())
    fail(QStringLiteral("The scanner did not report its system quick-key status; the profile holds all keys on."));
  else scratch_->set_qkey_status(session_->scanner_qkey_status());
  const auto files = write_system_folder(*scratch_, folder_, profile_name);
  // A failed write does not stop the backup. Whatever files were written are still counted, and
  // the settings part follows.
  if (!files.ok()) fail(QStringLiteral("cannot write ") + files.message());
  result_.files += files.value;
  result_.systems = int(scratch_->systems().size());
  read_settings();
}

void whole_scanner::read_settings() {
  settings_exchange& exchange = start_part(part::settings, settings_exchange_);
  connect(&exchange, &settings_exchange::firmware_read, this, [this](const QString& text) { firmware_ = text; });
  // exchange is owned by settings_exchange_ and stays alive until start_part replaces it, which is
  // what makes the reference capture valid.
  connect(&exchange, &wide_exchange::finished, this, [this, &exchange](bool ok) {
    // When the failure names refused commands, it is reported through those commands alone.
    if (!ok && exchange.rejected().isEmpty()) fail(QStringLiteral("The settings could not be read."));
    for (const QString& c : exchange.rejected()) fail(QStringLiteral("The scanner did not answer \"%1\".").arg(c));
    // Settings read in part are still kept: the problems name what is missing.
    if (!stopping_ && (ok || !exchange.rejected().isEmpty())) {
      const QString path = folder_ + u'/' + settings_name;
      if (const auto saved = save_settings_file(path, exchange.settings()); saved.ok()) result_.files.append(path);
      else fail(QStringLiteral("cannot write ") + saved.message());
    }
    // The next part begins only after the exchange has closed. It is queued so that it does not
    // start inside the close callback.
    exchange.close([this] {
      QMetaObject::invokeMethod(
          this, [this] { stopping_ ? end() : read_lockouts(); }, Qt::QueuedConnection);
    });
  });
  if (!exchange.read(scanner_settings{})) fail(QStringLiteral("The settings could not be read."));
}

void whole_scanner::read_lockouts() {
  lockout_exchange& exchange = start_part(part::lockouts, lockout_exchange_);
  connect(&exchange, &wide_exchange::finished, this, [this, &exchange](bool ok) {
    if (!ok) fail(QStringLiteral("The global lockout list could not be read."));
    else {
      QStringList lines;
      // The lockout file holds each entry's frequency text, one per line; restore reads these back
      // through lockout_frequency_text.
      for (const lockout_entry& e : exchange.list().entries()) lines.append(e.frequency());
      lockouts_ = lines;
      result_.lockouts = int(lines.size());
      const QString path = folder_ + u'/' + lockouts_name;
      if (const auto saved = save_lines(path, lines); saved.ok()) result_.files.append(path);
      else fail(QStringLiteral("cannot write ") + saved.message());
    }
    exchange.close([this] {
      QMetaObject::invokeMethod(
          this,
          [this] {
            // The manifest is written only for a backup that was not stopped, and end() runs
            // either way.
            if (!stopping_) write_manifest();
            end();
          },
          Qt::QueuedConnection);
    });
  });
  if (!exchange.read()) fail(QStringLiteral("The global lockout list could not be read."));
}

void whole_scanner::write_manifest() {
  const QString path = folder_ + u'/' + manifest_name;
  // complete=1 only when no problem at all was recorded up to now, including problems whose files
  // were still written.
  const QStringList lines{
      QStringLiteral("made=") + when_.toString(Qt::ISODate),
      QStringLiteral("firmware=") + firmware_,
      QStringLiteral("systems=%1").arg(result_.systems),
      QStringLiteral("lockouts=%1").arg(result_.lockouts),
      QStringLiteral("complete=") + (result_.problems.isEmpty() ? u'1' : u'0'),
  };
  if (const auto saved = save_lines(path, lines); saved.ok()) result_.files.append(path);
  else fail(QStringLiteral("cannot write ") + saved.message());
}

void whole_scanner::restore(const QString& folder, bool keep_erased) {
  if (part_ != part::idle && part_ != part::done) return;
  restoring_ = true;
  keep_erased_ = keep_erased;
  keypad_lines_ = 0;
  stopping_ = false;
  result_ = {};
  folder_ = folder;
  part_ = part::idle;
  set_part(part::systems);
  // Every part is read before anything is erased: a damaged backup leaves the scanner alone.
  send_.reset();
  make_scratch(home_, scratch_paths_, scratch_);
  const auto profile = read_profile(*scratch_, folder + u'/' + profile_name);
  for (const QString& t : profile.texts()) fail(t);
  // A profile that reads without error but fills no slot is treated as an error too.
  if (profile.ok() && profile.value.filled.empty())
    fail(folder + u'/' + profile_name + QStringLiteral(": lists no systems"));
  settings_ = {};
  if (const auto loaded = load_settings_file(folder + u'/' + settings_name, settings_); !loaded.ok())
    fail(loaded.message());
  lockouts_.clear();
  const auto lines = read_lines(folder + u'/' + lockouts_name);
  if (!lines.ok()) fail(lines.message());
  // Blank lines are skipped. Every other line must be a lockout frequency that the list accepts,
  // and its digits are what lockouts_sent compares after the send.
  for (const QString& line : lines.value) {
    lockout_list one;
    if (line.trimmed().isEmpty()) continue;
    if (!lockout_frequency_text(line.trimmed()) || !one.add_typed(line.trimmed()))
      fail(QStringLiteral("%1/%2: not a frequency: %3").arg(folder, lockouts_name, line));
    else lockouts_.append(one.entries().front().digits());
  }
  // Any problem in the three files ends the restore here, before a session is started.
  if (!result_.problems.isEmpty()) {
    result_.holdings.append(QStringLiteral("The scanner is unchanged: the backup could not be read."));
    return end();
  }
  result_.systems = int(profile.value.filled.size());
  result_.lockouts = int(lockouts_.size());
  session_options options = options_;
  // The system quick keys are sent only when the backup holds a status that was read from the
  // scanner.
  options.send_qkeys = profile.value.qkey_status_read;
  // erase_count_ is set from the session's erase_rows_chosen signal and is used in the erase
  // question.
  erase_count_ = 0;
  send_ = std::make_unique<guarded_send>(port_, *scratch_, timing_, options, erase_question_);
  // The session exists only once the guarded send starts it, so its erase count is hooked up at
  // that moment.
  connect(send_.get(), &guarded_send::session_started, this, [this](comm_session* s) {
    connect(s, &comm_session::erase_rows_chosen, this,
            [this](const std::vector<int>& rows) { erase_count_ = int(rows.size()); });
  });
  connect(send_.get(), &guarded_send::status, this, &whole_scanner::status);
  connect(send_.get(), &guarded_send::message, this, &whole_scanner::message);
  connect(send_.get(), &guarded_send::progress, this, [this](int value, int maximum) {
    if (maximum <= 0) return;
    // The systems' share is split over the guarded send's steps: backup, send, read back.
    const int stage = send_->current_stage() == guarded_send::stage::backing_up ? 0
                      : send_->current_stage() == guarded_send::stage::sending  ? 1
                                                                                : 2;
    part_progress((stage * 100 + value * 100 / maximum) / 3);
  });
  // Queued, so that send_systems and the parts after it do not run inside the guarded send's own
  // signal.
  connect(send_.get(), &guarded_send::finished, this, &whole_scanner::send_systems, Qt::QueuedConnection);
  guarded_send_request request;
  // Every system in the scanner is erased. The erased systems are kept only with keep_erased, and
  // the sent systems are read back to verify them.
  request.slot_list = profile.value.filled;
  request.clear = comm_session::clear_mode::all;
  request.backup = keep_erased_;
  request.verify = true;
  send_->start(request);
}

// Replaces the generic erase question with one that says how many systems are erased and sent, and
// where the erased ones are kept. A no marks the result declined, which summary() and
// send_systems() check first.
bool whole_scanner::erase_question::confirm(const QString& title, const QString&) {
  whole_scanner& w = whole_;
  const auto systems = [](int n) { return counted(n, QStringLiteral("system"), QStringLiteral("systems")); };
  // backup_folder is empty when the erased systems are not kept.
  const QString kept = w.send_ ? w.send_->result().backup_folder : QString();
  const QString text =
      QStringLiteral(
          "The restore erases the %1 in the scanner's memory and sends the %2 of the backup in their place.\n")
          .arg(systems(w.erase_count_), systems(w.result_.systems)) +
      (kept.isEmpty() ? QStringLiteral("The erased systems are not kept.")
                      : QStringLiteral("The erased systems are kept in %1.").arg(kept)) +
      QStringLiteral("\n\nErase them and restore the backup?");
  const bool yes = w.questions_.confirm(title, text);
  w.result_.declined = !yes;
  return yes;
}

// Called when the guarded send has ended.
void whole_scanner::send_systems() {
  const guarded_send_result& r = send_->result();
  result_.backup_folder = r.backup_folder;
  const QString untouched = QStringLiteral("The settings and the global lockout list are as before the restore.");
  const QString unchanged = QStringLiteral("The scanner is unchanged: nothing was erased or sent.");
  // The checks run in order: declined, then stopped before any change, then the send's own
  // problems.
  if (result_.declined) {
    result_.holdings.append(unchanged);
    return end();
  }
  // A non-empty stopped text means the guarded send ended before it changed the scanner.
  if (!r.stopped.isEmpty()) {
    result_.problems.append(r.stopped);
    result_.holdings.append(QStringLiteral("The scanner is unchanged."));
    return end();
  }
  // Report problems, messages, the verification failure and the difference lines are collected in
  // that order.
  for (const transfer_problem& p : r.report.problems) result_.problems.append(p.text());
  result_.problems += r.messages;
  if (!r.verify_failure.isEmpty()) result_.problems.append(QStringLiteral("not verified: ") + r.verify_failure);
  result_.problems += r.difference_lines;
  if (r.interrupted) result_.interrupted = true;
  // What only the scanner's keypad can enter is listed, and the restore goes on without it.
  if ((!r.ok() && !r.only_keypad_left()) || stopping_) {
    // none_created is also true when the report lists no systems at all.
    const bool none_created =
        std::all_of(r.report.systems.begin(), r.report.systems.end(),
                    [](const transfer_outcome& o) { return o.how == transfer_outcome::state::none; });
    if (r.report.erased.isEmpty() && none_created) {
      // Stopped or refused before the erase: the scanner's own systems are still there.
      result_.holdings.append(unchanged);
      // A failed restore always carries at least one problem, so that ok() is false in summary().
      if (result_.problems.isEmpty() && !result_.interrupted) result_.problems.append(QStringLiteral("not sent"));
      return end();
    }
    if (!r.sent_in_full())
      result_.holdings.append(
          QStringLiteral("Of the systems of the backup, the scanner holds now ") +
          r.report.holdings(QStringLiteral("complete"), QStringLiteral("in part"), QStringLiteral("not at all")));
    else result_.holdings.append(QStringLiteral("The systems are sent, with the differences listed."));
    result_.holdings.append(untouched);
    if (result_.problems.isEmpty() && !result_.interrupted) result_.problems.append(QStringLiteral("not verified"));
    return end();
  }
  // Everything recorded so far is taken as the keypad share, so part_failed() from now on looks
  // only at problems added after this count.
  keypad_lines_ = result_.problems.size();
  send_settings();
}

void whole_scanner::send_settings() {
  settings_exchange& exchange = start_part(part::settings, settings_exchange_);
  // give_up replaces the holdings with what is true once the systems are in and the settings
  // failed.
  const auto give_up = [this](const QString& why) {
    fail(why);
    result_.holdings = {QStringLiteral("The systems are restored."),
                        QStringLiteral("The settings are sent in part at most; the global lockout list is as "
                                       "before the restore.")};
  };
  connect(&exchange, &wide_exchange::finished, this, [this, &exchange, give_up](bool ok) {
    // The handler disconnects itself first, because check_settings connects its own finished
    // handler to the same exchange.
    disconnect(&exchange, &wide_exchange::finished, this, nullptr);
    for (const QString& c : exchange.rejected()) fail(QStringLiteral("The scanner did not accept \"%1\".").arg(c));
    for (const QString& line : exchange.not_kept()) fail(line);
    // part_failed() here catches the refused or unkept settings that were just recorded.
    if (!ok || stopping_ || part_failed()) {
      give_up(QStringLiteral("The settings could not be sent."));
      exchange.close([this] { QMetaObject::invokeMethod(this, &whole_scanner::end, Qt::QueuedConnection); });
      return;
    }
    // What the send had to change is not what the backup holds: it is named, never passed over.
    const scanner_settings backed_up = settings_;
    settings_ = exchange.settings();  // as tidied for the scanner: what it should now hold
    for (const QString& line : changed_on_the_way(backed_up, settings_)) fail(line);
    check_settings();
  });
  // The ranges as the scanner reported them go back as they stand.
  if (!exchange.send(settings_, true)) give_up(QStringLiteral("The settings could not be sent."));
}

// Reads the settings back over those sent, so only what the scanner reports is compared.
void whole_scanner::check_settings() {
  // This reuses the exchange from send_settings, whose finished handler has already disconnected
  // itself.
  settings_exchange& exchange = *settings_exchange_;
  connect(&exchange, &wide_exchange::finished, this, [this, &exchange](bool ok) {
    if (!ok) fail(QStringLiteral("The settings could not be read back."));
    const QStringList want = settings_file_lines(settings_);
    const QStringList got = settings_file_lines(exchange.settings());
    // The search ranges were compared by the send itself, in the scanner's own figures.
    for (qsizetype i = 0; ok && i < want.size() && i < got.size(); ++i)
      if (want[i] != got[i] && !want[i].startsWith(u"CSSTR") && !want[i].startsWith(u"CSEND"))
        fail(QStringLiteral("settings: the scanner holds %1, the backup %2").arg(got[i], want[i].section(u'=', 1)));
    // Any difference found keeps the lockout list from being sent, so the holdings say it is
    // unchanged.
    if (part_failed())
      result_.holdings = {QStringLiteral("The systems are restored."),
                          QStringLiteral("The settings are sent, with the differences listed."),
                          QStringLiteral("The global lockout list is as before the restore.")};
    exchange.close([this] {
      QMetaObject::invokeMethod(
          this, [this] { stopping_ || part_failed() ? end() : send_lockouts(); }, Qt::QueuedConnection);
    });
  });
  if (!exchange.read(settings_)) fail(QStringLiteral("The settings could not be read back."));
}

void whole_scanner::send_lockouts() {
  lockout_exchange& exchange = start_part(part::lockouts, lockout_exchange_);
  // First the scanner's own list, each marked to leave it; then the backup's, to be locked.
  connect(&exchange, &wide_exchange::finished, this, [this, &exchange](bool ok) {
    // Disconnected because the same exchange's finished signal fires again after the send, and
    // that one goes to lockouts_sent.
    disconnect(&exchange, &wide_exchange::finished, this, nullptr);
    if (!ok || stopping_) {
      fail(QStringLiteral("The global lockout list could not be read."));
      result_.holdings = {QStringLiteral("The systems and the settings are restored."),
                          QStringLiteral("The global lockout list is as before the restore.")};
      exchange.close([this] { QMetaObject::invokeMethod(this, &whole_scanner::end, Qt::QueuedConnection); });
      return;
    }
    // The list just read from the scanner is edited in place and then sent. If the send cannot
    // start, lockouts_sent checks the list as it stands.
    exchange.list().mark_all(true);
    for (const QString& digits : lockouts_) exchange.list().add_digits(digits);
    connect(&exchange, &wide_exchange::finished, this, &whole_scanner::lockouts_sent);
    if (!exchange.send()) lockouts_sent();
  });
  if (!exchange.read()) fail(QStringLiteral("The global lockout list could not be read."));
}

// Compares the exchange's list with the backup's digits in both directions. The missing entries
// and the extra entries each become one problem that lists their frequencies.
void whole_scanner::lockouts_sent() {
  lockout_exchange& exchange = *lockout_exchange_;
  QStringList held;
  for (const lockout_entry& e : exchange.list().entries()) held.append(e.digits());
  QStringList missing, extra;
  for (const QString& d : lockouts_)
    if (!held.contains(d)) missing.append(d);
  for (const QString& d : held)
    if (!lockouts_.contains(d)) extra.append(d);
  const auto as_frequencies = [](const QStringList& digits) {
    QStringList out;
    for (const QString& d : digits) out.append(lockout_entry{d}.frequency());
    return out.join(QStringLiteral(", "));
  };
  if (!missing.isEmpty()) fail(QStringLiteral("global lockouts missing from the scanner: ") + as_frequencies(missing));
  if (!extra.isEmpty()) fail(QStringLiteral("global lockouts the backup does not hold: ") + as_frequencies(extra));
  // The holdings are rewritten only when something differed or a stop was asked for; otherwise any
  // earlier holdings stay.
  if (part_failed() || stopping_)
    result_.holdings = {QStringLiteral("The systems and the settings are restored."),
                        QStringLiteral("The global lockout list is sent, with the differences listed.")};
  exchange.close([this] { QMetaObject::invokeMethod(this, &whole_scanner::end, Qt::QueuedConnection); });
}

}  // namespace kav
