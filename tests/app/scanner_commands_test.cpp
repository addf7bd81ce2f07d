// SPDX-License-Identifier: GPL-3.0-or-later
// "Read Data" and "Send Data" from the main window's menu, on the in-process
// fake scanner: what a read brings shows in the browser and the editors at
// once, and a send takes what the editors hold.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTreeWidget>
#include <functional>

#include "app/scanner_commands.h"
#include "scanner_fixture.h"
#include "comm/close_call_window.h"
#include "comm/com396.h"
#include "comm/lockouts_window.h"
#include "comm/qkeys_window.h"
#include "editor/form_freq.h"
#include "editor/group_table_model.h"
#include "link/fake_scanner.h"
#include "model/screen_rules/browser_rules.h"
#include "model/settings/settings_store.h"
#include "sysedit/form_general.h"

namespace kav::test {
namespace {

struct scanner_commands_test : scanner_fixture {
  void scanner_system(const QString& name, const std::vector<int>& channels) {
    const int s = scanner.memory.add_system("CNV", name);
    int n = 0;
    for (std::size_t g = 0; g < channels.size(); ++g) {
      const int gi = scanner.memory.add_group(s, QStringLiteral("%1 G%2").arg(name).arg(g + 1));
      for (int c = 0; c < channels[g]; ++c) {
        scanner_memory::channel ch;
        ch.name = QStringLiteral("%1 %2").arg(name).arg(++n);
        ch.freq = QStringLiteral("%1").arg(1550000 + n * 125, 8, 10, QChar(u'0'));
        scanner.memory.add_channel(gi, ch);
      }
    }
  }

