// SPDX-License-Identifier: GPL-3.0-or-later
// The layout viewer: opened from its entries, a drop moves a key at once in
// the model, the browser and the parameters editor; "Cancel" puts back the
// moves since the last switch of the selector.
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "comm/qkeys_window.h"
#include "qview_fixture.h"
#include "editor/form_freq.h"
#include "sysedit/form_general.h"
#include "views/qview_lists.h"
#include "views/qview_window.h"
#include "views/qviews_window.h"

namespace kav::test {
namespace {

// Returns the first child of type W whose text matches exactly, or nullptr when none does.
template <class W>
W* child_with_text(QWidget* parent, const QString& text) {
  for (W* w : parent->findChildren<W*>())
    if (w->text() == text) return w;
  return nullptr;
}

struct qview_test : qview_fixture {
  // The parameters editor of the main window, whose key box the drops below must update.
  form_general& general() { return *window->editors().general_editor(); }
  void open_overview() { browser().overview_button()->click(); }
};

TEST_F(qview_test, each_entry_opens_its_window) {
  add_system("Fire", "4");
  QWidget* general_page = window->editors().general_window();
  const QString layout_title = "QuickKey Layout Viewer And Editor:";
  const QString per_key_title = "Groups per SystemQuickKey:";
  // Six ways to open a window. per_key says which window type is expected, because with_dialog
  // returns false when the modal dialog has the other type.
  const struct {
    const char* what;
    std::function<void()> open;
    QString title;
    bool per_key;
  } cases[] = {
      {"Overview", [&] { open_overview(); }, layout_title, false},
      {"menu Overview Per System", [&] { window->menus().overview_per_system->trigger(); }, layout_title, false},
      {"QKey OverView", [&] { child_with_text<QPushButton>(general_page, "QKey OverView")->click(); }, layout_title,
       false},
      {"menu Overview Per QuickKey", [&] { window->menus().overview_per_key->trigger(); }, per_key_title, true},
      {"QuickKeys:", [&] { QTest::mouseDClick(child_with_text<QLabel>(&browser(), "QuickKeys:"), Qt::LeftButton); },
       per_key_title, true},
      {"Add:", [&] { QTest::mouseDClick(child_with_text<QLabel>(&browser(), "Add:"), Qt::LeftButton); }, per_key_title,
       true},
  };
  for (const auto& c : cases) {
    QString title;
    // Only the title is recorded; with_dialog rejects each dialog afterwards.
    const auto note = [&](QDialog& w) { title = w.windowTitle(); };
    const bool opened = c.per_key ? with_dialog<qviews_window>(c.open, note) : with_dialog<qview_window>(c.open, note);
    EXPECT_TRUE(opened) << c.what;
    EXPECT_EQ(title, c.title) << c.what;
  }
  // Both overview menu entries stay enabled after their windows have closed.
  EXPECT_TRUE(window->menus().overview_per_system->isEnabled());
  EXPECT_TRUE(window->menus().overview_per_key->isEnabled());
  // "Status" shows the scanner's quick-key status window.
  EXPECT_TRUE(with_dialog<qkeys_window>([&] { child_with_text<QPushButton>(general_page, "Status")->click(); },
                                        [](qkeys_window&) {}));
}

TEST_F(qview_test, a_dropped_system_takes_the_key_in_the_browser_and_the_editor) {
  const int fire = add_system("Fire", "4");  // quick key 3
  browser().show_system(fire);
  // The editor's key box item equals the stored value "4".
  ASSERT_EQ(general().quick_key_box()->currentIndex(), 4);
  // Labels are switched off before the dialog and on again inside it. The browser node checked
  // after the drop ends in "Q:6", and labels are still on after OK.
  browser().set_labels_shown(false);
  const bool opened = with_dialog<qview_window>([&] { open_overview(); },
                                                [&](qview_window& w) {
                                                  qview_model& m = w.model();
                                                  ASSERT_EQ(texts(m, 3), QStringList{"Fire"});
                                                  browser().set_labels_shown(true);
                                                  // List n holds key n: moving from list 3 to list 6
                                                  // stores "7", shows "Q:6" in the browser and item 7
                                                  // in the editor, all before OK.
                                                  ASSERT_TRUE(drag(m, 3, {0}, 6));
                                                  EXPECT_EQ(model().slot(fire).sys[sysdata::quick_key], "7");
                                                  EXPECT_EQ(texts(m, 3), QStringList{});
                                                  EXPECT_EQ(texts(m, 6), QStringList{"Fire"});
                                                  EXPECT_TRUE(browser().node_text(system_key(fire)).endsWith("Q:6"))
                                                      << browser().node_text(system_key(fire)).toStdString();
                                                  EXPECT_EQ(general().quick_key_box()->currentIndex(), 7);
                                                  // OK keeps the move; the expectations after the
                                                  // dialog check the stored key and the browser's
                                                  // state.
                                                  w.ok_button()->click();
                                                });
  ASSERT_TRUE(opened);
  EXPECT_EQ(model().slot(fire).sys[sysdata::quick_key], "7");
  // Afterwards the browser shows the first slot, with quick-key labels.
  EXPECT_EQ(browser().shown_system(), 1);
  EXPECT_TRUE(browser().labels_shown());
}

TEST_F(qview_test, two_selected_systems_go_to_no_key) {
  const int a = add_system("Alpha", "4");
  const int b = add_system("Bravo", "4");
  const int c = add_system("Charlie", "4");
  with_dialog<qview_window>(
      [&] { open_overview(); },
      [&](qview_window& w) {
        qview_model& m = w.model();
        QTreeView* three = w.lists().list(3);
        ASSERT_EQ(texts(m, 3), (QStringList{"Alpha", "Bravo", "Charlie"}));
        // Rows 0 and 2 are selected, and a single drag carries both.
        for (int row : {0, 2})
          three->selectionModel()->select(m.index(row, 0, m.list_index(3)), QItemSelectionModel::Select);
        const std::unique_ptr<QMimeData> data(m.mimeData(three->selectionModel()->selectedIndexes()));
        // Both land at the end of the no-key list and store "0"; Bravo, not selected, keeps "4".
        ASSERT_TRUE(m.dropMimeData(data.get(), Qt::MoveAction, -1, -1, m.list_index(no_key_list)));
        EXPECT_EQ(texts(m, no_key_list).mid(texts(m, no_key_list).size() - 2), (QStringList{"Alpha", "Charlie"}));
        w.ok_button()->click();
      });
  EXPECT_EQ(model().slot(a).sys[sysdata::quick_key], "0");
  EXPECT_EQ(model().slot(b).sys[sysdata::quick_key], "4");
  EXPECT_EQ(model().slot(c).sys[sysdata::quick_key], "0");
}

TEST_F(qview_test, drops_that_change_nothing) {
  const int fire = add_system("Fire", "4");
  with_dialog<qview_window>(
      [&] { open_overview(); },
      [&](qview_window& w) {
        qview_model& m = w.model();
        // A second model with its own systems scope produces drag data that comes from another
        // view.
        qview_model other(window->editors().document());
        other.set_scope({qkey_scope::kind::systems});
        const std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(0, 0, other.list_index(3))}));
        QMimeData text;
        text.setText("Fire");
        const struct {
          const char* what;
          const QMimeData* data;
          int to;
        } cases[] = {{"onto its own list", foreign.get(), 3},
                     {"from another view", foreign.get(), 5},
                     {"not a quick-key drag", &text, 5}};
        // Every case is refused both by canDropMimeData and by dropMimeData.
        for (const auto& c : cases) {
          EXPECT_FALSE(m.canDropMimeData(c.data, Qt::MoveAction, -1, -1, m.list_index(c.to))) << c.what;
          EXPECT_FALSE(m.dropMimeData(c.data, Qt::MoveAction, -1, -1, m.list_index(c.to))) << c.what;
        }
        // A drag within its own list is refused too, and the key stays "4".
        EXPECT_FALSE(drag(m, 3, {0}, 3));
        EXPECT_EQ(model().slot(fire).sys[sysdata::quick_key], "4");
      });
}

