// SPDX-License-Identifier: GPL-3.0-or-later
// The channel table editor inside the main window: the browser's group
// marks, the user's place across a save, and what the editor keeps at exit.
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>

#include "app_fixture.h"
#include "editor/channel_table_view.h"
#include "editor/form_freq.h"
#include "editor/group_table_model.h"

namespace kav::test {
namespace {

struct editor_in_frame_test : app_fixture {
  form_freq& table() { return *window->editors().table_editor(); }
  bool put(int row, int column, const QString& text) {
    const int g = table().document().current_group();
    return table().document().edit("Put",
                                   [&](const system_tables& t) { t.grid.groups[g].rows[row - 1][column - 1] = text; });
  }
};

// A group that holds channels is never marked empty because another system was shown.
TEST_F(editor_in_frame_test, the_empty_mark_follows_the_groups_data) {
  const int a = add_system("Fire");
  const int b = add_system("Marine");
  ASSERT_TRUE(browser().select_key(group_key(a, 2)));
  put(1, 1, "154.4300");
  table().refresh_status();
  EXPECT_EQ(model().slot(a).groups[2][groupdata::has_data], "1");
  ASSERT_TRUE(browser().select_key(group_key(b, 1)));
  table().refresh_status();
  EXPECT_EQ(model().slot(a).groups[2][groupdata::has_data], "1");
  EXPECT_FALSE(browser().node_text(group_key(a, 2)).endsWith("/E"));
  EXPECT_EQ(model().slot(b).groups[1][groupdata::has_data], "0");
  ASSERT_TRUE(browser().select_key(group_key(a, 2)));
  put(1, 1, "");
  table().refresh_status();
  EXPECT_EQ(model().slot(a).groups[2][groupdata::has_data], "0");
}

// Saving the shown system reads it again; the user stays where they were.
TEST_F(editor_in_frame_test, a_save_keeps_the_users_cell_and_scroll_position) {
  const int a = add_system("Fire");
  ASSERT_TRUE(browser().select_key(group_key(a, 3)));
  channel_table_view* view = table().table_view();
  put(15, 1, "154.4300");
  view->resize(600, 150);
  view->go_to({15, 3});
  const int scrolled = view->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  commands().save_system();
  EXPECT_EQ(table().document().current_group(), 2);
  EXPECT_EQ(view->current_cell(), (cell_pos{15, 3}));
  EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(table().table_model()->cell(15, 1), "154.4300");
  // What was done before the save can still be undone.
  EXPECT_TRUE(table().undo_action()->isEnabled());
}

// Closing the program stores the editor's column widths with the settings.
TEST_F(editor_in_frame_test, closing_the_program_stores_the_column_widths) {
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  table().table_view()->setColumnWidth(1, 200);
  script.answers = {answer::no};
  ASSERT_TRUE(window->close());
  QSettings ini(home() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
  EXPECT_EQ(ini.value(QStringLiteral("Software/Tevor/DAZAVI230LT/settings/wf2")).toString(), "3000x");
}

}  // namespace
}  // namespace kav::test
