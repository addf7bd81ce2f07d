// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "comm/qkeys_window.h"
#include "comm_fixture.h"
#include "status_line_check.h"

namespace kav::test {
namespace {

// Each test gets a model with four conventional systems whose names and quick-key fields are set,
// plus the fixture's fake scanner, target and script, which every window built by open() shares.
struct qkeys_window_test : ::testing::Test, comm_fixture {
  scanner_model& model = ws.model();
  link_timing timing = link_timing::zero();

  qkeys_window_test() {
    // Systems on keys 3 (two of them) and 0: the record holds the key plus one.
    const struct {
      int slot;
      const char* name;
      const char* field;
    } systems[] = {{1, "Police", "4"}, {2, "Fire", "4"}, {3, "Air", "1"}, {4, "Marine", "."}};
    // By the rule above, Police and Fire (field "4") land on key 3 and Air (field "1") on key 0.
    // Marine's "." matches no key, so only the boxes for keys 3 and 0 start green.
    for (const auto& s : systems) {
      EXPECT_TRUE(model.create_new_system("New System ", 1, s.slot, sys_class::conventional).ok());
      model.slot(s.slot).sys[sysdata::name] = s.name;
      model.slot(s.slot).sys[sysdata::quick_key] = s.field;
    }
  }
  // With buttons false the Read and Send buttons are hidden. The returned pointer owns the window,
  // so it goes when the test ends.
  std::unique_ptr<qkeys_window> open(bool buttons = true) {
    return std::make_unique<qkeys_window>(model, buttons, fake, timing, target(), script);
  }
  // Builds a 100-character status: the ten given characters for the keys, then ninety '1's. This
  // matches the ten groups of ten that follow "QSL" in the send test.
  static QString status(const QString& first_ten) { return first_ten + QString(90, u'1'); }
  // Read and Send disable the read button at once and enable it again when the exchange is over.
  // The helper waits up to five seconds for that.
  void click_and_wait(qkeys_window& w, QPushButton* button) {
    button->click();
    ASSERT_FALSE(w.read_button()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.read_button()->isEnabled(); }, 5000));
  }
};

TEST_F(qkeys_window_test, opens_with_the_model_status_and_the_keys_in_use_green) {
  model.set_qkey_status(status("1021111101"));
  auto w = open();
  EXPECT_EQ(w->windowTitle(), "System Quickkeys ");
  // Box b shows key (b + 1) % 10 and is ticked where the status holds '1'. The '0's at boxes 1 and
  // 8 and the '2' at box 2 leave those boxes clear.
  const bool ticked[] = {true, false, false, true, true, true, true, true, false, true};
  for (int b = 0; b < qkey_boxes; ++b) {
    EXPECT_EQ(w->key_box(b)->isChecked(), ticked[b]) << b;
    EXPECT_EQ(w->key_box(b)->text(), QString::number((b + 1) % 10)) << b;
    EXPECT_EQ(w->green(b), b == 2 || b == 9) << b;  // keys 3 and 0 have systems
  }
  // The tenth box, for key 0, is not shown, yet it still follows the status.
  EXPECT_FALSE(w->key_box(9)->isVisibleTo(w.get()));
  EXPECT_TRUE(w->read_button()->isVisibleTo(w.get()));
  const auto without = open(false);
  EXPECT_FALSE(without->read_button()->isVisibleTo(without.get()));
  EXPECT_FALSE(without->send_button()->isVisibleTo(without.get()));

  // A status changed elsewhere shows at once.
  model.set_qkey_status(status("2222222221"));
  for (int b = 0; b < qkey_boxes; ++b) EXPECT_EQ(w->key_box(b)->isChecked(), b == 9) << b;
}

TEST_F(qkeys_window_test, ok_stores_the_boxes_and_cancel_does_not) {
  auto w = open();
  w->off_button()->click();
  w->key_box(0)->setChecked(true);
  w->key_box(2)->setChecked(true);
  w->cancel_button()->click();
  EXPECT_EQ(model.qkey_status(), scanner_model::default_qkey_status());
  w->ok_button()->click();
  // Off clears every box, then boxes 0 and 2 are ticked. Cancel leaves the model at its default
  // but keeps the boxes. Ok then writes ticked boxes as '1' and the rest as '2'.
  EXPECT_EQ(model.qkey_status(), status("1212222222"));
  w->on_button()->click();
  for (int b = 0; b < qkey_boxes; ++b) EXPECT_TRUE(w->key_box(b)->isChecked()) << b;
}

