// SPDX-License-Identifier: GPL-3.0-or-later
#include <QToolButton>
#include <QTreeWidget>

#include "app/editor_host.h"

#include "app/browser_menu.h"
#include "app_fixture.h"
#include "model/data/channel_store.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

using browser_test = app_fixture;

// Exercises the main window's system browser through app_fixture. Each test runs browser or file
// commands and then checks several things together: the tree's keys and labels, the model's slots,
// the current system and group, the menu entries and the page shown. The fixture starts with one
// system in slot 1 ("SYSTEM1", "New System 1"), and every expected key list builds on that. Dialog
// replies come from the fixture's script object, so its answers must be set before a command that
// asks, and its messages cleared before they are checked. A file_size_limit is always held in a
// small scope, so that only the command inside it sees failing writes.
TEST_F(browser_test, new_systems_fill_the_lowest_free_slot) {
  browser().new_system(sys_class::conventional);
  browser().new_system(sys_class::race);
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2", "SYSTEM3"}));
  EXPECT_EQ(browser().node_text("SYSTEM3"), "New System 3");
  // A conventional system is expected to come with 10 groups and a race system with 5.
  EXPECT_EQ(browser().group_keys(2).size(), 10);
  EXPECT_EQ(browser().group_keys(3).size(), 5);
  EXPECT_EQ(model().slot(3).sys[sysdata::type], "12");
  // The newest system becomes current, and its general editor page is shown.
  EXPECT_EQ(model().current_system, 3);
  EXPECT_EQ(browser().selected_kind(), node_kind::system);
  EXPECT_EQ(window->current_page(), window->editors().general_window());
}

TEST_F(browser_test, two_hundred_systems_then_a_freed_slot) {
  // The loop starts at 2 because slot 1 is already taken, so the browser ends up holding exactly
  // max_slots systems.
  for (int i = 2; i <= max_slots; ++i) browser().new_system(sys_class::conventional);
  ASSERT_EQ(browser().system_keys().size(), max_slots);
  // With every slot taken, another new_system adds nothing and the count stays at max_slots.
  browser().new_system(sys_class::conventional);
  EXPECT_EQ(browser().system_keys().size(), max_slots);
  browser().show_system(57);
  // Answering "no" to the save question closes slot 57 without writing it.
  script.answers = {answer::no};
  commands().close_system();
  EXPECT_FALSE(model().in_use(57));
  // Slot 57 is now the only free slot, so the next system takes it.
  browser().new_system(sys_class::conventional);
  EXPECT_EQ(model().current_system, 57);
  // Its node is appended at the end of the tree, not placed at position 57.
  EXPECT_EQ(browser().system_keys().last(), "SYSTEM57");
}

TEST_F(browser_test, selecting_a_group_makes_its_system_current) {
  for (int i = 2; i <= 7; ++i) browser().new_system(sys_class::conventional);
  // Six new systems leave slot 7 current, so all ten added groups go to slot 7.
  for (int i = 0; i < 10; ++i) browser().add_group();  // slot 7 gets groups 11..20
  ASSERT_TRUE(browser().select_key(group_key(7, 12)));
  EXPECT_EQ(model().current_system, 7);
  // current_group counts from zero: group 12 gives 11, and group 3 of slot 1 gives 2.
  EXPECT_EQ(model().current_group, 11);
  EXPECT_EQ(browser().selected_kind(), node_kind::group);
  EXPECT_EQ(browser().selected_group(), 12);
  EXPECT_EQ(window->current_page(), window->editors().table_window());
  ASSERT_TRUE(browser().select_key(group_key(1, 3)));
  EXPECT_EQ(model().current_system, 1);
  EXPECT_EQ(model().current_group, 2);
}

