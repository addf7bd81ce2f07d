// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "document/table_document.h"
#include "model/user_dialogs.h"
#include "sysedit/form_general.h"
#include "sysedit/quick_key_panel.h"

using namespace kav;

namespace {

// Answers every question with a scripted answer and records what was asked.
struct scripted_dialogs : user_dialogs {
  // The reply that every `ask` call returns; tests switch it between yes and no to reach both
  // branches of a confirmation.
  answer next = answer::yes;
  // Each question is stored as "title|text", so a test can compare it as one string, as the
  // filename test does with its last entry.
  QStringList asked;
  answer ask(const QString& text, const QString& title, dialog_buttons, dialog_icon) override {
    asked.append(title + "|" + text);
    return next;
  }
  void message(const QString&, const QString&) override {}
  QString open_file(const QString&, const QString&, const QString&) override { return {}; }
  QString save_file(const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString choose_folder(const QString&) override { return {}; }
};

// Members are built in declaration order: the folder exists before the workspace takes its path,
// and the workspace exists before the document takes its model. The form is made only in SetUp,
// after both systems are in the model.
struct sysedit_fixture : ::testing::Test {
  QTemporaryDir dir;
  scripted_dialogs dialogs;
  workspace ws{dialogs, dir.path()};
  table_document document{ws.model()};
  std::unique_ptr<form_general> form;
  // URLs the form asks to open, recorded here instead of being opened.
  QList<QUrl> opened;

