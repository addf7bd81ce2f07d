// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>

#include "io/csv_mapper.h"
#include "io_ui/csv_grid_view.h"
#include "io_ui/csv_mapper_window.h"
#include "io_ui_fixture.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/screen_rules/frame_rules.h"
#include "model/settings/settings_store.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

struct csv_mapper_test : io_ui_fixture {
  // The window is opened through the main import menu, and csv() keeps it, so the same object
  // comes back after a close.
  csv_mapper_window& open_mapper() {
    window->menus().import_csv->trigger();
    return *window->csv().mapper();
  }
};

TEST_F(csv_mapper_test, import_menu_and_editor_menu_open_one_mapper) {
  ASSERT_TRUE(window->menus().import_csv->isEnabled());
  csv_mapper_window& mapper = open_mapper();
  EXPECT_TRUE(mapper.isVisible());
  EXPECT_EQ(mapper.windowTitle(), "CSV Mapper: Import And Modify CSV Files .102");
  for (const char* caption : {"CSV File", "&Export CSV Data", "Web/Trunk &Catcher"})
    EXPECT_NE(editor_entry(QString::fromLatin1(caption)), nullptr) << caption;
  // Closing stores the window's place and size in twips.
  mapper.resize(700, 500);
  mapper.close();
  const window_geometry stored = read_geometry(ws->settings(), u"csv");
  EXPECT_NEAR(stored.width, px_to_twips(700, mapper.logicalDpiX()), 15);
  EXPECT_NEAR(stored.height, px_to_twips(500, mapper.logicalDpiX()), 15);
  // The editor's entry opens the window already made rather than a second one.
  editor_entry("CSV File")->trigger();
  EXPECT_EQ(window->csv().mapper(), &mapper);
  EXPECT_TRUE(mapper.isVisible());
  // A fresh grid shows column numbers over 10 columns.
  EXPECT_EQ(mapper.grid_view()->model()->headerData(0, Qt::Horizontal).toString(), "1");
  EXPECT_EQ(mapper.status_texts(),
            (QStringList{"Selection: 1 Rows x 1 Cols", "Row:1", "RowSel:1", "Col:1", "ColSel:1"}));
}

// A stored place off the screen is not taken, and a width and a height are each taken on their own.
TEST_F(csv_mapper_test, the_stored_place_is_checked_against_the_screen) {
  // The geometry is x, y, width, height in twips. The off-screen x is replaced by 100 twips and y
  // is kept. The width of 500 gives way to the default width while the height of 9000 is kept,
  // which shows that each value is checked on its own.
  write_geometry(ws->settings(), u"csv", {999999, 200, 500, 9000});
  csv_mapper_window& mapper = open_mapper();
  const double dpi = mapper.logicalDpiX();
  const QRect screen = mapper.screen()->availableGeometry();
  EXPECT_LT(mapper.x(), screen.right());
  EXPECT_NEAR(mapper.x(), twips_to_px(100, dpi), 2);
  EXPECT_NEAR(mapper.y(), twips_to_px(200, dpi), 2);
  EXPECT_NEAR(mapper.width(), twips_to_px(window_geometry{}.width, dpi), 2);
  EXPECT_NEAR(mapper.height(), twips_to_px(9000, dpi), 2);
}

