// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A session against the in-process fake scanner with short intervals, plus
// helpers to fill the scanner's memory and to follow what the session says.
#include <gtest/gtest.h>

#include "link/comm_session.h"
#include "link/fake_scanner.h"
#include "link_fixture.h"
#include "model/base/text_file.h"
#include "model/data/records.h"
#include "support/memory_snapshot.h"
#include "support/test_home.h"

namespace kav::test {

inline link_timing fast_timing() {
  link_timing t = link_timing::zero();
  // Long enough that a loaded machine never fires them by mistake.
  t.watchdog = 300;
  t.assembly_limit = 400;
  t.read_timeout = 400;
  t.csy_wait = 400;
  t.agc_wait = 400;
  t.max_pause = 50;
  return t;
}

struct yes_no : link_questions {
  bool answer = true;
  int asked = 0;
  QString last_text;
  bool confirm(const QString&, const QString& text) override {
    ++asked;
    last_text = text;
    return answer;
  }
};

// A conventional system with groups of the given channel counts; its index.
inline int add_conventional_to(scanner_memory& memory, const QString& name, const std::vector<int>& channels,
                               const QString& word = "CNV") {
  const int s = memory.add_system(word, name);
  int n = 0;
  for (std::size_t g = 0; g < channels.size(); ++g) {
    const int gi = memory.add_group(s, QStringLiteral("G%1").arg(g + 1));
    for (int c = 0; c < channels[g]; ++c) {
      scanner_memory::channel ch;
      ch.name = QStringLiteral("Ch%1").arg(++n);
      ch.freq = QStringLiteral("%1").arg(1550000 + n * 125, 8, 10, QChar(u'0'));
      memory.add_channel(gi, ch);
    }
  }
  return s;
}

// A system of the model in `slot` (conventional unless told) with group 1 in use, holding the given lines.
inline void make_system(scanner_model& model, int slot, const QString& name, const QStringList& lines,
                        const QString& cls = sys_class::conventional) {
  EXPECT_TRUE(model.create_new_system("S", 1, slot, cls).ok());
  model.slot(slot).sys[sysdata::name] = name;
  const QChar kind = kind_for_class(cls);
  QString rows(kind), counts(kind);
  for (int g = 1; g <= groups_for_kind(kind); ++g) {
    rows += ",20";
    counts += g == 1 ? QStringLiteral(",%1").arg(lines.size()) : QStringLiteral(",0");
  }
  EXPECT_TRUE(save_lines(model.store_path(slot), QStringList{rows, counts} + lines).ok());
}

struct session_test : ::testing::Test {
  session_test() {
    app();
    make_session();
  }

  // The session keeps the intervals it is made with: a test that changes
  // `timing` makes it again.
  void make_session() {
    session = std::make_unique<comm_session>(scanner, home.model, timing, options(), questions);
    QObject::connect(session.get(), &comm_session::message, [this](const QString& m) { messages.append(m); });
    QObject::connect(session.get(), &comm_session::stalled, [this] { ++stalls; });
  }

  session_options options() const {
    session_options o;
    o.device = scanner.device;
    o.baud = scanner.baud;
    return o;
  }

  // Connects and waits for the list walk to end; true when connected.
  bool connect_now() {
    session->connect_to_scanner();
    return run_until([&] {
             return session->state() == comm_session::phase::connected ||
                    session->state() == comm_session::phase::idle || session->state() == comm_session::phase::closed;
           }) &&
           session->state() == comm_session::phase::connected;
  }

  bool wait_closed(int limit_ms = 5000) {
    return run_until([&] { return session->state() == comm_session::phase::closed; }, limit_ms);
  }

  // The lines received from `from` on.
  QStringList lines_from(int from) const { return scanner.received().mid(from); }

  // A conventional system with groups of the given channel counts.
  int add_conventional(const QString& name, const std::vector<int>& channels, const QString& word = "CNV") {
    return add_conventional_to(scanner.memory, name, channels, word);
  }

  link_timing timing = fast_timing();
  test_home home;
  fake_scanner scanner;
  yes_no questions;
  std::unique_ptr<comm_session> session;
  QStringList messages;
  int stalls = 0;
};

}  // namespace kav::test