  void SetUp() override {
    // The tests below expect these two systems as "New System 1" in slot 1 and "New System 2" in
    // slot 2.
    EXPECT_TRUE(ws.model().create_new_system("New System ", 10, 1, "1").ok());
    EXPECT_TRUE(ws.model().create_new_system("New System ", 10, 2, "1").ok());
    form = std::make_unique<form_general>(ws, document);
    form->open_url = [this](const QUrl& u) { opened.append(u); };
    form->resize(900, 600);
    form->show();
    // Loads slot 1 into the boxes. Later write-backs and announcements go to this slot until
    // another vulmetdata or a clear_boxes call.
    form->vulmetdata(1);
  }
  // Returns the live record of a slot, so an assignment through it changes the model directly,
  // without the form.
  system_record& sys(int slot = 1) { return ws.model().slot(slot).sys; }
};

}  // namespace

TEST_F(sysedit_fixture, typing_renames_and_enter_applies) {
  QSignalSpy renamed(form.get(), &form_general::system_renamed);
  QSignalSpy icons(form.get(), &form_general::refresh_icons);
  EXPECT_EQ(form->name_box()->text(), "New System 1");
  form->name_box()->clear();
  // Comma and quotes are dropped while typing, leaving "FireDept of the county" (22 characters).
  // The box keeps only the first 16, "FireDept of the ", and that is why the counter shows "16".
  QTest::keyClicks(form->name_box(), "Fire,\"Dept\" of the county");
  // The box refuses comma and quote, and holds what the record keeps.
  EXPECT_EQ(form->name_box()->text(), "FireDept of the ");
  EXPECT_EQ(form->name_counter()->text(), "16");
  // system_renamed already fires while typing, before Enter; its second argument carries the
  // current text.
  ASSERT_GE(renamed.count(), 1);
  EXPECT_EQ(renamed.last().at(1).toString(), "FireDept of the ");
  // Enter writes the name into slot 1's record, announces slot 1 as the first argument and asks
  // exactly once for the icons to be refreshed.
  QTest::keyClick(form->name_box(), Qt::Key_Return);
  EXPECT_EQ(sys()[sysdata::name], "FireDept of the ");
  EXPECT_EQ(renamed.last().at(0).toInt(), 1);
  EXPECT_EQ(icons.count(), 1);
}

TEST_F(sysedit_fixture, write_back_only_into_the_loaded_slot) {
  form->name_box()->setText("A,B");  // set directly: the filter of the write-back still runs
  // Slot 2 is not the loaded slot, so this write-back leaves its name as it was.
  form->bewaar_global(2);
  EXPECT_EQ(sys(2)[sysdata::name], "New System 2");
  // Writing into the loaded slot turns the comma into an underscore and puts the filtered name
  // back into the box.
  form->bewaar_global(1);
  EXPECT_EQ(sys(1)[sysdata::name], "A_B");
  EXPECT_EQ(form->name_box()->text(), "A_B");
}

// Each write into the model is announced once, with the editor as origin; a
// cleared editor writes nothing into its old slot.
TEST_F(sysedit_fixture, writes_are_announced_and_a_cleared_editor_writes_nothing) {
  // Records the slot and origin of every change announcement from the model.
  std::vector<std::pair<int, const QObject*>> changed;
  QObject::connect(&ws.model(), &scanner_model::system_changed,
                   [&](int n, const QObject* origin) { changed.emplace_back(n, origin); });
  // Three writes: choosing a key, the write-back and apply. Each one gives exactly one
  // announcement for slot 1, with the form as origin.
  form->choose_quick_key(4);
  form->bewaar_global(1);
  form->apply();
  ASSERT_EQ(changed.size(), 3u);
  for (const auto& [n, origin] : changed) {
    EXPECT_EQ(n, 1);
    EXPECT_EQ(origin, form.get());
  }
  // After clear_boxes the form has no loaded slot, so neither call changes slot 1 or announces
  // anything, whatever the box holds.
  form->clear_boxes();
  form->name_box()->setText("Stale");
  form->bewaar_global(1);
  form->apply();
  EXPECT_EQ(sys()[sysdata::name], "New System 1");
  EXPECT_EQ(changed.size(), 3u);
}

TEST_F(sysedit_fixture, race_hides_and_clears_the_quick_key) {
  QSignalSpy type_changed(form.get(), &form_general::type_changed);
  // Choosing key index 4 stores "4" at once, without a write-back.
  form->choose_quick_key(4);
  EXPECT_EQ(sys()[sysdata::quick_key], "4");
  // Type entry 1 stores type "12" and class "3", resets the quick key to "0" and hides both the
  // key box and its easypick caption.
  form->choose_type(1);
  EXPECT_EQ(type_changed.count(), 1);
  EXPECT_EQ(sys()[sysdata::quick_key], "0");
  EXPECT_EQ(sys()[sysdata::sys_class], "3");
  EXPECT_EQ(sys()[sysdata::type], "12");
  EXPECT_FALSE(form->quick_key_box()->isVisible());
  EXPECT_FALSE(form->easypick_caption()->isVisible());
  // Entry 0 shows the key box again, at item 0. The write-back then stores type "0" with class
  // "1".
  form->choose_type(0);
  EXPECT_TRUE(form->quick_key_box()->isVisible());
  EXPECT_EQ(form->quick_key_box()->currentIndex(), 0);
  form->bewaar_global(1);
  EXPECT_EQ(sys()[sysdata::type], "0");
  EXPECT_EQ(sys()[sysdata::sys_class], "1");
}

TEST_F(sysedit_fixture, hold_time_box_slider_and_delay_unit) {
  // 300 is above the 255 that the write-back keeps, and the box is tinted pink. 40 is accepted: it
  // clears the tint and moves the slider.
  form->hold_box()->setText("300");
  EXPECT_TRUE(form->hold_box()->styleSheet().contains("255,192,192"));
  form->hold_box()->setText("40");
  EXPECT_TRUE(form->hold_box()->styleSheet().isEmpty());
  EXPECT_EQ(form->hold_slider()->value(), 40);
  // Moving the slider rewrites the box, so the two stay in step in both directions.
  form->hold_slider()->setValue(120);
  EXPECT_EQ(form->hold_box()->text(), "120");
  // Text out of range is clamped when written back: 300 is stored as 255.
  form->hold_box()->setText("300");
  form->bewaar_global(1);
  EXPECT_EQ(sys()[sysdata::hold_time], "255");

  // Delay entry 1 shows the singular unit and entry 3 the plural; entry 0 hides the unit label
  // entirely.
  const std::pair<int, QString> units[] = {{1, "Second"}, {3, "Seconds"}};
  for (const auto& [pos, unit] : units) {
    form->delay_box()->setCurrentIndex(pos);
    EXPECT_EQ(form->delay_unit_label()->text(), unit);
    EXPECT_TRUE(form->delay_unit_label()->isVisible());
  }
  form->delay_box()->setCurrentIndex(0);
  EXPECT_FALSE(form->delay_unit_label()->isVisible());
}

TEST_F(sysedit_fixture, quick_key_entries_colours_and_easypick) {
  sys(2)[sysdata::quick_key] = "4";  // slot 2 on key 3
  // Rebuilds the key entries and panel colours from the model, which was changed directly above.
  form->refresh_quick_keys();
  // The item index equals the stored value, so stored "4" is item 4, captioned key 3. A key in use
  // has no "/Free"; free key 2, which is item 3, has it.
  EXPECT_EQ(form->quick_key_box()->itemText(4), "3");
  EXPECT_EQ(form->quick_key_box()->itemText(3), "2    /Free");
  EXPECT_EQ(form->quick_key_box()->itemText(1), " ");
  // In the easypick panel, key 3, held by one other system, is orange; free key 2 is green; the
  // button for key 0 is not shown.
  quick_key_panel* panel = form->easypick_panel();
  EXPECT_TRUE(panel->key_button(3)->styleSheet().contains("255,224,192"));
  EXPECT_TRUE(panel->key_button(2)->styleSheet().contains("192,255,192"));
  EXPECT_FALSE(panel->key_button(0)->isVisibleTo(panel));

  // Double-click chooses a key, the chosen key gets a border; again sets none.
  QTest::mouseDClick(panel->key_button(3), Qt::LeftButton);
  // The first double-click stores "4" for slot 1. The wait below comes before the style check; key
  // 3 now holds two systems, so it turns red with the chosen-key border.
  EXPECT_EQ(sys()[sysdata::quick_key], "4");
  QTest::qWait(150);
  EXPECT_TRUE(panel->key_button(3)->styleSheet().contains("2px solid"));
  EXPECT_TRUE(panel->key_button(3)->styleSheet().contains("255,192,192"));  // now two systems
  // Double-clicking the already chosen key again clears it to "0".
  QTest::mouseDClick(panel->key_button(3), Qt::LeftButton);
  EXPECT_EQ(sys()[sysdata::quick_key], "0");

  // Clicking a key lists its systems 500 ms later.
  sys(1)[sysdata::quick_key] = "4";
  // With both slots set directly to "4", a single click lists two systems; the 650 ms wait covers
  // the 500 ms delay. Entries read "key:name".
  QTest::mouseClick(panel->key_button(3), Qt::LeftButton);
  QTest::qWait(650);
  ASSERT_EQ(panel->system_list()->count(), 2);
  EXPECT_EQ(panel->system_list()->item(0)->text(), "3:New System 1");
}

TEST_F(sysedit_fixture, group_keys_assigned_but_not_enabled_turn_red) {
  // Group 3 of slot 1 gets group key "3", which is checkbox 2. While that box is unchecked the
  // warning paints it red and sets the tooltip; checkbox 3, with no group on it, stays plain.
  ws.model().slot(1).groups[3][groupdata::quick_key] = "3";
  form->group_qkey_box(2)->setChecked(false);
  form->warn_group_qkeys();
  EXPECT_TRUE(form->group_qkey_box(2)->styleSheet().contains("255,192,192"));
  EXPECT_EQ(form->group_qkey_box(2)->toolTip(), "red = Qkey is assigned to a group but not enabled");
  EXPECT_TRUE(form->group_qkey_box(3)->styleSheet().isEmpty());
  form->group_qkey_box(2)->setChecked(true);
  form->warn_group_qkeys();
  EXPECT_TRUE(form->group_qkey_box(2)->styleSheet().isEmpty());
  // With all ten boxes checked again, the write-back stores ten "1"s, one per box in order.
  form->bewaar_global(1);
  EXPECT_EQ(sys()[sysdata::group_qkeys], "1111111111");
}

TEST_F(sysedit_fixture, website_opens_and_applies) {
  QSignalSpy renamed(form.get(), &form_general::system_renamed);
  form->open_website();
  EXPECT_TRUE(opened.isEmpty());  // empty box: nothing happens
  // The typed comma is dropped, as in the name box.
  QTest::keyClicks(form->website_box(), "www.example.org/a,b");
  EXPECT_EQ(form->website_box()->text(), "www.example.org/ab");
  // Enter stores the website and also fires system_renamed, exactly once.
  QTest::keyClick(form->website_box(), Qt::Key_Return);
  EXPECT_EQ(sys()[sysdata::website], "www.example.org/ab");
  EXPECT_EQ(renamed.count(), 1);
  form->open_website();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].host(), "www.example.org");
}