TEST_F(browser_test, add_group_takes_the_next_number_until_twenty) {
  browser().show_system(1);
  // Groups 6 to 10 of slot 1 are marked unused, so only groups 1 to 5 remain.
  for (int g = 6; g <= 10; ++g) model().slot(1).groups[g][groupdata::in_use] = "0";
  ASSERT_TRUE(create_empty_store(model().store_path(1), 20, 5, u'C').ok());
  // notify_changed makes the browser read slot 1 again, so the tree shows the five groups still in
  // use.
  model().notify_changed(1);
  ASSERT_EQ(browser().group_keys(1).size(), 5);
  // The first free number after group 5 is 6, so the added group becomes "New Group6".
  browser().add_group();
  EXPECT_EQ(browser().group_keys(1).size(), 6);
  EXPECT_TRUE(browser().node_text(group_key(1, 6)).startsWith("New Group6"));
  EXPECT_EQ(model().slot(1).groups[6][groupdata::in_use], "1");
  EXPECT_TRUE(browser().refresh_marked());
  // Twenty calls are more than the 14 free numbers, so the count stops at 20 and the extra calls
  // add nothing.
  for (int i = 0; i < 20; ++i) browser().add_group();
  EXPECT_EQ(browser().group_keys(1).size(), 20);
  EXPECT_EQ(browser().group_keys(1).last(), group_key(1, 20));
}

TEST_F(browser_test, quick_key_labels) {
  const int n = add_system("Fire", "4");
  model().slot(n).groups[1][groupdata::lockout] = "1";
  // In the labels below, the system's stored key "4" shows as Q:3 and this group's "10" shows as
  // Q:0. The lockout on group 1 shows as "L", and "/E" marks a group without channels.
  model().slot(n).groups[2][groupdata::quick_key] = "10";
  // The labels are built on a shown, sized window. The system label must keep padding after its
  // name.
  window->resize(900, 600);
  window->show();
  browser().rebuild_labels();
  const QString sys = browser().node_text(system_key(n));
  EXPECT_TRUE(sys.startsWith("Fire  ")) << sys.toStdString();
  EXPECT_TRUE(sys.endsWith("Q:3")) << sys.toStdString();
  EXPECT_TRUE(browser().node_text(group_key(n, 1)).endsWith(" L/E"));
  EXPECT_TRUE(browser().node_text(group_key(n, 2)).endsWith(" Q:0/E"));
  // The button turns the labels off: its text becomes "Show" and the nodes show bare names.
  browser().labels_button()->click();
  EXPECT_EQ(browser().labels_button()->text(), "Show");
  EXPECT_EQ(browser().node_text(system_key(n)), "Fire");
  EXPECT_EQ(browser().node_text(group_key(n, 1)), "Group1");
}

TEST_F(browser_test, rename_group_cleans_the_name) {
  ASSERT_TRUE(browser().select_key(group_key(1, 4)));
  browser().rename_group();
  QTreeWidgetItem* item = browser().tree()->currentItem();
  ASSERT_TRUE(item);
  // The in-place editor starts from the bare group name, without label marks.
  EXPECT_EQ(item->text(0), "Group4");
  // Setting the text stands for the editor committing it.
  item->setText(0, "Fire, \"Main\" Dispatch North");  // what the in-place editor delivers
  // Commas and quotes are dropped and the name is cut to 16 characters: "Fire Main Dispatch North"
  // becomes "Fire Main Dispat".
  EXPECT_EQ(model().slot(1).groups[4][groupdata::name], "Fire Main Dispat");
  EXPECT_TRUE(browser().refresh_marked());
  // Once the edit is committed, the item is no longer editable.
  EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
}

TEST_F(browser_test, rename_group_not_in_race_systems) {
  browser().new_system(sys_class::race);
  ASSERT_TRUE(browser().select_key(group_key(2, 1)));
  // In a race system, renaming a group is refused both in the menu and when rename_group is called
  // directly.
  EXPECT_FALSE(browser().menu().rename_group->isEnabled());
  browser().rename_group();
  EXPECT_FALSE(browser().tree()->currentItem()->flags() & Qt::ItemIsEditable);
}

