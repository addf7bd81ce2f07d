// SPDX-License-Identifier: GPL-3.0-or-later
// The browser keeps the user's place and follows the editors and the model:
// sorting, pasting and adding keep the selection and the open nodes; group and
// car changes from any editor show in the tree at once.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app/browser_menu.h"
#include "app_fixture.h"
#include "editor/car_strip.h"
#include "editor/form_freq.h"
#include "editor/group_header_strip.h"
#include "editor/group_tab_bar.h"
#include "editor/group_table_model.h"
#include "model/data/channel_store.h"
#include "sysedit/form_general.h"

namespace kav::test {
namespace {

// Gives the tests access to both editors, the browser menu and the tree nodes looked up by key.
struct browser_follows_test : app_fixture {
  form_freq& table() { return *window->editors().table_editor(); }
  form_general& general() { return *window->editors().general_editor(); }
  const browser_menu& menu() { return browser().menu(); }

  // Searches top-level nodes and their direct children for the key stored under `Qt::UserRole`. It
  // returns null when no node has that key.
  QTreeWidgetItem* item(const QString& key) {
    QTreeWidget* tree = browser().tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* top = tree->topLevelItem(i);
      if (top->data(0, Qt::UserRole).toString() == key) return top;
      for (int c = 0; c < top->childCount(); ++c)
        if (top->child(c)->data(0, Qt::UserRole).toString() == key) return top->child(c);
    }
    return nullptr;
  }
  // Returns an empty key when the tree has no current item.
  QString current_key() {
    const QTreeWidgetItem* current = browser().tree()->currentItem();
    return current ? current->data(0, Qt::UserRole).toString() : QString();
  }
  // A race system with four cars in positions 1..4, each with one channel (151.0000 for car 1, ...).
  int race_with_cars() {
    // Only the first four race groups are in use, with named cars. The rest are unused and their
    // tabs are hidden.
    browser().new_system(sys_class::race);
    const int n = model().current_system;
    const char* names[] = {" 12 Carl", "  7 Zed", "101 bob", "  7 Anna"};
    channel_grid grid = channel_grid::empty(u'R', 20);
    for (int g = 1; g <= race_groups; ++g) {
      const bool used = g <= 4;
      model().slot(n).groups[g][groupdata::in_use] = used ? "1" : "0";
      model().slot(n).groups[g][groupdata::name] = used ? QString::fromLatin1(names[g - 1]) : QString();
      grid.groups[g - 1].visible = used;
      // Group g gets 150 + g, so car 1 has 151.0000 and car 4 has 154.0000.
      if (used) grid.groups[g - 1].rows[0][0] = QString::number(150 + g) + ".0000";
    }
    // The store is written before `notify_changed`, so the editor loads the channels with the new
    // groups.
    EXPECT_TRUE(write_store(model().store_path(n), grid).ok());
    model().notify_changed(n);
    return n;
  }
  QStringList car_texts(int n) {
    QStringList texts;
    for (const QString& k : browser().group_keys(n)) texts << browser().node_text(k);
    return texts;
  }
};

// Collapses slot 1's node and selects groups 2 and then 3 of b. Each of sort, paste and add must
// leave group 3 of b as the only selection, keep b shown and loaded, and keep every node's
// expansion state.
TEST_F(browser_follows_test, sorting_pasting_and_adding_keep_the_users_place) {
  const int b = add_system("bravo");
  const int a = add_system("alpha");
  item(system_key(1))->setExpanded(false);
  ASSERT_TRUE(browser().select_key(group_key(b, 2)));
  ASSERT_TRUE(browser().select_key(group_key(b, 3)));
  menu().copy_group->trigger();
  struct {
    const char* step;
    QAction* action;
  } steps[] = {{"sort", menu().sort_by_name}, {"paste", menu().paste_group}, {"add", menu().add_group}};
  for (const auto& s : steps) {
    s.action->trigger();
    EXPECT_EQ(current_key(), group_key(b, 3)) << s.step;
    EXPECT_EQ(browser().tree()->selectedItems(), QList<QTreeWidgetItem*>{item(group_key(b, 3))}) << s.step;
    EXPECT_EQ(browser().shown_system(), b) << s.step;
    EXPECT_EQ(window->editors().loaded(), b) << s.step;
    EXPECT_FALSE(item(system_key(1))->isExpanded()) << s.step;
    EXPECT_TRUE(item(system_key(a))->isExpanded()) << s.step;
    EXPECT_TRUE(item(system_key(b))->isExpanded()) << s.step;
  }
  // After sorting by name, alpha comes first, then bravo, then slot 1's system.
  EXPECT_EQ(browser().system_keys(), (QStringList{system_key(a), system_key(b), system_key(1)}));
  EXPECT_EQ(browser().group_keys(b).size(), 12);
}

// Sets lockout and quick-key index 3 through the header strip. Because the strip stores its
// changes later, the test waits up to 2000 ms for the label to end with "Q:3/L/E".
TEST_F(browser_follows_test, group_quick_key_and_lockout_show_at_once) {
  window->resize(900, 600);
  window->show();
  ASSERT_TRUE(browser().select_key(group_key(1, 2)));
  // The header strip stores its changes a moment later by itself.
  table().header_strip()->lockout_box()->click();
  table().header_strip()->quick_key_box()->setCurrentIndex(3);
  EXPECT_TRUE(wait_for([&] { return browser().node_text(group_key(1, 2)).endsWith("Q:3/L/E"); }, 2000))
      << browser().node_text(group_key(1, 2)).toStdString();
}

TEST_F(browser_follows_test, a_rename_cancelled_or_unchanged_leaves_the_labels_alive) {
  window->resize(900, 600);
  window->show();
  // Escape cancels the rename and Return accepts it unchanged. Either way, the label must still
  // follow later model changes.
  for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    ASSERT_TRUE(browser().select_key(group_key(1, 4)));
    browser().rename_group();
    QLineEdit* box = nullptr;  // the in-place editor (the last round's may wait for deletion)
    for (auto* b : browser().tree()->viewport()->findChildren<QLineEdit*>())
      if (b->isVisible()) box = b;
    ASSERT_TRUE(box) << key;
    QTest::keyClick(box, Qt::Key(key));
    // Lets the in-place editor close before its node is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(item(group_key(1, 4))->flags() & Qt::ItemIsEditable) << key;
    // Lockout is "1" only in the Escape round, so only that round expects the " L/E" tag.
    model().slot(1).groups[4][groupdata::lockout] = key == Qt::Key_Escape ? "1" : "0";
    model().notify_changed(1);
    EXPECT_EQ(browser().node_text(group_key(1, 4)).endsWith(" L/E"), key == Qt::Key_Escape) << key;
  }
}

