// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/print_commands.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

#include "app/scripted_dialogs.h"
#include "model/formats/system_file.h"
#include "model/workspace.h"
#include "support/pdf_text.h"
#include "support/test_home.h"

namespace kav {
namespace {

// Built in order: temporary home, a workspace under its "home" folder, then the two fixture
// systems. conv and trunk hold the slot numbers that add_system_from_file returned.
struct print_fixture : ::testing::Test {
  test::test_home h;
  test::scripted_dialogs dialogs;
  workspace ws{dialogs, h.path("home")};
  QWidget window;
  print_commands commands{ws, &window};
  int conv = add_system_from_file(ws.model(), test::fixture("mem/v101_conv.mem")).value;
  int trunk = add_system_from_file(ws.model(), test::fixture("mem/v101_trunk.mem")).value;
};

TEST_F(print_fixture, export_as_pdf_asks_for_a_file_and_writes_the_lists) {
  // Queued answers for the save dialogs, used one per command in this order.
  dialogs.files = {h.path("all.pdf"), h.path("one.pdf"), h.path("trunk.pdf")};
  commands.all_groups(conv, 20, print_target::pdf);
  commands.current_group(conv, 1, 20, print_target::pdf);
  commands.trunk_settings(trunk, 0, print_target::pdf);
  EXPECT_EQ(dialogs.file_titles, QStringList({"Export as PDF", "Export as PDF", "Export as PDF"}));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();

  // Pages are separated by form feeds; each group of the "all groups" list starts on its own page.
  const QStringList all = test::pdf_text(h.path("all.pdf")).split(u'\f', Qt::SkipEmptyParts);
  ASSERT_GE(all.size(), 2);
  EXPECT_TRUE(all[0].contains("Group: Group1"));
  EXPECT_TRUE(all[1].contains("Group: Group2"));
  // Group index 1 prints Group2, whose row 21 is "Fire", and nothing of Group1.
  const QString one = test::pdf_text(h.path("one.pdf"));
  EXPECT_TRUE(one.contains(QRegularExpression(R"(21:\s+460\.0250\s+Fire)")));
  EXPECT_FALSE(one.contains("Group: Group1"));
  EXPECT_TRUE(test::pdf_text(h.path("trunk.pdf")).contains("Control Channel Only: off"));
}

TEST_F(print_fixture, the_quick_key_overview_of_all_systems_and_of_one_system) {
  dialogs.files = {h.path("keys.pdf"), h.path("groups.pdf")};
  // Stored key "3" is printed as "Quickkey: 2".
  ws.model().slot(conv).sys[sysdata::quick_key] = "3";
  // Slot 0 asks for the overview of all systems; a slot number asks for that system's group keys.
  commands.quick_keys(0, print_target::pdf);
  commands.quick_keys(conv, print_target::pdf);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
  const QString keys = test::pdf_text(h.path("keys.pdf"));
  EXPECT_TRUE(keys.contains("Quickkey: 2")) << keys.toStdString();
  EXPECT_TRUE(keys.contains("Old Police"));
  EXPECT_TRUE(test::pdf_text(h.path("groups.pdf")).contains("Group Qkeys for System: Old Police"));
}

TEST_F(print_fixture, nothing_for_a_cancelled_file_or_a_system_that_is_not_trunk) {
  commands.all_groups(conv, 20, print_target::pdf);  // the script answers "cancelled"
  EXPECT_EQ(dialogs.file_titles.size(), 1);
  // For a conventional system no file is asked for and no message is shown.
  commands.trunk_settings(conv, 0, print_target::pdf);
  EXPECT_EQ(dialogs.file_titles.size(), 1) << "a conventional system has no settings report";
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(print_fixture, a_file_that_cannot_be_written_is_reported_with_the_group) {
  // The folder does not exist, so the write fails. The message names the group number passed in
  // and the path.
  dialogs.files = {h.path("no/such/folder/x.pdf")};
  commands.current_group(conv, 1, 20, print_target::pdf);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith(
      "Problem in printerroutine bank: 1 Err = 482 Error: " + h.path("no/such/folder/x.pdf") + ": "))
      << dialogs.messages[0].toStdString();
}

TEST_F(print_fixture, editor_menu_entries_write_the_editor_back_first) {
  QMenu menu;
  int prepared = 0;
  // The callback runs when an entry fires, gives the position to print and counts each call.
  commands.add_group_editor_entries(&menu, [&] {
    ++prepared;
    return editor_position{conv, 1, 20};
  });
  QStringList captions;
  for (QAction* a : menu.actions()) {
    QStringList entries;
    for (QAction* e : a->menu()->actions()) entries << e->text();
    captions << a->text() + ": " + entries.join(", ");
  }
  EXPECT_EQ(captions, QStringList({"&Print: Current Group, All Groups, Trunk System settings",
                                   "Print Pre&view: Current Group, All Groups, Trunk System settings",
                                   "&Export as PDF: Current Group, All Groups, Trunk System settings"}));
  dialogs.files = {h.path("menu.pdf")};
  // Export as PDF > Current Group: the callback runs exactly once before printing, and its
  // position (conv, group 1) decides the content.
  menu.actions()[2]->menu()->actions()[0]->trigger();
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(test::pdf_text(h.path("menu.pdf")).contains(QRegularExpression(R"(21:\s+460\.0250\s+Fire)")));
}

}  // namespace
}  // namespace kav
