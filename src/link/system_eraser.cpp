// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/system_eraser.h"

#include <algorithm>

#include "link/comm_session.h"
#include "link/reply.h"

namespace kav {

// Ticks exactly the chosen 1-based rows and unticks every other row. Returns the answer to the
// question.
bool system_eraser::confirm(const std::vector<int>& rows) {
  comm_session& s = session_;
  std::vector<scanner_entry>& entries = s.list_.entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i].ticked = std::find(rows.begin(), rows.end(), int(i) + 1) != rows.end();
  emit s.erase_rows_chosen(rows);
  return s.questions_.confirm(QStringLiteral("Warning"),
                              QStringLiteral("This will erase the selected System(s), Select YES to continue."));
}

void system_eraser::start(const std::vector<int>& rows, bool for_send) {
  comm_session& s = session_;
  std::vector<scanner_entry>& entries = s.list_.entries();
  // On a "no", a waiting send is declined; otherwise the session goes back to connected.
  if (!confirm(rows)) {
    if (for_send) s.sender_.decline(QString());
    else s.set_phase(comm_session::phase::connected);
    return;
  }
  for_send_ = for_send;
  s.set_phase(comm_session::phase::deleting);
  // Starts one past the last row. step() decrements before it checks, so with 3 entries pos_
  // starts at 4 and row 3 is checked first.
  pos_ = int(entries.size()) + 1;
  s.schedule(s.timing_.delete_queue, [this] { step(); });
}

// Walking from the end means entries.erase only shifts rows already handled, so the rows still to
// visit keep their positions.
void system_eraser::step() {
  comm_session& s = session_;
  // While stopping, nothing more is scheduled, so the erase ends here.
  if (s.stopping_) return;
  --pos_;
  emit s.status(QStringLiteral("Please Wait, Erasing System(s) "));
  if (pos_ <= 0) {
    done(true, QString());
    return;
  }
  // An unticked row is skipped after the same queue delay.
  if (!s.list_.entries()[pos_ - 1].ticked) {
    s.schedule(s.timing_.delete_queue, [this] { step(); });
    return;
  }
  // Each erase sends MEM, then PRG, then DSY with the entry's scanner index.
  s.program_query(QStringLiteral("MEM"), [this](const QString& mem) {
    comm_session& s = session_;
    // The memory figure is clamped to 0..100.
    emit s.memory_used(std::clamp(single_number(mem), 0, 100));
    emit s.status(QStringLiteral("Please Wait, Erasing System: ") + QString::number(pos_));
    s.io_.flush();
    s.io_.query(QStringLiteral("PRG"), s.timing_.program_pause, [this](const QString&) {
      comm_session& s = session_;
      s.io_.flush();
      const int index = s.list_.entries()[pos_ - 1].index;
      s.io_.request(
          QStringLiteral("DSY,%1").arg(index), 0, s.timing_.watchdog,
          [this](const QString& reply) {
            // Any reply without "DSY,OK" ends the whole erase with that reply's text. No reply at
            // all ends it the same way.
            if (!reply.contains(QStringLiteral("DSY,OK"))) {
              done(false, reply_text(reply));
              return;
            }
            std::vector<scanner_entry>& entries = session_.list_.entries();
            // The erased name is kept for the report only when a send waits.
            if (for_send_) session_.report_.erased.append(entries[pos_ - 1].name);
            entries.erase(entries.begin() + (pos_ - 1));
            emit session_.list_row_removed(pos_);
            session_.schedule(session_.timing_.delete_queue, [this] { step(); });
          },
          [this](link_io::failure) { done(false, QStringLiteral("no reply")); });
    });
  });
}

void system_eraser::done(bool ok, const QString& why) {
  comm_session& s = session_;
  emit s.status(QString());
  if (!ok) {
    // The failing row is still in the list, because entries are removed only after "DSY,OK".
    const QString name = s.list_.entries()[pos_ - 1].name;
    emit s.message(QStringLiteral("Error Erasing System %1 (scanner reply: %2). Nothing more is erased%3.")
                       .arg(name, why, for_send_ ? QStringLiteral(" and nothing is sent") : QString()));
    if (!for_send_) {
      s.set_phase(comm_session::phase::connected);
      return;
    }
    // The send that waited for the erase ends here, and so does the session.
    for_send_ = false;
    transfer_problem p;
    p.system = name;
    p.failure = QStringLiteral("not erased (scanner reply: %1)").arg(why);
    s.add_problem(p);
    s.sender_.end_early();
    return;
  }
  // The list is read again; a send that waited for the erase starts when it is complete.
  s.sender_.wait_for_list(for_send_);
  // Reset, so a later erase made without a send does not hand over.
  for_send_ = false;
  s.list_.connect();
}

}  // namespace kav