TEST_F(qkeys_window_test, read_colours_keys_reported_as_2_and_autoenable_ticks_them) {
  fake.memory.system_qkeys = status("1201021111");
  auto w = open();
  click_and_wait(*w, w->read_button());
  EXPECT_EQ(model.qkey_status(), status("1201021111"));
  for (int b = 0; b < qkey_boxes; ++b) {
    // Boxes are ticked where the scanner reported '1' and green where it reported '2' (positions 1
    // and 5). Keys 3 and 0 lose the green they had from the model's systems.
    EXPECT_EQ(w->key_box(b)->isChecked(), b != 1 && b != 2 && b != 4 && b != 5) << b;
    EXPECT_EQ(w->green(b), b == 1 || b == 5) << b;
  }
  EXPECT_EQ(fake.received().last(), "EPG");
  EXPECT_FALSE(fake.is_open());
  w->auto_enable_button()->click();
  // Auto-enable ticks exactly the green boxes and clears every other one.
  for (int b = 0; b < qkey_boxes; ++b) EXPECT_EQ(w->key_box(b)->isChecked(), b == 1 || b == 5) << b;
}

TEST_F(qkeys_window_test, send_stores_the_boxes_and_sends_them) {
  auto w = open();
  w->off_button()->click();
  w->key_box(3)->setChecked(true);
  click_and_wait(*w, w->send_button());
  // With only box 3 ticked the status has '1' at position 3 and '2' elsewhere. The model, the
  // scanner's memory and the QSL line all carry it.
  const QString sent = status("2221222222");
  EXPECT_EQ(model.qkey_status(), sent);
  EXPECT_EQ(fake.memory.system_qkeys, sent);
  EXPECT_TRUE(
      fake.received().contains("QSL,2221222222,1111111111,1111111111,1111111111,1111111111,1111111111,"
                               "1111111111,1111111111,1111111111,1111111111"));
  EXPECT_EQ(w->status_line()->text(), "System quick keys sent");
}

TEST_F(qkeys_window_test, a_silent_scanner_changes_nothing) {
  fake.silent = true;
  auto w = open();
  w->off_button()->click();
  click_and_wait(*w, w->send_button());
  // Without an answer the model stays at its default, although every box was cleared, and no QSL
  // goes out.
  EXPECT_EQ(script.messages, QStringList{"Scanner not connected."});
  EXPECT_EQ(model.qkey_status(), scanner_model::default_qkey_status());
  EXPECT_TRUE(fake.received().filter("QSL").isEmpty());
  EXPECT_FALSE(w->status_line()->styleSheet().isEmpty());

  // A scanner that refuses the "QSL" of a read keeps the status.
  fake.silent = false;
  // Only QSL is refused, so the read fails on that command alone and the status line names it.
  fake.force("QSL", "QSL,NG");
  click_and_wait(*w, w->read_button());
  EXPECT_EQ(w->status_line()->text(), "No answer to QSL");
  EXPECT_TRUE(scrolls_sideways(w->status_line()));
  EXPECT_EQ(model.qkey_status(), scanner_model::default_qkey_status());
}

TEST_F(qkeys_window_test, hovering_lists_the_systems_of_the_key) {
  auto w = open();
  EXPECT_EQ(w->assigned_caption()->text(), "Systems assigned to Qkey: --");
  // The enter event stands for the mouse reaching the box. The caption changes at once, but the
  // list fills only after a delay.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(w->key_box(2), &enter);  // the mouse moves over key 3
  EXPECT_EQ(w->assigned_caption()->text(), "Systems assigned to Qkey: 3");
  EXPECT_EQ(w->assigned_list()->count(), 0);  // half a second later
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->assigned_list()->count() == 2; }, 2000));
  // Fire comes before Police although Police sits in slot 1. Marine, with no key, never shows.
  EXPECT_EQ(w->assigned_list()->item(0)->text(), "3:Fire");
  EXPECT_EQ(w->assigned_list()->item(1)->text(), "3:Police");
  // hover(9) gives the same result as an enter event on the box for key 0, where Air is the only
  // system.
  w->hover(9);
  EXPECT_EQ(w->assigned_caption()->text(), "Systems assigned to Qkey: 0");
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->assigned_list()->count() == 1; }, 2000));
  EXPECT_EQ(w->assigned_list()->item(0)->text(), "0:Air");
}

}  // namespace
}  // namespace kav::test
