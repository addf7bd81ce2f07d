// SPDX-License-Identifier: GPL-3.0-or-later
// Undo in the main window: every change to a system's groups and channels,
// from the browser, the parameters editor, the quick-key views or the table,
// is a step of that system's history, and undo puts the user back where the
// step was made.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "editor/channel_table_view.h"
#include "editor/form_freq.h"
#include "editor/group_header_strip.h"
#include "editor/group_tab_bar.h"
#include "editor/group_table_model.h"
#include "sysedit/form_general.h"
#include "views/qview_fixture.h"
#include "views/qview_window.h"

namespace kav::test {
namespace {

struct undo_test : qview_fixture {
  form_freq& table() { return *window->editors().table_editor(); }
  form_general& general() { return *window->editors().general_editor(); }
  channel_table_view* view() { return table().table_view(); }
  group_table_model* cells() { return table().table_model(); }
  QAction* undo() { return table().undo_action(); }
  QAction* redo() { return table().redo_action(); }

  void show_window() {
    window->resize(1100, 700);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  QTreeWidgetItem* item(const QString& key) {
    QTreeWidget* tree = browser().tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* top = tree->topLevelItem(i);
      for (int c = 0; c < top->childCount(); ++c)
        if (top->child(c)->data(0, Qt::UserRole).toString() == key) return top->child(c);
    }
    return nullptr;
  }
  // "Rename Group" in the browser, the new name typed into the node.
  void rename(int slot, int group, const QString& name) {
    ASSERT_TRUE(browser().select_key(group_key(slot, group)));
    browser().rename_group();
    item(group_key(slot, group))->setText(0, name);
  }
  // A name given in the group header strip of the shown group, stored at once.
  void name_group(const QString& name) {
    table().header_strip()->name_box()->setText(name);
    table().group_opslaan();
  }
  // Keys typed into the table at a cell.
  void keys_at(int row, int column, const QString& keys) {
    QApplication::setActiveWindow(window.get());
    view()->go_to({row, column});
    view()->setFocus();
    for (QChar c : keys) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  void type_at(int row, int column, const QString& keys) {
    keys_at(row, column, keys);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  QString group_name(int slot, int group) { return model().slot(slot).groups[group][groupdata::name]; }
};

// Renaming a group and adding one in the browser are steps of the shown
// system's history: the steps made before stay, and each is undone by name.
TEST_F(undo_test, browser_group_commands_are_steps_and_keep_the_history) {
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  name_group("Dispatch");
  rename(1, 2, "Fire");
  EXPECT_EQ(group_name(1, 2), "Fire");
  EXPECT_EQ(undo()->text(), "Undo Rename Group");
  browser().add_group();
  ASSERT_EQ(browser().group_keys(1).size(), 11);
  EXPECT_EQ(undo()->text(), "Undo Add Group");

  undo()->trigger();
  EXPECT_EQ(model().slot(1).groups[11][groupdata::in_use], "0");
  EXPECT_EQ(browser().group_keys(1).size(), 10);
  undo()->trigger();
  EXPECT_EQ(group_name(1, 2), "Group2");
  EXPECT_TRUE(browser().node_text(group_key(1, 2)).startsWith("Group2"));
  undo()->trigger();
  EXPECT_EQ(group_name(1, 1), "Group1");
  EXPECT_FALSE(undo()->isEnabled());
  redo()->trigger();
  redo()->trigger();
  EXPECT_EQ(group_name(1, 2), "Fire");
}

// Looking at groups changes nothing: no step is made for a header left alone.
TEST_F(undo_test, clicking_through_groups_makes_no_step) {
  for (int group : {1, 2, 3, 4}) ASSERT_TRUE(browser().select_key(group_key(1, group)));
  for (int tab : {4, 5, 6}) table().tab_bar()->click(tab);
  ASSERT_EQ(table().document().current_group(), 6);
  EXPECT_FALSE(undo()->isEnabled()) << undo()->text().toStdString();
  EXPECT_EQ(model().slot(1).groups[2][groupdata::quick_key], "");
  EXPECT_EQ(model().slot(1).groups[2][groupdata::lockout], "");
}

// A group quick key chosen in the header enables that key for the system, in
// the same step: undo disables it again, in the record and in the parameters editor.
TEST_F(undo_test, undoing_a_group_quick_key_disables_it_again) {
  model().slot(1).sys[sysdata::group_qkeys] = "2222222222";
  model().notify_changed(1);
  ASSERT_TRUE(browser().select_key(group_key(1, 2)));
  table().header_strip()->quick_key_box()->setCurrentIndex(3);
  table().group_opslaan();
  EXPECT_EQ(model().slot(1).groups[2][groupdata::quick_key], "3");
  EXPECT_EQ(model().slot(1).sys[sysdata::group_qkeys], "2212222222");
  EXPECT_TRUE(general().group_qkey_box(2)->isChecked());

  undo()->trigger();
  EXPECT_EQ(model().slot(1).groups[2][groupdata::quick_key], "");
  EXPECT_EQ(model().slot(1).sys[sysdata::group_qkeys], "2222222222");
  EXPECT_FALSE(general().group_qkey_box(2)->isChecked());
  EXPECT_EQ(table().header_strip()->quick_key_box()->currentIndex(), 0);
}

// Undo and redo take the cursor back to the cell of the step and put the
// yellow marks back as they were on that side of it; Ctrl+U shifts a channel up.
TEST_F(undo_test, undo_restores_the_cursor_and_the_marks) {
  ws->options.on[1] = false;  // frequencies and names typed straight into the cells
  ws->options.on[5] = false;
  show_window();
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  type_at(2, 1, "154.43");
  keys_at(2, 2, "Station Dispatch North");
  const QString long_name = cells()->cell(2, 2);
  ASSERT_FALSE(long_name.isEmpty());
  ASSERT_TRUE(cells()->marked(2, 2));  // longer than a name may be
  type_at(10, 2, "Fire");
  view()->go_to({15, 3});

  undo()->trigger();
  EXPECT_EQ(cells()->cell(10, 2), "");
  EXPECT_EQ(view()->current_cell(), (cell_pos{10, 2}));
  undo()->trigger();
  EXPECT_EQ(cells()->cell(2, 2), "");
  EXPECT_EQ(view()->current_cell(), (cell_pos{2, 2}));
  EXPECT_FALSE(cells()->marked(2, 2));
  redo()->trigger();
  EXPECT_EQ(cells()->cell(2, 2), long_name);
  EXPECT_TRUE(cells()->marked(2, 2));
  EXPECT_EQ(view()->current_cell(), (cell_pos{10, 2}));  // where the user was when it was undone

  // Ctrl+U, the keyboard help's "shift channel up".
  view()->go_to({2, 1});
  view()->setFocus();
  QTest::keyClick(view(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(cells()->cell(1, 1), "154.4300");
  EXPECT_EQ(cells()->cell(2, 1), "");
  EXPECT_EQ(undo()->text(), "Undo Shift Channel Up");
}

// A change in each place where a system's groups change, undone from the Edit menu in reverse order:
// each undo takes back exactly its own change, in the model and in the windows.
TEST_F(undo_test, changes_made_everywhere_are_undone_in_reverse_order) {
  ws->options.on[1] = false;  // a frequency typed straight into its cell
  show_window();
  rename(1, 2, "Fire");  // the browser
  ASSERT_TRUE(browser().select_key(system_key(1)));
  general().group_qkey_box(4)->click();  // the parameters editor: group quick key 5 off
  ASSERT_EQ(model().slot(1).sys[sysdata::group_qkeys], "1111211111");
  const bool dropped = with_dialog<qview_window>(
      [&] { browser().overview_button()->click(); },
      [&](qview_window& w) {
        w.selector()->setCurrentIndex(w.selector()->findText("Group Qkeys for System: New System 1"));
        ASSERT_EQ(texts(w.model(), no_key_list).value(2), "Group3");
        ASSERT_TRUE(drag(w.model(), no_key_list, {2}, 2));  // the quick-key view: Group3 on group quick key 3
        w.ok_button()->click();
      });
  ASSERT_TRUE(dropped);
  ASSERT_EQ(model().slot(1).groups[3][groupdata::quick_key], "3");
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  type_at(1, 1, "154.43");  // the table
  ASSERT_EQ(cells()->cell(1, 1), "154.4300");
  ASSERT_EQ(model().slot(1).groups[1][groupdata::has_data], "1");

  const struct {
    const char* undo;
    std::function<void()> check;
  } steps[] = {
      {"Undo Typing",
       [&] {
         EXPECT_EQ(cells()->cell(1, 1), "");
         EXPECT_EQ(model().slot(1).groups[1][groupdata::has_data], "0");
         EXPECT_EQ(model().slot(1).groups[3][groupdata::quick_key], "3");
       }},
      {"Undo Move to Group QuickKey 3",
       [&] {
         EXPECT_EQ(model().slot(1).groups[3][groupdata::quick_key], "");
         EXPECT_FALSE(browser().node_text(group_key(1, 3)).contains("Q:3"));
         EXPECT_EQ(model().slot(1).sys[sysdata::group_qkeys], "1111211111");
       }},
      {"Undo Disable Group QKey 5",
       [&] {
         EXPECT_EQ(model().slot(1).sys[sysdata::group_qkeys], "1111111111");
         EXPECT_TRUE(general().group_qkey_box(4)->isChecked());
         EXPECT_EQ(group_name(1, 2), "Fire");
       }},
      {"Undo Rename Group",
       [&] {
         EXPECT_EQ(group_name(1, 2), "Group2");
         EXPECT_TRUE(browser().node_text(group_key(1, 2)).startsWith("Group2"));
       }},
  };
  for (const auto& step : steps) {
    ASSERT_EQ(undo()->text(), step.undo);
    undo()->trigger();
    step.check();
  }
  EXPECT_FALSE(undo()->isEnabled());
}

}  // namespace
}  // namespace kav::test
