// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/scripted_dialogs.h"
#include "editor/bplan.h"
#include "model/base/text_file.h"
#include "support/test_home.h"

using namespace kav;

namespace {

// Exercises the band plan window over a fresh band_plan and a file path in a per-test home folder.
// The scripted dialogs record messages instead of showing them. Each test builds the window over
// the fixture's plan and drives its check boxes, line edits and drop-downs by layout position
// through nth. It then reads back the widgets, the plan's rules and the file that Apply writes.
// Cancelling must leave both the plan and the file untouched. A write failure is reported once
// through the scripted dialogs, and the rules are still stored in the plan.
struct bplan_window : ::testing::Test {
  test::test_home home;
  band_plan plan;
  // Members are built in declaration order, so this initialiser can use home only because home is
  // declared above it.
  QString file = home.path("bplan.dat");
  test::scripted_dialogs script;

  // The widgets of rule line `i` (0-based), in the order they were laid out.
  template <typename T>
  T* nth(QWidget& w, int i) {
    // findChildren counts across every rule line. With two line edits and two drop-downs per line,
    // rule 2's widgets sit at index 1 for the check box and at 2 and 3 for the others. i must be
    // below the number of such children.
    return w.findChildren<T*>().at(i);
  }
};

}  // namespace

TEST_F(bplan_window, shows_rules_and_reference_band_plan) {
  // Mode and step are kept as text, the same text the file lines hold.
  plan.rule(2) = {"1", "76.0000", "87.9500", "3", "0"};
  bplan window(plan, file, script);
  EXPECT_EQ(window.windowTitle(), "Software Bandplan:");
  EXPECT_EQ(nth<QCheckBox>(window, 1)->text(), "Rule 2");
  EXPECT_TRUE(nth<QCheckBox>(window, 1)->isChecked());
  EXPECT_FALSE(nth<QCheckBox>(window, 0)->isChecked());
  EXPECT_EQ(nth<QLineEdit>(window, 2)->text(), "76.0000");
  EXPECT_EQ(nth<QComboBox>(window, 2)->currentText(), "Am");
  // Each rule line has a mode drop-down and a step drop-down, so index 3 is rule 2's step
  // drop-down.
  EXPECT_TRUE(nth<QComboBox>(window, 3)->isHidden()) << "Step drop-downs are hidden";
  auto* reference = window.findChild<QTableWidget*>();
  ASSERT_NE(reference, nullptr);
  // The reference table is read-only data; the check fixes its size and its last row.
  EXPECT_EQ(reference->rowCount(), 19);
  EXPECT_EQ(reference->item(18, 0)->text(), "1240-1300");
}

TEST_F(bplan_window, apply_orders_normalises_stores_and_writes_the_file) {
  bplan window(plan, file, script);
  nth<QCheckBox>(window, 0)->setChecked(true);
  // From and to are entered reversed and unpadded. Apply is expected to swap them and pad both to
  // four decimals.
  nth<QLineEdit>(window, 0)->setText("87.95");
  nth<QLineEdit>(window, 1)->setText("76");
  nth<QComboBox>(window, 0)->setCurrentIndex(1);  // Fm
  // Rule 2 is ticked with its mode and step left at Auto, so Apply is expected to store it
  // disabled and untick it.
  nth<QCheckBox>(window, 1)->setChecked(true);    // mode and step Auto: unticked
  nth<QLineEdit>(window, 2)->setText("100");
  nth<QLineEdit>(window, 3)->setText("200");
  window.findChild<QPushButton*>("apply")->click();

  EXPECT_EQ(nth<QLineEdit>(window, 0)->text(), "76.0000");
  EXPECT_EQ(nth<QLineEdit>(window, 1)->text(), "87.9500");
  EXPECT_FALSE(nth<QCheckBox>(window, 1)->isChecked());
  EXPECT_TRUE(plan.rules()[0].is_enabled());
  EXPECT_FALSE(plan.rules()[1].is_enabled());
  const QStringList lines = read_lines(file).value;
  // One comma-separated line per rule line, with the enabled flag first: ten lines, even though
  // only two rules were touched.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], "1,76.0000,87.9500,1,0");
  EXPECT_TRUE(lines[1].startsWith("0,"));

  // A twelve-field channel row. 80 lies inside the stored rule of 76.0000 to 87.9500, so apply
  // sets the row's mode field.
  QStringList row(12);
  plan.apply("80", row);
  EXPECT_EQ(row[row_mode_index], "FM");
}

TEST_F(bplan_window, cancel_stores_nothing_and_keys_are_filtered) {
  bplan window(plan, file, script);
  QLineEdit* from = nth<QLineEdit>(window, 0);
  from->setText("");
  from->insert("1a5-.x3");
  EXPECT_EQ(from->text(), "");  // the whole insert is refused: it holds letters
  from->insert("15-.3");
  EXPECT_EQ(from->text(), "15-.3");
  nth<QCheckBox>(window, 0)->setChecked(true);
  // reject is the Cancel path. The ticked rule must not reach the plan, and no file may be
  // created.
  window.reject();
  EXPECT_FALSE(plan.rules()[0].is_enabled());
  EXPECT_FALSE(read_lines(file).ok());
}

TEST_F(bplan_window, a_file_that_cannot_be_written_is_told_and_the_rules_still_apply) {
  file = home.path("taken");
  ASSERT_TRUE(QDir().mkpath(file));  // a folder cannot be replaced by the file
  bplan window(plan, file, script);
  nth<QCheckBox>(window, 0)->setChecked(true);
  nth<QLineEdit>(window, 0)->setText("76");
  nth<QLineEdit>(window, 1)->setText("87.95");
  nth<QComboBox>(window, 0)->setCurrentIndex(1);
  window.findChild<QPushButton*>("apply")->click();
  // Exactly one message is shown, beginning with the path, and Apply still stores the rules in the
  // plan.
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(script.messages[0].startsWith(file + " NOT SAVED! Error while saving: "))
      << script.messages[0].toStdString();
  EXPECT_TRUE(plan.rules()[0].is_enabled());
}
