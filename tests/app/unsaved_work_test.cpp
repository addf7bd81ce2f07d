// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window keeps in its recovery copy while the user works, and
// how the browser marks the systems whose files do not hold them.
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

#include "app_fixture.h"
#include "editor/cell_edit_box.h"
#include "editor/channel_table_view.h"
#include "editor/form_freq.h"
#include "model/data/channel_store.h"
#include "model/formats/recovery_copy.h"
#include "model/formats/system_file.h"
#include "model/systems/recovery_keeper.h"
#include "support/test_home.h"
#include "sysedit/form_general.h"

namespace kav::test {
namespace {

struct unsaved_work : app_fixture {
  form_freq& table() { return *window->editors().table_editor(); }
  channel_table_view& view() { return *table().table_view(); }
  recovery_keeper& keeper() { return window->recovery(); }

  // Keys go to the edit box while it is open, as the focus would send them.
  void type(const QString& keys) {
    for (QChar c : keys) {
      auto* box = view().findChild<cell_edit_box*>();
      QTest::keyClick(box && box->isVisible() ? static_cast<QWidget*>(box) : &view(), c.toLatin1());
    }
  }
  // The systems of this instance's recovery copy, opened into another program folder.
  std::vector<int> restore_copy(test_home& into) {
    const result<recovery_list> list = read_recovery_list(ws->paths().recovery());
    EXPECT_TRUE(list.ok()) << list.message().toStdString();
    return restore_recovery(into.model, ws->paths().recovery(), list.value).value;
  }
};

TEST_F(unsaved_work, the_copy_takes_what_is_typed_without_disturbing_the_typing) {
  window->resize(1200, 800);
  window->show();
  browser().show_system(1);
  browser().select_key(browser().group_keys(1).front());
  const QByteArray store = file_bytes(model().store_path(1));
  view().go_to({1, 1});
  view().setFocus();
  type("154,5\r");
  QTest::keyClicks(window->editors().general_editor()->name_box(), "X");
  view().go_to({2, 1});
  type("155");
  ASSERT_TRUE(view().box_open());
  const int steps = table().document().undo_stack()->count();

  ASSERT_TRUE(keeper().write_now().ok());
  // The cell being typed in stays open, no step was added and nothing was written back.
  EXPECT_TRUE(view().box_open());
  EXPECT_EQ(table().document().undo_stack()->count(), steps);
  EXPECT_EQ(file_bytes(model().store_path(1)), store);
  EXPECT_EQ(model().slot(1).sys[sysdata::name], "New System 1");

  test_home other;
  ASSERT_EQ(restore_copy(other), std::vector<int>{1});
  EXPECT_EQ(other.model.slot(1).sys[sysdata::name], "New System 1X");
  const channel_grid copied = load_store(other.model.store_path(1), u'C').value;
  EXPECT_EQ(copied.groups[0].rows[0][0], "154.5000");
  // The value still in the edit box is not the table's yet.
  EXPECT_EQ(copied.groups[0].rows[1][0], "");
}

TEST_F(unsaved_work, the_browser_marks_what_its_file_does_not_hold) {
  // A file made from the start-up's new system, which is then left as it was.
  const QString file = home() + "/fire.mem";
  const QString untouched = model().slot(1).sys[sysdata::name];
  model().slot(1).sys[sysdata::name] = "Fire";
  ASSERT_TRUE(write_system_file(model(), 1, file, true).ok());
  model().slot(1).sys[sysdata::name] = untouched;
  commands().open_system_file(file);
  const int fire = model().current_system;
  ASSERT_NE(fire, 1);
  ASSERT_TRUE(keeper().write_now().ok());
  // Neither the file just opened nor the start-up's untouched new system.
  EXPECT_FALSE(browser().shown_unsaved(fire));
  EXPECT_FALSE(browser().shown_unsaved(1));

  table().document().edit("Put", [](const system_tables& t) { t.grid.groups[0].rows[0][0] = "460.1250"; });
  EXPECT_FALSE(browser().shown_unsaved(fire));  // marked once changes settle
  ASSERT_TRUE(wait_for([&] { return browser().shown_unsaved(fire); }, 10000));
  // Undone, the file holds it again.
  table().document().undo_stack()->undo();
  ASSERT_TRUE(keeper().write_now().ok());
  EXPECT_FALSE(browser().shown_unsaved(fire));

  table().document().undo_stack()->redo();
  ASSERT_TRUE(keeper().write_now().ok());
  ASSERT_TRUE(browser().shown_unsaved(fire));
  // A save takes the mark away at once.
  commands().save_system();
  EXPECT_FALSE(browser().shown_unsaved(fire));
  EXPECT_EQ(load_store(model().store_path(fire), u'C').value.groups[0].rows[0][0], "460.1250");

  browser().new_system(sys_class::conventional);
  const int fresh = model().current_system;
  ASSERT_TRUE(keeper().write_now().ok());
  EXPECT_TRUE(browser().shown_unsaved(fresh));
  script.answers = {answer::no};
  commands().close_system();
  EXPECT_FALSE(model().in_use(fresh));
  ASSERT_TRUE(keeper().write_now().ok());
  EXPECT_FALSE(QFileInfo::exists(ws->paths().recovery()));
}

}  // namespace
}  // namespace kav::test
