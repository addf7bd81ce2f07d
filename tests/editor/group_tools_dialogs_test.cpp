// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "editor/channel_table_view.h"
#include "editor/copy_move_dialog.h"
#include "editor/default_data_dialog.h"
#include "editor/easy_fill_dialog.h"
#include "editor/editor_tools.h"
#include "editor/find_dialog.h"
#include "editor/form_freq.h"
#include "editor/group_setup_dialog.h"
#include "editor/group_tab_bar.h"
#include "editor/group_table_model.h"
#include "model/user_dialogs.h"
#include "support/modal_dialog.h"

using namespace kav;
using kav::test::when_open;

namespace {

// Answers every question with cancel and every file or folder request with an empty string, and
// records each message text in order so a test can compare exactly what the user was told.
struct recorded_dialogs : user_dialogs {
  QStringList messages;
  answer ask(const QString&, const QString&, dialog_buttons, dialog_icon) override { return answer::cancel; }
  void message(const QString& text, const QString&) override { messages << text; }
  QString open_file(const QString&, const QString&, const QString&) override { return {}; }
  QString save_file(const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString choose_folder(const QString&) override { return {}; }
};

// Frequency, Name, L/Out, CTCSS/DCS, Tone L/Out, ATT, Alert, Alert Level, Step, Mode, Priority, Comments
QStringList channel(const QString& freq, const QString& name, const QString& comment) {
  return {freq, name, "Off", "", "Off", "Off", "Off", "Auto", "Auto", "Auto", "", comment};
}

// Each test gets a workspace in its own temporary directory, a document over that workspace's
// model, a shown form with system 1 loaded, and editor tools bound to the form's table view.
struct tools_fixture : ::testing::Test {
  QTemporaryDir dir;
  recorded_dialogs said;
  // Members are built in declaration order, so the workspace must follow the directory and the
  // recorder it is built from.
  workspace ws{said, dir.path()};
  // The document is built from the workspace's model, so it must be declared after the workspace.
  table_document document{ws.model()};
  std::unique_ptr<form_freq> form;
  std::unique_ptr<editor_tools> tools;
  // Counts system_changed signals, so a test can check that an edit was announced and how many
  // times.
  int announced = 0;

  void SetUp() override {
    form = std::make_unique<form_freq>(ws, document);
    // Only the defaults slot is filled, with the workspace's own defaults, which the default-data
    // test later edits through the dialog.
    form->set_services({nullptr, nullptr, nullptr, &ws.defaults});
    form->resize(1000, 500);
    form->show();
    // EXPECT rather than ASSERT, so a failed creation is reported but setup still goes on to load
    // system 1.
    EXPECT_TRUE(ws.model().create_new_system("New System ", 10, 1, sys_class::conventional).ok());
    form->load_system(1);
    // The tools keep a reference to the form's table view, so they must be created after the form
    // exists.
    tools = std::make_unique<editor_tools>(ws, document, *form->table_view(), form.get());
    // The lambda captures this, which stays valid for as long as the connection can fire during
    // the test.
    QObject::connect(&ws.model(), &scanner_model::system_changed, [this](int, const QObject*) { ++announced; });
  }
  // Tools are destroyed before the form because they refer to the form's table view.
  void TearDown() override {
    tools.reset();
    form.reset();
  }