TEST_F(csv_mapper_test, a_loaded_file_is_guessed_and_pasted_into_the_current_group) {
  csv_mapper_window& mapper = open_mapper();
  ASSERT_EQ(editor().current_slot(), 1);
  ASSERT_TRUE(mapper.load(QStringLiteral(KAV_TEST_DATA "/csv/header_tags.csv")));
  // The header row holds the detected types: "PL Tone" is a subtone, "FM" a mode, "Frequency" is not "FREQ".
  const QAbstractItemModel& grid = *mapper.grid_view()->model();
  EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), "1");
  EXPECT_EQ(grid.headerData(2, Qt::Horizontal).toString(), "Subtone");
  EXPECT_EQ(grid.headerData(3, Qt::Horizontal).toString(), "Mode");
  EXPECT_EQ(grid.data(grid.index(1, 1)).toString(), "Dispatch");
  const channel_field expected[] = {channel_field::frequency, channel_field::name, channel_field::tone,
                                    channel_field::mode};
  // column_field counts columns from 1.
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(mapper.column_field(c), expected[c - 1]) << c;
  grab(mapper, "csv_mapper");

  editor().show_group(1);
  // Group index 1 is shown as group 2. Starting at channel 2 means the pasted rows begin at
  // rows[1].
  mapper.set_start_channel(2);
  ASSERT_TRUE(mapper.paste_into_group());
  EXPECT_TRUE(mapper.summary()->text().startsWith("3 rows pasted into group 2 from channel 2."))
      << mapper.summary()->text().toStdString();
  // A save or a send writes the editor back (its table check normalises the rows).
  window->editors().write_back(1);
  const auto& rows = editor().document().grid().groups[1].rows;
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[1].mid(0, 2), (QStringList{"154.4300", "Dispatch"}));
  EXPECT_EQ(rows[2][0], "155.1000");
  EXPECT_EQ(rows[3][0], "460.0250");
  EXPECT_EQ(rows[3][3], "023");
  // The system's store file on disk holds the same normalised frequency.
  const auto stored = load_store(model().store_path(1), u'C');
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored.value.groups[1].rows[3][0], "460.0250");
  EXPECT_TRUE(script.messages.isEmpty());
}

TEST_F(csv_mapper_test, problems_are_one_list_and_no_message_box) {
  const QString path = home() + "/bad.csv";
  ASSERT_TRUE(save_lines(path, {"154.43,A", "abc,B", "155.1,C", "xyz,D"}).ok());
  csv_mapper_window& mapper = open_mapper();
  ASSERT_TRUE(mapper.load(path));
  mapper.set_column_field(1, channel_field::frequency);
  mapper.set_column_field(2, channel_field::name);
  mapper.set_title_rows(0);
  ASSERT_TRUE(mapper.paste_into_group());
  ASSERT_EQ(mapper.problem_list()->count(), 2);
  EXPECT_TRUE(mapper.problem_list()->item(0)->text().startsWith("line 2"))
      << mapper.problem_list()->item(0)->text().toStdString();
  EXPECT_TRUE(mapper.problem_list()->item(1)->text().startsWith("line 4"));
  EXPECT_TRUE(mapper.summary()->text().contains("2 problems")) << mapper.summary()->text().toStdString();
  EXPECT_TRUE(script.messages.isEmpty());
  EXPECT_EQ(editor().document().grid().groups[0].rows[1][1], "C");
  // Without a frequency column nothing is taken, and the window says why.
  mapper.set_column_field(1, channel_field::ignore);
  // Without a column taken as frequency, create_system refuses and gives its reason in the
  // summary.
  EXPECT_FALSE(mapper.create_system());
  EXPECT_EQ(mapper.summary()->text(), "No column is taken as \"freq\"; no system was made.");
}

// The new system is added after the existing one and takes the file's base name.
TEST_F(csv_mapper_test, create_system_shows_the_new_system_in_the_browser) {
  csv_mapper_window& mapper = open_mapper();
  ASSERT_TRUE(mapper.load(QStringLiteral(KAV_TEST_DATA "/csv/header_tags.csv")));
  ASSERT_TRUE(mapper.create_system());
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2"}));
  EXPECT_EQ(browser().node_text("SYSTEM2"), "header_tags");
  const auto stored = load_store(model().store_path(2), u'C');
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored.value.groups[0].rows[0][0], "154.4300");
  EXPECT_TRUE(mapper.summary()->text().startsWith("System \"header_tags\" made"))
      << mapper.summary()->text().toStdString();
}

