// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/settings_exchange.h"

namespace kav {
namespace {

// Builds the result text. For example, done "Settings read" with rejected {"CSG","BLT"} gives
// "Settings read; not accepted by the scanner: CSG BLT". Each not_kept entry is a whole line that
// can hold commas and spaces, so those entries are joined with "; " instead of a space.
QString outcome(const QString& done, const QStringList& rejected, const QStringList& not_kept = {}) {
  QString text = done;
  if (!rejected.isEmpty()) text += QStringLiteral("; not accepted by the scanner: ") + rejected.join(u' ');
  if (!not_kept.isEmpty())
    text += QStringLiteral("; the scanner holds otherwise: ") + not_kept.join(QStringLiteral("; "));
  return text;
}

}  // namespace

// The busy check runs before settings_ is touched, so an exchange already running keeps its
// values.
bool settings_exchange::read(const scanner_settings& current) {
  if (busy()) return false;
  // The read starts from the caller's values, so a field whose reply fails to parse keeps its old
  // value instead of going blank.
  settings_ = current;
  return begin(0, [this] {
    emit status(QStringLiteral("Reading settings from scanner"));
    read_steps();
  });
}

void settings_exchange::read_steps() {
  const int q = io_.timing().settings_pause;
  using apply_fn = bool (*)(scanner_settings&, const QString&);
  // Makes a query step whose reply `apply` parses into settings_. A reply that does not parse
  // records the command as rejected, and the read goes on with the next step.
  auto get = [this, q](const QString& command, apply_fn apply, int progress = -1) {
    return step{command, q,
                [this, command, apply](const QString& reply) {
                  if (!apply(settings_, reply)) reject(command);
                },
                progress};
  };
  // The steps run in this order. 10, 15 and 20 are progress marks; the other steps pass -1.
  std::vector<step> steps{
      get(QStringLiteral("CSG"), apply_csg, 10),
      get(QStringLiteral("SCO"), apply_sco, 15),
      get(QStringLiteral("MDL"), apply_mdl),
      step{QStringLiteral("VER"), q,
           [this](const QString& reply) {
             // The firmware text is emitted only after VER parsed and only when it holds four or
             // more characters.
             if (!apply_ver(settings_, reply)) reject(QStringLiteral("VER"));
             else if (settings_.firmware.size() >= 4) emit firmware_read(settings_.firmware);
           }},
      get(QStringLiteral("BLT"), apply_blt),
      get(QStringLiteral("BSV"), apply_bsv),
      get(QStringLiteral("KBP"), apply_kbp, 20),
      get(QStringLiteral("PRI"), apply_pri),
      get(QStringLiteral("OMS"), apply_oms),
      get(QStringLiteral("CLC"), apply_clc),
  };
  // There is one CSP query per search range. Its progress mark 56 + 4·row gives 60 for row 1 and
  // 64 for row 2.
  for (int row = 1; row <= range_count; ++row) {
    const QString command = QStringLiteral("CSP,") + QString::number(range_number(row));
    steps.push_back(step{command, q,
                         [this, row, command](const QString& reply) {
                           if (!apply_csp(settings_, row, reply)) reject(command);
                         },
                         56 + 4 * row});
  }
  run(std::move(steps), [this] {
    leave(io_.timing().short_pause, [this] {
      emit progress(100);
      // The read succeeds only when no command was rejected; rejected commands are named in the
      // text.
      finish(rejected().isEmpty(), outcome(QStringLiteral("Settings read"), rejected()));
    });
  });
}

bool settings_exchange::send(const scanner_settings& s, bool keep_read_ranges) {
  if (busy()) return false;
  // keep_read_ranges goes to tidy_for_send. not_kept_ is cleared for each send, so lines from an
  // earlier send never reach this one.
  settings_ = tidy_for_send(s, keep_read_ranges);
  not_kept_.clear();
  return begin(0, [this] {
    emit status(QStringLiteral("Sending settings to scanner"));
    send_steps();
  });
}

void settings_exchange::send_steps() {
  const int q = io_.timing().settings_pause;
  const int brief = io_.timing().short_pause;
  const scanner_settings& s = settings_;
  std::vector<step> steps{
      {sco_command(s), q},     {clc_command(s), q},     {cnt_command(s), q},     {csg_command(s), q},
      {oms_command(s), brief}, {blt_command(s), brief}, {bsv_command(s), brief}, {kbp_command(s), brief},
  };
  // A command that comes out empty is not sent, both here and for each range below. The same test
  // decides which ranges are read back.
  if (const QString pri = pri_command(s); !pri.isEmpty()) steps.push_back({pri, brief});
  for (int row = 1; row <= range_count; ++row)
    if (const QString csp = csp_command(s, row); !csp.isEmpty()) steps.push_back({csp, q});
  // Each range sent is read back, so a value the scanner did not take is named
  // rather than reported as sent.
  for (int row = 1; row <= range_count; ++row)
    if (!csp_command(s, row).isEmpty()) steps.push_back(read_back(row, true));
  const int count = int(steps.size());
  // Progress is spread over 1 to 95. For example, 20 steps give 4, 9, 14 … 95, and 100 comes only
  // at the end.
  for (int i = 0; i < count; ++i) steps[i].progress = (i + 1) * 95 / count;
  run(std::move(steps), [this, q, brief] {
    // The scanner keeps the name it holds for a name sent empty: a blank clears it.
    std::vector<step> again;
    // This second pass sends each queued row again with the name " " and reads it back with
    // may_blank false. A name still kept then is reported and not queued once more.
    for (int row : names_to_blank_) {
      scanner_settings blank = settings_;
      blank.ranges[std::size_t(row - 1)].tag = QStringLiteral(" ");
      again.push_back({csp_command(blank, row), q});
      again.push_back(read_back(row, false));
    }
    // Cleared here, so a later send starts with no rows queued.
    names_to_blank_.clear();
    run(std::move(again), [this, brief] {
      io_.pause(brief, [this, brief] {
        io_.flush();
        leave(brief, [this] {
          emit progress(100);
          // A send counts as done only when no command was rejected and no range reads back
          // otherwise than sent.
          finish(rejected().isEmpty() && not_kept_.isEmpty(),
                 outcome(QStringLiteral("Settings sent"), rejected(), not_kept_));
        });
      });
    });
  });
}

wide_exchange::step settings_exchange::read_back(int row, bool may_blank) {
  const QString command = QStringLiteral("CSP,") + QString::number(range_number(row));
  return step{
      command, io_.timing().settings_pause, [this, row, may_blank, command](const QString& reply) {
        // The reply is parsed into a copy, and both values are rebuilt as CSP commands. The
        // compare therefore sees the same formatting the send used, and settings_ keeps the values
        // sent.
        scanner_settings held = settings_;
        if (!apply_csp(held, row, reply)) return reject(command);
        const QString sent = csp_command(settings_, row);
        const QString got = csp_command(held, row);
        // Equal commands mean the scanner holds the range exactly as sent.
        if (got == sent) return;
        search_range& range = held.ranges[std::size_t(row - 1)];
        const QString kept_name = range.tag;
        // With the held name cleared, the commands match only when the name is the sole
        // difference.
        range.tag.clear();
        // Only a sent empty name that the scanner kept is queued for the blank pass instead of
        // being reported now.
        if (may_blank && settings_.ranges[std::size_t(row - 1)].tag.isEmpty() && csp_command(held, row) == sent) {
          names_to_blank_.push_back(row);
          return;
        }
        // Fields 2.. of a range command: name, start, end, then the rest.
        const QStringList a = sent.split(u','), b = got.split(u',');
        QStringList fields;
        // Field 2 is the name. An empty sent name is reported as not cleared; otherwise the report
        // names the name the scanner holds.
        if (a.value(2) != b.value(2))
          fields.append(a.value(2).isEmpty() ? QStringLiteral("name not cleared, still \"%1\"").arg(kept_name)
                                             : QStringLiteral("name \"%1\"").arg(kept_name));
        // The limits reported are the ones parsed from the reply, that is, what the scanner holds.
        if (a.mid(3, 2) != b.mid(3, 2)) fields.append(QStringLiteral("limits %1 - %2").arg(range.start, range.end));
        if (a.mid(5) != b.mid(5)) fields.append(QStringLiteral("other values"));
        // One line per range, for example "search range 3: limits 118.0000 - 137.0000, other
        // values".
        not_kept_.append(QStringLiteral("search range %1: %2").arg(row).arg(fields.join(QStringLiteral(", "))));
      }};
}

}  // namespace kav