TEST_F(browser_test, copy_and_paste_group_by_target_type) {
  struct {
    const char* type;
    const char* cls;
    // Each case gives a target type, a class passed to new_system, and whether the paste should
    // land. Of the three, only the type "8" target is expected to refuse it.
    bool pasted;
  } cases[] = {{"12", "3", true}, {"0", "1", true}, {"8", "2", false}};
  model().slot(1).groups[2][groupdata::name] = "Dispatch";
  model().notify_changed(1);
  ASSERT_TRUE(browser().select_key(group_key(1, 2)));
  browser().copy_group();
  EXPECT_TRUE(browser().menu().paste_group->isEnabled());
  for (const auto& c : cases) {
    browser().new_system(QString::fromLatin1(c.cls));
    const int n = model().current_system;
    // The type is overwritten after the system is created, so the paste decision sees this type
    // rather than the class default.
    model().slot(n).sys[sysdata::type] = QString::fromLatin1(c.type);
    const int before = int(browser().group_keys(n).size());
    script.messages.clear();
    browser().paste_group();
    EXPECT_EQ(int(browser().group_keys(n).size()), before + (c.pasted ? 1 : 0)) << c.type;
    if (c.pasted) {
      // A pasted group takes the number after the target's last group.
      EXPECT_EQ(model().slot(n).groups[before + 1][groupdata::name], "Dispatch");
      EXPECT_TRUE(script.messages.isEmpty());
    } else {
      EXPECT_EQ(script.messages, QStringList{"Can't paste group, system type is different."});
    }
  }
}

// A new system is made even when its empty store cannot be written; the editor writes it on the next save.
TEST_F(browser_test, a_new_system_whose_store_cannot_be_written_is_said) {
  script.messages.clear();
  {
    // A zero size limit makes every write in this scope fail with "File too large". The scope ends
    // right after the command.
    const file_size_limit disk_full(0);
    browser().new_system(sys_class::conventional);
  }
  EXPECT_TRUE(script.messages.contains("New System 2 NOT SAVED! Error while saving: File too large"))
      << script.messages.join('|').toStdString();
  // The system is still added to the tree even though its store could not be written.
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2"}));
}

TEST_F(browser_test, a_store_that_cannot_be_written_is_said_and_nothing_is_added) {
  model().slot(1).groups[2][groupdata::name] = "Dispatch";
  model().notify_changed(1);
  ASSERT_TRUE(browser().select_key(group_key(1, 2)));
  browser().copy_group();
  ASSERT_TRUE(browser().select_key(system_key(1)));
  browser().copy_system();
  // The store bytes and group keys are taken before any failing command, so they can show that
  // nothing changed.
  const QByteArray store = file_bytes(model().store_path(1));
  const QStringList groups = browser().group_keys(1);
  const struct {
    const char* action;
    // A pointer to member lets each case run a different browser command on the same object.
    void (system_browser::*run)();
    QString says;
  } cases[] = {
      {"add group", &system_browser::add_group, "New group NOT SAVED! Error while saving: File too large"},
      {"paste group", &system_browser::paste_group, "Dispatch NOT SAVED! Error while saving: File too large"},
      {"paste system", &system_browser::paste_system,
       "Copy of New System 1 NOT SAVED! Error while saving: File too large"},
  };
  for (const auto& c : cases) {
    script.messages.clear();
    {
      const file_size_limit disk_full(0);
      (browser().*c.run)();
    }
    EXPECT_TRUE(script.messages.contains(c.says)) << c.action << ": " << script.messages.join('|').toStdString();
    // The edited system's own store could not be written either, and says so.
    EXPECT_TRUE(script.messages.contains("New System 1 NOT SAVED! Error while saving: File too large")) << c.action;
    EXPECT_EQ(browser().system_keys(), QStringList{"SYSTEM1"}) << c.action;
    EXPECT_EQ(browser().group_keys(1), groups) << c.action;
    // A failed write leaves the store on disk byte for byte as it was.
    EXPECT_EQ(file_bytes(model().store_path(1)), store) << c.action;
  }
}

TEST_F(browser_test, copy_and_paste_system) {
  // Paste System stays disabled until a system has been copied.
  EXPECT_FALSE(browser().menu().paste_system->isEnabled());
  model().slot(1).sys[sysdata::name] = "Source";
  model().notify_changed(1);
  browser().show_system(1);
  browser().copy_system();
  browser().paste_system();
  ASSERT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2"}));
  EXPECT_EQ(model().slot(2).sys[sysdata::name], "Source");
  // The pasted copy keeps all ten of the source's groups.
  EXPECT_EQ(browser().group_keys(2).size(), 10);
}

TEST_F(browser_test, paste_system_after_the_copy_was_closed) {
  browser().new_system(sys_class::conventional);
  browser().copy_system();  // slot 2
  script.answers = {answer::no};
  commands().close_system();
  // The copy pointed at slot 2, which is now closed, so the paste adds nothing.
  browser().paste_system();
  EXPECT_EQ(browser().system_keys(), QStringList{"SYSTEM1"});
}