// An added car becomes a fifth node starting with "001 New Car". Deleting it with a yes answer
// removes the selected car 1, so group key 1 vanishes until the sort fills it again.
TEST_F(browser_follows_test, car_nodes_follow_add_delete_and_sort) {
  const int n = race_with_cars();
  ASSERT_TRUE(browser().select_key(group_key(n, 1)));
  table().add_car();
  EXPECT_EQ(browser().group_keys(n).size(), 5);
  EXPECT_TRUE(browser().node_text(group_key(n, 5)).startsWith("001 New Car"));
  script.answers = {answer::yes};
  table().delete_car();
  EXPECT_EQ(browser().group_keys(n).size(), 4);
  EXPECT_EQ(item(group_key(n, 1)), nullptr);
  table().sorteercar();  // " 12 Carl" is gone: "001 New Car", "  7 Zed", "  7 Anna", "101 bob"
  EXPECT_EQ(browser().group_keys(n), (QStringList{group_key(n, 1), group_key(n, 2), group_key(n, 3), group_key(n, 4)}));
  EXPECT_TRUE(browser().node_text(group_key(n, 1)).startsWith("001 New Car"));
  EXPECT_TRUE(browser().node_text(group_key(n, 4)).startsWith("101 bob"));
}

// Quick key "0" of a car survives an edit; a car added where one was deleted starts empty; after
// Sort Car# the browser highlights the car the editor shows.
TEST_F(browser_follows_test, cars_keep_key_zero_start_empty_and_stay_highlighted_after_sort) {
  const int n = race_with_cars();
  // A stored car quick key of "10" shows as "0" in the panel. Renaming the driver must keep "10"
  // stored.
  model().slot(n).groups[1][groupdata::quick_key] = "10";
  model().notify_changed(n);
  ASSERT_TRUE(browser().select_key(group_key(n, 1)));
  EXPECT_EQ(table().car_panel()->quick_key_box()->currentText(), "0");
  table().car_panel()->driver_box()->setText("Karl");
  QTest::keyClick(table().car_panel()->driver_box(), Qt::Key_Return);
  EXPECT_TRUE(model().slot(n).groups[1][groupdata::name].endsWith("Karl"));
  EXPECT_EQ(model().slot(n).groups[1][groupdata::quick_key], "10");

  ASSERT_TRUE(browser().select_key(group_key(n, 2)));
  script.answers = {answer::yes};
  // Deleting car 2 and adding one reuses a group, and that group's first channel cell must start
  // empty.
  table().delete_car();
  table().add_car();
  int added = 0;
  for (int g = 1; g <= race_groups; ++g)
    if (model().slot(n).groups[g][groupdata::name] == "001 New Car") added = g;
  ASSERT_NE(added, 0);
  EXPECT_EQ(table().document().grid().groups[std::size_t(added - 1)].rows.at(0).at(0), "");

  ASSERT_TRUE(browser().select_key(group_key(n, 3)));
  table().sorteercar();
  // The editor's current group counts from 0, hence the + 1 to match the browser's key.
  EXPECT_EQ(current_key(), group_key(n, table().document().current_group() + 1));
}

