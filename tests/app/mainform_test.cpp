// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QFileInfo>
#include <QSettings>
#include <QTreeWidget>

#include "app/editor_host.h"
#include "app/start_page.h"
#include "app_fixture.h"
#include "comm/close_call_window.h"
#include "editor/form_freq.h"
#include "model/base/text_file.h"
#include "model/screen_rules/frame_rules.h"

namespace kav::test {
namespace {

using mainform_test = app_fixture;

// Reads one value straight from settings.ini under the program's fixed key prefix, so the test
// sees the text exactly as stored, without the program's own settings layer; a missing key gives
// an empty string.
QString raw_setting(const QString& home, const QString& name) {
  QSettings ini(home + QStringLiteral("/settings.ini"), QSettings::IniFormat);
  return ini.value(QStringLiteral("Software/Tevor/DAZAVI230LT/settings/") + name).toString();
}

// Counts only the subfolders directly inside the backup folder, so loose files are not counted.
int backup_folder_count(const QString& home) {
  return int(QDir(home + QStringLiteral("/backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TEST_F(mainform_test, first_start_shows_new_system_1_with_ten_groups) {
  EXPECT_EQ(window->windowTitle(), "KAV230 LT software for Uniden USC230");
  EXPECT_EQ(browser().system_keys(), QStringList{"SYSTEM1"});
  QStringList groups;
  // The expected keys are built for groups 1 to 10 of system 1, in that order, so the browser must
  // list all ten in sequence.
  for (int g = 1; g <= 10; ++g) groups << group_key(1, g);
  EXPECT_EQ(browser().group_keys(1), groups);
  EXPECT_EQ(browser().node_text("SYSTEM1"), "New System 1");
  const QString group10 = browser().node_text("group-1- 10");
  EXPECT_TRUE(group10.startsWith("Group10") && group10.endsWith("/E")) << group10.toStdString();  // no channels yet
  EXPECT_TRUE(browser().tree()->topLevelItem(0)->isExpanded());
  EXPECT_EQ(model().current_system, 1);
  // A new system starts with a hold time of "2" in its parameter table.
  EXPECT_EQ(model().slot(1).sys[sysdata::hold_time], "2");
  EXPECT_EQ(window->current_page(), window->start());
  EXPECT_EQ(browser().labels_button()->text(), "Hide");
  EXPECT_FALSE(browser().autosort());
  EXPECT_EQ(ws->data_dir, home() + "/data");
  // Both the data and backup folders must already exist as folders after the first start.
  for (const char* folder : {"data", "backup"}) EXPECT_TRUE(QFileInfo(home() + '/' + folder).isDir()) << folder;
  EXPECT_EQ(ws->link.port, 1);
  EXPECT_EQ(ws->link.baud, 115200);
}

TEST_F(mainform_test, first_start_window_and_pane) {
  window->show_at_start();
  EXPECT_TRUE(window->isMaximized());
  // With no stored width the pane comes up at about 3000 twips; the 15 twip margin allows for
  // rounding between pixels and twips.
  EXPECT_NEAR(window->pane_width_twips(), 3000, 15);
  // Asking for 500 twips gives about 1000, so the pane never gets narrower than that.
  window->set_pane_width_twips(500);
  EXPECT_NEAR(window->pane_width_twips(), 1000, 15);
}

TEST_F(mainform_test, stored_pane_width_and_state) {
  struct {
    const char* pane;
    int twips;
    const char* state;
    bool maximised;
  } cases[] = {{"500x", 1000, "2x", true}, {"20000x", 10000, "1x", false}, {"4500x", 4500, "0x", false}};
  for (const auto& c : cases) {
    // The previous window is destroyed first, so start() builds a fresh one that reads the values
    // written just below.
    window.reset();
    {
      QSettings ini(home() + "/settings.ini", QSettings::IniFormat);
      ini.setValue("Software/Tevor/DAZAVI230LT/settings/panewidth", QString::fromLatin1(c.pane));
      ini.setValue("Software/Tevor/DAZAVI230LT/settings/winstate", QString::fromLatin1(c.state));
      // The same window width is stored in every case, so only the pane width and the window state
      // vary.
      ini.setValue("Software/Tevor/DAZAVI230LT/settings/winwidth", "15000x");
    }
    start();
    window->show_at_start();
    EXPECT_EQ(window->isMaximized(), c.maximised) << c.state;
    EXPECT_NEAR(window->pane_width_twips(), c.twips, 15) << c.pane;
  }
}

TEST_F(mainform_test, menu_bar_captions_and_states) {
  const main_menus& m = window->menus();
  struct {
    QAction* action;
    const char* caption;
    bool enabled;
    bool visible;
  } cases[] = {
      {m.new_conv, "Conv. System", true, true},
      {m.new_race, "Race System", true, true},
      {m.new_trunk, "Trunk System", false, false},  // a hidden entry cannot be triggered
      {m.import_csv, "CSV Files", true, true},
      {m.import_uasd_batch, "UASD Files Batch ", true, true},
      {m.create_systems, "Create System(s)", true, true},
      {m.close_profile, "Close profile", false, true},  // no profile is open
      {m.read_data, "Read Data", true, true},
      {m.send_data, "Send Data", true, true},
      {m.backup_whole, "Backup Whole Scanner…", true, true},
      {m.restore_whole, "Restore Whole Scanner…", true, true},
      {m.virtual_control, "Virtual Control", false, false},
      {m.comm_setup, "RS232 &Communication Setup", true, true},
      {m.search_lockouts, "Search L/O Frequencies", true, true},
      {m.system_qkey_status, "System Quickkey Status", true, true},
      {m.software_options, "Software Options", true, true},
      {m.rr_trunk, "Trunk Systems", false, false},
      {m.manual, "Open Software Manual", true, true},
  };
  // Each menu action is checked for its caption, enabled state and visibility; the caption is
  // printed with a failing check to show which entry failed.
  for (const auto& c : cases) {
    EXPECT_EQ(c.action->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(c.action->isEnabled(), c.enabled) << c.caption;
    EXPECT_EQ(c.action->isVisible(), c.visible) << c.caption;
  }
  EXPECT_EQ(m.scanner->title(), "USC230");
  EXPECT_EQ(m.read_data->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(m.send_data->shortcut(), QKeySequence(Qt::Key_F6));
  EXPECT_EQ(m.virtual_control->shortcut(), QKeySequence(Qt::Key_F12));
  // The system editor view is the one checked at start.
  EXPECT_TRUE(m.system_editor->isChecked());
}

// The system parameters editor's entries stand in an "Edit" menu between the shared menus.
TEST_F(mainform_test, the_parameters_editor_shows_the_main_menus_with_its_edit_menu) {
  // Selecting a system node shows the parameters editor, whose Edit menu then joins the menu bar.
  ASSERT_TRUE(browser().select_key(system_key(1)));
  QStringList titles;
  for (QAction* a : window->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "USC230", "&Setup", "&Internet", "&Help"}));
  const QMenu* edit = window->editors().general_menu();
  ASSERT_EQ(edit->actions().size(), 3);
  EXPECT_EQ(edit->actions()[0]->text(), "Clear Filenames of All Systems");
  EXPECT_EQ(edit->actions()[2]->text(), "Set Parameters for All Systems");
  // The shared File menu must keep the first place on the bar, ahead of the editor's own menu.
  EXPECT_EQ(window->menuBar()->actions()[0], window->menus().file->menuAction());
}

TEST_F(mainform_test, scanner_windows_open_from_their_menu_entries) {
  const main_menus& m = window->menus();
  struct {
    QAction* action;
    const char* title;
  } cases[] = {
      {m.comm_setup, "RS232C setup:"},
      {m.search_lockouts, "Global L/O Frequencies:"},
      {m.system_qkey_status, "System Quickkeys "},
  };
  for (const auto& c : cases) {
    QString seen;
    QTimer answer;  // runs inside the window's own event loop
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        seen = dialog->windowTitle();
        dialog->reject();
      }
    });
    // The timer is started before trigger() because trigger() blocks while the modal dialog runs;
    // the zero-delay timeout fires inside that dialog's loop, records its title and rejects it so
    // trigger() returns. If no modal dialog is open, seen stays empty and the check fails.
    answer.start(0);
    c.action->trigger();
    EXPECT_EQ(seen, c.title);
  }
}

TEST_F(mainform_test, menu_entries_run_their_commands) {
  // A new race system becomes SYSTEM2 with five groups, the first named from "Car1".
  window->menus().new_race->trigger();
  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2"}));
  EXPECT_EQ(browser().group_keys(2).size(), 5);
  EXPECT_TRUE(browser().node_text("group-2- 1").startsWith("Car1"));
  // The new group goes to system 2, the system just created, raising its count from 5 to 6.
  window->menus().new_group->trigger();
  EXPECT_EQ(browser().group_keys(2).size(), 6);
  window->menus().about->trigger();
  // Each message box the program shows is recorded in script.messages, so the About text is the
  // first entry.
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(script.messages[0].contains("1.2.00"));
  window->menus().manual->trigger();  // no manual in a fresh folder
  ASSERT_EQ(script.messages.size(), 2);
  EXPECT_TRUE(script.messages[1].startsWith("Not found: "));
}

TEST_F(mainform_test, configuration_editor_shows_the_close_call_window) {
  // The window is shown first so that the visibility checks below have meaning.
  window->show_at_start();
  const main_menus& m = window->menus();
  ASSERT_TRUE(m.configuration_editor->isEnabled());
  m.configuration_editor->trigger();
  EXPECT_EQ(window->current_page(), window->close_call());
  EXPECT_TRUE(window->close_call()->isVisible());
  EXPECT_FALSE(window->browser_pane()->isVisible());
  // The two view entries act as a pair: checking one unchecks the other, in both directions.
  EXPECT_TRUE(m.configuration_editor->isChecked());
  EXPECT_FALSE(m.system_editor->isChecked());
  m.system_editor->trigger();
  EXPECT_TRUE(window->browser_pane()->isVisible());
  EXPECT_FALSE(m.configuration_editor->isChecked());
  EXPECT_TRUE(m.system_editor->isChecked());
}

TEST_F(mainform_test, editor_menu_opens_the_band_plan_window) {
  QAction* entry = nullptr;
  // All table editor menus are searched; if more than one entry is named BandPlan, the last one
  // found is used.
  for (QMenu* m : window->editors().table_menus())
    for (QAction* a : m->actions())
      if (a->text() == "BandPlan") entry = a;
  ASSERT_NE(entry, nullptr);
  QString title;
  // Same pattern as with the scanner windows: the zero-delay callback runs inside the dialog's
  // loop, reads the title and closes the dialog.
  QTimer::singleShot(0, [&title] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      title = w->windowTitle();
      static_cast<QDialog*>(w)->reject();
    }
  });
  entry->trigger();
  EXPECT_EQ(title, "Software Bandplan:");
}

