// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/rr_client.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "rr_fixture.h"

namespace kav::test {
namespace {

using rr::request_kind;

struct rr_client_test : ::testing::Test {
  fake_rr_service service;
  rr::client client;

  void SetUp() override {
    rr_app();
    ASSERT_TRUE(service.start()) << "no test certificate (openssl) or no free port";
    client.set_base_url(service.base_url());
    const auto trusted = client.set_ca_file(fake_rr_service::ca_file());
    ASSERT_TRUE(trusted.ok()) << trusted.message().toStdString();
    client.set_account(QStringLiteral(" scanner.fan "), QStringLiteral(" s3cret "));
    service.require_account(QStringLiteral("scanner.fan"), QStringLiteral("s3cret"));
  }
};

TEST_F(rr_client_test, every_request_goes_to_its_path_with_the_account) {
  const std::pair<request_kind, const char*> rows[] = {
      {request_kind::states, "sl=1"},   {request_kind::counties, "cl=1"}, {request_kind::state_agencies, "stid=1"},
      {request_kind::county, "ctid=1"}, {request_kind::agency, "aid=1"},  {request_kind::frequencies, "scid=1"},
  };
  for (const auto& [kind, query] : rows) {
    const QByteArray body = "<reply of " + QByteArray(query) + ">";
    service.set_answer(QLatin1String(query), {body});
    const rr_outcome out = fetch_and_wait(client, kind, QStringLiteral("1"));
    ASSERT_TRUE(out.body) << query << (out.why ? out.why->text.toStdString() : std::string(" no answer"));
    EXPECT_EQ(*out.body, body);
    EXPECT_EQ(service.requests.last(), QStringLiteral("/apps/xml1.1/?") + QLatin1String(query));
    EXPECT_EQ(service.authorizations.last(), "Basic " + QByteArray("scanner.fan:s3cret").toBase64());
  }
}

TEST_F(rr_client_test, the_states_of_the_connection_end_in_a_state_that_does_not_wait) {
  service.set_answer(QStringLiteral("sl=2"), {"<state_result></state_result>"});
  const rr_outcome out = fetch_and_wait(client, request_kind::states, QStringLiteral("2"));
  ASSERT_TRUE(out.body);
  using s = rr::link_state;
  for (s expected :
       {s::resolving_host, s::connecting, s::connected, s::request_sent, s::receiving_response, s::response_received})
    EXPECT_TRUE(out.states.contains(expected)) << rr::state_text(expected).toStdString();
  EXPECT_LT(out.states.indexOf(s::connecting), out.states.indexOf(s::request_sent));
  EXPECT_EQ(out.states.last(), s::disconnected);
  EXPECT_FALSE(rr::is_waiting(out.states.last()));
  EXPECT_TRUE(rr::is_waiting(s::request_sent));
  EXPECT_EQ(rr::state_text(s::resolving_host), QStringLiteral("RadioRefHostResolvingHost"));
  EXPECT_FALSE(client.busy());
}

TEST_F(rr_client_test, refusals_and_transfer_errors_say_what_happened) {
  struct row {
    const char* what;
    QString password;
    fake_rr_service::answer answer;
    QString title, text;
    bool account_refused;
  };
  const QString transfer = QStringLiteral("WebService error, firewall is blocking access.");
  const row rows[] = {
      {"wrong password", QStringLiteral("wrong"), {}, {}, rr::refused_message, true},
      {"not a member", QStringLiteral("s3cret"), {"<html>Access Denied</html>"}, {}, rr::not_member_message, true},
      {"407",
       QStringLiteral("s3cret"),
       {"proxy says no", 407, "Proxy Authentication Required"},
       {},
       rr::access_denied_message,
       true},
      {"401 without text", QStringLiteral("s3cret"), {"no", 401, "Unauthorized"}, {}, rr::access_denied_message, true},
      {"server error",
       QStringLiteral("s3cret"),
       {"oops", 500, "Internal Server Error"},
       transfer,
       QStringLiteral("500: Internal Server Error"),
       false},
      {"connection breaks",
       QStringLiteral("s3cret"),
       {QByteArray(4000, 'x'), 200, "OK", fake_rr_service::how::drop},
       transfer,
       rr::cut_short_message,
       false},
  };
  for (const auto& r : rows) {
    client.set_account(QStringLiteral("scanner.fan"), r.password);
    service.set_answer(QStringLiteral("cl=5"), r.answer);
    const rr_outcome out = fetch_and_wait(client, request_kind::counties, QStringLiteral("5"));
    ASSERT_TRUE(out.why) << r.what;
    EXPECT_FALSE(out.body) << r.what;
    EXPECT_EQ(out.why->title, r.title) << r.what;
    if (!r.text.isEmpty()) {
      EXPECT_EQ(out.why->text, r.text) << r.what;
    }
    EXPECT_FALSE(out.why->text.isEmpty()) << r.what;
    EXPECT_EQ(out.why->account_refused, r.account_refused) << r.what;
    EXPECT_EQ(out.states.last(), rr::link_state::disconnected) << r.what;
  }
}

TEST_F(rr_client_test, a_reply_that_never_ends_meets_the_time_limit) {
  service.set_answer(QStringLiteral("scid=9"), {QByteArray(2000, 'x'), 200, "OK", fake_rr_service::how::hang});
  client.set_time_limit(300);
  QElapsedTimer clock;
  clock.start();
  const rr_outcome out = fetch_and_wait(client, request_kind::frequencies, QStringLiteral("9"));
  ASSERT_TRUE(out.why);
  EXPECT_TRUE(out.why->text.contains(QStringLiteral("did not answer completely within 0.3 seconds")))
      << out.why->text.toStdString();
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_FALSE(client.busy());
}

TEST_F(rr_client_test, a_reply_past_the_size_limit_is_refused) {
  service.set_answer(QStringLiteral("scid=8"), {QByteArray(rr::max_reply_bytes + 100000, 'x')});
  const rr_outcome out = fetch_and_wait(client, request_kind::frequencies, QStringLiteral("8"), 10000);
  ASSERT_TRUE(out.why);
  EXPECT_TRUE(out.why->text.contains(QStringLiteral("too large"))) << out.why->text.toStdString();

  // A reply that passes the limit and then stalls ends as it passes, not at the time limit.
  service.set_answer(QStringLiteral("scid=7"),
                     {QByteArray(3 * rr::max_reply_bytes, 'x'), 200, "OK", fake_rr_service::how::hang});
  client.set_time_limit(60000);
  const rr_outcome stalled = fetch_and_wait(client, request_kind::frequencies, QStringLiteral("7"), 20000);
  ASSERT_TRUE(stalled.why);
  EXPECT_TRUE(stalled.why->text.contains(QStringLiteral("too large"))) << stalled.why->text.toStdString();
}

TEST_F(rr_client_test, cancelling_ends_the_request_without_an_answer) {
  service.set_answer(QStringLiteral("scid=9"), {QByteArray(2000, 'x'), 200, "OK", fake_rr_service::how::hang});
  bool answered = false;
  QObject::connect(&client, &rr::client::replied, [&] { answered = true; });
  QObject::connect(&client, &rr::client::failed, [&] { answered = true; });
  client.fetch(request_kind::frequencies, QStringLiteral("9"));
  ASSERT_TRUE(wait_for([&] { return !service.requests.isEmpty(); }));
  client.cancel();
  EXPECT_FALSE(client.busy());
  wait_for([] { return false; }, 200);
  EXPECT_FALSE(answered);
}

TEST(rr_client, an_untrusted_certificate_is_reported_and_nothing_is_sent) {
  rr_app();
  fake_rr_service service;
  ASSERT_TRUE(service.start());
  service.set_answer(QStringLiteral("sl=1"), {"<state_result></state_result>"});
  rr::client client;  // no certificate authority file
  client.set_base_url(service.base_url());
  client.set_account(QStringLiteral("user"), QStringLiteral("s3cret"));
  const rr_outcome out = fetch_and_wait(client, request_kind::states, QStringLiteral("1"));
  ASSERT_TRUE(out.why);
  EXPECT_EQ(out.why->title, QStringLiteral("The certificate of the service is not trusted."));
  EXPECT_TRUE(out.why->text.startsWith(QStringLiteral("127.0.0.1: "))) << out.why->text.toStdString();
  EXPECT_TRUE(service.requests.isEmpty());
}

TEST(rr_client, plain_http_only_to_this_computer) {
  struct row {
    const char* url;
    const char* problem;  // start of the problem, "" when allowed
  };
  const row rows[] = {
      {"https://service.example", ""},
      {"http://127.0.0.1:8080", ""},
      {"http://localhost", ""},
      {"http://[::1]:99", ""},
      {"http://service.example", "Plain http"},
      {"http://192.0.2.7", "Plain http"},
      {"", "no URL"},
      {"ftp://service.example", "The address"},
      {"https://fan:s3cret@service.example", "The address https://service.example holds a user name or password"},
      {"http://fan@127.0.0.1:8080", "The address http://127.0.0.1:8080 holds a user name"},
  };
  for (const auto& r : rows) {
    const QUrl url = rr::request_url(QLatin1String(r.url), request_kind::states, QStringLiteral("1"));
    const QString problem = rr::address_problem(url);
    if (*r.problem) {
      EXPECT_TRUE(problem.startsWith(QLatin1String(r.problem))) << r.url << ": " << problem.toStdString();
    } else {
      EXPECT_TRUE(problem.isEmpty()) << r.url << ": " << problem.toStdString();
      EXPECT_EQ(url.path(), QStringLiteral("/apps/xml1.1/"));
    }
  }

  rr_app();
  rr::client client;
  client.set_base_url(QStringLiteral("http://192.0.2.7"));
  client.set_account(QStringLiteral("user"), QStringLiteral("s3cret"));
  const rr_outcome out = fetch_and_wait(client, request_kind::states, QStringLiteral("1"), 1000);
  ASSERT_TRUE(out.why);
  EXPECT_TRUE(out.why->text.startsWith(QStringLiteral("Plain http")));
  EXPECT_FALSE(client.busy());

  fake_rr_service plain(false);
  ASSERT_TRUE(plain.start());
  plain.set_answer(QStringLiteral("sl=1"), {"<state_result></state_result>"});
  client.set_base_url(plain.base_url());
  const rr_outcome local = fetch_and_wait(client, request_kind::states, QStringLiteral("1"));
  EXPECT_TRUE(local.body);
}

}  // namespace
}  // namespace kav::test
