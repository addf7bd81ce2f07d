// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>

#include "editor/car_strip.h"
#include "editor/cell_edit_box.h"
#include "editor/channel_table_view.h"
#include "editor/edit_strip.h"
#include "editor/editor_tools.h"
#include "editor/editor_status_bar.h"
#include "editor/find_dialog.h"
#include "editor/form_freq.h"
#include "editor/group_header_strip.h"
#include "editor/group_tab_bar.h"
#include "editor/group_table_model.h"
#include "editor/tone_suggestion_panel.h"
#include "model/base/text_file.h"
#include "model/rules/band_plan.h"
#include "model/settings/default_data.h"
#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"
#include <QMenu>

using namespace kav;

namespace {

// The editor's user: answers every question with `reply`, records what it was told and asked.
struct editor_dialogs : user_dialogs {
  // Drives a live form_freq editor over a workspace in a temporary folder. The band plan, options,
  // default data and settings are injected through set_services. Tests check the grid, the header
  // and car strips, menus, toolbars, undo history and the store files written back. Each test
  // first creates a system with new_system, which switches the layout for its class and then loads
  // it. Cells are changed either through document().edit via put, or through real key and mouse
  // events sent to whichever widget holds the focus. The put, select and cell helpers number rows
  // and columns from 1, while Qt model indexes count from 0.
  answer reply = answer::yes;
  QStringList messages;
  QStringList questions;  // "title|text"
  // Every question gets the same reply whatever its buttons. A test that needs the No or Cancel
  // path sets reply before it triggers the command.
  answer ask(const QString& text, const QString& title, dialog_buttons, dialog_icon) override {
    questions.append(title + "|" + text);
    return reply;
  }
  void message(const QString& text, const QString&) override { messages.append(text); }
  // File and folder choosers return an empty QString, so no test path depends on a file the user
  // picks.
  QString open_file(const QString&, const QString&, const QString&) override { return {}; }
  QString save_file(const QString&, const QString&, const QString&, const QString&) override { return {}; }
  QString choose_folder(const QString&) override { return {}; }
};

// Members depend on earlier ones: ws needs dialogs and dir, and document needs ws. form is created
// in SetUp, after the services it is handed.
struct editor_fixture : ::testing::Test {
  QTemporaryDir dir;
  editor_dialogs dialogs;
  workspace ws{dialogs, dir.path()};
  // Tests flip single entries of options.on before new_system, so the editor is built with the
  // changed flags.
  option_flags options = option_flags::defaults();
  band_plan plan;
  default_data defaults;
  settings_store settings{dir.path() + "/settings.ini"};
  table_document document{ws.model()};
  std::unique_ptr<form_freq> form;

  void SetUp() override {
    // Every default-data field starts in use; the default-data test narrows this to alert alone.
    defaults.use.fill(true);
    // Band plan rule 1 covers 76.0000 to 87.9500. The straight-typing and band plan menu tests
    // expect a channel inside it to get FM.
    auto& r = plan.rule(1);
    r.enabled = "1";
    r.from = "76.0000";
    r.to = "87.9500";
    r.mode = "1";
    r.step = "0";
    form = std::make_unique<form_freq>(ws, document);
    form->set_services({&settings, &options, &plan, &defaults});
    form->resize(1100, 600);
    // The form is shown because several tests check isVisible, which is false for widgets of a
    // hidden window.
    form->show();
  }

  void new_system(int slot, const QString& cls) {
    // Passes 5 for class "3" and 10 for the others. A creation failure is recorded without
    // stopping the test.
    EXPECT_TRUE(ws.model().create_new_system("New System ", cls == "3" ? 5 : 10, slot, cls).ok());
    ws.model().current_system = slot;
    // The layout is switched to match the class before load_system, so the system is loaded into
    // the table layout of its own type.
    if (cls == "3") form->switch_race();
    else if (cls == "2") form->switch_trunk();
    else form->switch_conv();
    form->load_system(slot);
  }

  channel_table_view* view() const { return form->table_view(); }
  group_table_model* cells() const { return form->table_model(); }

  // go_to takes the same 1-based numbering as put and cell, so select(1, 1) is the top-left cell.
  void select(int row, int column) { view()->go_to({row, column}); }
  // A cell of the shown group changed as one step.
  bool put(int row, int column, const QString& text) {
    // Goes through the document's edit, so each put is one undo step captioned Put. It is
    // announced like a user edit, on the group currently shown.
    const int g = form->document().current_group();
    return form->document().edit("Put",
                                 [&](const system_tables& t) { t.grid.groups[g].rows[row - 1][column - 1] = text; });
  }
  // Keys go to the edit box while it is open, as the focus would send them.
  QWidget* key_target() const {
    auto* box = view()->findChild<cell_edit_box*>();
    // With no box, or a hidden one, keys go to the view, so one helper serves both the box path
    // and straight typing.
    return box && box->isVisible() ? static_cast<QWidget*>(box) : view();
  }
  void type(const QString& keys) {
    // Each character is sent as its Latin-1 key, so only plain ASCII text can be typed this way.
    for (QChar c : keys) QTest::keyClick(key_target(), c.toLatin1());
  }
  void enter() { QTest::keyClick(key_target(), Qt::Key_Return); }
};

}  // namespace

TEST_F(editor_fixture, layouts_show_their_captions_and_hide_their_columns) {
  struct layout_case {
    QString cls;
    QString first_caption;
    // Column numbers here are 1-based; the loop turns them to 0-based for isColumnHidden.
    QList<int> hidden;  // 1-based
  };
  const layout_case cases[] = {{"1", "Frequency", {8}}, {"3", "Frequency", {2, 8}}, {"2", "Trunk ID", {5, 6}}};
  int slot = 1;
  for (const auto& c : cases) {
    // Each case takes the next slot, 1 to 3, so every layout is loaded from a system of its own.
    new_system(slot++, c.cls);
    EXPECT_EQ(cells()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), c.first_caption);
    for (int col = 1; col <= cells()->columnCount(); ++col)
      EXPECT_EQ(view()->isColumnHidden(col - 1), c.hidden.contains(col)) << c.cls.toStdString() << " " << col;
    // The vertical header labels rows from 1, so model row 4 shows 5.
    EXPECT_EQ(cells()->headerData(4, Qt::Vertical, Qt::DisplayRole).toInt(), 5);  // row numbers
  }
}

TEST_F(editor_fixture, a_store_is_loaded_and_written_back) {
  new_system(1, "1");
  // A conventional system shows ten group tabs and twenty rows in its first group.
  EXPECT_EQ(form->tab_bar()->captions().size(), 10);
  EXPECT_EQ(form->tab_bar()->captions().first(), "Group1");
  EXPECT_EQ(cells()->rowCount(), 20);
  put(3, 1, "154.4300");
  put(3, 2, "Fire");
  form->write_back();
  // The expected file layout has the C record on line index 1 and the channel put in row 3 on line
  // index 4. The channel is a quoted CHN record whose empty fields are kept.
  const auto lines = read_lines(ws.model().store_path(1));
  ASSERT_TRUE(lines.ok());
  EXPECT_TRUE(lines.value.at(1).startsWith(R"(C,"3","1","1","1","1","1","1","1","1","1","0")"))
      << lines.value.at(1).toStdString();
  EXPECT_TRUE(lines.value.at(4).startsWith("CHN,\"154.4300\",\"Fire\",\"Off\",\"\",\"Off\""))
      << lines.value.at(4).toStdString();

  // Loaded again into a fresh editor, the channel is there.
  table_document other_document(ws.model());
  // A fresh document holds none of the first editor's tables, so the name it shows must come from
  // the stored system.
  form_freq other(ws, other_document);
  other.load_system(1);
  EXPECT_EQ(other.table_model()->cell(3, 2), "Fire");
}

