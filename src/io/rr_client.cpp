// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/rr_client.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <utility>

#include "model/settings/settings_store.h"

namespace kav::rr {
namespace {

const QString transfer_title = QStringLiteral("WebService error, firewall is blocking access.");
const QString no_connection = QStringLiteral("No connection, check firewall/username/password settings");

// True for "localhost" in any case or an IP literal that is a loopback address; any other host
// name gives a null QHostAddress and so false.
bool is_loopback(const QString& host) {
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

service_settings service_settings::load(const settings_store& store) {
  return {store.get(QStringLiteral("country"), QStringLiteral("1x")),
          store.get(QStringLiteral("url"), QStringLiteral("https://www.radioreference.comx")),
          store.get(QStringLiteral("cafile"), QStringLiteral("x"))};
}

// Besides the three values, "save" is set to "1".
void service_settings::save(settings_store& store) const {
  store.put(QStringLiteral("country"), country);
  store.put(QStringLiteral("url"), url);
  store.put(QStringLiteral("cafile"), ca_file);
  store.put(QStringLiteral("save"), QStringLiteral("1"));
}

// Each state maps to a fixed key; a value outside the enum gives an empty string.
QString state_text(link_state s) {
  switch (s) {
    case link_state::resolving_host: return QStringLiteral("RadioRefHostResolvingHost");
    case link_state::host_resolved: return QStringLiteral("RadioRefHostResolved");
    case link_state::connecting: return QStringLiteral("RadioRefConnecting");
    case link_state::connected: return QStringLiteral("RadioRefConnected");
    case link_state::requesting: return QStringLiteral("RadioRefRequesting");
    case link_state::request_sent: return QStringLiteral("RadioRefRequestSent");
    case link_state::receiving_response: return QStringLiteral("RadioRefReceivingResponse");
    case link_state::response_received: return QStringLiteral("RadioRefResponseReceived");
    case link_state::disconnecting: return QStringLiteral("RadioRefDisconnecting");
    case link_state::disconnected: return QStringLiteral("RadioRefDisconnected");
    case link_state::response_completed: return QStringLiteral("RadioRefResponseCompleted");
    case link_state::error: return QStringLiteral("RadioRefError");
  }
  return {};
}

// An empty or invalid base gives an empty URL, which address_problem reports as "no URL".
QUrl request_url(const QString& base, request_kind kind, const QString& id) {
  const QUrl b(base.trimmed());
  if (base.trimmed().isEmpty() || !b.isValid()) return {};
  // Only the service's address counts: the paths are fixed.
  return b.resolved(QUrl(request_path(kind, id)));
}

QString address_problem(const QUrl& url) {
  if (url.isEmpty() || url.host().isEmpty()) return QStringLiteral("no URL");
  // A password in an address would end up in logs, settings and the systems' website field.
  if (!url.userInfo().isEmpty())
    return QStringLiteral(
               "The address %1 holds a user name or password. The account is given on its own, the password never "
               "in an address.")
        .arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery));
  // The scheme is lowercased, so "HTTPS" passes too.
  const QString scheme = url.scheme().toLower();
  if (scheme == u"https") return {};
  if (scheme == u"http") {
    if (is_loopback(url.host())) return {};
    return QStringLiteral(
               "Plain http sends the password readably; it is only used to this computer. "
               "Use an https:// address for %1.")
        .arg(url.host());
  }
  return QStringLiteral("The address %1 is not an http or https address.").arg(url.toDisplayString());
}

client::client(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)) {
  limit_.setSingleShot(true);
  // timed_out_ is set before abort, so finish, which the abort triggers, reports the timeout
  // rather than the cancelled transfer.
  connect(&limit_, &QTimer::timeout, this, [this] {
    if (!reply_) return;
    timed_out_ = true;
    reply_->abort();
  });
}

// Cancelling here drops any outstanding reply, so it cannot call back into a destroyed client.
client::~client() { cancel(); }

void client::set_account(const QString& user, const QString& password) {
  user_ = user.trimmed();
  // Blanks at either end of the password are dropped as well.
  password_ = password.trimmed();
}

result<> client::set_ca_file(const QString& path) {
  if (path.isEmpty()) {
    extra_cas_.clear();
    return {};
  }
  const auto certificates = QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
  // When nothing can be read, the certificates set earlier stay in use.
  if (certificates.isEmpty())
    return result<>::failed(path, QStringLiteral("No certificate could be read from %1.").arg(path));
  extra_cas_ = certificates;
  return {};
}

// No state is stored; each call only emits.
void client::set_state(link_state s) { emit state_changed(s); }

