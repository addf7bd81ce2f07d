// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small web service of our own on 127.0.0.1 that answers the requests of
// the RadioReference client from a table, over HTTPS with a certificate made
// for the test run (or plain HTTP), and misbehaves on request.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace kav::test {

class fake_rr_service : public QObject {
  Q_OBJECT
 public:
  enum class how {
    whole,  // the whole answer, then the connection closes
    hang,   // the headers and half the body, then nothing more
    drop,   // the headers and half the body, then the connection breaks
    late,   // the whole answer, but only after late_ms
  };
  struct answer {
    QByteArray body;
    int status = 200;
    QByteArray reason = "OK";
    how sent = how::whole;
  };

  explicit fake_rr_service(bool tls = true);
  ~fake_rr_service() override;

  // False when the certificate cannot be made or no port is free.
  bool start();
  // "https://127.0.0.1:PORT" (or http).
  QString base_url() const;
  // A PEM file with the certificate the service shows (its own authority);
  // made once per test run with the openssl tool.
  static QString ca_file();

  // The answer to a query ("sl=1"); an unknown query gets 404.
  void set_answer(const QString& query, const answer& a) { answers_[query] = a; }
  // Requests without these credentials get 401 and "Authorization Required".
  void require_account(const QString& user, const QString& password);

  // What arrived: the path and query of each request, and its Authorization header.
  QStringList requests;
  QList<QByteArray> authorizations;
  int late_ms = 400;
  // TLS connections whose handshake failed (the client refused the certificate).
  int failed_handshakes = 0;

 private:
  void serve(QTcpSocket* socket);
  void respond(QTcpSocket* socket, const QByteArray& head);

  bool tls_;
  std::unique_ptr<QTcpServer> server_;
  QHash<QString, answer> answers_;
  QByteArray expected_authorization_;
};

}  // namespace kav::test