TEST_F(csv_mapper_test, edit_menu_filter_and_columns_work_on_the_selection) {
  const QString path = home() + "/words.csv";
  ASSERT_TRUE(save_lines(path, {"alpha,beta,gamma", "delta,epsilon,zeta", "eta,theta,iota"}).ok());
  csv_mapper_window& mapper = open_mapper();
  ASSERT_TRUE(mapper.load(path));
  csv_grid_view& view = *mapper.grid_view();
  view.select({1, 1, 2, 2});
  EXPECT_EQ(mapper.status_texts(),
            (QStringList{"Selection: 2 Rows x 2 Cols", "Row:1", "RowSel:2", "Col:1", "ColSel:2"}));
  // Apply changes only the selected 2 x 2 block, so row 3 stays lower case.
  mapper.upper_option()->setChecked(true);
  mapper.find_box()->setText("x");
  button(mapper, "Apply")->click();
  EXPECT_EQ(view.grid().cell(2, 2), "EPSILON");
  EXPECT_EQ(view.grid().cell(3, 1), "eta");
  // The replace is case-sensitive on the upper-cased text: ALPHA becomes 4LPH4, while "gamma"
  // outside the selection is left alone.
  mapper.replace_option()->setChecked(true);
  mapper.find_box()->setText("A");
  mapper.by_box()->setText("4");
  mapper.apply_filter();
  EXPECT_EQ(view.grid().cell(1, 1), "4LPH4");
  EXPECT_EQ(view.grid().cell(1, 3), "gamma");

  view.copy_action()->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "4LPH4\tBET4\rDELT4\tEPSILON");
  view.select({3, 2, 3, 2});
  // A two-row block pasted at the last row keeps its first row only, and the grid does not grow.
  view.paste_action()->trigger();
  EXPECT_EQ(view.grid().cell(3, 2), "4LPH4");
  EXPECT_EQ(view.grid().cell(3, 3), "BET4");
  EXPECT_EQ(view.grid().rows(), 3);  // the block's second row fell outside the grid
  view.select({1, 1, 1, 1});
  view.remove_lines_action()->trigger();
  EXPECT_EQ(view.grid().cell(1, 1), "DELT4");

  const int columns = view.grid().columns();
  button(mapper, "Add Column")->click();
  EXPECT_EQ(view.grid().columns(), columns + 1);
  mapper.set_column_field(columns + 1, channel_field::comment);
  EXPECT_EQ(mapper.column_field(columns + 1), channel_field::comment);

  // Double-clicking a column's header sorts all rows by it, ascending, then descending.
  emit view.horizontalHeader()->sectionDoubleClicked(1);
  EXPECT_EQ(view.grid().cell(1, 2), "");  // the emptied third row
  EXPECT_EQ(view.grid().cell(2, 2), "4LPH4");
  emit view.horizontalHeader()->sectionDoubleClicked(1);
  EXPECT_EQ(view.grid().cell(1, 2), "EPSILON");
  EXPECT_EQ(view.grid().cell(3, 2), "");

  const QString saved = home() + "/saved";
  script.files.push_back(saved);
  // The path comes from the scripted file dialog and ".csv" is appended to it. The saved file
  // starts with mapper_first_line, and each data line begins with its row number.
  mapper.save_as();
  const auto lines = read_lines(saved + ".csv");
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(lines.value.value(0), QString::fromUtf16(mapper_first_line));
  EXPECT_TRUE(lines.value.value(1).startsWith("1,DELT4,EPSILON,zeta,")) << lines.value.value(1).toStdString();
}

TEST_F(csv_mapper_test, a_file_of_more_than_14500_lines_is_told_and_its_start_loaded) {
  QStringList lines;
  // 14600 lines exceed the limit: the user is told, and only the first 14501 rows are loaded.
  for (int i = 1; i <= 14600; ++i) lines << QStringLiteral("%1,x").arg(i);
  const QString path = home() + "/large.csv";
  ASSERT_TRUE(save_lines(path, lines).ok());
  csv_mapper_window& mapper = open_mapper();
  ASSERT_TRUE(mapper.load(path));
  EXPECT_EQ(script.messages, QStringList{"File too large, quiting import."});
  EXPECT_EQ(mapper.grid_view()->grid().rows(), 14501);
  script.messages.clear();
  // The limit message is not repeated for a file within the limit.
  ASSERT_TRUE(mapper.load(QStringLiteral(KAV_TEST_DATA "/csv/plain.csv")));
  EXPECT_TRUE(script.messages.isEmpty());
}