TEST_F(qview_test, cancel_puts_back_only_the_moves_since_the_last_switch) {
  const int county = add_system("County", "4");
  // Group 1 of County gets group key "1", which puts it in group list 0.
  set_group(county, 1, "Fire", "1");
  with_dialog<qview_window>([&] { open_overview(); },
                            [&](qview_window& w) {
                              // The group view is found by its entry text; entry 0 is the
                              // all-systems view.
                              const int entry = w.selector()->findText("Group Qkeys for System: County");
                              ASSERT_GT(entry, 0);
                              w.selector()->setCurrentIndex(entry);
                              // Moving from group list 0 to list 4 stores group key "5" at once,
                              // and the browser shows "Q:5".
                              ASSERT_TRUE(drag(w.model(), 0, {0}, 4));
                              EXPECT_TRUE(browser().node_text(group_key(county, 1)).contains("Q:5"));
                              // Switching back to the systems view puts the group move out of
                              // Cancel's reach. The following system drag to list 8 stores "9".
                              w.selector()->setCurrentIndex(0);
                              ASSERT_TRUE(drag(w.model(), 3, {0}, 8));
                              EXPECT_EQ(model().slot(county).sys[sysdata::quick_key], "9");
                              // Cancel undoes only the system move: County returns to "4" and the
                              // browser to "Q:3", while its group keeps "5".
                              w.cancel_button()->click();
                            });
  EXPECT_EQ(model().slot(county).groups[1][groupdata::quick_key], "5");
  EXPECT_EQ(model().slot(county).sys[sysdata::quick_key], "4");
  EXPECT_TRUE(browser().node_text(system_key(county)).endsWith("Q:3"));
}