  // Opens the window from the menu and waits for the scanner's list.
  com396* open(QAction* entry) {
    entry->trigger();
    com396* w = window->scanner().window();
    if (!w || !wait_for([&] { return window->scanner().session()->state() == comm_session::phase::connected; }, 5000))
      return nullptr;
    return w;
  }
  bool wait_gone() {
    return wait_for([&] { return !window->scanner().window(); }, 5000);
  }
  form_general& general() { return *window->editors().general_editor(); }
  form_freq& table() { return *window->editors().table_editor(); }
};

TEST_F(scanner_commands_test, read_all_replaces_what_browser_and_editors_show) {
  scanner_system("County", {2, 1});
  scanner_system("Marine", {1});
  ASSERT_TRUE(window->menus().read_data->isEnabled());
  ASSERT_TRUE(browser().select_key(group_key(1, 1)));
  table().document().edit("Typing", [](const system_tables& t) {
    t.grid.groups[0].rows[0][0] = "151.0000";
  });  // typed, then replaced by the read

  com396* w = open(window->menus().read_data);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Read Data");
  w->read_all()->setChecked(true);
  w->read_button()->click();
  ASSERT_TRUE(wait_gone());

  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2"}));
  EXPECT_EQ(browser().node_text(system_key(1)), "County");
  EXPECT_EQ(browser().node_text(system_key(2)), "Marine");
  EXPECT_EQ(browser().group_keys(1).size(), 2);
  EXPECT_EQ(browser().shown_system(), 1);
  EXPECT_EQ(general().name_box()->text(), "County");
  ASSERT_TRUE(browser().select_key(group_key(1, 2)));
  EXPECT_EQ(table().table_model()->cell(1, 2), "County 3");
  EXPECT_TRUE(table().history().contains("County 1"));
  EXPECT_TRUE(table().history().contains("Marine 1"));
  EXPECT_TRUE(script.messages.isEmpty());
  EXPECT_EQ(scanner.received().last(), "EPG");
}

TEST_F(scanner_commands_test, read_selected_adds_to_the_browser) {
  scanner_system("County", {1});
  scanner_system("Marine", {1});
  com396* w = open(window->menus().read_data);
  ASSERT_NE(w, nullptr);
  w->read_selected()->setChecked(true);
  w->add_to_browser()->setChecked(true);
  w->scanner_list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
  w->read_button()->click();
  ASSERT_TRUE(wait_gone());

  EXPECT_EQ(browser().system_keys(), (QStringList{"SYSTEM1", "SYSTEM2"}));
  EXPECT_EQ(browser().node_text(system_key(1)), "New System 1");
  EXPECT_EQ(browser().node_text(system_key(2)), "Marine");
  EXPECT_EQ(browser().shown_system(), 2);
  EXPECT_EQ(general().name_box()->text(), "Marine");
  EXPECT_EQ(read_setting(ws->settings(), u"firmwarescanner"), scanner.memory.firmware);
}

// A read stopped with Cancel says what it left; the browser marks the system
// read in part until it is saved, and an erasing send of it asks first.
TEST_F(scanner_commands_test, a_stopped_read_is_said_and_marked_until_saved) {
  scanner_system("County", {1});
  scanner_system("Sheriff", {10, 10, 10, 10});
  com396* w = open(window->menus().read_data);
  ASSERT_NE(w, nullptr);
  scanner.reply_delay_ms = 5;
  w->read_all()->setChecked(true);
  w->read_button()->click();
  ASSERT_TRUE(wait_for([&] { return scanner.received().filter("CIN").size() > 5; }, 5000));
  w->cancel_button()->click();
  ASSERT_TRUE(wait_gone());
  ASSERT_TRUE(wait_for([&] { return !script.messages.isEmpty(); }, 2000));
  EXPECT_EQ(
      script.messages,
      QStringList{"The read was stopped. The program holds now: read in full: \"County\"; read in part: \"Sheriff\""});
  EXPECT_FALSE(model().partial(1));
  EXPECT_TRUE(model().partial(2));
  EXPECT_FALSE(browser().marked_partial(1));
  EXPECT_TRUE(browser().marked_partial(2));

  // "Overwrite" of the partial system: asked first; No sends nothing.
  scanner.reply_delay_ms = 0;
  script.answers = {answer::no};
  w = open(window->menus().send_data);
  ASSERT_NE(w, nullptr);
  scanner.clear_received();
  w->send_selected()->setChecked(true);
  w->tick_slot(2, true);
  w->overwrite_same()->setChecked(true);
  w->send_button()->click();
  ASSERT_EQ(script.asked.size(), 1);
  EXPECT_TRUE(script.asked[0].startsWith("Read in part: \"Sheriff\".\n\"Overwrite Systems with same name\" erases"))
      << script.asked[0].toStdString();
  QTest::qWait(50);
  EXPECT_TRUE(scanner.received().filter(QRegularExpression("^(DSY|CSY)")).isEmpty());
  EXPECT_EQ(window->scanner().session()->state(), comm_session::phase::connected);
  window->scanner().close_window();
  ASSERT_TRUE(wait_gone());

  // Saved, it is the user's system: the mark goes.
  browser().show_system(2);
  commands().save_system();
  EXPECT_FALSE(model().partial(2));
  EXPECT_FALSE(browser().marked_partial(2));
}

TEST_F(scanner_commands_test, a_read_from_the_configuration_editor_view_returns_to_the_system_editor) {
  scanner_system("County", {1});
  window->menus().configuration_editor->trigger();
  ASSERT_TRUE(browser().isHidden());
  com396* w = open(window->menus().read_data);
  ASSERT_NE(w, nullptr);
  w->read_all()->setChecked(true);
  w->read_button()->click();
  ASSERT_TRUE(wait_gone());
  EXPECT_FALSE(browser().isHidden());
  EXPECT_NE(window->current_page(), window->close_call());
  EXPECT_TRUE(window->menus().system_editor->isChecked());
  EXPECT_FALSE(window->menus().configuration_editor->isChecked());
}

TEST_F(scanner_commands_test, send_takes_what_the_editors_hold) {
  ASSERT_TRUE(window->menus().send_data->isEnabled());
  browser().show_system(1);
  general().name_box()->setText("Typed");  // not yet in the model
  com396* w = open(window->menus().send_data);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Send Data");
  EXPECT_EQ(w->upload_list()->topLevelItem(0)->text(1), "Typed");
  w->verify_send()->setChecked(false);  // unverified and in full: nothing left to read, the window goes
  w->send_all()->setChecked(true);
  w->send_button()->click();
  ASSERT_TRUE(wait_gone());
  ASSERT_EQ(scanner.memory.system_order().size(), 1u);
  EXPECT_EQ(scanner.memory.find_system(scanner.memory.system_order()[0])->name, "Typed");
  EXPECT_EQ(scanner.received().last(), "EPG");
}

// The scanner-wide windows talk through the door's port: here the fake scanner.
TEST_F(scanner_commands_test, scanner_wide_windows_use_the_port_of_the_door) {
  const main_menus& m = window->menus();
  for (QAction* action : {m.search_lockouts, m.system_qkey_status}) {
    scanner.clear_received();
    bool exchanged = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      QPushButton* read = qobject_cast<lockouts_window*>(dialog) ? qobject_cast<lockouts_window*>(dialog)->read_button()
                                                                 : qobject_cast<qkeys_window*>(dialog)->read_button();
      read->click();
      exchanged = wait_for([&] { return read->isEnabled(); }) && scanner.received().contains("KEY,H,P");
      dialog->reject();
    });
    action->trigger();
    EXPECT_TRUE(exchanged) << action->text().toStdString();
  }

