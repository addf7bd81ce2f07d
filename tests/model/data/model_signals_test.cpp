// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "model/data/scanner_model.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "model/screen_rules/browser_rules.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

// Every announcement of a model as one line, in order.
struct signal_log {
  // Each received signal as a short line, in the order it arrived.
  QStringList lines;
  // The origin passed with the latest system_changed; it stays nullptr until one arrives.
  const QObject* origin_seen = nullptr;

  explicit signal_log(scanner_model& m) {
    QObject::connect(&m, &scanner_model::system_added, [this](int n) { lines << QStringLiteral("added %1").arg(n); });
    QObject::connect(&m, &scanner_model::system_changed, [this](int n, const QObject* origin) {
      lines << QStringLiteral("changed %1").arg(n);
      origin_seen = origin;
    });
    QObject::connect(&m, &scanner_model::system_removed,
                     [this](int n) { lines << QStringLiteral("removed %1").arg(n); });
    QObject::connect(&m, &scanner_model::order_changed, [this] { lines << QStringLiteral("order"); });
    QObject::connect(&m, &scanner_model::qkey_status_changed, [this] { lines << QStringLiteral("qkeys"); });
    QObject::connect(&m, &scanner_model::cleared, [this] { lines << QStringLiteral("cleared"); });
  }
};

TEST(model_signals, each_change_is_announced_once) {
  using action = std::function<void(scanner_model&)>;
  // Differs from the default all-'1' status only in its last character, so setting it is a real
  // change.
  const QString other_status = QString(99, u'1') + u'2';
  struct {
    const char* what;
    action act;
    QStringList expected;
  } cases[] = {
      {"add a free slot", [](scanner_model& m) { m.add_system(5); }, {"added 5"}},
      {"add a slot in use", [](scanner_model& m) { m.add_system(2); }, {}},
      {"add slot 0", [](scanner_model& m) { m.add_system(0); }, {}},
      {"create a system",
       [](scanner_model& m) { EXPECT_TRUE(m.create_new_system("N", 10, 7, sys_class::race).ok()); },
       {"added 7"}},
      {"remove", [](scanner_model& m) { m.remove_system(2); }, {"removed 2"}},
      {"remove a free slot", [](scanner_model& m) { m.remove_system(9); }, {}},
      {"new order",
       [](scanner_model& m) {
         // Slots 1 and 2 are in use, so swapping them is a new order.
         m.set_order({2, 1});
       },
       {"order"}},
      {"same order",
       [](scanner_model& m) {
         // This is already the current order, so nothing is announced.
         m.set_order({1, 2});
       },
       {}},
      {"order of other slots",
       [](scanner_model& m) {
         // This names slot 3, which is free, and nothing is announced.
         m.set_order({1, 3});
       },
       {}},
      {"clear a slot in use", [](scanner_model& m) { m.clear_slot(1); }, {"changed 1"}},
      {"clear a free slot", [](scanner_model& m) { m.clear_slot(8); }, {}},
      {"refill a slot in use",
       [](scanner_model& m) { m.fill_new_system("R", 3, 2, sys_class::conventional); },
       {"changed 2"}},
      {"fill a free slot", [](scanner_model& m) { m.fill_new_system("R", 3, 6, sys_class::conventional); }, {}},
      {"edit in place", [](scanner_model& m) { m.notify_changed(2); }, {"changed 2"}},
      {"edit a free slot", [](scanner_model& m) { m.notify_changed(4); }, {}},
      {"quick-key status", [other_status](scanner_model& m) { m.set_qkey_status(other_status); }, {"qkeys"}},
      {"same quick-key status", [](scanner_model& m) { m.set_qkey_status(m.qkey_status()); }, {}},
      {"clear everything", [](scanner_model& m) { m.clear_everything(); }, {"cleared"}},
      {"clear everything with a status",
       [other_status](scanner_model& m) {
         // The status change is announced first; after cleared, the reset to the default status is
         // announced again.
         m.set_qkey_status(other_status);
         m.clear_everything();
       },
       {"qkeys", "cleared", "qkeys"}},
      {"an edit", [](scanner_model& m) { m.edit(2)->sys[sysdata::name] = QStringLiteral("E"); }, {"changed 2"}},
      {"an edit of a free slot", [](scanner_model& m) { m.edit(4)->sys[sysdata::name] = QStringLiteral("E"); }, {}},
      {"paste a system", [](scanner_model& m) { EXPECT_TRUE(paste_system(m, 2).ok()); }, {"added 3"}},
      {"quick keys into names",
       [](scanner_model& m) {
         // Only slot 2 gets a quick key, and only slot 2 is announced as changed.
         m.slot(2).sys[sysdata::quick_key] = QStringLiteral("5");
         copy_quick_keys_into_names(m);
       },
       {"changed 2"}},
  };
  // Each case starts from a fresh home with slots 1 and 2 created before the log connects, so
  // those additions are not in the expected lines, and paste_system(m, 2) lands in slot 3, the
  // first free one.
  for (const auto& c : cases) {
    test_home h;
    EXPECT_TRUE(h.model.create_new_system("S", 10, 1, sys_class::conventional).ok());
    EXPECT_TRUE(h.model.create_new_system("S", 10, 2, sys_class::conventional).ok());
    signal_log log(h.model);
    c.act(h.model);
    // An empty expected list means the action must announce nothing.
    EXPECT_EQ(log.lines, c.expected) << c.what;
  }
}