  // Fills the current table through the editor's edit path.
  void set_rows(int table, const std::vector<QStringList>& rows) {
    // Replaces the whole rows vector of one table in a single named edit, so the replacement goes
    // through the document rather than around it.
    form->document().edit("test", [&](const system_tables& t) { t.grid.groups[table].rows = rows; });
  }
  const std::vector<QStringList>& rows(int table) const { return form->document().grid().groups[table].rows; }
  // Row and column are 1-based, as the dialogs show them: cell(0, 1, 2) is the name of the first
  // row of table 0.
  QString cell(int table, int row, int column) const { return rows(table)[row - 1][column - 1]; }
  // Group records are 1-based while tables are 0-based: table 0 belongs to group(1), as the
  // copy-groups test shows.
  group_record& group(int g) { return ws.model().slot(1).groups[g]; }
};

}  // namespace

// Ticking no group at all is refused with a message, and group 1 is forced back on, both in the
// records and in the table visibility.
TEST_F(tools_fixture, group_setup_with_no_group_active_keeps_group_one) {
  when_open<group_setup_dialog>(
      [](group_setup_dialog* d) {
        EXPECT_EQ(d->windowTitle(), "Setup/Enable Groups:");
        EXPECT_TRUE(d->active_box(9)->isChecked());
        EXPECT_FALSE(d->active_box(10)->isChecked());
        EXPECT_EQ(d->name_box(0)->text(), "Group1");
        EXPECT_EQ(d->counter(0)->text(), "6");
        d->button("DeSelect All")->click();
        d->button("Ok")->click();
      },
      "group_setup");
  tools->open_group_setup();
  EXPECT_EQ(said.messages, QStringList{"At least one group must be selected"});
  // Checks every conventional group: only table 0 may remain visible.
  for (int g = 0; g < conv_groups; ++g) EXPECT_EQ(form->document().grid().groups[g].visible, g == 0) << g;
  EXPECT_EQ(group(1)[groupdata::in_use], "1");
  EXPECT_EQ(group(2)[groupdata::in_use], "0");
  // Only "more than zero" is checked, because the number of announcements is not fixed here.
  EXPECT_GT(announced, 0);
}

// Checks that the setup dialog's series fill, quick keys, lockouts and active boxes each end up in
// the group records.
TEST_F(tools_fixture, group_setup_names_keys_and_lockouts_reach_the_records) {
  when_open<group_setup_dialog>([](group_setup_dialog* d) {
    // With the series box ticked, Go numbers on from the text's trailing number, so box 19 gets
    // "Site 20".
    d->fill_name_box()->setText("Site 1");
    d->fill_series_box()->setChecked(true);
    d->button("Go")->click();
    EXPECT_EQ(d->name_box(19)->text(), "Site 20");
    // Choosing quick key index 3 and pressing Copy In Name twice still gives "3Site 3", so the key
    // is put in front of the name only once.
    d->qkey_box(2)->setCurrentIndex(3);
    d->button("Copy In Name")->click();
    d->button("Copy In Name")->click();
    EXPECT_EQ(d->name_box(2)->text(), "3Site 3");
    // Dialog boxes are 0-based: lockout box 1 ends up in group(2), and active box 14 ends up in
    // group(15) and table 14.
    d->lockout_box(1)->setChecked(true);
    d->active_box(14)->setChecked(true);
    d->button("Ok")->click();
  });
  tools->open_group_setup();
  EXPECT_TRUE(said.messages.isEmpty());
  EXPECT_EQ(group(3)[groupdata::name], "3Site 3");
  EXPECT_EQ(group(3)[groupdata::quick_key], "3");
  EXPECT_EQ(group(2)[groupdata::lockout], "1");
  EXPECT_EQ(group(15)[groupdata::in_use], "1");
  EXPECT_TRUE(form->document().grid().groups[14].visible);
  EXPECT_EQ(group(20)[groupdata::name], "Site 20");

  // Cancel stores nothing.
  when_open<group_setup_dialog>([](group_setup_dialog* d) {
    d->button("Clear All")->click();
    d->button("Cancel")->click();
  });
  tools->open_group_setup();
  EXPECT_EQ(group(3)[groupdata::name], "3Site 3");
}

// Fills rows 1 to 5 of table 0 with frequencies and modes, and leaves row 6 alone.
TEST_F(tools_fixture, easy_fill_writes_the_range_of_the_current_group) {
  when_open<easy_fill_dialog>(
      [](easy_fill_dialog* d) {
        EXPECT_EQ(d->windowTitle(), "Easy Fill USC230");
        EXPECT_EQ(d->from_box()->text(), "1");
        EXPECT_EQ(d->to_box()->text(), "20");
        // Apply stays disabled until at least one column to fill is ticked, here the frequency
        // box.
        EXPECT_FALSE(d->apply_button()->isEnabled());
        d->to_box()->setText("5");
        d->frequency_box()->setChecked(true);
        EXPECT_TRUE(d->apply_button()->isEnabled());
        // A start of 400 with a step of 12.5 kHz gives 400.0000, 400.0125, and so on up to
        // 400.0500 at row 5.
        d->start_box()->setText("400");
        d->step_list()->setCurrentText("12.5");
        d->mode_box()->setChecked(true);
        d->mode_list()->setCurrentText("AM");
        d->ok_button()->click();
      },
      "easy_fill");
  tools->open_easy_fill();
  QStringList freqs, modes;
  for (int r = 1; r <= 6; ++r) {
    freqs << cell(0, r, 1);
    modes << cell(0, r, 10);
  }
  EXPECT_EQ(freqs, (QStringList{"400.0000", "400.0125", "400.0250", "400.0375", "400.0500", ""}));
  EXPECT_EQ(modes, (QStringList{"AM", "AM", "AM", "AM", "AM", ""}));
  // The view's model shows the new value too, addressed with the same 1-based row and column.
  EXPECT_EQ(form->table_model()->cell(3, 1), "400.0250");  // shown
}

// Stop At sets the end channel from the frequencies: (400.1 - 400) / 0.0125 = 8 steps, so the
// range is channels 1 to 9.
TEST_F(tools_fixture, easy_fill_stop_at_sets_the_last_channel) {
  when_open<easy_fill_dialog>([](easy_fill_dialog* d) {
    d->frequency_box()->setChecked(true);
    d->start_box()->setText("400");
    d->step_list()->setCurrentText("12.5");
    d->stop_box()->setChecked(true);
    d->stop_at_box()->setText("400.1");
    d->apply_button()->click();
    EXPECT_EQ(d->to_box()->text(), "9");
    // After Apply the start box shows four decimals and Apply turns off again.
    EXPECT_EQ(d->start_box()->text(), "400.0000");
    EXPECT_FALSE(d->apply_button()->isEnabled());
  });
  tools->open_easy_fill();
  EXPECT_EQ(cell(0, 9, 1), "400.1000");
  // Row 10 lies past the computed end, so it stays empty.
  EXPECT_EQ(cell(0, 10, 1), "");
}

TEST_F(tools_fixture, find_selects_matches_and_replace_changes_the_current_group) {
  set_rows(0, {channel("154.0000", "Fire 1", "a"), channel("155.0000", "Police", "b"),
               channel("156.0000", "Old Fire", "c")});
  set_rows(1, {channel("157.0000", "Fire 2", "d")});
  // The find window is neither modal nor handled through when_open; the test drives it directly
  // through find_window().
  tools->open_find(false);
  find_dialog* find = tools->find_window();
  ASSERT_NE(find, nullptr);
  kav::test::screenshot(find, "find");
  EXPECT_EQ(find->windowTitle(), "Find Data In Groups:");
  EXPECT_TRUE(find->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(find->isModal());
  EXPECT_FALSE(find->replace_box()->isVisible());
  // With the name field chosen, "Fire" matches rows 1 and 3 of table 0, and only the name column
  // (index 1) is selected.
  find->name_choice()->setChecked(true);
  find->find_box()->setText("Fire");
  find->find_button()->click();
  QList<int> selected_rows;
  for (const QModelIndex& i : form->table_view()->selectionModel()->selectedIndexes()) {
    EXPECT_EQ(i.column(), 1);
    // The +1 turns the model's 0-based row into the 1-based row used in the expectations.
    selected_rows << i.row() + 1;
  }
  std::sort(selected_rows.begin(), selected_rows.end());
  EXPECT_EQ(selected_rows, (QList<int>{1, 3}));
  const auto background = [this](int row, int column) {
    return form->table_model()
        ->data(form->table_model()->index(row - 1, column - 1), Qt::BackgroundRole)
        .value<QBrush>()
        .color();
  };
  // A matched cell gets a light green background. A cell with no match has an empty brush, and the
  // color of an empty QBrush is black.
  EXPECT_EQ(background(1, 2), QColor(0xc0, 0xff, 0xc0));
  EXPECT_EQ(background(2, 2), QColor(Qt::black));  // no colour: an empty brush
  // The other group's match shows when that group comes up.
  form->show_group(1);
  EXPECT_EQ(background(1, 2), QColor(0xc0, 0xff, 0xc0));
  EXPECT_TRUE(form->table_view()->selectionModel()->isSelected(form->table_model()->index(0, 1)));
  form->show_group(0);
  // Lower-case "fire" finds nothing, so the match is case-sensitive.
  find->find_box()->setText("fire");
  find->find_button()->click();
  EXPECT_EQ(said.messages, QStringList{"Nothing Found"});

  // Enter steps one row at a time through the current group and starts over after the last.
  find->find_box()->setText("Police");
  // Each cursor position is stored as row * 10 + column, so 22 means row 2, column 2. The cursor
  // is reset to 1,1 before every Enter.
  std::vector<int> rows_at;
  for (int i = 0; i < 4; ++i) {
    form->table_view()->go_to({1, 1});
    QTest::keyClick(find->find_box(), Qt::Key_Return);
    rows_at.push_back(form->table_view()->current_cell().row * 10 + form->table_view()->current_cell().column);
  }
  EXPECT_EQ(rows_at, (std::vector<int>{11, 22, 11, 11}));

  // The same window is opened again with its replace box showing, so the earlier find pointer is
  // still valid.
  tools->open_find(true);
  EXPECT_TRUE(find->replace_box()->isVisible());
  kav::test::screenshot(find, "replace");
  find->find_box()->setText("Fire");
  find->replace_box()->setText("Water");
  // Only table 0 changes, and the match is replaced inside longer names too ("Old Fire" becomes
  // "Old Water").
  find->replace_button()->click();
  EXPECT_EQ(cell(0, 1, 2), "Water 1");
  EXPECT_EQ(cell(0, 3, 2), "Old Water");
  EXPECT_EQ(cell(1, 1, 2), "Fire 2");
  find->close();
  // The field choice stays for the next opening.
  tools->open_find(false);
  EXPECT_TRUE(tools->find_window()->name_choice()->isChecked());
  tools->find_window()->close();
}

// Swaps channels 1 and 5 of table 0. Names and frequencies change places, while comments (column
// 12) stay on their rows.
TEST_F(tools_fixture, channels_are_swapped_without_their_comments) {
  // Rows 2 to 4 have no frequency and are listed as "Empty".
  set_rows(0, {channel("154.0000", "One", "c1"), channel("", "", ""), channel("", "", ""), channel("", "", ""),
               channel("158.0000", "Five", "c5")});
  when_open<copy_move_dialog>(
      [](copy_move_dialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edit Memory Data");
        ASSERT_EQ(d->first_list()->count(), 5);
        EXPECT_EQ(d->first_list()->itemText(0), "1 : 154.0000 - One");
        EXPECT_EQ(d->first_list()->itemText(1), "2 : Empty");
        EXPECT_FALSE(d->apply_button()->isEnabled());
        d->second_list()->setCurrentIndex(4);
        d->choice(transfer::swap)->setChecked(true);
        d->apply_button()->click();
        // After Apply the second list keeps its selection, and its text already shows the swapped
        // channel.
        EXPECT_EQ(d->second_list()->currentIndex(), 4);
        EXPECT_EQ(d->second_list()->itemText(4), "5 : 154.0000 - One");
        // The all-groups view lists entries as group, channel, frequency and name, and shows row 1
        // now holding "Five".
        d->all_groups_choice()->setChecked(true);
        EXPECT_EQ(d->first_list()->itemText(0), "Group 1 - 1 - 158.0000 - Five");
        d->ok_button()->click();
      },
      "edit_memory_data");
  tools->open_copy_channels();
  EXPECT_EQ(cell(0, 1, 2), "Five");
  EXPECT_EQ(cell(0, 5, 2), "One");
  EXPECT_EQ(cell(0, 1, 12), "c1");
  EXPECT_EQ(cell(0, 5, 12), "c5");
}

// Copies group 1 into group 2 with the tag ticked. The rows arrive without their comment column,
// and the group name is copied into the record.
TEST_F(tools_fixture, groups_are_copied_with_their_tag) {
  set_rows(0, {channel("154.0000", "One", "c1")});
  when_open<copy_move_dialog>(
      [](copy_move_dialog* d) {
        EXPECT_EQ(d->windowTitle(), "Edit Groups");
        ASSERT_EQ(d->first_list()->count(), 10);
        EXPECT_EQ(d->first_list()->itemText(1), "2 Group2");
        d->include_tag_box()->setChecked(true);
        d->second_list()->setCurrentIndex(1);
        d->ok_button()->click();
      },
      "edit_groups");
  tools->open_copy_groups();
  EXPECT_EQ(cell(1, 1, 1), "154.0000");
  // The target ends up with exactly the source's one row.
  EXPECT_EQ(rows(1).size(), 1u);
  EXPECT_EQ(group(2)[groupdata::name], "Group1");
  EXPECT_EQ(cell(1, 1, 12), "");
  // "Include Group Tag" stays ticked for the next opening.
  when_open<copy_move_dialog>([](copy_move_dialog* d) { EXPECT_TRUE(d->include_tag_box()->isChecked()); });
  tools->open_copy_groups();
}

// Justifying to the right pads "ABCDEFGHIJKLM" (13 characters) to 15 with two leading blanks.
// Justifying to the left trims both ends, as "  Left  " shows.
TEST_F(tools_fixture, justify_names_in_the_current_table_is_one_announced_edit) {
  set_rows(0, {channel("154.0000", "ABCDEFGHIJKLM", ""), channel("155.0000", "  Left  ", "")});
  const int before = announced;
  tools->justify_names(true);
  EXPECT_EQ(cell(0, 1, 2), "  ABCDEFGHIJKLM");
  // Both rows change in a single announced edit.
  EXPECT_EQ(announced, before + 1);
  tools->justify_names(false);
  EXPECT_EQ(cell(0, 1, 2), "ABCDEFGHIJKLM");
  EXPECT_EQ(cell(0, 2, 2), "Left");
}

TEST_F(tools_fixture, default_data_ok_stores_the_shown_items) {
  // Every flag starts on, and alert level is set to 7 so the test can see that items the dialog
  // does not change keep their values.
  ws.defaults.use.fill(true);
  ws.defaults.value[default_data::alert_level] = 7;
  when_open<default_data_dialog>(
      [](default_data_dialog* d) {
        EXPECT_EQ(d->windowTitle(), "Default data per channel:");
        EXPECT_EQ(d->use_box(default_data::attenuator)->text(), "Attenuator:");
        // A conventional system shows no trunk items, so their boxes are null.
        EXPECT_EQ(d->use_box(default_data::trunk_lockout), nullptr);
        d->use_box(default_data::alert)->setChecked(false);
        d->value_box(default_data::attenuator)->setCurrentIndex(1);
        d->ok_button()->click();
      },
      "default_data");
  tools->open_default_data();
  EXPECT_FALSE(ws.defaults.use[default_data::alert]);
  // Attenuator index 1 is stored as value 1, which fil_defdata later writes as "On".
  EXPECT_EQ(ws.defaults.value[default_data::attenuator], 1);
  EXPECT_EQ(ws.defaults.value[default_data::alert_level], 7);
  // Trunk items are not shown here, so their flags stay as they were.
  EXPECT_TRUE(ws.defaults.use[default_data::trunk_alert]);

  // A completed frequency now gets ATT "On" and keeps its Alert.
  form->table_view()->go_to({1, 1});
  // Column index 6 is Alert; it is set to "X" so the test can see that fil_defdata leaves Alert
  // alone once its flag is off.
  form->document().edit("test", [](const system_tables& t) { t.grid.groups[0].rows[0][6] = "X"; });
  form->fil_defdata();
  EXPECT_EQ(cell(0, 1, 6), "On");
  EXPECT_EQ(cell(0, 1, 7), "X");
}

// With the second argument true, the dialog shows the two trunk items in place of the conventional
// lockout. result() returns the shown flags together with the values that were passed in.
TEST(default_data_dialog_test, trunk_systems_show_their_two_items) {
  default_data data;
  data.use.fill(false);
  data.value[default_data::trunk_alert] = 1;
  default_data_dialog dialog(data, true);
  EXPECT_EQ(dialog.use_box(default_data::trunk_lockout)->text(), "Lockout:");
  EXPECT_EQ(dialog.use_box(default_data::trunk_alert)->text(), "Alert:");
  EXPECT_EQ(dialog.value_box(default_data::trunk_alert)->currentText(), "On");
  EXPECT_EQ(dialog.use_box(default_data::lockout), nullptr);
  dialog.use_box(default_data::trunk_lockout)->setChecked(true);
  const default_data out = dialog.result();
  EXPECT_TRUE(out.use[default_data::trunk_lockout]);
  EXPECT_FALSE(out.use[default_data::lockout]);
  EXPECT_EQ(out.value[default_data::trunk_alert], 1);
}
