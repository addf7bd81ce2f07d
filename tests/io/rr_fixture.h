// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the RadioReference tests: an event loop, a fake service with
// small canned replies, and one request run to its end.
#include <QCoreApplication>
#include <optional>

#include "io/rr_client.h"
#include "support/fake_rr_service.h"
#include "support/wait_for.h"

namespace kav::test {

inline QCoreApplication& rr_app() {
  static int argc = 1;
  static char name[] = "rr_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// What one request ended with, and the states it went through.
struct rr_outcome {
  std::optional<QByteArray> body;
  std::optional<rr::failure> why;
  QList<rr::link_state> states;
  bool ended() const { return body || why; }
};

inline rr_outcome fetch_and_wait(rr::client& c, rr::request_kind kind, const QString& id, int limit_ms = 5000) {
  rr_app();
  rr_outcome out;
  const auto a = QObject::connect(&c, &rr::client::state_changed, [&](rr::link_state s) { out.states << s; });
  const auto b =
      QObject::connect(&c, &rr::client::replied, [&](rr::request_kind, const QByteArray& body) { out.body = body; });
  const auto f =
      QObject::connect(&c, &rr::client::failed, [&](rr::request_kind, const rr::failure& why) { out.why = why; });
  c.fetch(kind, id);
  wait_for([&] { return out.ended(); }, limit_ms);
  QObject::disconnect(a);
  QObject::disconnect(b);
  QObject::disconnect(f);
  return out;
}

// A county with two categories, three subcategories and an agency, and the frequencies of each subcategory.
inline const QByteArray county_reply =
    "<?xml version=\"1.0\"?>\n<county_trs_result>\n"
    "<cat cid=\"1\" name=\"Law Enforcement\">\n"
    "<subcat scid=\"101\" name=\"Sheriff\"/>\n<subcat scid=\"102\" name=\"City Police\"/>\n</cat>\n"
    "<cat cid=\"2\" name=\"Fire\">\n<subcat scid=\"201\" name=\"Fire Dispatch\"/>\n</cat>\n"
    "<agency aid=\"900\" name=\"Lake Airport\"/>\n"
    "</county_trs_result>\n";

inline QByteArray frequencies_reply(const QList<QByteArray>& lines) {
  QByteArray r = "<scid_result>\n";
  for (const auto& l : lines) r += l + '\n';
  return r + "</scid_result>\n";
}

// The service answers the county (ctid=1) and the frequencies of its three subcategories.
inline void serve_county(fake_rr_service& service) {
  service.set_answer(QStringLiteral("ctid=1"), {county_reply});
  service.set_answer(
      QStringLiteral("scid=101"),
      {frequencies_reply({R"(<freq freq_out="155.4750" desc="Sheriff Dispatch" tone="PL 100.0" fcc="KAB123"/>)",
                          R"(<freq freq_out="155.5050" desc="Sheriff Tactical North Channel" tone="CSQ" fcc=""/>)"})});
  service.set_answer(QStringLiteral("scid=102"),
                     {frequencies_reply({R"(<freq freq_out="0" desc="Unknown" tone="" fcc=""/>)"})});
  service.set_answer(
      QStringLiteral("scid=201"),
      {frequencies_reply({R"(<freq freq_out="154.4300" desc="South County Fire Dispatch" tone="D023" fcc=""/>)"})});
}

}  // namespace kav::test