TEST_F(browser_test, sort_by_name_and_by_quick_key) {
  const int b = add_system("bravo");
  const int a = add_system("Alpha", "2");   // key 1
  const int c = add_system("charlie", "");  // none
  model().slot(1).sys[sysdata::name] = "delta";
  model().slot(1).sys[sysdata::quick_key] = "3";
  model().slot(b).sys[sysdata::quick_key] = "1";  // key 0; b is no longer in the editors
  const auto keys = [](std::initializer_list<int> list) {
    QStringList k;
    for (int n : list) k << system_key(n);
    return k;
  };
  // By name, ignoring case: Alpha, bravo, charlie, delta (slot 1).
  browser().sort_by_name();
  EXPECT_EQ(browser().system_keys(), keys({a, b, c, 1}));
  // With false, the order by key is b (stored "1"), a ("2"), slot 1 ("3"); c has no key and comes
  // last.
  browser().sort_by_quick_key(false);
  EXPECT_EQ(browser().system_keys(), keys({b, a, 1, c}));
  browser().sort_by_quick_key(true);
  // With true, b falls behind slot 1. The tree order is copied into the model's system list, as
  // the next check shows.
  EXPECT_EQ(browser().system_keys(), keys({a, 1, b, c}));
  // The register follows the tree.
  EXPECT_EQ(model().systems(), (std::vector<int>{a, 1, b, c}));
}

TEST_F(browser_test, autosort_places_new_systems) {
  add_system("Mike");
  // Turning autosort on sorts at once: "Mike" in slot 2 goes before "New System 1".
  browser().set_autosort(true);
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM2", "SYSTEM1"}));
  // Under autosort, the new "Alpha" goes straight to the top.
  add_system("Alpha");
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM3", "SYSTEM2", "SYSTEM1"}));
}

TEST_F(browser_test, copy_quick_key_into_names) {
  const int n = add_system("FIRE", "5");
  browser().copy_quick_keys_into_names();
  // The stored key "5" is written into the name as "4", the same one-lower number the labels show.
  EXPECT_EQ(model().slot(n).sys[sysdata::name], "4FIRE");
  EXPECT_TRUE(browser().node_text(system_key(n)).startsWith("4FIRE"));
  browser().copy_quick_keys_into_names();
  // A second run does not add the prefix twice.
  EXPECT_EQ(model().slot(n).sys[sysdata::name], "4FIRE");
}

TEST_F(browser_test, menu_entries_follow_the_selection) {
  struct {
    const char* key;
    bool add_system;
    bool delete_system;
    bool rename;
    bool copy_group;
  } cases[] = {{"SYSTEM1", true, true, false, false}, {"group-1- 1", false, false, true, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(browser().select_key(QString::fromLatin1(c.key)));
    const browser_menu& m = browser().menu();
    EXPECT_EQ(m.new_system->isEnabled(), c.add_system) << c.key;
    EXPECT_EQ(m.delete_system->isEnabled(), c.delete_system) << c.key;
    EXPECT_EQ(m.rename_group->isEnabled(), c.rename) << c.key;
    EXPECT_EQ(m.copy_group->isEnabled(), c.copy_group) << c.key;
    // Copying several groups is disabled for both kinds of selection.
    EXPECT_FALSE(m.copy_multi_groups->isEnabled());
  }
}

TEST_F(browser_test, collapse_and_expand_all) {
  browser().new_system(sys_class::conventional);
  browser().collapse_all();
  for (int i = 0; i < browser().tree()->topLevelItemCount(); ++i)
    EXPECT_FALSE(browser().tree()->topLevelItem(i)->isExpanded());
  browser().expand_all();
  for (int i = 0; i < browser().tree()->topLevelItemCount(); ++i)
    EXPECT_TRUE(browser().tree()->topLevelItem(i)->isExpanded());
}

TEST_F(browser_test, delete_system_entry_closes_the_system) {
  browser().new_system(sys_class::conventional);
  script.answers = {answer::no};
  browser().menu().delete_system->trigger();
  // The menu entry asks the same single "Save data?" question as Close System, and "no" removes
  // slot 2.
  EXPECT_EQ(script.asked, QStringList{"Save data?"});
  EXPECT_EQ(browser().system_keys(), QStringList{"SYSTEM1"});
}

}  // namespace
}  // namespace kav::test
