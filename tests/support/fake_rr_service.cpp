// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_rr_service.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include "support/run_program.h"

namespace kav::test {
namespace {

struct test_certificate {
  QTemporaryDir dir;
  QString cert_path, key_path;
  bool made = false;

  test_certificate() {
    cert_path = dir.filePath(QStringLiteral("cert.pem"));
    key_path = dir.filePath(QStringLiteral("key.pem"));
    run_options options;
    options.limit_ms = 20000;
    const run_result openssl = run_program(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
         QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
         QStringLiteral("-keyout"), key_path, QStringLiteral("-out"), cert_path},
        options);
    made = openssl.code == 0 && QFile::exists(cert_path);
  }
};

// A function-local static, so openssl runs at most once per process, and only once a test first
// needs the certificate.
test_certificate& certificate() {
  static test_certificate c;
  return c;
}

QByteArray read_file(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

fake_rr_service::fake_rr_service(bool tls) : tls_(tls) {}
fake_rr_service::~fake_rr_service() = default;

// Empty when the certificate could not be made.
QString fake_rr_service::ca_file() { return certificate().made ? certificate().cert_path : QString(); }

// In TLS mode the server shows the test certificate and does not ask the client for one. A
// handshake that fails or takes longer than 2000 ms is counted in failed_handshakes.
bool fake_rr_service::start() {
  if (tls_) {
    if (!certificate().made) return false;
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(read_file(certificate().cert_path)));
    conf.setPrivateKey(QSslKey(read_file(certificate().key_path), QSsl::Ec));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(conf);
    server->setHandshakeTimeout(2000);
    connect(server.get(), &QSslServer::errorOccurred, this,
            [this](QSslSocket*, QAbstractSocket::SocketError) { ++failed_handshakes; });
    server_ = std::move(server);
  } else {
    server_ = std::make_unique<QTcpServer>();
  }
  // One signal can stand for several waiting connections, so the queue is drained completely each
  // time.
  connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
    while (QTcpSocket* s = server_->nextPendingConnection()) serve(s);
  });
  // No port is given, so the system picks a free one; base_url reads it back and shows 0 before
  // start or after a failed listen.
  return server_->listen(QHostAddress::LocalHost);
}

QString fake_rr_service::base_url() const {
  return QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? u"https" : u"http").arg(server_ ? server_->serverPort() : 0);
}

void fake_rr_service::require_account(const QString& user, const QString& password) {
  // The header value the client must send: "Basic " followed by the Base64 of "user:password",
  // compared byte for byte in respond.
  expected_authorization_ = "Basic " + (user + u':' + password).toUtf8().toBase64();
}

void fake_rr_service::serve(QTcpSocket* socket) {
  // Each socket deletes itself once the client or the service closes the connection.
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  // The buffer is shared so that every readyRead call adds to the same bytes until the blank line
  // that ends the headers arrives.
  auto buffer = std::make_shared<QByteArray>();
  const auto read = [this, socket, buffer] {
    *buffer += socket->readAll();
    const qsizetype end = buffer->indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = buffer->left(end);
    // Only the header block is kept; a request body and any bytes after the blank line are
    // dropped.
    buffer->clear();
    respond(socket, head);
  };
  connect(socket, &QTcpSocket::readyRead, this, read);
  // The request may have come with the end of the handshake.
  if (socket->bytesAvailable() > 0) read();
}

void fake_rr_service::respond(QTcpSocket* socket, const QByteArray& head) {
  const QList<QByteArray> lines = head.split('\n');
  // The target is the second word of the request line, such as "/?sl=1"; only the part after "?"
  // is looked up in the answer table.
  const QList<QByteArray> request_line = lines.value(0).trimmed().split(' ');
  const QString target = QString::fromLatin1(request_line.value(1));
  QByteArray authorization;
  for (const QByteArray& line : lines)
    if (line.toLower().startsWith("authorization:")) authorization = line.mid(14).trimmed();
  // Every request is recorded before an answer is chosen, so refused and unknown requests appear
  // too.
  requests << target;
  authorizations << authorization;

  answer a;
  const qsizetype q = target.indexOf(u'?');
  // The credentials are checked first, so a wrong or missing Authorization header gets 401 even
  // for a query that has an answer.
  if (!expected_authorization_.isEmpty() && authorization != expected_authorization_) {
    a = {"<html><head><title>401 Authorization Required</title></head></html>", 401, "Authorization Required"};
  } else if (q >= 0 && answers_.contains(target.mid(q + 1))) {
    a = answers_.value(target.mid(q + 1));
  } else {
    a = {"not here", 404, "Not Found"};
  }

  // Content-Length always gives the whole body, so the half body sent by hang and drop leaves the
  // client short of what it was promised.
  QByteArray out =
      "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n" +
      (a.status == 401 ? "WWW-Authenticate: Basic realm=\"RadioReference\"\r\n" : "") +
      "Content-Type: text/xml\r\nConnection: close\r\nContent-Length: " + QByteArray::number(a.body.size()) +
      "\r\n\r\n";
  if (a.sent == how::late) {
    // The socket is the timer's context, so the late answer is never sent if the socket is deleted
    // first.
    QTimer::singleShot(late_ms, socket, [socket, all = out + a.body] {
      socket->write(all);
      socket->disconnectFromHost();
    });
    return;
  }
  if (a.sent == how::whole) {
    socket->write(out + a.body);
    socket->disconnectFromHost();
    return;
  }
  // For hang and drop, a 10-byte body sends 5 bytes. Hang then leaves the connection open; drop
  // breaks it with abort.
  socket->write(out + a.body.left(a.body.size() / 2));
  socket->flush();
  if (a.sent == how::drop) socket->abort();
}

}  // namespace kav::test