// What the editor writes is announced as the document's (the editors' own
// state); a group header stored again without a change announces nothing.
TEST_F(editor_fixture, writes_into_the_model_are_announced_as_the_editors) {
  new_system(1, "1");
  // The first store is made before the spy connects, so the later store of an unchanged header has
  // nothing new to announce.
  form->group_opslaan();
  std::vector<std::pair<int, const QObject*>> changed;
  QObject::connect(&ws.model(), &scanner_model::system_changed,
                   [&](int n, const QObject* origin) { changed.emplace_back(n, origin); });
  form->group_opslaan();
  EXPECT_EQ(changed.size(), 0u);
  form->header_strip()->name_box()->setText("Dispatch");
  form->group_opslaan();
  form->write_back();
  // Two announcements, from the renamed header and from write_back. Each carries the document as
  // origin, not the form.
  ASSERT_EQ(changed.size(), 2u);
  for (const auto& [n, origin] : changed) {
    EXPECT_EQ(n, 1);
    EXPECT_EQ(origin, &document);
  }
  EXPECT_EQ(ws.model().slot(1).groups[1][groupdata::name], "Dispatch");
}

TEST_F(editor_fixture, a_trunk_store_is_not_loaded_as_conventional_nor_overwritten) {
  new_system(1, "2");
  form->switch_conv();  // writes the trunk tables back, then cannot read them as conventional
  // The trunk store is read as text so it can be compared exactly after the editor's write_back.
  const QString before = read_text(ws.model().store_path(1)).value;
  EXPECT_TRUE(before.startsWith("T,"));
  EXPECT_TRUE(form->tab_bar()->captions().isEmpty());
  form->write_back();
  // write_back must leave the trunk store exactly as it was, since the editor could load no
  // conventional tables from it.
  EXPECT_EQ(read_text(ws.model().store_path(1)).value, before);
}

TEST_F(editor_fixture, a_conventional_store_keeps_its_channels_when_the_system_becomes_race) {
  new_system(1, "1");
  put(2, 1, "462.5625");
  form->switch_race();  // the type changed while the system is shown
  EXPECT_EQ(form->tab_bar()->captions().size(), 10);
  EXPECT_EQ(cells()->cell(2, 1), "462.5625");
  form->write_back();
  // read_store_counts gives the store kind and one count per group: 99 counts for the race store.
  // The first is 2 after a channel in row 2, and group 11's count is 0.
  const auto counts = read_store_counts(ws.model().store_path(1)).value;
  EXPECT_EQ(counts.kind, u'R');
  EXPECT_EQ(counts.lines.size(), 99u);
  EXPECT_EQ(counts.lines[0], 2);
  EXPECT_EQ(counts.lines[10], 0);
}

TEST_F(editor_fixture, group_switch_checks_the_group_left_and_loads_the_header) {
  new_system(1, "1");
  put(1, 1, "154.43");
  put(1, 7, "x");  // Alert: not a valid value
  // The spy counts group_shown emissions, so the switch must announce the new group exactly once.
  QSignalSpy shown(form.get(), &form_freq::group_shown);
  // Tab 2 counts from 0, so the third group is shown. Leaving group 0 first checks it: the
  // frequency is padded to four decimals and the invalid Alert value becomes Off.
  form->tab_bar()->click(2);
  EXPECT_EQ(form->document().current_group(), 2);
  EXPECT_EQ(ws.model().current_group, 2);
  EXPECT_EQ(shown.count(), 1);
  EXPECT_EQ(form->header_strip()->name_box()->text(), "Group3");
  EXPECT_EQ(form->document().grid().groups[0].rows[0][0], "154.4300");
  EXPECT_EQ(form->document().grid().groups[0].rows[0][6], "Off");
  form->show_group(15);  // not in use: nothing happens
  EXPECT_EQ(form->document().current_group(), 2);
}

TEST_F(editor_fixture, the_group_header_is_stored) {
  new_system(1, "1");
  // group_qkeys is seeded so that picking key 0 for group 1 shows as a change of its tenth
  // character only.
  ws.model().slot(1).sys[sysdata::group_qkeys] = "2222222222";
  QSignalSpy renamed(form.get(), &form_freq::group_renamed);
  auto* name = form->header_strip()->name_box();
  name->setFocus();
  name->selectAll();
  // The typed name holds quotes and a comma and is too long. The stored name drops both and is cut
  // to 16 characters: "Fire Main ops di".
  QTest::keyClicks(name, "Fire \"Main\", ops dispatch");
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(ws.model().slot(1).groups[1][groupdata::name], "Fire Main ops di");
  ASSERT_GE(renamed.count(), 1);
  // The third argument of group_renamed carries the new name.
  EXPECT_EQ(renamed.last().at(2).toString(), "Fire Main ops di");
  EXPECT_EQ(form->tab_bar()->captions().first(), "Fire Main ops di");

  // A quick key choice is stored by the 250 ms timer; key "0" is stored as "10".
  form->header_strip()->quick_key_box()->setCurrentIndex(10);
  form->header_strip()->lockout_box()->setChecked(true);
  // 400 ms lets the 250 ms header timer fire before the stored quick key, lockout and group_qkeys
  // are read.
  QTest::qWait(400);
  EXPECT_EQ(ws.model().slot(1).groups[1][groupdata::quick_key], "10");
  EXPECT_EQ(ws.model().slot(1).groups[1][groupdata::lockout], "1");
  EXPECT_EQ(ws.model().slot(1).sys[sysdata::group_qkeys], "2222222221");
  form->header_strip()->quick_key_box()->setCurrentIndex(0);
  // Index 0 stores "0". group_opslaan stores it at once rather than waiting for the timer.
  form->group_opslaan();
  EXPECT_EQ(ws.model().slot(1).groups[1][groupdata::quick_key], "0");
}

TEST_F(editor_fixture, a_frequency_typed_into_the_edit_box) {
  new_system(1, "1");
  select(1, 1);
  view()->setFocus();
  // Typing opens the box. The comma is read as a decimal point and the value is padded to four
  // decimals, so 154,5 becomes 154.5000.
  type("154,5");
  EXPECT_TRUE(view()->box_open());
  enter();
  EXPECT_FALSE(view()->box_open());
  EXPECT_EQ(cells()->cell(1, 1), "154.5000");
  // Enter on a frequency also fills the row's Auto and Off defaults and moves the cursor down one
  // row.
  EXPECT_EQ(cells()->cell(1, 9), "Auto");
  EXPECT_EQ(cells()->cell(1, 10), "Auto");
  EXPECT_EQ(cells()->cell(1, 3), "Off");
  EXPECT_EQ(view()->current_cell(), (cell_pos{2, 1}));
  // The box path adds no row at the end.
  select(20, 1);
  view()->setFocus();
  type("80");
  enter();
  EXPECT_EQ(cells()->rowCount(), 20);
  EXPECT_EQ(cells()->cell(20, 10), "Auto");  // no band plan on this path
}

