// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "comm/lockouts_window.h"
#include "comm_fixture.h"
#include "status_line_check.h"

namespace kav::test {
namespace {

// Base classes are built before members, so the fake, target and script exist when the window is
// built from them. The constructor body fills the fake's lockouts before any read.
struct lockouts_window_test : ::testing::Test, comm_fixture {
  link_timing timing = [] {
    link_timing t = link_timing::zero();
    t.assembly_limit = 100;
    return t;
  }();
  lockouts_window window{fake, timing, target(), script};

  lockouts_window_test() { fake.memory.lockouts = {"01624000", "04600000", "08510125"}; }
  // Clicks a scanner button and waits until the buttons are enabled again.
  void click_and_wait(QPushButton* button) {
    button->click();
    ASSERT_FALSE(window.read_button()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.read_button()->isEnabled(); }, 5000));
  }
  QStringList shown() const {
    QStringList out;
    for (int row = 0; row < window.list()->topLevelItemCount(); ++row)
      out.append(window.list()->topLevelItem(row)->text(0));
    return out;
  }
  // Lines the fake received that start with the word and a comma.
  QStringList sent(const QString& word) const { return fake.received().filter(QRegularExpression("^" + word + ",")); }
};

TEST_F(lockouts_window_test, typed_frequencies_are_added_on_enter_and_on_add) {
  EXPECT_EQ(window.windowTitle(), "Global L/O Frequencies:");
  window.show();
  // The letter is dropped, so "162.4" is added and shown as "0162.4000".
  QTest::keyClicks(window.add_box(), "16a2.4");  // letters cannot be typed
  QTest::keyClick(window.add_box(), Qt::Key_Return);
  window.add_box()->setText("460");
  window.add_button()->click();
  EXPECT_EQ(shown(), (QStringList{"0162.4000", "0460.0000"}));
  // Each row keeps the 8-digit frequency with "#0" appended as its data.
  EXPECT_EQ(window.list()->topLevelItem(0)->data(0, Qt::UserRole).toString(), "01624000#0");
  EXPECT_EQ(window.add_box()->text(), "");
  EXPECT_EQ(window.exchange().list().entries().size(), 2u);
  EXPECT_TRUE(window.isVisible());  // Enter did not close the window
  EXPECT_EQ(window.focusWidget(), window.add_box());
}

// After the read, select all and unselect all set and clear the mark on both the rows and the
// exchange's entries.
TEST_F(lockouts_window_test, read_shows_the_scanner_list_and_marks_follow_the_buttons) {
  click_and_wait(window.read_button());
  EXPECT_EQ(shown(), (QStringList{"0162.4000", "0460.0000", "0851.0125"}));
  EXPECT_EQ(window.status_line()->text(), "3 global lockouts read");
  window.select_all_button()->click();
  for (int row = 0; row < 3; ++row) {
    EXPECT_TRUE(window.marked(row));
    EXPECT_TRUE(window.exchange().list().entries()[std::size_t(row)].marked);
  }
  window.unselect_all_button()->click();
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(window.exchange().list().entries()[std::size_t(row)].marked);
}

TEST_F(lockouts_window_test, send_removes_marked_entries_and_adds_new_ones) {
  click_and_wait(window.read_button());
  window.add_box()->setText("162.55");
  window.add_button()->click();
  // Row 1 is 0460.0000.
  window.set_marked(1, true);
  fake.clear_received();
  click_and_wait(window.send_button());
  // The send first unlocks every entry in the list, including the new 162.55. It then locks again
  // every unmarked one, so the marked 460 is the one left off the scanner.
  EXPECT_EQ(sent("ULF"), (QStringList{"ULF,01624000", "ULF,04600000", "ULF,08510125", "ULF,01625500"}));
  EXPECT_EQ(sent("LOF"), (QStringList{"LOF,01624000", "LOF,08510125", "LOF,01625500"}));
  EXPECT_EQ(shown(), (QStringList{"0162.4000", "0851.0125", "0162.5500"}));
  EXPECT_EQ(fake.memory.lockouts, (QStringList{"01624000", "08510125", "01625500"}));
}

// Adding to the scanner sends no ULF. Only the unmarked typed frequency is locked; the marked 170
// is skipped.
TEST_F(lockouts_window_test, add_to_scanner_never_removes) {
  window.add_box()->setText("162.4");
  window.add_button()->click();
  window.add_box()->setText("170");
  window.add_button()->click();
  window.set_marked(1, true);
  click_and_wait(window.add_to_scanner_button());
  EXPECT_TRUE(sent("ULF").isEmpty());
  EXPECT_EQ(sent("LOF"), QStringList{"LOF,01624000"});
  // Afterwards the list shows the scanner's three lockouts, and the typed 170 is not among them.
  EXPECT_EQ(shown(), (QStringList{"0162.4000", "0460.0000", "0851.0125"}));
}

TEST_F(lockouts_window_test, failures_are_shown) {
  // A silent fake gives "Scanner not connected.", marks the status line, and no GLF goes out.
  fake.silent = true;
  click_and_wait(window.read_button());
  EXPECT_EQ(script.messages, QStringList{"Scanner not connected."});
  EXPECT_FALSE(window.status_line()->styleSheet().isEmpty());
  EXPECT_TRUE(sent("GLF").isEmpty());

  // A frequency the scanner refuses to lock stays in view as not accepted.
  fake.silent = false;
  // A refused LOF names its line on the marked status line, which scrolls sideways when long.
  fake.force("LOF", "LOF,ERR");
  window.add_box()->setText("162.4");
  window.add_button()->click();
  click_and_wait(window.add_to_scanner_button());
  EXPECT_TRUE(window.status_line()->text().contains("not accepted by the scanner: LOF,01624000"))
      << window.status_line()->text().toStdString();
  EXPECT_FALSE(window.status_line()->styleSheet().isEmpty());
  EXPECT_TRUE(scrolls_sideways(window.status_line()));
}

TEST_F(lockouts_window_test, closing_leaves_program_mode) {
  click_and_wait(window.read_button());
  ASSERT_TRUE(fake.is_open());
  // Rejecting the dialog ends with EPG to the scanner.
  window.reject();
  EXPECT_EQ(fake.received().last(), "EPG");
}

}  // namespace
}  // namespace kav::test