TEST_F(browser_follows_test, the_highlight_follows_the_group_tabs) {
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  // Tab index 2 is group 3. Selecting group 1 in the browser must move the editor back to group 0.
  table().tab_bar()->click(2);
  EXPECT_EQ(current_key(), group_key(1, 3));
  EXPECT_EQ(browser().selected_group(), 3);
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  EXPECT_EQ(table().document().current_group(), 0);
}

// Delete is disabled on a system node. An empty group 3 goes without a question, leaving 9 of the
// 10 groups.
TEST_F(browser_follows_test, delete_group_asks_for_a_group_with_channels) {
  ASSERT_TRUE(browser().select_key(system_key(1)));
  EXPECT_FALSE(menu().delete_group->isEnabled());
  ASSERT_TRUE(browser().select_key(group_key(1, 3)));
  EXPECT_TRUE(menu().delete_group->isEnabled());
  // An empty group goes without a question.
  menu().delete_group->trigger();
  EXPECT_TRUE(script.asked.isEmpty());
  EXPECT_EQ(model().slot(1).groups[3][groupdata::in_use], "0");
  EXPECT_EQ(item(group_key(1, 3)), nullptr);
  EXPECT_EQ(browser().group_keys(1).size(), 9);

  ASSERT_TRUE(browser().select_key(group_key(1, 5)));
  // `grid.groups[4]` is group 5, because the grid counts from 0.
  table().document().edit(QStringLiteral("typing"),
                          [](const system_tables& t) { t.grid.groups[4].rows[0][0] = "151.0000"; });
  ASSERT_EQ(table().document().grid().groups[4].rows[0][0], "151.0000");
  // Answering no keeps group 5 in use; answering yes removes it. Both rounds ask the same
  // question.
  for (const answer a : {answer::no, answer::yes}) {
    script.answers = {a};
    menu().delete_group->trigger();
    EXPECT_EQ(model().slot(1).groups[5][groupdata::in_use], a == answer::yes ? "0" : "1");
  }
  EXPECT_EQ(script.asked, (QStringList(2, "This will delete group Group5 and its channels.\r\nAre you sure?")));
  EXPECT_EQ(item(group_key(1, 5)), nullptr);
  EXPECT_FALSE(table().document().grid().groups[4].visible);
  EXPECT_EQ(browser().shown_system(), 1);
  // Its channels are gone from the store that a save or a send writes.
  window->editors().write_back(1);
  // Reloads the conventional store from disk and expects no stored lines for group 5.
  const auto stored = load_store(model().store_path(1), u'C');
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(channel_grid::stored_lines(stored.value.groups[4]), 0);
}