TEST_F(sysedit_fixture, clear_filenames_asks_first) {
  ws.model().slot(1).file_name = "/a/one.mem";
  ws.model().slot(2).file_name = "/a/two.mem";
  // Reloading slot 1 puts its file name into the file box.
  form->vulmetdata(1);
  EXPECT_EQ(form->file_box()->text(), "/a/one.mem");
  // Answering "no" leaves every file name in place.
  dialogs.next = answer::no;
  form->clear_filenames();
  EXPECT_EQ(ws.model().slot(2).file_name, "/a/two.mem");
  dialogs.next = answer::yes;
  // "yes" clears the file names of all slots and empties the box. The later write-back keeps slot
  // 1 empty rather than restoring its old name.
  form->clear_filenames();
  EXPECT_EQ(dialogs.asked.last(), "Delete Filenames?|All filenames of all systems will be cleared. Are you sure?");
  EXPECT_EQ(ws.model().slot(2).file_name, "");
  EXPECT_EQ(form->file_box()->text(), "");
  form->bewaar_global(1);
  EXPECT_EQ(ws.model().slot(1).file_name, "");
}

TEST_F(sysedit_fixture, trunk_systems_show_their_pages_and_keep_hidden_fields) {
  auto& slot = ws.model().slot(2);
  // Type "3" with class "2" makes slot 2 a trunk system. trs and trkfr each get one filled and one
  // empty field, and are copied to show that the write-back changes neither.
  slot.sys[sysdata::type] = "3";
  slot.sys[sysdata::sys_class] = "2";
  slot.trs[7] = "fleet";
  slot.trs[18] = "";
  slot.trkfr[5][1] = "851.0125";
  slot.trkfr[5][3] = "";
  const auto trs = slot.trs;
  const auto trkfr = slot.trkfr;
  QSignalSpy type_changed(form.get(), &form_general::type_changed);
  // Loading the trunk slot shows trunk pages 2 and 3 and hides page 1.
  form->vulmetdata(2);
  EXPECT_TRUE(form->pages()->isTabVisible(2));
  EXPECT_TRUE(form->pages()->isTabVisible(3));
  EXPECT_FALSE(form->pages()->isTabVisible(1));
  // trkfr[5][1] appears in the table at row 4, column 0.
  EXPECT_EQ(form->trunk_frequencies()->item(4, 0)->text(), "851.0125");
  // The write-back leaves all trunk data, including fields the table does not show, and the type
  // untouched.
  form->bewaar_global(2);
  EXPECT_EQ(slot.trs, trs);
  EXPECT_EQ(slot.trkfr, trkfr);
  EXPECT_EQ(slot.sys[sysdata::type], "3");
  // Loading conventional slot 1 hides the trunk page again. Clicking the easypick caption then
  // opens the panel, which must lie within its parent's width.
  form->vulmetdata(1);
  EXPECT_FALSE(form->pages()->isTabVisible(2));
  form->easypick_caption()->click();
  EXPECT_TRUE(form->easypick_panel()->isVisible());
  EXPECT_GE(form->easypick_panel()->x(), 0);
  EXPECT_LE(form->easypick_panel()->geometry().right(), form->easypick_panel()->parentWidget()->width());
}

