// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QUndoStack>

#include "io_ui/csv_grid_view.h"
#include "io_ui/frequency_catcher.h"
#include "io_ui/trunk_catcher.h"
#include "io_ui_fixture.h"

namespace kav::test {
namespace {

using catchers_window_test = io_ui_fixture;

QStringList items(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

const char* const page =
    "<tr><td>154.4300</td><td>Dispatch</td></tr>\n<tr><td>460.025</td><td>Fire</td></tr>\n"
    "version a.5 and 154.4300 again; 155.1-156.2";

TEST_F(catchers_window_test, frequency_catcher_writes_the_chosen_frequencies_into_the_group) {
  set_rows(0, std::vector<QStringList>(20, QStringList{"151.0000", "old"}));
  QGuiApplication::clipboard()->setText(QString::fromLatin1(page));
  const bool opened = with_modal<frequency_catcher>(editor_entry("Web/Trunk &Catcher"), [&](frequency_catcher& c) {
    EXPECT_EQ(c.windowTitle(), "RivIzirize");
    button(c, "Import From ClipBoard")->click();
    EXPECT_EQ(items(*c.found_list()), (QStringList{"154.4300", "460.025", "155.1", "156.2"}));
    EXPECT_EQ(c.found_count()->text(), "4");
    // Nothing selected in the right list: the user is told which list to pick from.
    button(c, "<<<")->click();
    EXPECT_EQ(script.messages, QStringList{"Select an item from the right list."});
    c.found_list()->item(1)->setSelected(true);
    button(c, ">>>")->click();
    EXPECT_EQ(items(*c.selected_list()), QStringList{"460.025"});
    button(c, "All >>")->click();
    EXPECT_EQ(items(*c.selected_list()), (QStringList{"460.025", "154.4300", "155.1", "156.2"}));
    EXPECT_EQ(c.selected_count()->text(), "4");
    EXPECT_EQ(c.found_count()->text(), "0");
    // A start beyond the group's 20 rows becomes 50, below 1 becomes 1.
    c.start_box()->setText("25");
    c.check_start();
    EXPECT_EQ(c.start_box()->text(), "50");
    c.start_box()->setText("2");
    c.check_start();
    grab(c, "frequency_catcher");
    button(c, "Export To Table")->click();
    EXPECT_TRUE(c.isVisible());  // the window stays open
  });
  ASSERT_TRUE(opened);
  // A save or a send writes the editor back (its table check normalises the rows).
  window->editors().write_back(1);
  const auto& rows = editor().document().grid().groups[0].rows;
  ASSERT_EQ(rows.size(), 5u);  // rows 1..5: the start row and the four picks
  EXPECT_EQ(rows[0].mid(0, 2), (QStringList{"151.0000", "old"}));
  EXPECT_EQ(rows[1].mid(0, 2), (QStringList{"460.0250", "old"}));  // the editor's stored form
  EXPECT_EQ(rows[4][0], "156.2000");
}

TEST_F(catchers_window_test, frequency_catcher_asks_before_leaving_without_a_choice) {
  set_rows(0, {{"151.0000", "kept"}});
  QGuiApplication::clipboard()->setText(QString::fromLatin1(page));
  script.answers = {answer::no};
  ASSERT_TRUE(with_modal<frequency_catcher>(editor_entry("Web/Trunk &Catcher"), [&](frequency_catcher& c) {
    button(c, "Import From ClipBoard")->click();
    button(c, "Export To Table")->click();
    EXPECT_TRUE(c.isVisible());
  }));
  EXPECT_EQ(script.asked, QStringList{"You did not select any frequencies. Close this window anyway?"});
  EXPECT_EQ(script.titles, QStringList{"?"});
  EXPECT_EQ(editor().document().grid().groups[0].rows[0][1], "kept");
}

// With both lists empty nothing is chosen: the group keeps every row, whatever the starting channel.
TEST_F(catchers_window_test, frequency_catcher_with_nothing_chosen_writes_nothing) {
  set_rows(0, std::vector<QStringList>(20, QStringList{"151.0000", "kept"}));
  const int steps = editor().document().undo_stack()->count();
  for (const char* start : {"1", "5"}) {
    ASSERT_TRUE(with_modal<frequency_catcher>(editor_entry("Web/Trunk &Catcher"), [&](frequency_catcher& c) {
      c.start_box()->setText(QString::fromLatin1(start));
      EXPECT_FALSE(c.export_to_table()) << start;
      EXPECT_TRUE(c.isVisible()) << start;
    }));
    EXPECT_EQ(editor().document().grid().groups[0].rows.size(), 20u) << start;
    EXPECT_EQ(editor().document().undo_stack()->count(), steps) << start;
  }
  EXPECT_TRUE(script.asked.isEmpty());
}

TEST_F(catchers_window_test, trunk_catcher_splits_filters_and_copies) {
  editor().switch_trunk();
  editor_entry("Web/Trunk &Catcher")->trigger();
  trunk_catcher* found = window->csv().trunk();
  ASSERT_NE(found, nullptr);
  trunk_catcher& c = *found;
  EXPECT_EQ(c.windowTitle(), "DozevOzovadu ");
  EXPECT_TRUE(c.isVisible());

  QGuiApplication::clipboard()->setText("208  Fire  Dispatch North\r\n207 Police\n\n4801 EMS Tac one\r000 Test");
  button(c, "&Import From Clipboard")->click();
  EXPECT_FALSE(c.import_button()->isEnabled());
  EXPECT_EQ(c.lines().size(), 4);
  const text_grid& grid = c.grid_view()->grid();
  EXPECT_EQ(grid.cell(1, 1), "208");
  EXPECT_EQ(grid.cell(1, 2), "Fire");
  EXPECT_EQ(grid.cell(1, 3), "Dispatch North");
  c.split_box()->setValue(2);
  EXPECT_EQ(c.grid_view()->grid().cell(1, 2), "Fire Dispatch North");

  c.digits()->setChecked(true);
  c.digit_count()->setCurrentText("3");
  c.divisible_by_16()->setChecked(true);
  button(*c.digits()->parentWidget(), "Apply")->click();
  EXPECT_EQ(c.lines().size(), 2);
  EXPECT_EQ(c.grid_view()->grid().cell(1, 1), "208");
  EXPECT_EQ(c.grid_view()->grid().cell(2, 1), "4801");
  EXPECT_FALSE(c.digits()->isChecked());  // options are unchecked after a run
  grab(c, "trunk_catcher");

  c.grid_view()->select({1, 1, 2, 1});
  button(c, "Copy Selection to Clipboard")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "208\r4801");
  EXPECT_EQ(c.status_texts().value(0), "Number Of Characters:3");

  // Edit Columns: 1 + 2 = 1 empties column 2; a cleared column is empty in every row.
  c.combine(1, 2, 1);
  EXPECT_EQ(c.grid_view()->grid().cell(1, 1), "208 Fire Dispatch North");
  EXPECT_EQ(c.grid_view()->grid().cell(1, 2), "");
  c.clear_column(1);
  EXPECT_EQ(c.grid_view()->grid().cell(2, 1), "");
  EXPECT_EQ(c.lines().size(), 2);  // the lines stay as the filters left them

  // Undo puts the imported text back and rebuilds the four lines.
  button(c, "Undo")->click();
  EXPECT_EQ(c.lines().size(), 4);
  button(c, "Clear")->click();
  EXPECT_TRUE(c.import_button()->isEnabled());
  EXPECT_TRUE(c.lines().isEmpty());
}

// A table copied from a web page separates its columns with tabs: the IDs stay apart.
TEST_F(catchers_window_test, trunk_catcher_takes_tabs_as_blanks) {
  editor().switch_trunk();
  editor_entry("Web/Trunk &Catcher")->trigger();
  trunk_catcher& c = *window->csv().trunk();
  QGuiApplication::clipboard()->setText("2048\t800\tDFD Dispatch\r\n2064\t810\tEMS\r\n");
  button(c, "&Import From Clipboard")->click();
  const text_grid& grid = c.grid_view()->grid();
  EXPECT_EQ(c.lines().size(), 2);
  EXPECT_EQ(grid.cell(1, 1), "2048");
  EXPECT_EQ(grid.cell(1, 2), "800");
  EXPECT_EQ(grid.cell(2, 1), "2064");
  c.close();
}

}  // namespace
}  // namespace kav::test