TEST_F(csv_mapper_test, a_file_that_cannot_be_read_is_said_and_the_grid_kept) {
  csv_mapper_window& mapper = open_mapper();
  ASSERT_TRUE(mapper.load(QStringLiteral(KAV_TEST_DATA "/csv/plain.csv")));
  const int rows = mapper.grid_view()->grid().rows();
  const QString missing = home() + "/gone.csv";
  script.files.push_back(missing);
  // A path that cannot be read gives one message naming it, and the grid loaded before stays as it
  // was.
  mapper.open_file();
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(script.messages.front().contains(missing)) << script.messages.front().toStdString();
  EXPECT_EQ(mapper.grid_view()->grid().rows(), rows);
}

TEST_F(csv_mapper_test, a_quote_left_open_spoils_only_its_own_line) {
  const QString path = home() + "/u.csv";
  // The quote opened before "Dispatch" is never closed. That line is split at every comma with the
  // quote dropped, and the lines after it read normally.
  write_bytes(path, "154.4300,\"Dispatch,67.0,FM\n155.1000,Tac,,NFM\n460.0250,Fire,023,AM\n");
  csv_mapper_window& mapper = open_mapper();
  ASSERT_TRUE(mapper.load(path));
  const text_grid& grid = mapper.grid_view()->grid();
  ASSERT_EQ(grid.rows(), 3);
  const QStringList expected[] = {
      {"154.4300", "Dispatch", "67.0", "FM"}, {"155.1000", "Tac", "", "NFM"}, {"460.0250", "Fire", "023", "AM"}};
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ((QStringList{grid.cell(r, 1), grid.cell(r, 2), grid.cell(r, 3), grid.cell(r, 4)}), expected[r - 1]) << r;
  ASSERT_EQ(mapper.problem_list()->count(), 1);
  EXPECT_EQ(mapper.problem_list()->item(0)->text(),
            "u.csv line 1: a quote is not closed by the line end; the line was split at every comma");
  EXPECT_TRUE(mapper.summary()->text().startsWith("Some lines were read with changes."))
      << mapper.summary()->text().toStdString();
  EXPECT_TRUE(script.messages.isEmpty());
}

// A header with Location, Name, Frequency, ... Tone, rToneFreq, cToneFreq,
// DtcsCode: "Tone" holds the kind of tone, the tone is in the column it names.
TEST_F(csv_mapper_test, tone_kind_columns_are_recognised_and_their_tones_taken) {
  csv_mapper_window& mapper = open_mapper();
  ASSERT_TRUE(mapper.load(QStringLiteral(KAV_TEST_DATA "/csv/tone_kinds.csv")));
  // A tone-mode column names which column holds the tone. Repeater takes rToneFreq, Squelch takes
  // cToneFreq and Digital takes DtcsCode, while Open and Crossed leave the tone empty.
  const std::pair<int, channel_field> guessed[] = {{2, channel_field::name},         {3, channel_field::frequency},
                                                   {6, channel_field::tone_mode},    {7, channel_field::repeater_tone},
                                                   {8, channel_field::squelch_tone}, {9, channel_field::dcs_code},
                                                   {11, channel_field::mode}};
  for (const auto& [column, field] : guessed) EXPECT_EQ(mapper.column_field(column), field) << column;
  ASSERT_TRUE(mapper.create_system());
  const auto stored = load_store(model().store_path(2), u'C');
  ASSERT_TRUE(stored.ok()) << stored.message().toStdString();
  const auto& rows = stored.value.groups[0].rows;
  const std::pair<const char*, const char*> expected[] = {
      {"Repeater", "100.0"}, {"Squelch", "127.3"}, {"Digital", "047"}, {"Open", ""}, {"Crossed", ""}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i].value(1), expected[i].first);
    EXPECT_EQ(rows[i].value(3), expected[i].second) << expected[i].first;
  }
  EXPECT_TRUE(mapper.summary()->text().startsWith("System \"tone_kinds\" made: 1 group, 5 channels."))
      << mapper.summary()->text().toStdString();
  ASSERT_EQ(mapper.problem_list()->count(), 1);
  EXPECT_EQ(mapper.problem_list()->item(0)->text(), "line 6: tone mode \"Cross\" not understood; tone left empty");
}

}  // namespace
}  // namespace kav::test