TEST_F(editor_fixture, a_frequency_typed_straight_into_the_cell) {
  options.on[1] = false;  // no edit box
  options.on[9] = true;   // name from the frequency
  new_system(1, "1");
  // Row 20's mode is set to NFM first, so the band plan rule must replace an existing value with
  // FM.
  put(20, 10, "NFM");
  select(20, 1);
  view()->setFocus();
  type("80");
  // Without the box the keys go into the cell as typed, left as "80" until Enter.
  EXPECT_FALSE(view()->box_open());
  EXPECT_EQ(cells()->cell(20, 1), "80");
  enter();
  EXPECT_EQ(cells()->cell(20, 1), "80.0000");
  EXPECT_EQ(cells()->cell(20, 10), "FM");  // band plan rule
  EXPECT_EQ(cells()->cell(20, 2), "80.0000 MHz");
  // Enter in the last row adds row 21 and moves to it, which the box path does not do.
  EXPECT_EQ(cells()->rowCount(), 21);
  EXPECT_EQ(view()->current_cell(), (cell_pos{21, 1}));
}

TEST_F(editor_fixture, toggles_by_key_space_and_double_click) {
  new_system(1, "1");
  struct key_case {
    int column;
    QString before;
    int key;
    QString after;
  };
  // Each case puts its before value in row 2 first, so every key starts from a known value. The
  // cases cover on-off, mode, column 9 and an empty column 4.
  const key_case cases[] = {{3, "Off", Qt::Key_Space, "On"},   {3, "On", Qt::Key_0, "Off"},
                            {10, "Auto", Qt::Key_N, "NFM"},    {10, "WFM", Qt::Key_Space, "Auto"},
                            {9, "Auto", Qt::Key_Space, "5.0"}, {4, "", Qt::Key_Space, "Search"}};
  for (const auto& c : cases) {
    put(2, c.column, c.before);
    select(2, c.column);
    QTest::keyClick(view(), Qt::Key(c.key));
    EXPECT_EQ(cells()->cell(2, c.column), c.after) << c.column << " " << c.before.toStdString();
  }
  // index(2, 10) counts from 0 and is the same cell as select(3, 11). Double-clicking it is
  // expected to set PRI there.
  const QRect pri = view()->visualRect(cells()->index(2, 10));
  select(3, 11);
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, pri.center());
  EXPECT_EQ(cells()->cell(3, 11), "PRI");
  // Delete empties the selection.
  select(2, 3);
  QTest::keyClick(view(), Qt::Key_Delete);
  EXPECT_EQ(cells()->cell(2, 3), "");
}

TEST_F(editor_fixture, the_edit_strip_writes_into_every_selected_cell) {
  new_system(1, "1");
  // Rows 1 to 3 of column 10, 0-based column 9, are selected, so the strip takes the mode kind.
  view()->selectionModel()->select(QItemSelection(cells()->index(0, 9), cells()->index(2, 9)),
                                   QItemSelectionModel::ClearAndSelect);
  ASSERT_EQ(form->column_strip()->kind(), field_kind::mode);
  EXPECT_EQ(form->column_strip()->caption(), "Mode:");
  QRadioButton* am = nullptr;
  // Only a visible button labelled AM is taken; the last match wins.
  for (auto* b : form->column_strip()->option_buttons())
    if (b->text() == "AM" && b->isVisible()) am = b;
  ASSERT_TRUE(am);
  am->click();
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(cells()->cell(r, 10), "AM");
  // Row 4 was not selected and stays empty.
  EXPECT_EQ(cells()->cell(4, 10), "");

  view()->selectionModel()->select(QItemSelection(cells()->index(0, 0), cells()->index(1, 0)),
                                   QItemSelectionModel::ClearAndSelect);
  ASSERT_EQ(form->column_strip()->kind(), field_kind::frequency);
  // Both selected frequency cells are expected to read 154.0100, not 154.0123, after Return in the
  // strip's box.
  form->column_strip()->text_box()->setText("154,0123");
  QTest::keyClick(form->column_strip()->text_box(), Qt::Key_Return);
  EXPECT_EQ(cells()->cell(1, 1), "154.0100");
  EXPECT_EQ(cells()->cell(2, 1), "154.0100");
}

TEST_F(editor_fixture, status_bar_shows_help_counts_and_trunk_ids) {
  new_system(1, "2");
  put(1, 1, "100");
  put(2, 1, "200");
  // On a trunk system, the cursor in column 2 is expected to show tag help in panel 1.
  select(2, 2);
  form->refresh_status();
  EXPECT_TRUE(form->status_bar()->panel(1).startsWith("Enter tag."));
  // Two IDs entered, shown against a limit of 200.
  EXPECT_EQ(form->status_bar()->panel(3), "Total ID's:2 / 200");
  EXPECT_EQ(form->status_bar()->panel(4), "20");
  EXPECT_EQ(form->status_bar()->panel(5), "2");
  // refresh_status marks has_data on group 1, which holds the two IDs, and clears it on the empty
  // group 2.
  EXPECT_EQ(ws.model().slot(1).groups[1][groupdata::has_data], "1");
  EXPECT_EQ(ws.model().slot(1).groups[2][groupdata::has_data], "0");
}

TEST_F(editor_fixture, the_name_box_suggests_names_from_the_history) {
  new_system(1, "1");
  form->history().add("Fire 1");
  form->history().add("Fire 2");
  form->history().add("Police");
  select(4, 2);
  view()->setFocus();
  // Two of the three history names begin with Fi, so the list holds two entries. Clicking the
  // second stores Fire 2 and hides the list.
  type("Fi");
  ASSERT_TRUE(view()->box_open());
  QListWidget* list = view()->suggestion_list();
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->count(), 2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(cells()->cell(4, 2), "Fire 2");
  EXPECT_FALSE(list->isVisible());
  enter();
  EXPECT_EQ(view()->current_cell(), (cell_pos{5, 2}));

  // With option 6 off, the same typing opens no suggestion list.
  options.on[6] = false;
  select(6, 2);
  view()->setFocus();
  type("Fi");
  EXPECT_FALSE(view()->suggestion_list()->isVisible());
}

TEST_F(editor_fixture, closing_stores_widths_and_the_history) {
  new_system(1, "1");
  view()->setColumnWidth(1, 200);
  form->history().add("Fire 1");
  form->close_editor();
  // Widths are stored under wf plus the 1-based column, as 15 times the pixel width. Column 8,
  // hidden in this layout, is stored as 0.
  EXPECT_EQ(settings.get("wf2", "x"), QString::number(200 * 15));
  EXPECT_EQ(settings.get("wf8", "x"), "0");
  // The name history is written to history.txt, one name per line.
  const auto names = read_lines(ws.paths().file("history.txt"));
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(names.value, QStringList{"Fire 1"});
  // A new editor reads the stored widths back.
  table_document other_document(ws.model());
  form_freq other(ws, other_document);
  other.set_services({&settings, &options, &plan, &defaults});
  // widths returns the stored value, 3000 = 200 × 15, not pixels.
  EXPECT_EQ(other.widths(table_mode::conventional)[1], 3000);
}

