// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTreeWidget>

#include "app/editor_host.h"
#include "document/table_document.h"
#include "app_fixture.h"
#include "editor/editor_tools.h"
#include "editor/group_setup_dialog.h"
#include "editor/system_creator_dialog.h"
#include <QMenu>
#include "model/data/channel_store.h"
#include "support/modal_dialog.h"
#include "sysedit/form_general.h"
#include "sysedit/system_settings_dialog.h"

namespace kav::test {
namespace {

using system_tools_window_test = app_fixture;

// Starts from an extra system, "Old one", so the checks after creation can show that the creator
// replaces every open system rather than adding to them.
TEST_F(system_tools_window_test, creator_replaces_the_systems_in_the_browser) {
  add_system("Old one");
  script.answers = {answer::no, answer::no};  // no quick save before either creation
  when_open<system_creator_dialog>(
      [](system_creator_dialog* d) {
        // The first opening shows the dialog's defaults. The total label is groups times channels
        // per group: 10 × 20 = 200.
        EXPECT_EQ(d->name_box()->text(), "test");
        EXPECT_EQ(d->groups_list()->currentText(), "10");
        EXPECT_EQ(d->channels_list()->currentText(), "20");
        EXPECT_EQ(d->channels_caption()->text(), "Channels/Group");
        EXPECT_EQ(d->total_label()->text(), "200");
        d->name_box()->setText("Base");
        d->type_list()->setCurrentText("RACE");
        d->groups_list()->setCurrentText("5");
        d->channels_list()->setCurrentText("50");
        // Choosing RACE changes the caption from channels to IDs. The total follows the new
        // counts: 5 × 50 = 250.
        EXPECT_EQ(d->channels_caption()->text(), "ID's/Group");
        EXPECT_EQ(d->total_label()->text(), "250");
        // At 250 the total is expected to be styled red.
        EXPECT_TRUE(d->total_label()->styleSheet().contains("red"));
        d->systems_list()->setCurrentText("3");
        d->create_button()->click();
      },
      "system_creator");
  window->menus().create_systems->trigger();
  // Three systems were asked for, so slots 1 to 3 are in use and "Old one" is gone.
  EXPECT_EQ(model().systems(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(browser().system_keys().size(), 3);
  QStringList names;
  for (int n : model().systems()) names << model().slot(n).sys[sysdata::name];
  // With more than one system, each name gets its number appended to the typed "Base".
  EXPECT_EQ(names, (QStringList{"Base1", "Base2", "Base3"}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(browser().tree()->topLevelItem(i)->text(0).contains(names[i])) << i;
  EXPECT_EQ(browser().group_keys(1).size(), 5);
  EXPECT_EQ(browser().shown_system(), 1);
  // The type chosen in the dialog reaches the channel store, so slot 2's store is expected to be
  // of kind 'R'.
  EXPECT_EQ(read_store_counts(model().store_path(2)).value.kind, u'R');
  EXPECT_EQ(ws->settings().get("f_newsys1", "x"), "12");

  // The choices come back; an empty name is refused.
  when_open<system_creator_dialog>([](system_creator_dialog* d) {
    // A second opening shows the choices of the first run again, read back from settings.
    EXPECT_EQ(d->type_list()->currentText(), "RACE");
    EXPECT_EQ(d->groups_list()->currentText(), "5");
    d->name_box()->clear();
    d->create_button()->click();
    // An empty name keeps the dialog open, shows the message checked below and creates nothing.
    EXPECT_TRUE(d->isVisible());
  });
  window->menus().create_systems->trigger();
  EXPECT_EQ(script.messages, QStringList{"You must enter a name for this new system"});
  EXPECT_EQ(model().systems().size(), 3u);

  when_open<system_creator_dialog>([](system_creator_dialog* d) {
    d->name_box()->setText("Base");
    d->type_list()->setCurrentText("Conventional");
    d->systems_list()->setCurrentText("1");
    d->create_button()->click();
  });
  window->menus().create_systems->trigger();
  // Asking for one system leaves only slot 1.
  EXPECT_EQ(model().systems(), std::vector<int>{1});
  // One system keeps the name as typed, in the node and in the record the labels are rebuilt from.
  const auto node = [this] { return browser().node_text(browser().system_keys().front()); };
  // The node text is checked twice, before and after the labels are rebuilt. The second check
  // shows the name also holds in the record, not only in the tree item.
  EXPECT_TRUE(node().startsWith("Base") && !node().contains("Base1")) << node().toStdString();
  browser().rebuild_labels();
  EXPECT_TRUE(node().startsWith("Base") && !node().contains("Base1")) << node().toStdString();
  EXPECT_EQ(model().slot(1).sys[sysdata::name], "Base");
  // The Conventional choice is expected to store the class field as "1".
  EXPECT_EQ(model().slot(1).sys[sysdata::sys_class], "1");
}

// The creator replaces the open systems: it offers the quick save first. Cancel keeps every system with
// the edit the user made; Yes writes the edit to the system's file before the systems go.
TEST_F(system_tools_window_test, creator_asks_before_it_removes_open_systems) {
  // Selecting a group of the new system loads it into the table editor. The edit below is then a
  // pending change in that system.
  const int n = add_system("Kept");
  ASSERT_TRUE(browser().select_key(group_key(n, 1)));
  table_document& document = window->editors().document();
  document.edit(QStringLiteral("typing"), [](const system_tables& t) { t.grid.groups[0].rows[0][0] = "151.0000"; });
  // Each run clears the asked list first, so every creation is checked to ask the quick-save
  // question exactly once.
  const auto create = [this](answer a) {
    script.asked.clear();
    script.answers = {a};
    when_open<system_creator_dialog>([](system_creator_dialog* d) {
      d->name_box()->setText("Base");
      d->create_button()->click();
    });
    window->menus().create_systems->trigger();
    EXPECT_EQ(script.asked, QStringList{"Quick Save System Files First?"});
  };
  // Cancel stops the creation: both systems remain, the shown system stays the same, and the typed
  // cell is not lost.
  create(answer::cancel);
  EXPECT_EQ(model().systems(), (std::vector<int>{1, n}));
  EXPECT_EQ(browser().shown_system(), n);
  EXPECT_EQ(document.grid().groups[0].rows[0][0], "151.0000");

  // Yes saves before removing. The kept system's file in the data folder must contain the typed
  // frequency.
  create(answer::yes);
  EXPECT_EQ(model().systems(), std::vector<int>{1});
  QFile saved(ws->data_dir + "/Kept.mem");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("151.0000"));
}

TEST_F(system_tools_window_test, settings_for_all_systems_reach_every_record_and_the_editor) {
  const int a = add_system("A");
  const int b = add_system("B");
  form_general* general = window->editors().general_editor();
  browser().show_system(a);
  QAction* entry = nullptr;
  // The menu entry is found by its caption; if several match, the last one found is used.
  for (QAction* act : general->sysedit_menu()->actions())
    if (act->text() == "Set Parameters for All Systems") entry = act;
  ASSERT_NE(entry, nullptr);
  when_open<system_settings_dialog>(
      [](system_settings_dialog* d) {
        EXPECT_EQ(d->windowTitle(), "Change System Settings:");
        // The hold field stays disabled until its check box is ticked.
        EXPECT_FALSE(d->hold_box()->isEnabled());
        d->hold_check()->setChecked(true);
        d->hold_box()->setText("300");
        d->data_skip_check()->setChecked(true);
        d->data_skip_box()->setCurrentIndex(1);
        d->ok_button()->click();
      },
      "change_system_settings");
  // The values chosen for one shown system are applied to both A and B. The typed 300 is expected
  // to come back as 255 in each record.
  entry->trigger();
  for (int n : {a, b}) {
    EXPECT_EQ(model().slot(n).sys[sysdata::hold_time], "255") << n;
    EXPECT_EQ(model().slot(n).sys[sysdata::data_skip], "1") << n;
    EXPECT_EQ(model().slot(n).sys[sysdata::delay], "2") << n;
  }
  // The open parameters editor is refreshed with the new values without being reloaded by hand.
  EXPECT_EQ(general->hold_box()->text(), "255");
  EXPECT_TRUE(general->data_skip_box()->isChecked());
}

TEST_F(system_tools_window_test, editor_menu_opens_the_group_tools) {
  browser().show_system(add_system("A"));
  struct entry_case {
    const char* caption;
    const char* title;
  };
  // Each case pairs an editor menu caption with the title of the dialog it should open.
  const entry_case cases[] = {
      {"&Groups", "Setup/Enable Groups:"},      {"Setup &Default Data", "Default data per channel:"},
      {"&Easy Fill", "Easy Fill USC230"},       {"Copy/Move/Swap Memory &Channels", "Edit Memory Data"},
      {"Copy/Move/Swap Groups", "Edit Groups"},
  };
  for (const auto& c : cases) {
    QAction* entry = editor_entry(c.caption);
    ASSERT_NE(entry, nullptr) << c.caption;
    QString title;
    // Any dialog is caught and its title is stored by reference. If nothing opens, the title stays
    // empty and the comparison fails.
    when_open<QDialog>([&title](QDialog* d) { title = d->windowTitle(); });
    entry->trigger();
    EXPECT_EQ(title, c.title);
  }
}

TEST_F(system_tools_window_test, group_setup_rebuilds_the_browser_groups) {
  const int a = add_system("A");
  browser().show_system(a);
  // A new system starts with 10 groups in the browser.
  ASSERT_EQ(browser().group_keys(a).size(), 10);
  when_open<group_setup_dialog>([](group_setup_dialog* d) {
    // After deselecting everything, only box 2 is active. The record shows this as group 3, so the
    // boxes count from zero.
    d->button("DeSelect All")->click();
    d->active_box(2)->setChecked(true);
    d->name_box(2)->setText("Fire");
    d->button("Ok")->click();
  });
  window->editors().tools()->open_group_setup();
  // The browser is rebuilt to show only the one active group, under its new name.
  ASSERT_EQ(browser().group_keys(a).size(), 1);
  EXPECT_TRUE(browser().node_text(browser().group_keys(a).front()).contains("Fire"));
  EXPECT_EQ(model().slot(a).groups[3][groupdata::in_use], "1");
}

TEST_F(system_tools_window_test, default_data_that_cannot_be_written_at_exit_is_told) {
  // A folder made at the file's path makes writing defdata.ini fail when the window closes.
  QDir(home()).mkpath("defdata.ini");  // a folder where the file should go
  script.answers = {answer::no};
  window->close();
  ASSERT_FALSE(script.messages.isEmpty());
  // The last message must name the file that could not be written.
  EXPECT_TRUE(script.messages.last().contains("defdata.ini")) << script.messages.last().toStdString();
}

}  // namespace
}  // namespace kav::test
