// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The asynchronous client of the RadioReference web service: one request at
// a time over HTTPS, with the account as HTTP credentials, a time limit and
// the connection's progress as signals. Replies are handed on as bytes for
// rr_parser; the account's password never leaves this object except in the
// request's Authorization header.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "io/rr_parser.h"
#include "model/base/result.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace kav {
class settings_store;
}

namespace kav::rr {

enum class link_state {
  resolving_host,
  host_resolved,
  connecting,
  connected,
  requesting,
  request_sent,
  receiving_response,
  response_received,
  disconnecting,
  disconnected,
  response_completed,
  error
};
// The state as the status line shows it ("RadioRefConnecting").
QString state_text(link_state s);
// The lists wait (status "WAIT") in every state but these two.
inline bool is_waiting(link_state s) { return s != link_state::response_received && s != link_state::disconnected; }

// Why a request gave no reply, in the words the user reads.
struct failure {
  QString title;  // of a message box; empty for a plain message
  QString text;
  QString status_line;           // empty: the status line keeps what it shows
  bool account_refused = false;  // the selection panel turns light red
};

constexpr int default_time_limit_ms = 30000;
// What Qt may hold of a reply before it is taken.
constexpr qint64 reply_chunk_bytes = 64 * 1024;
// The time limits a user may choose, in seconds.
constexpr int min_time_limit_s = 1;
constexpr int max_time_limit_s = 3600;

// A reply whose body broke off after the service had answered "200 OK".
inline const QString cut_short_message =
    QStringLiteral("The reply of the service was cut short; nothing of it was used.");

// The importer's settings in the settings store: "country" (code, default
// "1"), "url" (the service's address), "cafile" (certificate authorities
// trusted besides the system's) and "save". The password is never among them.
struct service_settings {
  QString country;
  QString url;
  QString ca_file;

  static service_settings load(const settings_store& store);
  // Written when the window closes.
  void save(settings_store& store) const;
};

// The address of a request: the path of `kind` on the host of `base`.
QUrl request_url(const QString& base, request_kind kind, const QString& id);
// Why no request may go to `url`: "no URL", a user name or password in the
// address, plain http to another computer, or an address that is not
// http(s). Empty when it may.
QString address_problem(const QUrl& url);

class client : public QObject {
  Q_OBJECT
 public:
  explicit client(QObject* parent = nullptr);
  ~client() override;

  // The service's address ("https://host[:port]"); requests go to the fixed paths on it.
  void set_base_url(const QString& base) { base_ = base; }
  // Name and password are trimmed, as typed into the boxes.
  void set_account(const QString& user, const QString& password);
  // Certificate authorities (PEM) trusted besides the system's, for a service
  // with its own certificate; a problem (the file, and what to tell the user)
  // when none can be read, and the ones trusted before stay. An empty path
  // trusts the system's authorities only.
  result<> set_ca_file(const QString& path);
  void set_time_limit(int ms) { time_limit_ms_ = ms; }

  // Starts a request; it ends with exactly one of replied() or failed().
  // A request still running is cancelled first.
  void fetch(request_kind kind, const QString& id);
  // Aborts the running request; neither replied() nor failed() follows.
  void cancel();
  bool busy() const { return reply_ != nullptr; }

 signals:
  void state_changed(kav::rr::link_state state);
  void replied(kav::rr::request_kind kind, const QByteArray& body);
  void failed(kav::rr::request_kind kind, const kav::rr::failure& why);

 private:
  void set_state(link_state s);
  // Moves what has arrived of the reply into body_.
  void take_body();
  void finish();
  void end(const failure* why, const QByteArray& body);

  QNetworkAccessManager* net_;
  QNetworkReply* reply_ = nullptr;
  QTimer limit_;
  QString base_, user_, password_;
  QList<QSslCertificate> extra_cas_;
  int time_limit_ms_ = default_time_limit_ms;
  request_kind kind_ = request_kind::states;
  bool connected_ = false;
  bool timed_out_ = false;
  bool too_large_ = false;
  QByteArray body_;  // the reply as far as it has arrived
  QString certificate_problem_;
};

}  // namespace kav::rr