TEST_F(editor_fixture, tones_typed_into_the_cell_and_into_the_box) {
  options.on[11] = false;  // no tone box while typing
  new_system(1, "1");
  put(2, 5, "On");
  struct tone_case {
    QString typed, stored;
    bool yellow;
  };
  // The stored text is a snapped tone. The cell is marked yellow when it differs from what was
  // typed, so an exact 100.0 stays unmarked.
  const tone_case cases[] = {{"100", "074", true}, {"100.0", "100.0", false}, {"101.0", "100.0", true}};
  for (const auto& c : cases) {
    // Each case empties the cell and reselects row 2, so Enter always leaves the cursor on row 3.
    put(2, 4, "");
    select(2, 4);
    view()->setFocus();
    type(c.typed);
    enter();
    EXPECT_EQ(cells()->cell(2, 4), c.stored) << c.typed.toStdString();
    EXPECT_EQ(cells()->marked(2, 4), c.yellow) << c.typed.toStdString();
    EXPECT_EQ(view()->current_cell(), (cell_pos{3, 4}));
  }
  // F2 opens the tone box; with autocompletion "9" completes to the first
  // tone, the second "9" matches nothing and is dropped.
  select(5, 4);
  QTest::keyClick(view(), Qt::Key_F2);
  ASSERT_TRUE(view()->box_open());
  type("99");
  enter();
  EXPECT_EQ(cells()->cell(5, 4), "91.5");
  EXPECT_EQ(view()->current_cell(), (cell_pos{6, 4}));
}

// The tone box stores tones only: without autocompletion the text is snapped
// as a typed cell is; with it, a key that matches no entry is dropped.
TEST_F(editor_fixture, the_tone_box_stores_only_tones) {
  struct box_case {
    bool complete;
    QString typed, stored;
    bool yellow;
  };
  const box_case cases[] = {
      {false, "101.0", "100.0", true}, {false, "60.0", "67.0", true},    {false, "800", "754", true},
      {false, "23", "023", true},      {false, "100.0", "100.0", false}, {true, "-", "", false},
      {true, "29", "203.5", false},    {true, "23", "233.6", false},     {true, "02", "023", false}};
  new_system(1, "1");
  int row = 1;
  for (const auto& c : cases) {
    // Option 14 switches autocompletion per case. Each case uses its own row, so one result cannot
    // feed the next.
    options.on[14] = c.complete;
    select(row, 4);
    QTest::keyClick(view(), Qt::Key_F2);
    ASSERT_TRUE(view()->box_open());
    type(c.typed);
    enter();
    EXPECT_EQ(cells()->cell(row, 4), c.stored) << c.typed.toStdString() << " " << c.complete;
    EXPECT_EQ(cells()->marked(row, 4), c.yellow) << c.typed.toStdString();
    ++row;
  }
}

// Shift+Space leaves on-off and mode cells alone; the plain space bar toggles.
TEST_F(editor_fixture, shift_space_does_not_toggle) {
  new_system(1, "1");
  // Column 3 is on-off and column 10 is mode. Both start at Off, so any toggle would show.
  for (int column : {3, 10}) {
    put(2, column, "Off");
    select(2, column);
    QTest::keyClick(view(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(cells()->cell(2, column), "Off") << column;
  }
}

TEST_F(editor_fixture, a_closed_system_receives_nothing) {
  new_system(1, "1");
  put(1, 1, "154.4300");
  form->header_strip()->name_box()->setText("Renamed");
  // The system is removed and its slot cleared before any write. Neither write_back, the layout
  // switch nor the pending header timer may recreate the store or the name.
  ws.model().remove_system(1);
  ws.model().clear_slot(1);
  form->write_back();
  form->switch_race();
  QTest::qWait(300);  // the header timer stores nothing either
  EXPECT_FALSE(QFile::exists(ws.model().store_path(1)));
  EXPECT_EQ(ws.model().slot(1).groups[1][groupdata::name], "");
  form->clear_system();
  // After clear_system the editor holds slot 0 and an empty grid.
  EXPECT_EQ(form->current_slot(), 0);
  EXPECT_EQ(cells()->cell(1, 1), "");
}

namespace {

// Searches depth-first through submenus and returns the first action whose text matches exactly,
// ampersands included, or nullptr.
QAction* find_action(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu())
      if (QAction* inner = find_action(a->menu(), text)) return inner;
  }
  return nullptr;
}

// Menus are searched in order, so when a caption appears in several menus the earliest match is
// returned.
QAction* find_action(const QList<QMenu*>& menus, const QString& text) {
  for (QMenu* m : menus)
    if (QAction* a = find_action(m, text)) return a;
  return nullptr;
}

}  // namespace

TEST_F(editor_fixture, menu_entries_act_on_the_tables) {
  new_system(1, "1");
  QAction* keys = form->shortcuts_action();
  ASSERT_TRUE(keys);
  // The shortcuts entry shows its whole text as one message with CRLF line ends.
  keys->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("You can use these keyboard shortcuts,\r\n"));

  put(1, 1, "82");
  put(1, 10, "NFM");
  put(2, 1, "0");
  put(2, 2, "junk");
  // Current Group is also a caption in other submenus, so the search is limited to the second
  // menu. There it runs the band plan check, turning 82 MHz to FM.
  QAction* band = find_action(form->editor_menus()[1], "Current Group");
  ASSERT_TRUE(band);
  band->trigger();
  EXPECT_EQ(cells()->cell(1, 10), "FM");
  // The table check pads 82 to 82.0000. It is expected to clear the name junk in row 2, whose
  // frequency is 0.
  find_action(form->editor_menus(), "Check &Data In Table")->trigger();
  EXPECT_EQ(cells()->cell(1, 1), "82.0000");
  EXPECT_EQ(cells()->cell(2, 2), "");

  QSignalSpy path(form.get(), &form_freq::default_path_requested);
  find_action(form->editor_menus(), "Select Default Path")->trigger();
  EXPECT_EQ(path.count(), 1);
}

TEST_F(editor_fixture, scratch_copy_round_trip_and_default_data) {
  new_system(1, "1");
  put(2, 1, "154.4300");
  // vultabel copies the grid into a scratch of 20 groups of 200 rows each. Only the rows the grid
  // holds carry data.
  table_scratch scratch = form->document().vultabel();
  ASSERT_EQ(scratch.size(), 20u);
  ASSERT_EQ(scratch[0].size(), 200u);
  EXPECT_EQ(scratch[0][1][0], "154.4300");
  // Move the channel to group 2, row 30: the table grows to hold it.
  scratch[1][29] = scratch[0][1];
  scratch[0][1] = QStringList(12);
  // Rows after row 30 of group 2 are empty, so the group is expected to end at 30 rows, not 200.
  form->document().createdata_fromtab(scratch);
  EXPECT_EQ(form->document().grid().groups[0].rows[1][0], "");
  ASSERT_EQ(form->document().grid().groups[1].rows.size(), 30u);
  EXPECT_EQ(form->document().grid().groups[1].rows[29][0], "154.4300");

  defaults.use.fill(false);
  defaults.use[default_data::alert] = true;
  // Only alert is in use, with value 1. fil_defdata on row 3 sets Alert to On and leaves the
  // on-off cell empty.
  defaults.value[default_data::alert] = 1;
  select(3, 1);
  form->fil_defdata();
  EXPECT_EQ(cells()->cell(3, 7), "On");
  EXPECT_EQ(cells()->cell(3, 3), "");
}

TEST_F(editor_fixture, the_group_name_box_disables_the_edit_menu_while_focused) {
  new_system(1, "1");
  QSignalSpy enabled(form.get(), &form_freq::edit_menu_enabled);
  // Focus only moves in an active window. The last two emissions are false on entering the name
  // box and true on leaving it.
  QApplication::setActiveWindow(form.get());
  form->header_strip()->name_box()->setFocus();
  view()->setFocus();
  ASSERT_GE(enabled.count(), 2);
  EXPECT_FALSE(enabled[enabled.count() - 2].at(0).toBool());
  EXPECT_TRUE(enabled.last().at(0).toBool());
}