// A trunk system shows its own type; only a deliberate, confirmed choice converts it.
TEST_F(sysedit_fixture, a_trunk_system_keeps_its_type_unless_converted_on_purpose) {
  auto& slot = ws.model().slot(2);
  // Type "1" with class "2" is shown as "Motorola Type 1 Standard", the third entry of the type
  // box.
  slot.sys[sysdata::type] = "1";
  slot.sys[sysdata::sys_class] = "2";
  slot.trs[7] = "fleet";
  const auto trs = slot.trs;
  QSignalSpy type_changed(form.get(), &form_general::type_changed);
  form->vulmetdata(2);
  EXPECT_EQ(form->type_box()->currentText(), "Motorola Type 1 Standard");
  // Each case picks an entry, answers the question with `reply`, and expects the stored type and
  // how many questions were asked.
  struct {
    int index;
    answer reply;
    QString type;
    int questions;
  } cases[] = {
      {2, answer::yes, "1", 0},  // the type shown
      {0, answer::no, "1", 1},   // another type, not confirmed
      {0, answer::yes, "0", 1},
  };
  for (const auto& c : cases) {
    dialogs.asked.clear();
    dialogs.next = c.reply;
    form->type_box()->setCurrentIndex(c.index);
    form->choose_type(c.index);
    form->bewaar_global(2);
    EXPECT_EQ(slot.sys[sysdata::type], c.type) << c.index;
    EXPECT_EQ(dialogs.asked.size(), c.questions) << c.index;
    // While the type stays "1", the trunk data, the trunk page and the third entry of the type box
    // all remain.
    if (c.type == "1") {
      EXPECT_EQ(slot.trs, trs);
      EXPECT_TRUE(form->pages()->isTabVisible(2));
      EXPECT_EQ(form->type_box()->currentIndex(), 2);
    }
  }
  // Only the confirmed conversion announces a type change. Afterwards the box of the now
  // conventional system has just two entries.
  EXPECT_EQ(type_changed.size(), 1);
  EXPECT_EQ(form->type_box()->count(), 2);  // a conventional system has no third entry
  EXPECT_EQ(form->type_box()->currentText(), "Conventional");
  EXPECT_TRUE(dialogs.asked.value(0).startsWith(
      "Change System Type?|This will convert the Motorola Type 1 Standard system into a Conventional system"));
}

TEST_F(sysedit_fixture, justify_and_quick_key_prefix) {
  form->name_box()->setText("Fire");
  // justify pads the name to ten characters, so "Fire" gets six leading spaces; a second call
  // takes them off again.
  form->justify();
  EXPECT_EQ(form->name_box()->text(), "      Fire");
  form->justify();
  EXPECT_EQ(form->name_box()->text(), "Fire");
  // Key index 4, which is key 3 in the entry captions.
  form->choose_quick_key(4);
  form->refresh_quick_keys();
  QLabel* caption = nullptr;
  // The caption is found by its exact text.
  for (auto* l : form->findChildren<QLabel*>())
    if (l->text() == "System Name:") caption = l;
  ASSERT_TRUE(caption);
  // Double-clicking the caption puts the system's key number in front of the name: "3Fire".
  QTest::mouseDClick(caption, Qt::LeftButton);
  EXPECT_EQ(form->name_box()->text(), "3Fire");
}