TEST_F(mainform_test, start_up_empties_a_full_backup_folder) {
  struct {
    int folders;
    int left;
  } cases[] = {{20, 20}, {21, 0}};
  for (const auto& c : cases) {
    window.reset();
    QDir(home() + "/backup").removeRecursively();
    // Each folder gets a distinct name from its index, so exactly c.folders folders exist before
    // start().
    for (int i = 0; i < c.folders; ++i) QDir().mkpath(home() + "/backup/D1_T" + QString::number(i));
    start();
    EXPECT_EQ(backup_folder_count(home()), c.left) << c.folders;
  }
}

TEST_F(mainform_test, automatic_backup_every_21st_tick) {
  EXPECT_TRUE(window->backup_running());
  // Twenty ticks only count up: no backup folder appears yet.
  for (int i = 0; i < 20; ++i) window->backup_tick();
  EXPECT_EQ(backup_folder_count(home()), 0);
  // The 21st tick writes one backup folder and resets the tick count to 0.
  window->backup_tick();
  ASSERT_EQ(backup_folder_count(home()), 1);
  EXPECT_EQ(window->backup_ticks(), 0);
  const QString folder = QDir(home() + "/backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot).first();
  EXPECT_TRUE(QFileInfo::exists(home() + "/backup/" + folder + "/New System 1.mem"));
  EXPECT_TRUE(model().slot(1).file_name.isEmpty());  // a backup is no save
}

TEST_F(mainform_test, shutdown_question) {
  struct {
    answer reply;
    bool closed;
    bool saved;
  } cases[] = {{answer::cancel, false, false}, {answer::no, true, false}, {answer::yes, true, true}};
  for (const auto& c : cases) {
    start();
    // Both folders are emptied, so the counts below show only what this close writes.
    QDir(home() + "/data").removeRecursively();
    QDir(home() + "/backup").removeRecursively();
    window->show_at_start();
    script.asked.clear();
    script.answers = {c.reply};
    EXPECT_EQ(window->close(), c.closed);
    EXPECT_EQ(script.asked, QStringList{"Quick Save System Files First?"});
    EXPECT_EQ(script.titles.last(), "Warning");
    EXPECT_EQ(backup_folder_count(home()), 1);  // the silent backup comes first
    EXPECT_EQ(QFileInfo::exists(home() + "/data/New System 1.mem"), c.saved);
    // The backup timer stops only when the window really closes.
    EXPECT_EQ(window->backup_running(), !c.closed);
    if (!c.closed) {
      EXPECT_EQ(browser().system_keys(), QStringList{"SYSTEM1"});
    } else {
      // The stored values keep the trailing x exactly as written to the file.
      EXPECT_EQ(raw_setting(home(), "autosort"), "Falsex");
      EXPECT_EQ(raw_setting(home(), "datadir"), home() + "/datax");
      EXPECT_EQ(raw_setting(home(), "winstate"), "2x");
    }
  }
}

TEST_F(mainform_test, shutdown_with_empty_browser_asks_nothing) {
  script.answers = {answer::no};
  // With answer No, closing the only system leaves the browser empty, so the close below has
  // nothing to save and asks no question.
  commands().close_system();
  ASSERT_TRUE(browser().system_keys().isEmpty());
  script.asked.clear();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(script.asked.isEmpty());
}

TEST_F(mainform_test, settings_survive_a_restart) {
  // Both settings are changed in the running window and must be written on close and read back by
  // the next start().
  browser().set_autosort(true);
  window->set_pane_width_twips(4000);
  script.answers = {answer::no};
  ASSERT_TRUE(window->close());
  start();
  EXPECT_TRUE(browser().autosort());
  // As in the other pane tests, the width is checked only after show_at_start().
  window->show_at_start();
  EXPECT_NEAR(window->pane_width_twips(), 4000, 15);
}

TEST_F(mainform_test, settings_that_cannot_be_written_are_said_at_exit) {
  const QString ini = ws->paths().file(QStringLiteral("settings.ini"));
  QFile::remove(ini);
  // A folder put at the settings file's path makes the write fail, so the close must report it
  // with the path in the message.
  ASSERT_TRUE(QDir().mkpath(ini));
  script.answers = {answer::no};
  EXPECT_TRUE(window->close());
  ASSERT_EQ(script.messages.size(), 1) << script.messages.join('|').toStdString();
  EXPECT_TRUE(script.messages[0].startsWith("The settings were NOT SAVED: cannot write " + ini + ": "))
      << script.messages[0].toStdString();
}

TEST_F(mainform_test, the_channel_names_met_are_kept_at_exit_or_their_loss_is_said) {
  const QString history = ws->paths().file(QStringLiteral("history.txt"));
  window->editors().table_editor()->history().add(QStringLiteral("Fire 1"));
  script.answers = {answer::no};
  ASSERT_TRUE(window->close());
  // Closing writes the names met in the table editor to history.txt, one per line.
  EXPECT_EQ(read_lines(history).value, QStringList{"Fire 1"});
  EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join('|').toStdString();

  start();
  ASSERT_TRUE(QFile::remove(history));
  // A folder put at the history path makes the second save fail; exactly one message must name the
  // file.
  ASSERT_TRUE(QDir().mkpath(history));
  script.answers = {answer::no};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(script.messages.filter(history + " NOT SAVED! Error while saving: ").size(), 1)
      << script.messages.join('|').toStdString();
}

TEST_F(mainform_test, refresh_mark_rebuilds_labels_once) {
  const int n = add_system("Fire", "4");
  // add_system with "4" stores quick key 4, shown as "Q:3"; storing 6 below is shown as "Q:5", one
  // less than the stored value.
  EXPECT_TRUE(browser().node_text(system_key(n)).endsWith("Q:3"));
  model().slot(n).sys[sysdata::quick_key] = "6";
  browser().mark_refresh();
  // A marked refresh takes effect at the next tick, which rebuilds the labels and clears the mark.
  browser().refresh_tick();
  EXPECT_TRUE(browser().node_text(system_key(n)).endsWith("Q:5"));
  EXPECT_FALSE(browser().refresh_marked());
}

}  // namespace
}  // namespace kav::test