TEST_F(editor_fixture, the_tone_suggestion_panel_follows_typing) {
  options.on[11] = false;
  // Option 15 is on here, which this test needs for the panel to appear after typing.
  options.on[15] = true;
  new_system(1, "1");
  select(2, 4);
  view()->setFocus();
  type("10");
  ASSERT_TRUE(form->tone_panel()->isVisible());
  // Typing 10 lists tones around 100, with 100.0 in third place.
  EXPECT_EQ(form->tone_panel()->labels().mid(0, 5), (QStringList{"94.8", "97.4", "100.0", "103.5", "107.2"}));
  view()->selectionModel()->select(QItemSelection(cells()->index(1, 3), cells()->index(2, 3)),
                                   QItemSelectionModel::ClearAndSelect);
  // Button 3 is 103.5. Clicking it writes into each selected cell of column 4, rows 2 and 3.
  form->tone_panel()->click(3);
  EXPECT_EQ(cells()->cell(2, 4), "103.5");
  EXPECT_EQ(cells()->cell(3, 4), "103.5");
  // Escape hides the panel again.
  QTest::keyClick(view(), Qt::Key_Escape);
  EXPECT_FALSE(form->tone_panel()->isVisible());
}

TEST_F(editor_fixture, race_systems_use_the_car_strip) {
  new_system(1, "3");
  EXPECT_TRUE(form->car_panel()->isVisible());
  EXPECT_FALSE(form->tab_bar()->isVisible());
  EXPECT_FALSE(form->header_strip()->isVisible());
  QSignalSpy renamed(form.get(), &form_freq::group_renamed);
  auto* number = form->car_panel()->number_box();
  number->setText("");
  QTest::keyClicks(number, "7");
  form->car_panel()->driver_box()->setText("");
  QTest::keyClicks(form->car_panel()->driver_box(), "Smith");
  QTest::keyClick(form->car_panel()->driver_box(), Qt::Key_Return);
  // The car number is right-aligned to three characters before the driver, giving "  7 Smith". It
  // is stored as the group name.
  EXPECT_EQ(ws.model().slot(1).groups[1][groupdata::name], "  7 Smith");
  EXPECT_EQ(form->car_panel()->text_box()->text(), "  7 Smith");
  ASSERT_EQ(renamed.count(), 1);

  // step_car moves one car at a time. Stepping back past the first car stays on group 0.
  form->step_car(1);
  EXPECT_EQ(form->document().current_group(), 1);
  form->step_car(-1);
  form->step_car(-1);  // nothing before the first car
  EXPECT_EQ(form->document().current_group(), 0);

  new_system(2, "1");
  EXPECT_FALSE(form->car_panel()->isVisible());
  EXPECT_TRUE(form->tab_bar()->isVisible());
}

TEST_F(editor_fixture, cars_are_added_deleted_and_sorted_with_their_channels) {
  new_system(1, "3");
  auto& groups = ws.model().slot(1).groups;
  const QString names[] = {" 12 A", "  7 B", "101 C", "200 D", "201 E"};
  // Each car gets one channel, 150.0000 to 154.0000, so the sort can be checked to carry channels
  // along with their car.
  for (int g = 0; g < 5; ++g) {
    groups[g + 1][groupdata::name] = names[g];
    form->show_group(g);
    put(1, 1, QString::number(150 + g) + ".0000");
  }
  QSignalSpy changed(&ws.model(), &scanner_model::system_changed);
  form->sorteercar();
  EXPECT_GE(changed.size(), 1);  // the car strip stored first, then the sort
  // The padded numbers order "  7" before " 12", and group 1 takes car 7's channel, 151.0000.
  const QString sorted[] = {"  7 B", " 12 A", "101 C", "200 D", "201 E"};
  const QString channels[] = {"151.0000", "150.0000", "152.0000", "153.0000", "154.0000"};
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(groups[g + 1][groupdata::name], sorted[g]);
    EXPECT_EQ(form->document().grid().groups[g].rows[0][0], channels[g]);
  }
  EXPECT_EQ(form->document().current_group(), 0);

  // add_car takes the first free group, 6 in the 1-based groups list, marks it in use and makes
  // its grid visible.
  form->add_car();
  EXPECT_EQ(groups[6][groupdata::name], "001 New Car");
  EXPECT_EQ(groups[6][groupdata::in_use], "1");
  EXPECT_TRUE(form->document().grid().groups[5].visible);

  form->show_group(2);
  dialogs.reply = answer::no;
  // The refused delete keeps the car. The accepted one clears it, hides its grid and returns to
  // the first car.
  form->delete_car();
  EXPECT_EQ(groups[3][groupdata::in_use], "1");
  dialogs.reply = answer::yes;
  form->delete_car();
  EXPECT_EQ(dialogs.questions.last(), " |This will delete the current car.\r\nAre you sure?");
  EXPECT_EQ(groups[3][groupdata::in_use], "0");
  EXPECT_EQ(groups[3][groupdata::name], "");
  EXPECT_FALSE(form->document().grid().groups[2].visible);
  EXPECT_EQ(form->document().current_group(), 0);
  form->write_back();
  // Its channels are gone from the store too: the count for the third group is 0.
  EXPECT_EQ(read_store_counts(ws.model().store_path(1)).value.lines[2], 0);
}

