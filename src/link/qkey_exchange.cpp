// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qkey_exchange.h"

#include "link/converters.h"
#include "model/base/fields.h"

namespace kav {

// Places past the end of a short status count as unticked, and only "1" ticks. For example, "12"
// ticks box 0 and leaves boxes 1 to 9 clear.
std::array<bool, qkey_boxes> qkey_ticked(const QString& status) {
  std::array<bool, qkey_boxes> out{};
  for (int b = 0; b < qkey_boxes; ++b) out[b] = b < status.size() && status[b] == u'1';
  return out;
}

std::array<bool, qkey_boxes> qkey_green(const QString& status) {
  std::array<bool, qkey_boxes> out{};
  for (int b = 0; b < qkey_boxes; ++b) out[b] = b < status.size() && status[b] == u'2';
  return out;
}

// The text starts as 100 copies of "1" and only the first ten places are overwritten, so places 11
// to 100 always come out as "1".
QString qkey_status_from_boxes(const std::array<bool, qkey_boxes>& ticked) {
  QString status(qkey_status_size, u'1');
  for (int b = 0; b < qkey_boxes; ++b) status[b] = ticked[b] ? u'1' : u'2';
  return status;
}

// "12" becomes "12" followed by 98 copies of "1"; a text longer than 100 characters is cut to 100.
QString full_qkey_status(const QString& status) {
  return status.left(qkey_status_size).leftJustified(qkey_status_size, u'1');
}

// Starting from `current` lets a missing or short block keep its old places. Block i fills places
// 10*(i-1) to 10*(i-1)+9, so character 4 of block 3 lands at place 24.
QString qkey_status_from_reply(const QString& current, const QString& reply) {
  QString status = full_qkey_status(current);
  for (int i = 1; i <= 10; ++i) {
    const QString block = line_field(reply, i, 0);
    for (int j = 0; j < 10 && j < block.size(); ++j) {
      const QChar c = block[j];
      if (c == u'0' || c == u'1' || c == u'2') status[10 * (i - 1) + j] = c;
    }
  }
  return status;
}

bool qkey_exchange::read(const QString& current) {
  if (busy()) return false;
  // `status_` starts from `current` so that places the reply does not carry keep their earlier
  // characters.
  status_ = full_qkey_status(current);
  return begin(1, [this] {
    emit status(QStringLiteral("Reading system quick keys"));
    run({step{QStringLiteral("QSL"), io_.timing().settings_pause,
              [this](const QString& reply) {
                // A reply that does not answer QSL leaves `status_` untouched and records the
                // rejection, and `finish` reports it.
                if (answers(reply, QStringLiteral("QSL"))) status_ = qkey_status_from_reply(status_, reply);
                else reject(QStringLiteral("QSL"));
              }}},
        [this] {
          leave(0, [this] {
            emit progress(100);
            finish(rejected().isEmpty(), rejected().isEmpty() ? QStringLiteral("System quick keys read")
                                                              : QStringLiteral("No answer to QSL"));
          });
        });
  });
}

bool qkey_exchange::send(const QString& s) {
  if (busy()) return false;
  // The status is cut or filled to 100 characters before `qsl_command` builds the line from it,
  // and `qkeys()` then returns this normalised text.
  status_ = full_qkey_status(s);
  return begin(1, [this] {
    emit status(QStringLiteral("Sending system quick keys"));
    run({step{qsl_command(status_), io_.timing().qsl_send_pause}}, [this] {
      leave(0, [this] {
        emit progress(100);
        finish(rejected().isEmpty(), rejected().isEmpty() ? QStringLiteral("System quick keys sent")
                                                          : QStringLiteral("QSL not accepted by the scanner"));
      });
    });
  });
}

}  // namespace kav