  // While the close call page talks to the scanner, no other window starts.
  m.configuration_editor->trigger();
  scanner.clear_received();
  scanner.force("CLC", "", 1, false);  // the page waits for this reply
  window->close_call()->read_from_scanner();
  ASSERT_TRUE(wait_for([&] { return scanner.received().contains("CLC"); }));
  ASSERT_TRUE(window->close_call()->busy());
  m.read_data->trigger();
  EXPECT_EQ(window->scanner().window(), nullptr);
  EXPECT_EQ(script.messages.value(0), "The scanner is busy with the Close Call settings: wait until they are done.");
  window.reset();  // the page leaves program mode while the fake scanner is still there
  EXPECT_EQ(scanner.received().last(), "EPG");
}

// System 1 of the program with one channel typed into the table, the window
// open for a send of all systems with the given erase and verify boxes.
struct guarded_window_test : scanner_commands_test {
  com396* w = nullptr;

  void SetUp() override {
    scanner_commands_test::SetUp();
    scanner_system("County", {2});
    scanner_system("Marine", {1});
    ASSERT_TRUE(browser().select_key(group_key(1, 1)));
    table().document().edit("Typing", [](const system_tables& t) { t.grid.groups[0].rows[0][0] = "154.4300"; });
    table().document().edit("Typing", [](const system_tables& t) { t.grid.groups[0].rows[0][1] = "Disp"; });
  }
  bool send(bool clear_all, bool verify) {
    w = open(window->menus().send_data);
    if (!w) return false;
    w->send_all()->setChecked(true);
    w->clear_first()->setChecked(clear_all);
    w->verify_send()->setChecked(verify);
    w->send_button()->click();
    return sequence_done();
  }
  bool sequence_done() {
    return wait_for(
        [&] {
          const guarded_send* seq = window->scanner().sequence();
          return seq && seq->current_stage() == guarded_send::stage::done;
        },
        10000);
  }
  QStringList listed() const {
    QStringList lines;
    for (int i = 0; i < w->problem_list()->count(); ++i) lines.append(w->problem_list()->item(i)->text());
    return lines;
  }
  QStringList scanner_names() const {
    QStringList names;
    for (int index : scanner.memory.system_order()) names.append(scanner.memory.find_system(index)->name);
    return names;
  }
};

TEST_F(guarded_window_test, clear_all_keeps_the_erased_systems_then_sends_and_verifies) {
  script.answers = {answer::yes};  // the erase is asked for once, after the backup
  ASSERT_TRUE(send(true, true));
  EXPECT_EQ(script.asked.size(), 1);
  const guarded_send_result& r = window->scanner().sequence()->result();
  const QString folder = QDir(home() + "/backup").entryList({"before-send *"}, QDir::Dirs).value(0);
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_EQ(QDir(home() + "/backup/" + folder).entryList(QDir::Files, QDir::Name),
            (QStringList{"County.mem", "Marine.mem", "scanner.pfl"}));
  EXPECT_EQ(scanner_names(), QStringList{model().slot(1).sys[sysdata::name]});
  EXPECT_EQ(listed().value(0), "The erased systems are kept in " + r.backup_folder);
  EXPECT_EQ(listed().last(), "verified");
  EXPECT_EQ(w->status_line()->text(), "Sent and verified: the scanner holds what was sent.");
  EXPECT_TRUE(window->scanner().window());  // stays open so the result can be read
  window->scanner().close_window();
  EXPECT_TRUE(wait_gone());
  EXPECT_EQ(read_setting(ws->settings(), u"com_verifysend"), "1");
}

TEST_F(guarded_window_test, backup_setting_off_erases_without_a_backup) {
  ws->settings().put("com_backupsend", "0");
  script.answers = {answer::yes};
  ASSERT_TRUE(send(true, true));
  EXPECT_TRUE(QDir(home() + "/backup").entryList({"before-send *"}, QDir::Dirs).isEmpty());
  EXPECT_TRUE(window->scanner().sequence()->result().backup_folder.isEmpty());
  EXPECT_EQ(scanner_names(), QStringList{model().slot(1).sys[sysdata::name]});
}