// Tab and Shift+Tab leave an edit box or a cell for exactly the next or
// previous cell, and the keys that follow go into the highlighted cell.
TEST_F(editor_fixture, tab_moves_one_cell_and_typing_follows_the_highlight) {
  // An active window gives the boxes real focus, as on a desktop: a focused box that
  // is hidden hands the focus on, and that must not move the highlight.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  new_system(1, "1");
  select(1, 1);
  view()->setFocus();
  type("154.43");
  ASSERT_TRUE(view()->box_open());
  QTest::keyClick(key_target(), Qt::Key_Tab);
  // Tab stores the box text like Enter, padded to 154.4300, but moves right instead of down.
  EXPECT_EQ(cells()->cell(1, 1), "154.4300");
  EXPECT_EQ(view()->current_cell(), (cell_pos{1, 2}));
  type("Dispatch");
  enter();
  EXPECT_EQ(cells()->cell(1, 2), "Dispatch");
  // The name typed after Tab went into column 2, so column 3 stays empty.
  EXPECT_EQ(cells()->cell(1, 3), "");

  // Out of the name box into L/Out: "1" sets On and opens no tone box.
  select(3, 2);
  type("Fire");
  QTest::keyClick(key_target(), Qt::Key_Tab);
  EXPECT_EQ(cells()->cell(3, 2), "Fire");
  EXPECT_EQ(view()->current_cell(), (cell_pos{3, 3}));
  type("1");
  EXPECT_FALSE(view()->box_open());
  EXPECT_EQ(cells()->cell(3, 3), "On");
  EXPECT_EQ(cells()->cell(3, 4), "");

  // Shift+Tab, from a box and from a plain cell.
  select(4, 4);
  QTest::keyClick(view(), Qt::Key_F2);
  ASSERT_TRUE(view()->box_open());
  // Shift+Tab from the box closes it and moves one cell left.
  QTest::keyClick(key_target(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_FALSE(view()->box_open());
  EXPECT_EQ(view()->current_cell(), (cell_pos{4, 3}));
  QTest::keyClick(view(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(view()->current_cell(), (cell_pos{4, 2}));
  QTest::keyClick(view(), Qt::Key_Tab);
  EXPECT_EQ(view()->current_cell(), (cell_pos{4, 3}));
  // The hidden Alert Level column is passed over.
  select(4, 7);
  QTest::keyClick(view(), Qt::Key_Tab);
  EXPECT_EQ(view()->current_cell(), (cell_pos{4, 9}));

  // Esc closes a box where it was.
  select(5, 1);
  type("1");
  ASSERT_TRUE(view()->box_open());
  QTest::keyClick(key_target(), Qt::Key_Escape);
  EXPECT_FALSE(view()->box_open());
  EXPECT_EQ(view()->current_cell(), (cell_pos{5, 1}));
}

// Keystrokes into one cell and their Enter are one step; undo and redo
// restore the row and the row count exactly and say what they undo.
TEST_F(editor_fixture, typing_into_a_cell_is_one_undo_step) {
  options.on[1] = options.on[5] = false;  // straight into the cell
  new_system(1, "1");
  QUndoStack* stack = form->document().undo_stack();
  ASSERT_TRUE(stack);
  const int before = stack->count();
  // The empty row 20 is kept so undo can be compared field by field.
  const QStringList empty_row = cells()->row_values(20);
  select(20, 1);
  view()->setFocus();
  type("154.43");
  enter();
  EXPECT_EQ(cells()->cell(20, 1), "154.4300");
  EXPECT_EQ(cells()->rowCount(), 21);
  // Six keys and Enter make a single step captioned Typing.
  EXPECT_EQ(stack->count(), before + 1);
  EXPECT_EQ(form->undo_action()->text(), "Undo Typing");
  form->undo_action()->trigger();
  // Undo restores row 20 and drops the row that Enter added.
  EXPECT_EQ(cells()->row_values(20), empty_row);
  EXPECT_EQ(cells()->rowCount(), 20);
  EXPECT_EQ(form->redo_action()->text(), "Redo Typing");
  form->redo_action()->trigger();
  EXPECT_EQ(cells()->cell(20, 1), "154.4300");
  EXPECT_EQ(cells()->rowCount(), 21);
  // The next cell's typing is a step of its own.
  select(5, 2);
  type("Ab");
  // Typing into another cell opens a second step even before Enter.
  EXPECT_EQ(stack->count(), before + 2);
  EXPECT_EQ(form->undo_action()->shortcut(), QKeySequence("Ctrl+Z"));
  EXPECT_EQ(form->redo_action()->shortcuts(),
            (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

// The model tells its views which cells changed, and inserts rows rather than resetting.
TEST_F(editor_fixture, the_model_announces_precise_changes) {
  options.on[1] = false;
  new_system(1, "1");
  QSignalSpy reset(cells(), &QAbstractItemModel::modelReset);
  QSignalSpy data(cells(), &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(cells(), &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(cells(), &QAbstractItemModel::rowsRemoved);
  put(3, 2, "Fire");
  // Exactly one dataChanged, for the one cell put. Its 0-based index (2, 1) is row 3, column 2.
  ASSERT_EQ(data.count(), 1);
  EXPECT_EQ(data[0][0].toModelIndex(), cells()->index(2, 1));
  EXPECT_EQ(data[0][1].toModelIndex(), cells()->index(2, 1));
  select(20, 1);
  type("80");
  enter();
  // Enter in row 20 inserts a row and undo removes it. Neither resets the model.
  EXPECT_EQ(inserted.count(), 1);
  form->undo_action()->trigger();
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(reset.count(), 0);
}

// Each system keeps its own history; an undo never writes into another system.
TEST_F(editor_fixture, each_system_has_its_own_history) {
  new_system(1, "1");
  form->group_opslaan();
  put(1, 1, "151.0000");
  form->write_back();
  new_system(2, "1");
  // A newly loaded system starts with undo disabled, and triggering it changes nothing.
  EXPECT_FALSE(form->undo_action()->isEnabled());
  form->undo_action()->trigger();
  put(1, 1, "152.0000");
  form->write_back();
  ws.model().current_system = 1;
  // Reloading system 1 brings back its own stack. write_back's check is on top, and Put is below
  // it.
  form->load_system(1);
  EXPECT_EQ(cells()->cell(1, 1), "151.0000");
  // The check at the write-back was a step too.
  ASSERT_EQ(form->undo_action()->text(), "Undo Check Data In Table");
  form->undo_action()->trigger();
  EXPECT_EQ(form->undo_action()->text(), "Undo Put");
  form->undo_action()->trigger();
  EXPECT_EQ(cells()->cell(1, 1), "");
  form->write_back();
  // System 2's store still holds 152.0000, so undo in system 1 never reached it.
  EXPECT_EQ(load_store(ws.model().store_path(2), u'C').value.groups[0].rows[0][0], "152.0000");
  // A history whose system was changed by someone else is dropped.
  form->redo_action()->trigger();
  EXPECT_EQ(cells()->cell(1, 1), "151.0000");
  form->write_back();
  auto other = load_store(ws.model().store_path(1), u'C');
  other.value.groups[0].rows[0][0] = "153.0000";
  // The store is rewritten outside the editor, so reloading must drop the history that no longer
  // matches it.
  ASSERT_TRUE(write_store(ws.model().store_path(1), other.value).ok());
  form->load_system(1);
  EXPECT_EQ(cells()->cell(1, 1), "153.0000");
  EXPECT_FALSE(form->undo_action()->isEnabled());
  // A closed system's history is gone.
  put(1, 1, "154.0000");
  ws.model().remove_system(1);
  EXPECT_EQ(form->document().undo_stack(), nullptr);
}

// Header edits, column-strip edits and car commands are steps; undo restores
// the record and shows the group it touched.
TEST_F(editor_fixture, header_strip_and_car_edits_are_undone) {
  new_system(1, "1");
  form->tab_bar()->click(2);
  auto* name = form->header_strip()->name_box();
  name->setText("Fire");
  form->group_opslaan();
  EXPECT_EQ(ws.model().slot(1).groups[3][groupdata::name], "Fire");
  // Showing group 0 first checks that undo brings back the group it changed, group 2.
  form->tab_bar()->click(0);
  EXPECT_EQ(form->undo_action()->text(), "Undo Group Header");
  form->undo_action()->trigger();
  EXPECT_EQ(ws.model().slot(1).groups[3][groupdata::name], "Group3");
  EXPECT_EQ(form->document().current_group(), 2);
  EXPECT_EQ(form->header_strip()->name_box()->text(), "Group3");
  EXPECT_EQ(form->tab_bar()->captions()[2], "Group3");

  // A name typed but not stored yet is what Undo takes back; Redo brings it again.
  QTest::keyClicks(name, "Tac");
  form->undo_action()->trigger();
  EXPECT_EQ(ws.model().slot(1).groups[3][groupdata::name], "Group3");
  EXPECT_EQ(name->text(), "Group3");
  form->redo_action()->trigger();
  EXPECT_EQ(ws.model().slot(1).groups[3][groupdata::name], "Group3Tac");

  view()->selectionModel()->select(QItemSelection(cells()->index(0, 9), cells()->index(2, 9)),
                                   QItemSelectionModel::ClearAndSelect);
  for (auto* b : form->column_strip()->option_buttons())
    if (b->text() == "AM") b->click();
  // The column edit is one step, so one undo empties all three cells.
  EXPECT_EQ(cells()->cell(3, 10), "AM");
  EXPECT_EQ(form->undo_action()->text(), "Undo Column Edit");
  form->undo_action()->trigger();
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(cells()->cell(r, 10), "");

  // Car commands are checked on a race system in slot 2. Undoing add_car frees group 6 and hides
  // its grid again.
  new_system(2, "3");
  form->add_car();
  EXPECT_EQ(ws.model().slot(2).groups[6][groupdata::in_use], "1");
  form->undo_action()->trigger();
  EXPECT_EQ(ws.model().slot(2).groups[6][groupdata::in_use], "0");
  EXPECT_FALSE(form->document().grid().groups[5].visible);
}

// The Edit and Tools menus carry every command with its caption and shortcut.
TEST_F(editor_fixture, menus_popup_and_toolbars_carry_the_commands) {
  new_system(1, "1");
  struct entry_case {
    QString caption;
    QString shortcut;
    bool enabled;
  };
  const entry_case entries[] = {{"Cu&t", "Ctrl+X", true},
                                {"&Copy", "Ctrl+C", true},
                                {"&Paste", "Ctrl+V", true},
                                {"Paste &Frequencies", "F7", true},
                                {"&Delete                              Del", "", true},
                                {"Cut Line(s)", "", true},
                                {"Copy Line(s)", "", true},
                                {"Paste Line(s)", "", true},
                                {"Copy/Move/Swap Memory &Channels", "", true},
                                {"Copy/Move/Swap Groups", "", true},
                                {"Shift Channel Up", "Ctrl+U", true},
                                {"Shift Channel Down", "", true},
                                {"Select &All", "Ctrl+A", true},
                                {"&Find...", "Ctrl+F", true},
                                {"Replace", "Ctrl+R", true},
                                {"C&lear Current Group", "", true},
                                {"&Clear Selected Lines          Shift Del", "", true},
                                {"&Insert Empty Line", "", true},
                                {"&Remove Selected Lines  ", "", true},
                                {"CleanUp Grid's", "", true},
                                {"Clear All &Lockout Channels", "", true},
                                {"&Fill Down", "Ctrl+D", true},
                                {"Fill Series", "Ctrl+T", true},
                                {"&Easy Fill", "", true},
                                {"Check &Data In Table", "", true},
                                {"BandPlan", "", true},
                                {"&Groups", "", true},
                                {"Increase Channels", "", true},
                                {"Decrease Channels", "", true},
                                {"Setup &Default Data", "", true},
                                {"&Software Options", "", true}};
  // Every entry must be found by exact caption, with its shortcut text and enabled state.
  for (const auto& c : entries) {
    QAction* a = find_action(form->editor_menus(), c.caption);
    ASSERT_TRUE(a) << c.caption.toStdString();
    EXPECT_EQ(a->shortcut().toString(), c.shortcut) << c.caption.toStdString();
    EXPECT_EQ(a->isEnabled(), c.enabled) << c.caption.toStdString();
  }
  // Returns the captions of a submenu's entries, or an empty list when the caption is missing or
  // has no submenu.
  const auto submenu = [&](const QString& caption) {
    QAction* a = find_action(form->editor_menus(), caption);
    QStringList out;
    if (a && a->menu())
      for (QAction* inner : a->menu()->actions()) out << inner->text();
    return out;
  };
  EXPECT_EQ(submenu("Remove &All Empty Lines"), (QStringList{"Current Group", "All Groups"}));
  EXPECT_EQ(submenu("Find &Duplicate Channels"), (QStringList{"in Current Group", "in All Groups"}));
  EXPECT_EQ(submenu("Remove D&uplicate Channels"), (QStringList{"in Current Group", "in All Groups"}));
  EXPECT_EQ(submenu("&Sort"), (QStringList{"Frequency", "Name"}));
  EXPECT_EQ(submenu("Frequency"), (QStringList{"Ascending", "Descending"}));
  EXPECT_EQ(submenu("Name"), (QStringList{"&Ascending", "&Descending"}));
  EXPECT_EQ(submenu("Check Table using &Bandplan"), (QStringList{"Current Group", "All Groups"}));
  EXPECT_EQ(submenu("Justify Name Tags"), (QStringList{"Center", "Left"}));
  EXPECT_EQ(form->reset_width_action()->text(), "Reset Table Width");

  QStringList popup;
  // Separators are skipped, so only the captions are compared.
  for (QAction* a : form->popup_menu()->actions())
    if (!a->isSeparator()) popup << a->text();
  EXPECT_EQ(popup,
            (QStringList{"Cut ", "Copy", "Paste", "Paste Frequencies", "Delete", "Cut Line", "Copy Line", "Paste Line",
                         "Clear Selected Lines", "Insert Line", "Remove Selected Lines", "Fill Down", "Easy Fill"}));

  // Joins each toolbar's tooltips with commas and writes | for separators, so order and grouping
  // are checked in one string.
  const auto row = [](QToolBar* bar) {
    QStringList out;
    for (QAction* a : bar->actions()) out << (a->isSeparator() ? "|" : a->toolTip());
    return out.join(',');
  };
  EXPECT_EQ(row(form->toolbars()[0]),
            "Open System,Save System,|,Cut,Copy,Paste,|,Clear Selected Lines,Insert Empty Line,|,"
            "Remove All Empty Lines,Remove Selected Lines,|,Fill Down,Fill Series,Check Data In Table,|,"
            "Read Data,Send Data,|,Open Software Manual");
  EXPECT_EQ(row(form->toolbars()[1]),
            "Print Current Group,System Browser,QuickKey Overview,|,Cut Line(s),Copy Line(s),Paste Line(s),|,"
            "Decrease Channels,Increase Channels,|,Shift Channel Down,Shift Channel Up,|,Delete,|,"
            "Justify Name Tags Center,Sort Ascending,Sort Descending,Find Duplicate Channels in All Groups,"
            "Remove Duplicate Channels in All Groups");
}

// Table operations act through the one edit path: a shortcut changes the
// table as one step, the clipboard carries cells, a question guards Clear.
TEST_F(editor_fixture, table_operations_are_steps) {
  new_system(1, "1");
  put(1, 2, "Fire");
  view()->go_to({1, 2});
  view()->selectionModel()->select(QItemSelection(cells()->index(0, 1), cells()->index(2, 1)),
                                   QItemSelectionModel::ClearAndSelect);
  // An active window lets the Ctrl+D shortcut reach its action.
  QApplication::setActiveWindow(form.get());
  view()->setFocus();
  QTest::keyClick(view(), Qt::Key_D, Qt::ControlModifier);
  // Fill Down copies Fire from row 1 into rows 2 and 3, as one step captioned Fill Down.
  EXPECT_EQ(cells()->cell(3, 2), "Fire");
  EXPECT_EQ(form->undo_action()->text(), "Undo Fill Down");
  form->undo_action()->trigger();
  EXPECT_EQ(cells()->cell(2, 2), "");
  EXPECT_EQ(cells()->cell(3, 2), "");

  // Cut two cells, paste them three rows lower.
  put(1, 1, "154.4300");
  view()->go_to({1, 1});
  view()->selectionModel()->select(QItemSelection(cells()->index(0, 0), cells()->index(0, 1)),
                                   QItemSelectionModel::ClearAndSelect);
  find_action(form->editor_menus(), "Cu&t")->trigger();
  EXPECT_EQ(cells()->cell(1, 1), "");
  view()->go_to({4, 1});
  find_action(form->editor_menus(), "&Paste")->trigger();
  EXPECT_EQ(cells()->cell(4, 1), "154.4300");
  EXPECT_EQ(cells()->cell(4, 2), "Fire");

  // With No the group is kept. The question's title is a single space.
  dialogs.reply = answer::no;
  find_action(form->editor_menus(), "C&lear Current Group")->trigger();
  EXPECT_EQ(cells()->cell(4, 1), "154.4300");
  EXPECT_EQ(dialogs.questions.last(), " |This will clear the current group.\r\nAre you sure?");
  dialogs.reply = answer::yes;
  find_action(form->editor_menus(), "C&lear Current Group")->trigger();
  EXPECT_EQ(cells()->cell(4, 1), "");
  // Clear is one step, so one undo brings back row 4.
  form->undo_action()->trigger();
  EXPECT_EQ(cells()->cell(4, 2), "Fire");
}

// Duplicate reports go to dupl.txt, then one by one to the user, whose Cancel stops them.
TEST_F(editor_fixture, duplicates_are_reported_one_by_one_and_written) {
  // Cancel on the first report ends the search, so dupl.txt holds only that report.
  dialogs.reply = answer::cancel;
  new_system(1, "1");
  for (int r : {1, 3, 5}) put(r, 1, "154.4300");
  find_action(form->editor_menus()[0], "in Current Group")->trigger();
  EXPECT_EQ(dialogs.questions.size(), 1);  // Cancel after the first
  const auto lines = read_lines(ws.paths().file("dupl.txt"));
  ASSERT_TRUE(lines.ok());
  ASSERT_EQ(lines.value.size(), 1);  // only what the user saw before Cancel
  // The file line, with the empty title's | added in front, equals what the user was asked.
  EXPECT_EQ("|" + lines.value.first(), dialogs.questions.first());
  EXPECT_TRUE(lines.value.first().startsWith("Duplicate Channel Found: 1 and 3")) << lines.value.first().toStdString();

  const QList<QAction*> remove = find_action(form->editor_menus(), "Remove D&uplicate Channels")->menu()->actions();
  // The first entry works on the current group. It keeps row 1 and empties the duplicates in rows
  // 3 and 5.
  remove[0]->trigger();
  EXPECT_EQ(cells()->cell(1, 1), "154.4300");
  EXPECT_EQ(cells()->cell(3, 1), "");
  EXPECT_EQ(cells()->cell(5, 1), "");
  find_action(form->editor_menus()[0], "in Current Group")->trigger();
  EXPECT_EQ(dialogs.messages.last(), "No duplicates found.");
  // The file is rewritten by every search: none found leaves it empty.
  const auto none = read_lines(ws.paths().file("dupl.txt"));
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none.value.isEmpty());
}

// A full group takes only the empty lines that fit and says so; no channel is pushed past row 200.
TEST_F(editor_fixture, insert_empty_lines_in_a_full_group_loses_no_channel) {
  new_system(1, "1");
  // 199 distinct channels, 150 + r × 0.0125 from 150.0000 up to 152.4750 at r = 198, leave exactly
  // one free row under the limit.
  form->document().edit("Fill", [](const system_tables& t) {
    auto& rows = t.grid.groups[0].rows;
    rows.assign(199, QStringList(conv_values));
    for (int r = 0; r < 199; ++r) rows[r][0] = QString::number(150 + r * 0.0125, 'f', 4);
  });
  const QString last = cells()->cell(199, 1);
  // Three selected rows ask for three empty lines. Only one fits, and the last channel moves down
  // to row 200.
  view()->select_range({10, 1, 12, 1});
  find_action(form->editor_menus(), "&Insert Empty Line")->trigger();
  EXPECT_EQ(dialogs.messages, QStringList{"Only 1 of 3 empty lines inserted: the group holds 200 channels at most."});
  ASSERT_EQ(cells()->rowCount(), 200);
  EXPECT_EQ(cells()->cell(10, 1), "");
  EXPECT_EQ(cells()->cell(200, 1), last);

  dialogs.messages.clear();
  // Row 200 now holds a channel, so no line can be inserted and nothing moves.
  view()->select_range({10, 1, 12, 1});
  find_action(form->editor_menus(), "&Insert Empty Line")->trigger();
  EXPECT_EQ(dialogs.messages,
            QStringList{"No empty line inserted: the group holds 200 channels at most and its last row is in use."});
  EXPECT_EQ(cells()->rowCount(), 200);
  EXPECT_EQ(cells()->cell(200, 1), last);
}

// Select All with the cursor inside the table: Copy and Cut take every selected row, not those up to the cursor.
TEST_F(editor_fixture, select_all_then_copy_or_cut_takes_the_whole_selection) {
  new_system(1, "1");
  for (int r = 1; r <= 6; ++r) put(r, 1, QString::number(150 + r) + ".0000");
  for (const char* command : {"&Copy", "Cu&t"}) {
    SCOPED_TRACE(command);
    QApplication::clipboard()->clear();
    select(4, 1);
    // Ctrl+A selects every row even with the cursor in row 4. Both Copy and Cut must put rows 1 to
    // 6 on the clipboard.
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    find_action(form->editor_menus(), command)->trigger();
    const QString copied = QApplication::clipboard()->text();
    for (int r = 1; r <= 6; ++r) EXPECT_TRUE(copied.contains(QString::number(150 + r) + ".0000")) << r;
  }
  // Cut ran second, so all six cells end empty.
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(cells()->cell(r, 1), "") << r;
}

// Shift+Del clears the selected lines, every field, as the menu entry says.
TEST_F(editor_fixture, shift_del_clears_the_selected_lines) {
  new_system(1, "1");
  for (int r = 1; r <= 3; ++r) {
    put(r, 1, QString::number(150 + r) + ".0000");
    put(r, 2, "Name");
  }
  // Only column 1 of rows 2 and 3 is selected, yet Shift+Del clears whole lines, names included.
  // Row 1 stays.
  view()->select_range({2, 1, 3, 1});
  QTest::keyClick(view(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(cells()->cell(1, 2), "Name");
  for (int r = 2; r <= 3; ++r) {
    EXPECT_EQ(cells()->cell(r, 1), "") << r;
    EXPECT_EQ(cells()->cell(r, 2), "") << r;
  }
}

namespace {

// True when the 1-based cell has the pale green background that Find gives its match.
bool found_green(const group_table_model* cells, int row, int column) {
  return cells->data(cells->index(row - 1, column - 1), Qt::BackgroundRole).value<QBrush>().color() ==
         QColor(0xc0, 0xff, 0xc0);
}

}  // namespace

// Enter in Find colours the match it steps to; Find's marks stay with the system they were found in.
TEST_F(editor_fixture, find_marks_the_match_and_only_in_its_own_system) {
  new_system(1, "1");
  put(2, 1, "151.0000");
  form->tools()->open_find(false);
  find_dialog* find = form->tools()->find_window();
  ASSERT_NE(find, nullptr);
  find->frequency_choice()->setChecked(true);
  find->current_choice()->setChecked(true);
  find->find_box()->setText("151");
  QTest::keyClick(find->find_box(), Qt::Key_Return);  // row 1: no match
  EXPECT_FALSE(found_green(cells(), 1, 1));
  QTest::keyClick(find->find_box(), Qt::Key_Return);  // row 2
  EXPECT_EQ(view()->current_cell().row, 2);
  EXPECT_TRUE(found_green(cells(), 2, 1));

  // The Find button keeps the mark on row 2.
  find->find_button()->click();
  EXPECT_TRUE(found_green(cells(), 2, 1));
  form->write_back();
  new_system(2, "1");
  put(2, 1, "152.0000");
  // The new system is loaded into the same editor, and its row 2 must not carry system 1's mark.
  EXPECT_FALSE(found_green(cells(), 2, 1));
}
