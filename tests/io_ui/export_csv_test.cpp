// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>

#include "io/csv_channels.h"
#include "io_ui/csv_mapper_window.h"
#include "io_ui/export_csv_dialog.h"
#include "io_ui_fixture.h"
#include "model/base/text_file.h"

namespace kav::test {
namespace {

using export_csv_test = io_ui_fixture;

// Three rows for group 0: a full row, an empty row and another full row. Each full row has twelve
// values, and the twelfth is a comment ("first") that the export leaves out.
const std::vector<QStringList> group_rows = {
    {"154.4300", "Dispatch", "Off", "67.0", "Off", "Off", "On", "Auto", "5.0", "FM", "PRI", "first"},
    {},
    {"460.0250", "Fire", "On", "023", "On", "On", "Off", "3", "12.5", "NFM", "", ""},
};

TEST_F(export_csv_test, the_active_group_is_written_as_the_export_file) {
  // Group 0 is the group the editor shows, so it is the active group the dialog selects by
  // default.
  set_rows(0, group_rows);
  // Group 1 also gets a row, so the test would catch an export of all groups instead of only the
  // active one.
  set_rows(1, {{"155.1000", "Other group"}});
  const QString chosen = home() + "/group";  // no ".csv": ".CSV" is added
  // The save dialog takes its answer from this queue, so the chosen name is used without showing a
  // real file picker.
  script.files.push_back(chosen);
  // with_modal returns false if no export_csv_dialog became the active modal widget, and the
  // assert below checks that.
  const bool opened = with_modal<export_csv_dialog>(editor_entry("&Export CSV Data"), [&](export_csv_dialog& d) {
    EXPECT_EQ(d.windowTitle(), "Export To Csv:");
    EXPECT_TRUE(d.active_group_option()->isChecked());
    EXPECT_EQ(d.all_groups_option()->text(), "Export All Groups");
    grab(d, "export_csv");
    button(d, "Ok")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  ASSERT_TRUE(opened);
  // The name was given with no extension, so the file is read back under the ".CSV" name the
  // export appends.
  const auto lines = read_lines(chosen + ".CSV");
  ASSERT_TRUE(lines.ok());
  // The expected lines are a title line, a header, and one line per row numbered by its position.
  // Values are quoted. The empty row 2 becomes "Empty" followed by eleven commas, and row 1 ends
  // at "PRI", because the comment is not written.
  EXPECT_EQ(lines.value, (QStringList{
                             "Tevor,Export Data USC230",
                             "#,Frequency,Name,L/Out,CTCSS/DCS,Tone L/Out,ATT,Alert,Alert Level,Step,Mode,Priority",
                             R"(1,"154.4300","Dispatch","Off","67.0","Off","Off","On","Auto","5.0","FM","PRI")",
                             "Empty,,,,,,,,,,,",
                             R"(3,"460.0250","Fire","On","023","On","On","Off","3","12.5","NFM","")",
                         }));
  // A successful export shows no message.
  EXPECT_TRUE(script.messages.isEmpty());
}

TEST_F(export_csv_test, a_file_that_cannot_be_written_is_told_and_cancel_writes_nothing) {
  set_rows(0, group_rows);
  // The folder does not exist, so opening the file for writing fails.
  script.files.push_back(home() + "/no such folder/x.csv");
  ASSERT_TRUE(with_modal<export_csv_dialog>(editor_entry("&Export CSV Data"),
                                            [&](export_csv_dialog& d) { button(d, "Ok")->click(); }));
  // The failure shows exactly one message, which begins with the fixed text and the path and then
  // gives the reason.
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(script.messages.front().startsWith("No access to file or file used by other software\n" + home() +
                                                 "/no such folder/x.csv: "))
      << script.messages.front().toStdString();
  // The failed write leaves no file behind.
  EXPECT_FALSE(QFileInfo::exists(home() + "/no such folder/x.csv"));

  // The save dialog cancelled: the dialog closes and nothing is written.
  ASSERT_TRUE(with_modal<export_csv_dialog>(editor_entry("&Export CSV Data"), [&](export_csv_dialog& d) {
    // The only queued file name was used up above, so the save dialog now gets no name, which
    // counts as a cancel.
    button(d, "Ok")->click();
    EXPECT_FALSE(d.isVisible());
  }));
  // Still one message: cancelling adds none.
  EXPECT_EQ(script.messages.size(), 1);
}

TEST_F(export_csv_test, an_exported_file_loaded_into_the_mapper_and_pasted_gives_the_same_channels) {
  set_rows(0, group_rows);
  const QString file = home() + "/round.csv";
  script.files.push_back(file);
  ASSERT_TRUE(with_modal<export_csv_dialog>(editor_entry("&Export CSV Data"),
                                            [&](export_csv_dialog& d) { button(d, "Ok")->click(); }));
  // Triggering the import entry opens the CSV mapper window that csv() then returns.
  window->menus().import_csv->trigger();
  csv_mapper_window& mapper = *window->csv().mapper();
  ASSERT_TRUE(mapper.load(file));
  // Group 2 is shown so that the paste fills it rather than the source group 0.
  editor().show_group(2);
  ASSERT_TRUE(mapper.paste_into_group());
  EXPECT_EQ(mapper.problem_list()->count(), 0);
  const auto& from = editor().document().grid().groups[0].rows;
  const auto& to = editor().document().grid().groups[2].rows;
  // The target must have at least as many rows as were exported before they are compared row by
  // row.
  ASSERT_GE(to.size(), group_rows.size());
  for (std::size_t r = 0; r < group_rows.size(); ++r) {
    // The empty row comes back as conv_values empty strings. Each other row comes back as its
    // first eleven values followed by an empty comment. For row 1, "first" turns into "".
    const QStringList expected = r == 1 ? QStringList(conv_values, QString()) : from[r].mid(0, 11) + QStringList{""};
    EXPECT_EQ(to[r], expected) << "row " << r + 1;  // the comment is not exported
  }
}

}  // namespace
}  // namespace kav::test
