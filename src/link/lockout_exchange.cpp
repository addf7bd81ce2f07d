// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/lockout_exchange.h"

#include "link/converters.h"
#include "model/base/fields.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// Only text of exactly eight digit characters is accepted, such as the wire form of a frequency.
bool eight_digits(const QString& text) {
  if (text.size() != 8) return false;
  for (QChar c : text)
    if (!c.isDigit()) return false;
  return true;
}

// The position makes keys unique for repeated frequencies: "01234567" as the third entry gets
// "01234567#2".
QString key_for(const QString& digits, std::size_t count) { return digits + u'#' + QString::number(count); }

// Rejected commands are appended space-separated; with none, the text is returned unchanged.
QString with_rejected(const QString& text, const QStringList& rejected) {
  return rejected.isEmpty() ? text : text + QStringLiteral("; not accepted by the scanner: ") + rejected.join(u' ');
}

}  // namespace

bool lockout_frequency_text(const QString& text) { return !text.isEmpty() && leading_value(text) > 0; }

QString lockout_entry::frequency() const { return frequency_from_wire(digits()); }

// Typed text is normalised, formatted as four-four, and its dot removed. Text that does not
// normalise, or that yields other than eight digits, is not added.
bool lockout_list::add_typed(const QString& text) {
  const QString f = normalise_frequency(text.trimmed());
  if (f.isEmpty()) return false;
  QString digits = four_four(f);
  digits.remove(u'.');
  return add_digits(digits);
}

bool lockout_list::add_digits(const QString& digits) {
  if (!eight_digits(digits)) return false;
  // The key uses the size before the push, so positions start at 0.
  entries_.push_back({key_for(digits, entries_.size()), false});
  return true;
}

void lockout_list::mark_all(bool marked) {
  for (lockout_entry& e : entries_) e.marked = marked;
}

bool lockout_exchange::read() {
  if (busy()) return false;
  list_.clear();
  emit list_cleared();
  return begin(1, [this] { read_list(); });
}

void lockout_exchange::read_list() {
  emit status(QStringLiteral("Reading global lockouts"));
  // The reply to "GLF,START" is not examined; the first "GLF" follows after the lockout_start
  // pause and the gap.
  io_.query(QStringLiteral("GLF,START"), io_.timing().lockout_start, [this](const QString&) { next_frequency(); });
}

void lockout_exchange::next_frequency() {
  io_.pause(io_.timing().lockout_gap, [this] {
    // A late reply to an earlier command must not be taken for the next frequency.
    io_.flush();
    request_frequency();
  });
}

void lockout_exchange::request_frequency() {
  // The delay is 0 because the gap pause already waited; lockout_limit bounds both failure kinds.
  io_.request(
      QStringLiteral("GLF"), 0, io_.timing().lockout_limit,
      [this](const QString& reply) {
        const QString r1 = reply_field(reply, 1).trimmed();
        const int count = int(list_.entries().size());
        // "-1" is the end mark. The read succeeds only when no earlier send or add left rejected
        // frequencies.
        if (r1 == u"-1") {
          emit beep();
          // A frequency that a send or an add could not lock or unlock fails the operation.
          finish(rejected().isEmpty(), with_rejected(QStringLiteral("%1 global lockouts read").arg(count), rejected()));
          return;
        }
        if (!answers(reply, QStringLiteral("GLF")) || !list_.add_digits(r1)) {
          // Anything but a frequency or the end mark would repeat for ever.
          reject(QStringLiteral("GLF"));
          finish(false, QStringLiteral("Unexpected reply to GLF after %1 lockouts: %2")
                            .arg(count)
                            .arg(QString(reply).remove(u'\r')));
          return;
        }
        const lockout_entry& e = list_.entries().back();
        emit entry_added(e.key, e.frequency());
        // The read stops, as a failure, once the list reaches max_entries.
        if (count + 1 >= max_entries) {
          finish(false, QStringLiteral("Stopped after %1 global lockouts").arg(count + 1));
          return;
        }
        next_frequency();
      },
      [this](link_io::failure) {
        reject(QStringLiteral("GLF"));
        finish(false, QStringLiteral("No reply to GLF after %1 lockouts").arg(list_.entries().size()));
      });
}

bool lockout_exchange::send() {
  if (busy()) return false;
  return begin(1, [this] { unlock_all(); });
}

void lockout_exchange::unlock_all() {
  emit status(QStringLiteral("Sending global lockouts"));
  std::vector<step> steps;
  // Every listed frequency is unlocked first and then only unmarked ones are locked, so marked
  // entries end up unlocked in the scanner.
  for (const lockout_entry& e : list_.entries())
    steps.push_back({QStringLiteral("ULF,") + e.digits(), io_.timing().lockout_pause});
  // The add that follows runs its own connection check, as it does when pressed.
  run(std::move(steps), [this] { check(1, [this] { lock_unmarked(); }); });
}

bool lockout_exchange::add_to_scanner() {
  if (busy()) return false;
  return begin(1, [this] { lock_unmarked(); });
}

void lockout_exchange::lock_unmarked() {
  emit status(QStringLiteral("Adding to the scanner's lockout list"));
  std::vector<step> steps;
  for (const lockout_entry& e : list_.entries())
    if (!e.marked) steps.push_back({QStringLiteral("LOF,") + e.digits(), io_.timing().lockout_pause});
  run(std::move(steps), [this] {
    check(1, [this] {
      // After locking, the list is read back so it shows what the scanner now holds.
      list_.clear();
      emit list_cleared();
      read_list();
    });
  });
}

}  // namespace kav