TEST(model_signals, an_edit_names_its_origin) {
  test_home h;
  EXPECT_TRUE(h.model.create_new_system("S", 10, 1, sys_class::conventional).ok());
  signal_log log(h.model);
  QObject editor;
  h.model.notify_changed(1, &editor);
  EXPECT_EQ(log.origin_seen, &editor);
  // Without an origin argument the signal carries nullptr, replacing the earlier origin.
  h.model.notify_changed(1);
  EXPECT_EQ(log.origin_seen, nullptr);
}

// A scoped edit is announced once, when it ends, with its origin: the views see the whole change.
TEST(model_signals, a_scoped_edit_is_announced_once_when_it_ends) {
  test_home h;
  ASSERT_TRUE(h.model.create_new_system("S", 10, 1, sys_class::conventional).ok());
  signal_log log(h.model);
  QString seen;
  // Reads the slot when the signal arrives, to show that the listener sees both edits made through
  // the edit object.
  QObject::connect(&h.model, &scanner_model::system_changed, [&](int n, const QObject*) {
    seen = h.model.slot(n).sys[sysdata::name] + h.model.slot(n).sys[sysdata::quick_key];
  });
  QObject editor;
  {
    system_edit edit = h.model.edit(1, &editor);
    edit->sys[sysdata::name] = QStringLiteral("Fire");
    // Nothing is announced while the edit is still open.
    EXPECT_TRUE(log.lines.isEmpty());
    // The moved-from edit announces nothing when it ends; only the moved-to one does, once.
    const system_edit moved = std::move(edit);
    moved->sys[sysdata::quick_key] = QStringLiteral("4");
  }
  EXPECT_EQ(log.lines, QStringList{"changed 1"});
  EXPECT_EQ(log.origin_seen, &editor);
  EXPECT_EQ(seen, "Fire4");
}

// A file or a profile fills the slot before it is announced, so a view that
// reacts to "added" sees the whole system.
TEST(model_signals, systems_arrive_complete) {
  test_home h;
  EXPECT_TRUE(h.model.create_new_system("Fire ", 10, 1, sys_class::conventional).ok());
  ASSERT_TRUE(write_system_file(h.model, 1, h.path("fire.mem"), true).ok());
  // Slot 1 records the file it was saved to before the profile is written.
  h.model.slot(1).file_name = h.path("fire.mem");
  ASSERT_TRUE(write_profile(h.model, h.path("p.pfl"), "0", h.path("data")).ok());
  QStringList names;
  QObject::connect(&h.model, &scanner_model::system_added, [&](int n) { names << h.model.slot(n).sys[sysdata::name]; });
  signal_log log(h.model);
  // The system from the file lands in slot 2, the first free slot, and keeps the name "Fire 1"
  // stored in the file.
  EXPECT_EQ(add_system_from_file(h.model, h.path("fire.mem")).value, 2);
  EXPECT_EQ(log.lines, QStringList{"added 2"});
  log.lines.clear();
  EXPECT_TRUE(read_profile(h.model, h.path("p.pfl")).ok());
  // Reading the profile clears the model first and then adds its system back into slot 1.
  EXPECT_EQ(log.lines, (QStringList{"cleared", "added 1"}));
  // Both added handlers read a full name, so each addition is announced only after its slot is
  // filled.
  EXPECT_EQ(names, (QStringList{"Fire 1", "Fire 1"}));
}

}  // namespace
}  // namespace kav::test