TEST_F(guarded_window_test, failed_backup_erases_nothing_and_says_why) {
  script.answers = {answer::yes};  // the erase is agreed to before the backup is read
  scanner.force("CIN", "CIN,ERR", 1);
  ASSERT_TRUE(send(true, true));
  EXPECT_TRUE(scanner.received().filter(QRegularExpression("^DSY")).isEmpty());
  EXPECT_EQ(scanner_names(), (QStringList{"County", "Marine"}));
  EXPECT_TRUE(listed().join('\n').contains("could not all be read for the backup: nothing was erased or sent."))
      << listed().join('\n').toStdString();
  EXPECT_EQ(w->status_line()->text(), "Nothing was erased or sent: see the list below.");
  EXPECT_FALSE(listed().contains("verified"));
  EXPECT_TRUE(QDir(home() + "/backup").entryList({"before-send *"}, QDir::Dirs).isEmpty());
}

// Closing the window ends the sequence: no later step starts.
TEST_F(guarded_window_test, closing_the_window_ends_the_sequence) {
  struct {
    const char* word;  // the request left without a reply when the window is closed
    bool backup;
    int key_presses;    // "KEY,H,P": the window's own session, each step that ran, the list read after an erase
    QStringList names;  // in the scanner afterwards
  } cases[] = {
      {"CIN", true, 2, {"County", "Marine"}},  // during the backup: nothing erased
      {"CSY", false, 3, {}},                   // during the send: no read back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    ws->settings().put("com_backupsend", c.backup ? "1" : "0");
    scanner.clear_received();
    scanner.force(c.word, "", 1, false);
    script.answers = {answer::yes};
    w = open(window->menus().send_data);
    ASSERT_NE(w, nullptr);
    w->send_all()->setChecked(true);
    w->clear_first()->setChecked(true);
    w->verify_send()->setChecked(true);
    w->send_button()->click();
    ASSERT_TRUE(
        wait_for([&] { return !scanner.received().filter(QRegularExpression(QString("^") + c.word)).isEmpty(); }));
    window->scanner().close_window();
    ASSERT_TRUE(wait_gone());
    EXPECT_EQ(scanner.received().filter("KEY,H,P").size(), c.key_presses) << scanner.received().join(" ").toStdString();
    EXPECT_EQ(scanner.received().last(), "EPG");
    if (c.backup) {
      EXPECT_EQ(scanner_names(), c.names);
    }
  }
}

TEST_F(guarded_window_test, verify_lists_what_the_scanner_keeps_otherwise) {
  scanner.memory.stored_names.insert("Disp", "Dispx");
  ASSERT_TRUE(send(false, true));
  const QStringList found = listed().filter("Difference: ");
  ASSERT_EQ(found.size(), 1) << listed().join('\n').toStdString();
  EXPECT_TRUE(found[0].startsWith("Difference: " + model().slot(1).sys[sysdata::name] + " / group 1 "));
  EXPECT_TRUE(found[0].endsWith(" / channel 1 (154.4300): Name \"Disp\" != \"Dispx\"")) << found[0].toStdString();
  EXPECT_FALSE(listed().contains("verified"));
  EXPECT_EQ(w->status_line()->text(), "The send is incomplete or differs: see the list below.");
}

// A trunk system read from the scanner and sent back: the window lists its
// frequencies as not written and the read back names each one missing.
TEST_F(guarded_window_test, a_trunk_systems_frequencies_are_listed_as_not_written) {
  scanner.memory.clear();
  const int county = scanner.memory.add_system("M82S", "County");
  scanner.memory.add_trunk_frequency(county, {"08510125", "1"});
  scanner.memory.add_id(scanner.memory.add_group(county, "Police"), {"Disp", "1234", "0", "0", "0"});
  w = open(window->menus().read_data);
  ASSERT_NE(w, nullptr);
  w->read_all()->setChecked(true);
  w->read_button()->click();
  ASSERT_TRUE(wait_gone());
  ASSERT_EQ(browser().node_text(system_key(1)), "County");

  ASSERT_TRUE(send(false, true));
  const QStringList lines = listed();
  for (const QString& line :
       {QString("System \"County\": 1 trunk frequency not written (the scanner takes them only from its keypad): "
                "0851.0125 (LCN 1)"),
        QString("Difference: County: Trunk Frequency 1 Frequency \"0851.0125\" != \"\"")})
    EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join('\n').toStdString();
  EXPECT_EQ(w->status_line()->text(), "The send is incomplete or differs: see the list below.");
}