// "Print" keeps what it printed: a Cancel afterwards undoes only the moves made after it.
TEST_F(qview_test, print_then_cancel_keeps_the_printed_moves) {
  const int county = add_system("County", "4");
  with_dialog<qview_window>([&] { open_overview(); },
                            [&](qview_window& w) {
                              // Disconnecting print_requested keeps the printer from opening,
                              // while the click still keeps the moves made so far.
                              QObject::disconnect(&w, &qview_window::print_requested, nullptr, nullptr);
                              ASSERT_TRUE(drag(w.model(), 3, {0}, 8));
                              w.print_button()->click();
                              w.cancel_button()->click();
                            });
  // The move made before Print stays after Cancel.
  EXPECT_EQ(model().slot(county).sys[sysdata::quick_key], "9");
}

// The channel editor's quick-key button shows the shown system's groups, without the selector.
TEST_F(qview_test, the_editor_button_opens_the_shown_systems_groups) {
  const int county = add_system("County", "4");
  set_group(county, 1, "Fire", "1");
  // Selecting the group in the browser makes the editor show County.
  ASSERT_TRUE(browser().select_key(group_key(county, 1)));
  QAction* button = nullptr;
  // The button is found by its tooltip among the table editor's toolbars.
  for (QToolBar* bar : window->editors().table_editor()->toolbars())
    for (QAction* a : bar->actions())
      if (a->toolTip() == "QuickKey Overview") button = a;
  ASSERT_NE(button, nullptr);
  const bool opened = with_dialog<qview_window>([&] { button->trigger(); },
                                                [&](qview_window& w) {
                                                  // The window opens in groups_of_system scope for
                                                  // County, with the selector and its caption hidden;
                                                  // list 0 holds "Fire", whose group key is "1".
                                                  EXPECT_EQ(w.model().scope().what, qkey_scope::kind::groups_of_system);
                                                  EXPECT_EQ(w.model().scope().slot, county);
                                                  EXPECT_FALSE(w.selector()->isVisibleTo(&w));
                                                  EXPECT_FALSE(child_with_text<QLabel>(&w, "Select:")->isVisibleTo(&w));
                                                  EXPECT_EQ(texts(w.model(), 0), QStringList{"Fire"});
                                                });
  EXPECT_TRUE(opened);
  EXPECT_EQ(browser().shown_system(), county);
}

TEST_F(qview_test, lists_and_captions_of_each_view) {
  const int county = add_system("County", "4");
  // Group 2 gets group key "10" with lockout "1".
  set_group(county, 2, "Tac", "10", "1");
  with_dialog<qview_window>(
      [&] { open_overview(); },
      [&](qview_window& w) {
        qview_lists& lists = w.lists();
        EXPECT_EQ(w.selector()->itemText(0), "All Systems QuickKeys");
        // In the all-systems view list 0 is hidden, and the captions start at key 1.
        EXPECT_FALSE(lists.list(0)->isVisibleTo(&w));
        EXPECT_EQ(lists.caption(1)->text(), "QuickKey: 1");
        EXPECT_EQ(lists.caption(no_key_list)->text(), "No Key Assigned:");
        EXPECT_EQ(lists.list(3)->model()->headerData(0, Qt::Horizontal).toString(), "Name");
        EXPECT_EQ(w.print_button()->text(), "Print");
        // "Print" asks for the view shown: all systems, then one system's groups.
        // (The printer's own dialog is left out here: only the request is watched.)
        QObject::disconnect(&w, &qview_window::print_requested, nullptr, nullptr);
        // The print request carries 0 for the all-systems view and the slot number for a system's
        // group view.
        QSignalSpy print(&w, &qview_window::print_requested);
        w.print_button()->click();

        w.selector()->setCurrentIndex(w.selector()->findText("Group Qkeys for System: County"));
        w.print_button()->click();
        ASSERT_EQ(print.size(), 2);
        EXPECT_EQ(print[0][0].toInt(), 0);
        EXPECT_EQ(print[1][0].toInt(), county);
        // The group view shows list 0, captioned "Group QuickKey: 1", without overlapping list 1.
        EXPECT_TRUE(lists.list(0)->isVisibleTo(&w));
        // The list shown again takes its own place before anything else is painted.
        EXPECT_FALSE(lists.list(0)->parentWidget()->geometry().intersects(lists.list(1)->parentWidget()->geometry()));
        // Group key "10" is shown in list 9, captioned "Group QuickKey: 0". Lockout adds "/L" to
        // the name there, and the tree also has exactly one row.
        EXPECT_EQ(lists.caption(0)->text(), "Group QuickKey: 1");
        EXPECT_EQ(lists.caption(9)->text(), "Group QuickKey: 0");
        EXPECT_EQ(texts(w.model(), 9), QStringList{"Tac/L"});
        EXPECT_EQ(lists.list(9)->model()->rowCount(lists.list(9)->rootIndex()), 1);
      });
  // The "/L" appears only in the view; the stored group name is still "Tac".
  EXPECT_EQ(model().slot(county).groups[2][groupdata::name], "Tac");
}

}  // namespace
}  // namespace kav::test
