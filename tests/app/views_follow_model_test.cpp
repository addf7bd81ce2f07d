// SPDX-License-Identifier: GPL-3.0-or-later
// Changes made to the model by anyone but the editors (a read from the
// scanner, another window) show in the browser and the editors at once, and
// no later write-back puts the editors' old copy over them.
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

#include "app_fixture.h"
#include "editor/form_freq.h"
#include "editor/group_header_strip.h"
#include "editor/group_table_model.h"
#include "model/data/channel_store.h"
#include "sysedit/form_general.h"

namespace kav::test {
namespace {

struct views_follow_model_test : app_fixture {
  form_freq& table() { return *window->editors().table_editor(); }
  form_general& general() { return *window->editors().general_editor(); }

  // Puts a frequency into the first row of a group of the slot's channel store.
  void store_frequency(int slot, int group, const QString& frequency) {
    // A new system has no store until it is first written back.
    if (!QFileInfo::exists(model().store_path(slot))) {
      ASSERT_TRUE(create_empty_store(model().store_path(slot), 20, 10, u'C').ok());
    }
    auto loaded = load_store(model().store_path(slot), u'C');
    ASSERT_TRUE(loaded.ok());
    QStringList& row = loaded.value.groups[group - 1].rows[0];
    row[0] = frequency;
    ASSERT_TRUE(write_store(model().store_path(slot), loaded.value).ok());
  }
  QString stored_frequency(int slot, int group) {
    const auto loaded = load_store(model().store_path(slot), u'C');
    return loaded.ok() ? loaded.value.groups[group - 1].rows[0][0] : QString();
  }
  // What a read from the scanner does to the model: everything goes, the
  // systems read fill slots 1.. and enter the register.
  void read_systems(const QStringList& names) {
    model().clear_everything();
    for (int n = 1; n <= names.size(); ++n) {
      model().fill_new_system(QString(), 3, n, sys_class::conventional);
      model().slot(n).sys[sysdata::name] = names[n - 1];
      ASSERT_TRUE(create_empty_store(model().store_path(n), 20, 3, u'C').ok());
      model().add_system(n);
    }
  }
};

TEST_F(views_follow_model_test, a_read_replaces_what_the_browser_and_editors_show) {
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  table().document().edit("Typing", [](const system_tables& t) {
    t.grid.groups[0].rows[0][0] = "151.0000";
  });  // typed, not yet written back
  ASSERT_EQ(window->editors().loaded(), 1);

  model().clear_everything();
  EXPECT_TRUE(browser().system_keys().isEmpty());
  EXPECT_EQ(window->editors().loaded(), 0);
  EXPECT_EQ(general().name_box()->text(), "");

  read_systems({"County", "Marine"});
  store_frequency(1, 1, "460.1250");  // nobody shows slot 1 yet: no announcement needed
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2"}));
  EXPECT_EQ(browser().node_text(system_key(1)), "County");
  EXPECT_EQ(browser().group_keys(1).size(), 3);

  browser().show_system(1);
  EXPECT_EQ(general().name_box()->text(), "County");
  EXPECT_EQ(table().table_model()->cell(1, 1), "460.1250");

  browser().show_system(2);  // writes slot 1 back
  commands().quick_save(true);
  EXPECT_EQ(stored_frequency(1, 1), "460.1250");
  EXPECT_EQ(model().slot(1).sys[sysdata::name], "County");
}

TEST_F(views_follow_model_test, a_change_elsewhere_reloads_the_shown_system) {
  browser().show_system(1);
  store_frequency(1, 2, "155.5500");
  model().slot(1).sys[sysdata::name] = "Outside";
  model().slot(1).groups[2][groupdata::name] = "Tac";
  model().notify_changed(1);

  EXPECT_EQ(browser().node_text(system_key(1)), "Outside");
  EXPECT_TRUE(browser().node_text(group_key(1, 2)).startsWith("Tac"));
  EXPECT_EQ(general().name_box()->text(), "Outside");
  ASSERT_TRUE(browser().select_key(group_key(1, 2)));
  EXPECT_EQ(table().table_model()->cell(1, 1), "155.5500");

  browser().new_system(sys_class::conventional);  // writes slot 1 back
  EXPECT_EQ(model().slot(1).sys[sysdata::name], "Outside");
  EXPECT_EQ(model().slot(1).groups[2][groupdata::name], "Tac");
  EXPECT_EQ(stored_frequency(1, 2), "155.5500");
}

TEST_F(views_follow_model_test, a_system_removed_elsewhere_is_never_written_into) {
  browser().new_system(sys_class::conventional);
  ASSERT_EQ(window->editors().loaded(), 2);
  model().remove_system(2);
  model().clear_slot(2);
  EXPECT_EQ(browser().system_keys(), QStringList{"SYSTEM1"});
  EXPECT_EQ(window->editors().loaded(), 0);

  // The slot is taken again by someone else before any write-back.
  EXPECT_TRUE(model().create_new_system("Other ", 10, 2, sys_class::conventional).ok());
  store_frequency(2, 1, "460.1250");
  commands().quick_save(true);
  browser().show_system(1);
  EXPECT_EQ(model().slot(2).sys[sysdata::name], "Other 2");
  EXPECT_EQ(stored_frequency(2, 1), "460.1250");
  EXPECT_EQ(browser().node_text(system_key(2)), "Other 2");
}

TEST_F(views_follow_model_test, order_from_elsewhere_reorders_the_nodes) {
  browser().new_system(sys_class::conventional);
  browser().new_system(sys_class::race);
  const auto node = [this](const QString& key) {
    const auto found = browser().tree()->findItems(QStringLiteral("*"), Qt::MatchWildcard);
    for (QTreeWidgetItem* item : found)
      if (item->data(0, Qt::UserRole).toString() == key) return item;
    return static_cast<QTreeWidgetItem*>(nullptr);
  };
  ASSERT_TRUE(node(system_key(1)));
  node(system_key(1))->setExpanded(false);
  model().set_order({3, 1, 2});
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM3", "SYSTEM1", "SYSTEM2"}));
  EXPECT_FALSE(node(system_key(1))->isExpanded());  // slot 1 keeps its look
  EXPECT_EQ(browser().group_keys(3).size(), 5);
}

TEST_F(views_follow_model_test, quick_keys_taken_elsewhere_are_counted_at_once) {
  browser().new_system(sys_class::conventional);
  browser().show_system(1);
  const QComboBox* keys = general().quick_key_box();
  ASSERT_TRUE(keys->itemText(4).endsWith("/Free"));  // quick key 3
  model().slot(2).sys[sysdata::quick_key] = "4";
  model().notify_changed(2);
  EXPECT_EQ(keys->itemText(4), "3");
  EXPECT_TRUE(browser().node_text(system_key(2)).endsWith("Q:3"));
  model().remove_system(2);
  EXPECT_TRUE(keys->itemText(4).endsWith("/Free"));
}

// The two editors' own writes are not changes from elsewhere: choosing a
// quick key must not reload the channel table and lose what was typed there.
TEST_F(views_follow_model_test, an_editors_own_change_keeps_the_other_editors_typing) {
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  table().document().edit("Typing", [](const system_tables& t) { t.grid.groups[0].rows[0][0] = "151.0000"; });
  ASSERT_TRUE(browser().select_key(system_key(1)));
  general().choose_quick_key(3);
  EXPECT_TRUE(browser().node_text(system_key(1)).endsWith("Q:2"));
  EXPECT_EQ(table().table_model()->cell(1, 1), "151.0000");
  browser().new_system(sys_class::conventional);
  EXPECT_EQ(stored_frequency(1, 1), "151.0000");
  EXPECT_EQ(model().slot(1).sys[sysdata::quick_key], "3");
}

// A group renamed in the table editor shows in the browser without a timer.
TEST_F(views_follow_model_test, the_table_editors_changes_show_in_the_browser_at_once) {
  ASSERT_TRUE(browser().select_key(group_key(1, 4)));
  table().header_strip()->name_box()->setText("Dispatch");
  table().group_opslaan();
  EXPECT_TRUE(browser().node_text(group_key(1, 4)).startsWith("Dispatch"));
}

}  // namespace
}  // namespace kav::test