// No to the erase question: asked before any backup is read, nothing is
// erased or read, the window says so and stays connected for another try.
TEST_F(guarded_window_test, no_to_the_erase_reads_nothing_and_leaves_the_window_connected) {
  script.answers = {answer::no};
  w = open(window->menus().send_data);
  ASSERT_NE(w, nullptr);
  scanner.clear_received();
  w->send_all()->setChecked(true);
  w->clear_first()->setChecked(true);
  w->verify_send()->setChecked(true);
  w->send_button()->click();
  ASSERT_TRUE(wait_for([&] { return w->status_line()->text() == "Send cancelled: nothing was erased"; }));
  EXPECT_EQ(script.asked, QStringList{"This will erase the selected System(s), Select YES to continue."});
  EXPECT_EQ(window->scanner().sequence(), nullptr);
  EXPECT_EQ(scanner.received(), QStringList{"MDL"});  // no backup read, no erase, program mode kept
  EXPECT_TRUE(QDir(home() + "/backup").entryList({"before-send *"}, QDir::Dirs).isEmpty());
  EXPECT_TRUE(listed().filter("erased").isEmpty()) << listed().join('\n').toStdString();
  EXPECT_EQ(window->scanner().session()->state(), comm_session::phase::connected);
  EXPECT_TRUE(w->send_button()->isEnabled());

  // Yes on the next try: the erase goes ahead without a second question.
  script.answers = {answer::yes};
  w->send_button()->click();
  ASSERT_TRUE(sequence_done());
  EXPECT_EQ(script.asked.size(), 2);
  EXPECT_EQ(scanner_names(), QStringList{model().slot(1).sys[sysdata::name]});
}

// A send refused before anything is erased leaves the window connected and usable.
TEST_F(guarded_window_test, a_refused_send_leaves_the_window_connected) {
  const struct {
    const char* name;
    bool none_ticked;
    const char* message;
  } cases[] = {{"nothing ticked", true, "No systems selected."}, {"another model", false, "Wrong Scanner Model"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script.messages.clear();
    w = open(window->menus().send_data);
    ASSERT_NE(w, nullptr);
    scanner.clear_received();
    if (!c.none_ticked) scanner.force("MDL", "MDL,BC246T");
    (c.none_ticked ? w->send_selected() : w->send_all())->setChecked(true);
    w->send_button()->click();
    ASSERT_TRUE(wait_for([&] { return !script.messages.isEmpty(); }));
    EXPECT_EQ(script.messages, QStringList{c.message});
    EXPECT_EQ(window->scanner().sequence(), nullptr);
    EXPECT_FALSE(scanner.received().contains("EPG"));
    EXPECT_EQ(window->scanner().session()->state(), comm_session::phase::connected);
    EXPECT_TRUE(w->send_button()->isEnabled());
    window->scanner().close_window();
    ASSERT_TRUE(wait_gone());
  }
}

// The last line says what the scanner holds: a system the read back found
// different, or with a channel refused, is not "complete".
TEST_F(guarded_window_test, the_summary_is_not_complete_after_a_difference_or_a_refusal) {
  const struct {
    const char* name;
    std::function<void(fake_scanner&)> misbehave;
  } cases[] = {
      {"refused channel", [](fake_scanner& f) { f.force_nth("CIN", 0, "CIN,ERR"); }},  // the first CIN of all
      {"difference", [](fake_scanner& f) { f.memory.stored_names.insert("Disp", "Dispx"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scanner.memory.stored_names.clear();
    c.misbehave(scanner);
    ASSERT_TRUE(send(false, true));
    const QString name = model().slot(1).sys[sysdata::name];
    EXPECT_TRUE(listed().contains("Of the systems sent, the scanner holds now: in part: \"" + name + "\""))
        << listed().join('\n').toStdString();
    EXPECT_TRUE(listed().filter("holds now: complete").isEmpty()) << listed().join('\n').toStdString();
    window->scanner().close_window();
    ASSERT_TRUE(wait_gone());
  }
}

}  // namespace
}  // namespace kav::test
