// SPDX-License-Identifier: GPL-3.0-or-later
// The groups-per-key viewer: the groups of every system on one system quick
// key; a move shows at once, another key or "Cancel" puts it back, "Ok" keeps
// it; the lists follow changes made elsewhere.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "qview_fixture.h"
#include "views/qviews_window.h"

namespace kav::test {
namespace {

// Three systems and two groups: County and City both have the stored system key "4", and Marine
// has "2". County's group 1 (Fire, key "2") has the extra "1" that the lists show as "/L", and
// City's group 2 (Police) also has key "2".
struct qviews_test : qview_fixture {
  int county = 0, city = 0;
  void SetUp() override {
    qview_fixture::SetUp();
    county = add_system("County", "4");
    city = add_system("City", "4");
    add_system("Marine", "2");
    set_group(county, 1, "Fire", "2", "1");
    set_group(city, 2, "Police", "2");
  }
  // Opens the viewer through its menu action and runs act on the open window; every test asserts
  // the returned result.
  bool open(const std::function<void(qviews_window&)>& act) {
    return with_dialog<qviews_window>([&] { window->menus().overview_per_key->trigger(); }, act);
  }
};

// Selector entry 0 is the prompt, and each key in use follows with a count of its systems. Entry 2
// is the key shared by County and City, whose stored "4" shows as 3.
TEST_F(qviews_test, a_key_shows_the_groups_of_its_systems) {
  ASSERT_TRUE(open([&](qviews_window& w) {
    QStringList entries;
    for (int i = 0; i < w.selector()->count(); ++i) entries << w.selector()->itemText(i);
    EXPECT_EQ(entries,
              (QStringList{"Select System Qkey", "System Qkey: 1   : 1 System", "System Qkey: 3   : 2 Systems"}));
    // List 1 holds the groups whose stored key is "2". It is empty until a system key is chosen
    // and empties again when the prompt is chosen back.
    EXPECT_EQ(texts(w.model(), 1), QStringList{});
    w.selector()->setCurrentIndex(2);
    EXPECT_EQ(texts(w.model(), 1), (QStringList{"Fire / County/L", "Police / City"}));
    EXPECT_EQ(w.systems_list()->count(), 2);
    EXPECT_EQ(w.systems_list()->item(0)->text(), "City");
    w.selector()->setCurrentIndex(0);
    EXPECT_EQ(texts(w.model(), 1), QStringList{});
    EXPECT_EQ(w.systems_list()->count(), 0);
  }));
}

// Dragging row 1 (Police) of list 1 onto list 6 stores "7" at once, and the browser shows it too.
// Picking another entry undoes that before Fire goes to the no-key list, so Ok keeps only Fire's
// change, stored as "0".
TEST_F(qviews_test, another_key_discards_the_move_and_ok_keeps_it) {
  ASSERT_TRUE(open([&](qviews_window& w) {
    w.selector()->setCurrentIndex(2);
    ASSERT_TRUE(drag(w.model(), 1, {1}, 6));
    EXPECT_EQ(model().slot(city).groups[2][groupdata::quick_key], "7");
    EXPECT_TRUE(browser().node_text(group_key(city, 2)).contains("Q:7"));
    w.selector()->setCurrentIndex(1);
    EXPECT_EQ(model().slot(city).groups[2][groupdata::quick_key], "2");
    w.selector()->setCurrentIndex(2);
    ASSERT_TRUE(drag(w.model(), 1, {0}, no_key_list));
    w.ok_button()->click();
  }));
  EXPECT_EQ(model().slot(county).groups[1][groupdata::quick_key], "0");
  EXPECT_EQ(model().slot(county).groups[1][groupdata::name], "Fire");
  EXPECT_EQ(model().slot(city).groups[2][groupdata::quick_key], "2");
}

// Both rows of list 1 move to list 0, and Cancel stores "2" again in both groups.
TEST_F(qviews_test, cancel_puts_back_the_move) {
  ASSERT_TRUE(open([&](qviews_window& w) {
    w.selector()->setCurrentIndex(2);
    ASSERT_TRUE(drag(w.model(), 1, {0, 1}, 0));
    EXPECT_EQ(texts(w.model(), 0).size(), 2);
    w.cancel_button()->click();
  }));
  EXPECT_EQ(model().slot(county).groups[1][groupdata::quick_key], "2");
  EXPECT_EQ(model().slot(city).groups[2][groupdata::quick_key], "2");
}

// Adding a group, renaming one and removing a system each reach the open lists without reopening
// the viewer; Works, with stored key "3", lands in list 2.
TEST_F(qviews_test, the_lists_follow_a_change_made_elsewhere) {
  ASSERT_TRUE(open([&](qviews_window& w) {
    w.selector()->setCurrentIndex(2);
    set_group(city, 3, "Works", "3");
    EXPECT_EQ(texts(w.model(), 2), QStringList{"Works / City"});
    model().slot(county).groups[1][groupdata::name] = "Rescue";
    model().notify_changed(county);
    EXPECT_EQ(texts(w.model(), 1), (QStringList{"Rescue / County/L", "Police / City"}));
    model().remove_system(county);
    EXPECT_EQ(texts(w.model(), 1), QStringList{"Police / City"});
  }));
}

}  // namespace
}  // namespace kav::test