void client::fetch(request_kind kind, const QString& id) {
  // Only one request runs at a time: starting a new one drops any reply still open.
  cancel();
  kind_ = kind;
  const QUrl url = request_url(base_, kind, id);
  if (const QString problem = address_problem(url); !problem.isEmpty()) {
    // The address problem is reported without touching the network; reply_ stays null.
    const failure why{{}, problem, problem, false};
    emit failed(kind, why);
    return;
  }
  QNetworkRequest request(url);
  // A redirect would carry the credentials to an address nobody chose.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Basic authentication sends "user:password" as UTF-8 in Base64, and only when either value is
  // set.
  if (!user_.isEmpty() || !password_.isEmpty())
    request.setRawHeader("Authorization", "Basic " + (user_ + u':' + password_).toUtf8().toBase64());
  if (url.scheme().toLower() == u"https") {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The extra authorities are added to the system defaults, not put in their place.
    tls.addCaCertificates(extra_cas_);
    request.setSslConfiguration(tls);
  }
  // The per-request flags and buffers are reset before the request starts, because its signals
  // report into them.
  connected_ = timed_out_ = too_large_ = false;
  body_.clear();
  certificate_problem_.clear();
  set_state(link_state::resolving_host);
  reply_ = net_->get(request);
  QNetworkReply* r = reply_;
  connect(r, &QNetworkReply::socketStartedConnecting, this, [this] {
    set_state(link_state::host_resolved);
    set_state(link_state::connecting);
  });
  // encrypted fires only for https; connected_ keeps requestSent from emitting connected a second
  // time.
  connect(r, &QNetworkReply::encrypted, this, [this] {
    connected_ = true;
    set_state(link_state::connected);
  });
  connect(r, &QNetworkReply::requestSent, this, [this] {
    // For plain http no encrypted signal comes, so connected is emitted here first.
    if (!connected_) set_state(link_state::connected);
    connected_ = true;
    set_state(link_state::requesting);
    set_state(link_state::request_sent);
  });
  connect(r, &QNetworkReply::metaDataChanged, this, [this] { set_state(link_state::receiving_response); });
  // Qt's own buffer is kept small, so the network is read only as fast as the
  // body is taken here, and a reply past the limit ends as soon as it passes it.
  r->setReadBufferSize(reply_chunk_bytes);
  connect(r, &QNetworkReply::readyRead, this, &client::take_body);
  // Never ignored: an untrusted certificate ends the request.
  connect(r, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
    QStringList texts;
    for (const auto& e : errors) texts << e.errorString();
    certificate_problem_ = texts.join(QStringLiteral("; "));
  });
  connect(r, &QNetworkReply::finished, this, &client::finish);
  // The time limit covers the whole transfer, from here until finished.
  limit_.start(time_limit_ms_);
}

void client::cancel() {
  limit_.stop();
  if (!reply_) return;
  QNetworkReply* r = reply_;
  // reply_ is cleared and the reply disconnected before abort, so the finished signal from the
  // abort never reaches finish.
  reply_ = nullptr;
  r->disconnect(this);
  r->abort();
  r->deleteLater();
  set_state(link_state::disconnected);
}

void client::take_body() {
  if (!reply_) return;
  // At most one byte past the limit is taken. With a limit of 1000 and 990 bytes held, up to 11
  // are read; reaching 1001 marks the reply too large.
  body_ += reply_->read(max_reply_bytes + 1 - body_.size());
  if (body_.size() > max_reply_bytes) {
    too_large_ = true;
    // abort triggers finished, and finish then sees too_large_.
    if (!reply_->isFinished()) reply_->abort();
  }
}

void client::finish() {
  limit_.stop();
  QNetworkReply* r = reply_;
  // With no reply outstanding there is nothing to report.
  if (!r) return;
  // Takes what is left in Qt's buffer unless the limit is already passed.
  if (!too_large_) take_body();
  const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QString reason = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  const QByteArray body = std::exchange(body_, {});
  const auto error = r->error();
  const QString error_text = r->errorString();

  failure why;
  bool failed_request = true;
  // Timeout and size come first, because both end in an abort whose cancel error would otherwise
  // read as a plain network failure.
  if (timed_out_) {
    why = {transfer_title,
           QStringLiteral("The service did not answer completely within %1 seconds.").arg(time_limit_ms_ / 1000.0),
           no_connection};
  } else if (too_large_) {
    why = {{},
           QStringLiteral("The reply of the service is too large (more than %1 bytes).").arg(max_reply_bytes),
           QStringLiteral("The reply was too large")};
  } else if (!certificate_problem_.isEmpty()) {
    why = {QStringLiteral("The certificate of the service is not trusted."),
           QStringLiteral("%1: %2. Nothing was sent. A service with its own certificate needs its certificate "
                          "authority file (setting \"cafile\", kavctl --cafile).")
               .arg(r->url().host(), certificate_problem_),
           QStringLiteral("No connection, the certificate of the service is not trusted")};
  } else if (body.contains("Authorization Required")) {
    // The body's refusal text is checked before the status, so the service's own refusal page
    // decides the message.
    why = {{}, refused_message, no_connection, true};
  } else if (body.contains("Access Denied")) {
    why = {{}, not_member_message, no_connection, true};
  } else if (status == 401 || status == 407) {
    why = {{}, access_denied_message, no_connection, true};
  } else if (status == 200 && error != QNetworkReply::NoError) {
    // The headers said all is well, but the body broke off: not a reply at all.
    why = {transfer_title, cut_short_message, no_connection};
  } else if (error != QNetworkReply::NoError || (status != 0 && status != 200)) {
    // With a status the text is, for example, "404: Not Found"; without one (no HTTP answer at
    // all) it is Qt's error text.
    why = {transfer_title, status ? QString::number(status) + QStringLiteral(": ") + reason : error_text,
           no_connection};
  } else {
    // Success means no network error and a status of 200 or none.
    failed_request = false;
  }
  end(failed_request ? &why : nullptr, body);
}

void client::end(const failure* why, const QByteArray& body) {
  // reply_ is cleared before any signal, so a slot that calls fetch starts a fresh request.
  QNetworkReply* r = reply_;
  reply_ = nullptr;
  r->disconnect(this);
  r->deleteLater();
  // The kind is copied first, since a slot calling fetch would overwrite kind_.
  const request_kind kind = kind_;
  if (why) {
    // A failure reports error then disconnected; a success reports four states in order and then
    // emits replied.
    set_state(link_state::error);
    set_state(link_state::disconnected);
    emit failed(kind, *why);
    return;
  }
  set_state(link_state::response_received);
  set_state(link_state::response_completed);
  set_state(link_state::disconnecting);
  set_state(link_state::disconnected);
  emit replied(kind, body);
}

}  // namespace kav::rr