// With labels off, the new group name must still show, and type 12 must change the system's icon
// after one refresh tick.
TEST_F(browser_follows_test, labels_off_still_refresh_names_and_icons) {
  browser().set_labels_shown(false);
  model().slot(1).groups[2][groupdata::name] = "Fire";
  model().slot(1).sys[sysdata::type] = "12";
  const QIcon before = item(system_key(1))->icon(0);
  browser().mark_refresh();
  browser().refresh_tick();
  EXPECT_EQ(browser().node_text(group_key(1, 2)), "Fire");
  EXPECT_NE(item(system_key(1))->icon(0).cacheKey(), before.cacheKey());
}

// Both the browser call and the New Group menu work from the start: 10 groups become 11, then 12.
TEST_F(browser_follows_test, add_group_works_right_after_start) {
  browser().add_group();
  EXPECT_EQ(browser().group_keys(1).size(), 11);
  window->menus().new_group->trigger();
  EXPECT_EQ(browser().group_keys(1).size(), 12);
}

// Sort Car is disabled on a conventional system node and enabled on a car. Sorting by driver
// ignores the car number and case, which puts "bob" before "Carl".
TEST_F(browser_follows_test, sort_car_by_driver_and_number) {
  ASSERT_TRUE(browser().select_key(system_key(1)));
  EXPECT_FALSE(menu().sort_car->isEnabled());
  const int n = race_with_cars();
  ASSERT_TRUE(browser().select_key(group_key(n, 2)));
  EXPECT_TRUE(menu().sort_car->isEnabled());
  menu().sort_car_driver->trigger();
  EXPECT_EQ(car_texts(n), (QStringList{"  7 Anna", "101 bob", " 12 Carl", "  7 Zed"}));
  // Anna was car 4 (154.0000) and now sits in group 0. Zed was car 2 (152.0000) and now sits in
  // group 3.
  EXPECT_EQ(table().document().grid().groups[0].rows[0][0], "154.0000");  // each car keeps its channels
  EXPECT_EQ(table().document().grid().groups[3].rows[0][0], "152.0000");
  menu().sort_car_number->trigger();
  // Sorting by number orders 7, 7, 12, 101, with Anna before Zed for the equal number 7. Zed's
  // 152.0000 moves with him to group 1.
  EXPECT_EQ(car_texts(n), (QStringList{"  7 Anna", "  7 Zed", " 12 Carl", "101 bob"}));
  EXPECT_EQ(table().document().grid().groups[1].rows[0][0], "152.0000");
}

// A name too long for the pane keeps a blank before its "Q:" tag, in system and group labels.
TEST_F(browser_follows_test, long_names_do_not_run_into_their_quick_key_tags) {
  window->resize(900, 600);
  window->show();
  // A 1000-twip pane is too narrow for the name, so the label must keep the blank before its tag.
  window->set_pane_width_twips(1000);
  const QString name = "Sheriff Dispatch";  // as long as a name may be
  const int n = add_system(name, "4");
  model().slot(n).groups[1][groupdata::name] = name;
  model().slot(n).groups[1][groupdata::quick_key] = "2";
  model().notify_changed(n);
  browser().rebuild_labels();
  // The system's stored key "4" shows as "Q:3", while the group's stored "2" shows as "Q:2".
  EXPECT_EQ(browser().node_text(system_key(n)), name + " Q:3");
  EXPECT_TRUE(browser().node_text(group_key(n, 1)).startsWith(name + " Q:2"))
      << browser().node_text(group_key(n, 1)).toStdString();
}

TEST_F(browser_follows_test, typing_a_name_renames_the_node_at_once) {
  window->resize(900, 600);
  window->show();
  model().slot(1).sys[sysdata::quick_key] = "4";
  model().notify_changed(1);
  ASSERT_TRUE(browser().select_key(system_key(1)));
  // Typing renames the node at once in both label modes. The "Q:3" tag appears only while labels
  // are shown.
  for (const bool labels : {true, false}) {
    browser().set_labels_shown(labels);
    general().name_box()->clear();
    QTest::keyClicks(general().name_box(), labels ? "Fire" : "Police");
    const QString text = browser().node_text(system_key(1));
    EXPECT_TRUE(text.startsWith(labels ? "Fire" : "Police")) << text.toStdString();
    EXPECT_EQ(text.endsWith("Q:3"), labels) << text.toStdString();
  }
}

}  // namespace
}  // namespace kav::test
