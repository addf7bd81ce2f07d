// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/list_walk.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <numeric>

#include "link/comm_session.h"
#include "link/converters.h"
#include "link/qkey_exchange.h"
#include "link/reply.h"
#include "link/serial_port.h"
#include "model/base/fields.h"

namespace kav {
namespace {

// The status text of the whole connect, with the row count appended during the walk.
const QString wait_text = QStringLiteral("WAIT reading data from scanner");

}  // namespace

// Both must match: the same name at another index is another system.
bool same_system(const scanner_entry& a, const scanner_entry& b) { return a.index == b.index && a.name == b.name; }

// A list of three gives {1, 2, 3}; an empty list gives none.
std::vector<int> all_rows(const std::vector<scanner_entry>& list) {
  std::vector<int> rows(list.size());
  std::iota(rows.begin(), rows.end(), 1);
  return rows;
}

// " Police " in names matches a row named "Police". Each row with a wanted name is returned, even
// when names repeat.
std::vector<int> rows_with_names(const std::vector<scanner_entry>& list, const QStringList& names) {
  QSet<QString> wanted;
  for (const QString& n : names) wanted.insert(n.trimmed());
  std::vector<int> rows;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (wanted.contains(list[i].name.trimmed())) rows.push_back(int(i) + 1);
  return rows;
}

void list_walk::connect() {
  comm_session& s = session_;
  using phase = comm_session::phase;
  // A session that is stopping, closing or closed is not reopened.
  if (s.stopping_ || s.phase_ == phase::closing || s.phase_ == phase::closed) return;
  s.open_group_trace();
  s.set_phase(phase::connecting);
  emit s.connect_caption(QStringLiteral("Connect To ") + s.options_.model);
  // The list and the shortfall are emptied before the port opens, so a failed open leaves nothing
  // stale.
  entries_.clear();
  shortfall_.clear();
  emit s.list_cleared();
  const open_result r = s.port_.open(s.options_.device, s.options_.baud);
  if (!r.ok()) {
    emit s.message(open_error_text(r));
    // When abandon_waiting returns true, the phase is left to the sender; otherwise the session
    // goes back to idle.
    if (s.sender_.abandon_waiting(open_error_text(r))) return;
    s.set_phase(phase::idle);
    return;
  }
  // The reply must contain the configured model name. An empty or different reply closes the port
  // after the close delay.
  s.io_.query(QStringLiteral("MDL"), s.timing_.mdl_query, [this](const QString& reply) {
    comm_session& s = session_;
    if (!reply.contains(s.options_.model)) {
      emit s.message(
          QStringLiteral("No %1 detected. Check scanner is connected and switched on.").arg(s.options_.model));
      if (s.sender_.abandon_waiting(QStringLiteral("no model reply"))) return;
      s.close_after_delay();
      return;
    }
    emit s.status(wait_text);
    preamble();
  });
}

void list_walk::preamble() {
  const int pp = session_.timing_.program_pause;
  // The scanner is put into program mode first. The replies to "KEY,H,P" and "PRG" are not
  // examined; each query starts only after the previous one's pause.
  session_.io_.query(QStringLiteral("KEY,H,P"), pp, [this, pp](const QString&) {
    session_.io_.query(QStringLiteral("PRG"), pp, [this, pp](const QString&) {
      session_.io_.query(QStringLiteral("SCT"), pp, [this](const QString& sct) {
        // A count the walk can be checked against; an error word or silence gives none.
        sct_ = std::max(single_number(sct, -1), -1);
        sct_reply_ = shown_reply(sct);
        // Progress units are three per counted system plus ten: an SCT of 5 gives 25, and no count
        // gives 10.
        emit session_.progress(0, 3 * std::max(sct_, 0) + 10);
        session_.program_query(QStringLiteral("SIH"), [this](const QString& sih) {
          // The first system's index; 0 when SIH gave no number, which after_version treats as no
          // answer.
          const int first = single_number(sih, 0);
          session_.program_query(QStringLiteral("MEM"), [this, first](const QString& mem) {
            emit session_.memory_used(std::clamp(single_number(mem), 0, 100));
            // Anything that came after MEM's pause is discarded, so it cannot be read as the
            // firmware text.
            session_.io_.flush();
            session_.io_.query(QStringLiteral("VER"), session_.timing_.ver_query,
                               [this, first](const QString& ver) { after_version(first, ver); });
          });
        });
      });
    });
  });
}

void list_walk::after_version(int first, const QString& ver) {
  comm_session& s = session_;
  emit s.firmware(shown_reply(single_value(ver)));
  if (first == 0) {
    // The scanner answered the model query, which has the longest pause: ask
    // once more and wait, to tell a slow scanner from one that is not there.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // This waits up to the watchdog time for a reply containing "SIH". A complete reply with a
    // nonzero index means the scanner is present but slower than program_pause; anything else is
    // reported as no communication.
    s.io_.send_and_wait(QStringLiteral("SIH"), QStringLiteral("SIH"), s.timing_.watchdog,
                        [this, clock](const QString& reply, bool complete) {
                          const comm_session& s = session_;
                          if (complete && number_after(reply, QStringLiteral("SIH")) != 0)
                            not_connected(QStringLiteral("The scanner answers too slowly: its reply came after %1 ms, "
                                                         "but the program waits %2 ms for it.\n"
                                                         "- check cable and adapter are properly connected\n"
                                                         "- check the scanner is not busy with another program\n")
                                              .arg(clock->elapsed())
                                              .arg(s.timing_.program_pause),
                                          QStringLiteral("The scanner answers too slowly."));
                          else
                            not_connected(QStringLiteral("No communication:\n- check scanner is switched ON\n- check "
                                                         "cable is properly connected\n- check a baudrate is selected "
                                                         "in the scanner\n\nSelect %1 _ Rs232 setup to setup serial "
                                                         "communication parameters.\n")
                                              .arg(s.options_.model),
                                          QStringLiteral("No communication."));
                        });
    return;
  }
  walk(first);
}

void list_walk::not_connected(const QString& text, const QString& status) {
  comm_session& s = session_;
  emit s.message(text);
  emit s.status(status);
  if (s.sender_.abandon_waiting(status)) return;
  s.set_phase(comm_session::phase::idle);
}

void list_walk::walk(int first) {
  session_.set_phase(comm_session::phase::listing);
  entries_.clear();
  seen_indexes_.clear();
  emit session_.list_cleared();
  // The error count is per walk: consecutive bad replies are counted from zero.
  session_.errors_ = 0;
  rows_ = 0;
  first_index_ = first;
  request_system(first, 0);
}

void list_walk::request_system(int index, int delay) {
  // Recorded so the reply is stored under the index it was asked for.
  first_index_ = index;
  session_.io_.request(
      QStringLiteral("SIN, %1").arg(index), delay, session_.timing_.watchdog,
      [this](const QString& r) { on_system_reply(r); }, session_.retry_on_failure());
}

void list_walk::on_system_reply(const QString& reply) {
  comm_session& s = session_;
  // "SIN,ERR" ends the chain. With no rows read, the walk finishes without QGL or QSL; otherwise
  // the quick-key phase starts at row 1.
  if (reply.contains(QStringLiteral("SIN,ERR"))) {
    if (entries_.empty()) {
      emit s.connect_caption(QStringLiteral("Connected"));
      emit s.status(QStringLiteral("OK: the scanner holds no systems."));
      done();
    } else {
      qgl_phase(1);
    }
    return;
  }
  // Counted before validation and taken back if the reply carries no next index.
  ++rows_;
  emit s.status(wait_text + QStringLiteral(" - ") + QString::number(rows_));
  emit s.activity(rows_);
  // Field 11 is the next index. A 0 or a field that is not a number marks the reply as bad.
  const int next = number_or(reply_field(reply, 11), 0);
  if (next == 0) {
    --rows_;
    s.error_path();
    // The same "SIN" is sent again with its delay while errors_ stays under 6; past that the
    // session stalls.
    if (s.errors_ < 6) s.io_.repeat();
    else s.stall();
    return;
  }
  s.errors_ = 0;
  scanner_entry e;
  e.index = first_index_;
  e.next = next;
  QStringList record = split_reply(reply);
  while (record.size() < 14) record.append(QString());
  e.record = record;
  e.kind = kind_for_word(record[1]);
  e.race = record[1] == u"RACE";
  e.first_group = number_or(record[12], -1);
  e.last_group = number_or(record[13], -1);
  e.name = record[2];
  e.label = type_label_for_word(record[1]);
  entries_.push_back(e);
  seen_indexes_.insert(e.index);
  emit s.list_row(rows_, e.name, e.label);
  emit s.progress(rows_, 3 * std::max(sct_, 0) + 10);
  // The chain stops at a negative next, at an index already read, or at 7603 rows. For example,
  // the chain 3 → 7 → 3 ends after two rows rather than looping.
  if (next >= 0 && rows_ < 7603 && !seen_indexes_.contains(next)) request_system(next, s.timing_.system_request);
  else qgl_phase(1);
}

void list_walk::qgl_phase(int q) {
  comm_session& s = session_;
  // Past the last row, the scanner-wide status comes from "QSL".
  if (q > int(entries_.size())) {
    emit s.connect_caption(QStringLiteral("Connected"));
    emit s.status(QString());
    s.io_.query(QStringLiteral("QSL"), s.timing_.qsl_query, [this](const QString& reply) {
      const QStringList f = split_reply(reply);
      // A status is kept only when the reply is "QSL" with a value other than ERR or NG; otherwise
      // it is empty.
      scanner_qkeys_ = f.size() > 1 && f[0] == u"QSL" && f[1] != u"ERR" && f[1] != u"NG"
                           ? qkey_status_from_reply(scanner_model::default_qkey_status(), reply)
                           : QString();
      emit session_.status(QStringLiteral("OK"));
      done();
    });
    return;
  }
  s.io_.request(
      QStringLiteral("QGL, %1").arg(entries_[q - 1].index), s.timing_.qgl_request, s.timing_.watchdog,
      [this, q](const QString& reply) {
        const QStringList f = split_reply(reply);
        scanner_entry& e = entries_[q - 1];
        // Field 10 gets the status when the reply has exactly two fields, otherwise "0".
        e.record[10] = f.size() == 2 ? f[1] : QStringLiteral("0");
        // An error word in place of the status is no status: the system cannot be read in full.
        const bool refused = f.size() != 2 || f[0] != u"QGL" || QStringList{"ERR", "NG", "-1", ""}.contains(f[1]);
        e.qkeys_failure = refused ? reply_text(reply) : QString();
        session_.errors_ = 0;
        emit session_.status(wait_text + QStringLiteral(" - ") + QString::number(q + 1));
        // Each QGL reply starts the next request from the timer-driven link, so the step to the
        // next row does not deepen the call stack.
        qgl_phase(q + 1);
      },
      s.retry_on_failure());
}

void list_walk::done() {
  const int listed = int(entries_.size());
  // With SCT at 2 and one row listed: "the scanner reports 2 systems; 1 could be listed". Listing
  // more than SCT counted sets no shortfall.
  if (sct_ < 0)
    shortfall_ = QStringLiteral("the scanner did not report its number of systems (%1); %2 could be listed")
                     .arg(reply_text(sct_reply_))
                     .arg(listed);
  else if (listed < sct_)
    shortfall_ = QStringLiteral("the scanner reports %1 %2; %3 could be listed")
                     .arg(sct_)
                     .arg(sct_ == 1 ? QStringLiteral("system") : QStringLiteral("systems"))
                     .arg(listed);
  session_.set_phase(comm_session::phase::connected);
  emit session_.list_ready();
  // The sender is told after the views, since it may start its own exchange at once.
  session_.sender_.list_ready();
}

}  // namespace kav
