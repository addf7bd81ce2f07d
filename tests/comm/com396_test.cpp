// SPDX-License-Identifier: GPL-3.0-or-later
// The communication window on the in-process fake scanner: what it shows of
// the session, and what its buttons and boxes hand to the session.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "app/scripted_dialogs.h"
#include "comm/com396.h"
#include "comm/com396_rules.h"
#include "comm/dialog_questions.h"
#include "link/session_fixture.h"
#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/settings/settings_store.h"
#include "model/workspace.h"

namespace kav::test {
namespace {

// The two channel lines that program_system writes into group 1. The problem list expected further
// down shows ch2 as channel "Tac 0462.5625".
const QString ch1 = R"(CHN,"154.4300","Disp","Off","67.0","Off","Off","Off","","12.5","FM","PRI","x")";
const QString ch2 = R"(CHN,"462.5625","Tac","On","","Off","On","On","","Auto","Auto","","")";
// The exact erase question. The clearing, tick-display and delete tests compare it with what the
// scripted dialogs were asked.
const QString erase_question = "This will erase the selected System(s), Select YES to continue.";

// Collects column c of every top-level row in display order, so the tests can check both the
// contents and the sort order of a list.
QStringList column(const QTreeWidget* list, int c) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
  return out;
}

// Collects every row of a list widget, such as the window's problem list, in display order.
QStringList items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Members are built in declaration order, so dir and script exist before ws uses them, and ws
// exists before questions. Members are destroyed in reverse order, so the window goes before its
// session and both go before the fake scanner they talk to.
struct com396_test : ::testing::Test {
  QTemporaryDir dir;
  scripted_dialogs script;
  workspace ws{script, dir.path()};
  dialog_questions questions{ws};
  fake_scanner scanner;
  // Tests may change these pauses before make(), so the session that make() builds runs with the
  // changed values.
  link_timing timing = fast_timing();
  std::unique_ptr<comm_session> session;
  std::unique_ptr<com396> window;

  // The destructor body runs before the members are destroyed. A session that is still open is
  // therefore closed while the scanner and window still exist, with up to 2 s to reach the closed
  // phase.
  ~com396_test() override {
    if (session && session->state() != comm_session::phase::closed) {
      session->close();
      EXPECT_TRUE(QTest::qWaitFor([&] { return session->state() == comm_session::phase::closed; }, 2000));
    }
  }

  // A conventional system in the scanner with groups of the given channel counts.
  int scanner_system(const QString& name, const std::vector<int>& channels, const QString& word = "CNV") {
    // Channel numbers n count across all groups of the system. For the first channel of "Fire", n
    // is 1, so the name is "Fire 1" and the frequency 1550000 + 125 = 1550125, zero-padded to
    // eight digits as "01550125".
    const int s = scanner.memory.add_system(word, name);
    int n = 0;
    for (std::size_t g = 0; g < channels.size(); ++g) {
      const int gi = scanner.memory.add_group(s, QStringLiteral("G%1").arg(g + 1));
      for (int c = 0; c < channels[g]; ++c) {
        scanner_memory::channel ch;
        ch.name = QStringLiteral("%1 %2").arg(name).arg(++n);
        ch.freq = QStringLiteral("%1").arg(1550000 + n * 125, 8, 10, QChar(u'0'));
        scanner.memory.add_channel(gi, ch);
      }
    }
    return s;
  }
  // A conventional system in the program with the lines in group 1.
  void program_system(int slot, const QString& name, const QStringList& lines) {
    // The first store line holds 20 values of 20. The second holds the line count for group 1 and
    // 0 for groups 2 to 20; with {ch1} it reads "C,1,0,...,0". The channel lines follow both.
    scanner_model& m = ws.model();
    EXPECT_TRUE(m.create_new_system("S", 1, slot, sys_class::conventional).ok());
    m.slot(slot).sys[sysdata::name] = name;
    QString rows("C"), counts("C");
    for (int g = 1; g <= 20; ++g) {
      rows += ",20";
      counts += g == 1 ? QStringLiteral(",%1").arg(lines.size()) : QStringLiteral(",0");
    }
    ASSERT_TRUE(save_lines(m.store_path(slot), QStringList{rows, counts} + lines).ok());
  }
  // Names in the scanner's own system order, not in the order the systems were added.
  QStringList scanner_names() const {
    QStringList names;
    for (int i : scanner.memory.system_order()) names << scanner.memory.find_system(i)->name;
    return names;
  }

  // The window as the menu command opens it, before its connect step.
  void make(com396::purpose p) {
    // make() builds the session but does not start it, so the window can be checked in its state
    // before connecting.
    session_options o;
    o.device = scanner.device;
    o.baud = scanner.baud;
    session = std::make_unique<comm_session>(scanner, ws.model(), timing, o, questions);
    window = std::make_unique<com396>(*session, ws, p);
    // Without this connection the window's send button would never reach the session.
    QObject::connect(window.get(), &com396::send_requested, session.get(), &comm_session::send);
    window->show();
  }
  // Opens the window and waits for the list of the scanner's systems.
  bool open(com396::purpose p) {
    make(p);
    // open() starts the session and waits up to 5 s for the connected phase, which the window
    // reaches after listing the scanner's systems.
    session->start();
    return QTest::qWaitFor([&] { return session->state() == comm_session::phase::connected; }, 5000);
  }
  bool wait_closed() {
    return QTest::qWaitFor([&] { return session->state() == comm_session::phase::closed; }, 5000);
  }
};

// Each scanner_system call with {1} adds one system, one group and one channel. Two of them give
// the 6 records used; with capacity 10 that is 60 %.
TEST_F(com396_test, connect_lists_the_scanners_systems) {
  scanner_system("Fire", {1});
  scanner_system("Speedway", {1}, "RACE");
  scanner.memory.set_capacity(10);  // 6 records of 10 in use
  make(com396::purpose::read);
  // Before the connect step the button and status line show their starting texts.
  EXPECT_EQ(window->connect_button()->text(), "Connect To Scanner");
  EXPECT_EQ(window->status_line()->text(), "Status:");
  // The unstarted first session is closed before open() replaces both the session and the window.
  session->close();
  ASSERT_TRUE(open(com396::purpose::read));
  EXPECT_EQ(window->windowTitle(), "Read Data");
  EXPECT_EQ(window->connect_button()->text(), "Connected");
  EXPECT_EQ(window->status_line()->text(), "OK");
  const QTreeWidget* list = window->scanner_list();
  EXPECT_EQ(list->headerItem()->text(0), "#");
  EXPECT_EQ(list->headerItem()->text(1), "Name");
  EXPECT_EQ(list->headerItem()->text(2), "Type");
  EXPECT_EQ(column(list, 0), QStringList({"1", "2"}));
  EXPECT_EQ(column(list, 1), QStringList({"Fire", "Speedway"}));
  // The scanner word "CNV" is shown as "Conv." and "RACE" as "Race".
  EXPECT_EQ(column(list, 2), QStringList({"Conv.", "Race"}));
  EXPECT_EQ(window->memory_figure()->text(), "60");
  EXPECT_EQ(window->memory_bar()->value(), 60);
  EXPECT_EQ(window->memory_bar()->toolTip(), "Scanner Memory Used (0-100%)");
  EXPECT_EQ(window->progress_bar()->maximum(), 3 * 2 + 10);
  EXPECT_EQ(window->progress_bar()->value(), 2);
  const QString lit = QColor(0, 200, 0).name();  // the last row counted was 2: only the even lamp
  // Only lamp index 1 may carry the green.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(window->lamp(i)->styleSheet().contains(lit), i == 1) << i;
  // A read window shows the read frame and hides the send frame.
  EXPECT_TRUE(window->read_frame()->isVisibleTo(window.get()));
  EXPECT_FALSE(window->send_frame()->isVisibleTo(window.get()));
  // "Read from Scanner" waits for one of the two options.
  EXPECT_FALSE(window->read_button()->isEnabled());
  window->read_selected()->setChecked(true);
  EXPECT_TRUE(window->read_button()->isEnabled());
  // Choosing "all" ticks every row; ticked_rows gives the 1-based row numbers 1 and 2.
  window->read_all()->setChecked(true);
  EXPECT_EQ(window->ticked_rows(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(script.messages.isEmpty());
}

// The fake reports a model other than the USC230 the message names. The session closes and the
// message box is queued after the close, which is why the test waits for it separately.
TEST_F(com396_test, a_scanner_that_is_not_there_is_said_so) {
  scanner.memory.model = "BC246T";
  make(com396::purpose::read);
  session->start();
  ASSERT_TRUE(wait_closed());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !script.messages.isEmpty(); }, 2000));
  EXPECT_EQ(script.messages, QStringList{"No USC230 detected. Check scanner is connected and switched on."});
  EXPECT_FALSE(window->isVisible());
}

// After a connect that ends without a list, the status line says why instead of "WAIT reading ...".
TEST_F(com396_test, a_connect_without_a_list_says_why_on_the_status_line) {
  // Each case ends the connect step a different way. The test waits on the status text rather than
  // on the session state.
  const struct {
    const char* name;
    int delay_ms;  // of every reply
    bool forced_silence;
    const char* message_start;  // empty: no message
    const char* status;
  } cases[] = {
      {"answers 150 ms late", 150, false, "The scanner answers too slowly: its reply came after ",
       "The scanner answers too slowly."},
      {"does not answer after the model query", 0, true, "No communication:\n", "No communication."},
      {"holds no systems", 0, false, "", "OK: the scanner holds no systems."},
  };
  // Pauses in the proportions of the scanner's own: the model query waits longest.
  timing.mdl_query = 400;
  timing.program_pause = timing.ver_query = timing.qsl_query = 100;
  timing.watchdog = timing.max_pause = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script.messages.clear();
    scanner.reply_delay_ms = c.delay_ms;
    scanner.clear_received();
    // With 1 the fake falls silent after the first line it receives; with -1 it never does.
    scanner.silent_after = c.forced_silence ? 1 : -1;  // counted in the lines received
    make(com396::purpose::read);
    session->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->status_line()->text() == c.status; }, 5000))
        << window->status_line()->text().toStdString();
    QTest::qWait(10);  // the message is queued
    // A case with a message leaves the session idle with the connect button enabled for another
    // try. The empty-scanner case connects normally and asks nothing.
    if (*c.message_start) {
      ASSERT_EQ(script.messages.size(), 1);
      EXPECT_TRUE(script.messages[0].startsWith(c.message_start)) << script.messages[0].toStdString();
      EXPECT_EQ(session->state(), comm_session::phase::idle);
      EXPECT_TRUE(window->connect_button()->isEnabled());
    } else {
      EXPECT_TRUE(script.messages.isEmpty());
      EXPECT_EQ(session->state(), comm_session::phase::connected);
    }
    EXPECT_EQ(window->status_line()->text(), c.status);
    // The window is destroyed before its session is closed; make() replaces both in the next case.
    window.reset();
    session->close();
    ASSERT_TRUE(wait_closed());
  }
}

// In each case: all or selected, then add to or replace the program. Replacing all gives Fire,
// Marine, Police. Replacing with the third row alone gives Police. Adding keeps Mine in slot 1
// ahead of the read systems.
TEST_F(com396_test, read_replaces_or_adds_the_chosen_systems) {
  const struct {
    bool all;
    bool add;
    QStringList names;  // of the program's systems afterwards, in slot order
  } cases[] = {
      {true, false, {"Fire", "Marine", "Police"}},
      {false, false, {"Police"}},
      {false, true, {"Mine", "Police"}},
      {true, true, {"Mine", "Fire", "Marine", "Police"}},
  };
  scanner_system("Fire", {2});
  scanner_system("Marine", {1, 0});
  scanner_system("Police", {3});
  for (const auto& c : cases) {
    // The program is reset each case so that only Mine in slot 1 precedes the read.
    ws.model().clear_everything();
    program_system(1, "Mine", {ch1});
    ASSERT_TRUE(open(com396::purpose::read)) << c.all << c.add;
    window->add_to_browser()->setChecked(c.add);
    if (c.all) {
      window->read_all()->setChecked(true);
    } else {
      window->read_selected()->setChecked(true);
      // Row index 2 is the third scanner system, Police.
      window->scanner_list()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    }
    QTest::mouseClick(window->read_button(), Qt::LeftButton);
    // A finished read closes the session and hides the window.
    ASSERT_TRUE(wait_closed());
    QStringList names;
    for (int slot : ws.model().systems()) names << ws.model().slot(slot).sys[sysdata::name];
    EXPECT_EQ(names, c.names) << c.all << c.add;
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(script.messages.isEmpty());
  }
}

// Reading "selected" with nothing ticked only shows a message. The session stays connected and
// slot 1 is still the only system.
TEST_F(com396_test, a_read_of_nothing_ticked_leaves_the_program_alone) {
  scanner_system("Fire", {1});
  program_system(1, "Mine", {ch1});
  ASSERT_TRUE(open(com396::purpose::read));
  window->read_selected()->setChecked(true);
  QTest::mouseClick(window->read_button(), Qt::LeftButton);
  // Gives the queued message box time to appear.
  QTest::qWait(20);
  EXPECT_EQ(script.messages, QStringList{"No systems selected."});
  EXPECT_EQ(session->state(), comm_session::phase::connected);
  EXPECT_EQ(ws.model().systems(), std::vector<int>{1});
}

// Slot 1 has no quick key and shows "None". The stored "4" of slot 2 is shown as "3".
TEST_F(com396_test, upload_list_shows_the_programs_systems) {
  program_system(1, "Fire", {ch1});
  program_system(2, "Marine", {});
  ws.model().slot(2).sys[sysdata::quick_key] = "4";
  ASSERT_TRUE(open(com396::purpose::send));
  EXPECT_EQ(window->windowTitle(), "Send Data");
  EXPECT_FALSE(window->read_frame()->isVisibleTo(window.get()));
  const QTreeWidget* list = window->upload_list();
  EXPECT_EQ(list->headerItem()->text(3), "Qkey");
  EXPECT_TRUE(list->isColumnHidden(4));
  EXPECT_EQ(column(list, 0), QStringList({"0", "1"}));
  EXPECT_EQ(column(list, 1), QStringList({"Fire", "Marine"}));
  EXPECT_EQ(column(list, 2), QStringList({"Conv.", "Conv."}));
  EXPECT_EQ(column(list, 3), QStringList({"None", "3"}));
  // The two ways of clearing exclude each other.
  window->clear_first()->setChecked(true);
  window->overwrite_same()->setChecked(true);
  EXPECT_FALSE(window->clear_first()->isChecked());
  window->clear_first()->setChecked(true);
  EXPECT_FALSE(window->overwrite_same()->isChecked());
}

TEST_F(com396_test, send_with_each_way_of_clearing) {
  enum way { keep, clear_all, same_names };
  const struct {
    way clear;
    bool yes;
    bool unanswered;  // the question is closed without an answer
    int asked;
    int erased;
    bool sent;
    QStringList scanner_after;
  } cases[] = {
      {keep, true, false, 0, 0, true, {"Fire", "Other", "Fire", "New"}},
      {clear_all, true, false, 1, 2, true, {"Fire", "New"}},
      {clear_all, false, false, 1, 0, false, {"Fire", "Other"}},
      {clear_all, false, true, 1, 0, false, {"Fire", "Other"}},  // nobody said yes
      {same_names, true, false, 1, 1, true, {"Other", "Fire", "New"}},
      {same_names, false, false, 1, 0, false, {"Fire", "Other"}},
  };
  program_system(1, "Fire", {ch1});
  program_system(2, "New", {ch2});
  for (const auto& c : cases) {
    const int row = int(&c - cases);
    // Every case starts from a scanner holding Fire and then Other.
    scanner.memory.clear();
    scanner_system("Fire", {1});
    scanner_system("Other", {1});
    // A fresh script resets both the queued answers and the list of questions asked.
    script = scripted_dialogs{};
    // An unanswered case queues no answer, so the question closes without a yes.
    if (!c.unanswered) script.answers = {c.yes ? answer::yes : answer::no};
    ASSERT_TRUE(open(com396::purpose::send)) << row;
    // Cleared after the connect step, so only traffic from the send is counted.
    scanner.clear_received();
    window->send_all()->setChecked(true);
    window->clear_first()->setChecked(c.clear == clear_all);
    window->overwrite_same()->setChecked(c.clear == same_names);
    QTest::mouseClick(window->send_button(), Qt::LeftButton);
    if (c.sent) {
      ASSERT_TRUE(wait_closed()) << row;
      EXPECT_FALSE(window->isVisible()) << row;
    } else {
      // Nothing erased, nothing sent, and the window stays connected for another try.
      QTest::qWait(50);
      EXPECT_EQ(session->state(), comm_session::phase::connected) << row;
      EXPECT_TRUE(window->send_button()->isEnabled()) << row;
      // No CSY line means no system was created on the scanner.
      EXPECT_TRUE(scanner.received().filter("CSY").isEmpty()) << row;
    }
    EXPECT_EQ(script.asked.size(), c.asked) << row;
    if (c.asked) {
      EXPECT_EQ(script.asked.first(), erase_question) << row;
    }
    // Each DSY line erases one scanner system. Clearing all erases both Fire and Other;
    // overwriting same names erases only Fire. That is why Other then comes first in the scanner's
    // order.
    EXPECT_EQ(scanner.received().filter(QRegularExpression("^DSY,")).size(), c.erased) << row;
    EXPECT_EQ(scanner_names(), c.scanner_after) << row;
    window.reset();
    // A successful send has already closed the session; only a refused one still needs closing
    // here.
    if (session->state() != comm_session::phase::closed) session->close();
    ASSERT_TRUE(wait_closed()) << row;
  }
}

TEST_F(com396_test, send_selected_systems_with_the_boxes) {
  // The two cases swap the two boxes, so each box is seen both on and off.
  const struct { bool qkeys, switch_off; } cases[] = {{true, false}, {false, true}};
  program_system(1, "Fire", {ch1});
  program_system(2, "New", {ch2});
  for (const auto& c : cases) {
    scanner.memory.clear();
    ASSERT_TRUE(open(com396::purpose::send));
    scanner.clear_received();
    window->send_qkeys()->setChecked(c.qkeys);
    window->switch_off()->setChecked(c.switch_off);
    window->send_selected()->setChecked(true);
    // Only slot 2 is ticked, so New is the one system the scanner ends up holding.
    window->tick_slot(2, true);
    QTest::mouseClick(window->send_button(), Qt::LeftButton);
    ASSERT_TRUE(wait_closed());
    EXPECT_EQ(scanner_names(), QStringList{"New"});
    EXPECT_EQ(scanner.received().filter(QRegularExpression("^QSL,")).size(), c.qkeys ? 1 : 0);
    EXPECT_EQ(scanner.received().contains("POF"), c.switch_off);
    EXPECT_FALSE(window->isVisible());
    // The quick-key box is saved to the settings as "1" or "0".
    EXPECT_EQ(read_setting(ws.settings(), u"com_updqkeys"), c.qkeys ? "1" : "0");
  }
}

TEST_F(com396_test, a_refused_channel_stays_in_the_windows_problem_list) {
  program_system(1, "Fire", {ch1, ch2});
  // One CIN reply is replaced by "CIN,ERR"; the expected problem list shows it lands on channel 2.
  scanner.force_nth("CIN", 1, "CIN,ERR");
  ASSERT_TRUE(open(com396::purpose::send));
  window->send_all()->setChecked(true);
  QTest::mouseClick(window->send_button(), Qt::LeftButton);
  ASSERT_TRUE(wait_closed());
  // The window stays open until the user has seen what failed.
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(items(window->problem_list()),
            QStringList({"System \"Fire\", group 1 \"Group1\", channel 2 \"Tac 0462.5625\": values refused (ERR)",
                         "Of the systems sent, the scanner holds now: in part: \"Fire\""}));
  // After a send with problems the window stays visible, but the send button stays disabled until
  // the user closes it.
  EXPECT_FALSE(window->send_button()->isEnabled());
  window->close();
  EXPECT_FALSE(window->isVisible());
}

// Fire has three channels, and one of them is refused, so Fire is read in part and Marine in full.
TEST_F(com396_test, a_read_that_fails_in_part_marks_the_system) {
  scanner_system("Fire", {3});
  scanner_system("Marine", {1});
  scanner.force_nth("CIN", 1, "CIN,ERR");
  ASSERT_TRUE(open(com396::purpose::read));
  window->read_all()->setChecked(true);
  QTest::mouseClick(window->read_button(), Qt::LeftButton);
  ASSERT_TRUE(wait_closed());
  EXPECT_TRUE(window->isVisible());
  const QStringList shown = items(window->problem_list());
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].startsWith("System \"Fire\", group 1 \"G1\", channel 2: missing from read"))
      << shown[0].toStdString();
  EXPECT_EQ(shown[1], "The program holds now: read in full: \"Marine\"; read in part: \"Fire\"");
  // The partly read system stays in the program beside the full one.
  EXPECT_EQ(ws.model().systems().size(), 2u);  // the partial system is kept
}

TEST_F(com396_test, a_list_that_misses_systems_is_said_when_listed_and_after_the_read) {
  scanner_system("Fire", {1});
  scanner_system("Marine", {1});
  // The forced error drops one of the two systems from the first listing.
  scanner.force_nth("SIN", 1, "SIN,ERR");
  ASSERT_TRUE(open(com396::purpose::read));
  const QString line = "the scanner reports 2 systems; 1 could be listed";
  EXPECT_EQ(items(window->problem_list()), QStringList{line});
  // Listed again in full, the line goes.
  window->connect_button()->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->state() == comm_session::phase::connected; }, 5000));
  EXPECT_EQ(items(window->problem_list()), QStringList{});
  // With every SIN refused, nothing is listed and the scanner list is empty.
  scanner.force("SIN", "SIN,ERR");
  window->connect_button()->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->state() == comm_session::phase::connected; }, 5000));
  EXPECT_EQ(items(window->problem_list()), QStringList{"the scanner reports 2 systems; 0 could be listed"});
  EXPECT_EQ(window->scanner_list()->topLevelItemCount(), 0);
  scanner.force_nth("SIN", 6, "SIN,ERR");  // the second system of the fourth list
  window->connect_button()->click();
  // The fourth listing again misses one system, so only Fire is read. The listing line comes back
  // beside the read summary, and the status line points to the list.
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->state() == comm_session::phase::connected; }, 5000));

  window->read_all()->setChecked(true);
  QTest::mouseClick(window->read_button(), Qt::LeftButton);
  ASSERT_TRUE(wait_closed());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(items(window->problem_list()), QStringList({line, "The program holds now: read in full: \"Fire\""}));
  EXPECT_EQ(window->status_line()->text(), "The read is incomplete: see the list below.");
}

TEST_F(com396_test, a_read_whose_channels_cannot_be_stored_lists_the_system_as_read_in_part) {
  scanner_system("Fire", {2});
  ASSERT_TRUE(open(com396::purpose::read));
  // A folder in place of the first system's channel store stands for a full disk.
  ASSERT_TRUE(QDir().mkpath(ws.model().store_path(1) + "/x"));
  window->read_all()->setChecked(true);
  QTest::mouseClick(window->read_button(), Qt::LeftButton);
  ASSERT_TRUE(wait_closed());
  const QStringList shown = items(window->problem_list());
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].startsWith("System \"Fire\": the channels could not be stored: " + ws.model().store_path(1)))
      << shown[0].toStdString();
  EXPECT_EQ(shown[1], "The program holds now: read in part: \"Fire\"");
}

TEST_F(com396_test, closing_during_a_read_leaves_program_mode_and_keeps_what_was_read) {
  scanner_system("Fire", {1});
  // Marine's 40 channels and the 5 ms reply delay keep the read running past six CIN lines, so the
  // close lands mid-read.
  scanner_system("Marine", {40});
  ASSERT_TRUE(open(com396::purpose::read));
  scanner.reply_delay_ms = 5;
  window->read_all()->setChecked(true);
  QTest::mouseClick(window->read_button(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return scanner.received().filter("CIN").size() > 5; }, 5000));
  window->close();
  ASSERT_TRUE(wait_closed());
  EXPECT_FALSE(window->isVisible());
  // Closing mid-read still ends with EPG and takes the scanner out of program mode.
  EXPECT_EQ(scanner.received().last(), "EPG");
  EXPECT_FALSE(scanner.memory.program_mode());
  ASSERT_EQ(ws.model().systems().size(), 2u);
  // The program keeps both systems, and the report marks its entry at index 1 as partial.
  EXPECT_EQ(session->report().systems.at(1).how, transfer_outcome::state::partial);
}

// The progress bar moves with every channel read and is full only at the end of the last system.
TEST_F(com396_test, a_read_moves_its_progress_with_every_channel) {
  // 30 + 10 + 10 = 50 channels in all.
  scanner_system("Fire", {30});
  scanner_system("Marine", {10, 10});
  ASSERT_TRUE(open(com396::purpose::read));
  std::vector<int> values;
  int channels_when_full = -1;
  QObject::connect(session.get(), &comm_session::progress, [&](int value, int maximum) {
    // Values are turned into per mille so that a changing maximum still compares; max with 1
    // avoids dividing by zero.
    const int per_mille = value * 1000 / std::max(maximum, 1);
    // The CIN count is recorded at the first full value, which must be the 50th channel.
    if (per_mille == 1000 && channels_when_full < 0) channels_when_full = int(scanner.received().filter("CIN").size());
    // Only changes are kept, so 50 entries at least means the bar moved at least once per channel.
    if (values.empty() || values.back() != per_mille) values.push_back(per_mille);
  });
  window->read_all()->setChecked(true);
  QTest::mouseClick(window->read_button(), Qt::LeftButton);
  ASSERT_TRUE(wait_closed());
  EXPECT_GE(values.size(), 50u);  // one step per channel at least
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_EQ(channels_when_full, 50);
  EXPECT_EQ(window->progress_bar()->value(), window->progress_bar()->maximum());
}

// While the erase question is open, the scanner list shows ticked exactly the systems it would erase.
TEST_F(com396_test, the_erase_question_shows_what_it_erases_ticked) {
  program_system(1, "Marine", {ch1});
  scanner_system("Fire", {1});
  scanner_system("Marine", {1});
  scanner_system("Police", {1});
  script.answers = {answer::no};
  QStringList ticked_at_question;
  // on_ask runs while the question is open. Rows are 1-based, hence row - 1.
  script.on_ask = [&] {
    for (int row : window->ticked_rows()) ticked_at_question << window->scanner_list()->topLevelItem(row - 1)->text(1);
  };
  ASSERT_TRUE(open(com396::purpose::send));
  // Fire is ticked by hand, yet at the question only Marine is ticked, the one scanner system that
  // shares a program system's name.
  window->scanner_list()->topLevelItem(0)->setCheckState(0, Qt::Checked);  // ticked by hand, not erased
  window->send_all()->setChecked(true);
  window->overwrite_same()->setChecked(true);
  QTest::mouseClick(window->send_button(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !script.asked.isEmpty(); }, 2000));
  EXPECT_EQ(script.asked, QStringList{erase_question});
  EXPECT_EQ(ticked_at_question, QStringList{"Marine"});
}

TEST_F(com396_test, delete_ticked_systems_after_asking) {
  scanner_system("Fire", {1});
  scanner_system("Marine", {1});
  scanner_system("Police", {1});
  // The question is answered no, then yes. Only yes erases the ticked Fire and Police, leaving
  // Marine, and the scanner list is relisted to match.
  for (const answer a : {answer::no, answer::yes}) {
    script.answers = {a};
    ASSERT_TRUE(open(com396::purpose::send));
    window->scanner_list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    window->scanner_list()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(window->delete_button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->state() == comm_session::phase::connected; }, 5000));
    const QStringList expected = a == answer::yes ? QStringList{"Marine"} : QStringList{"Fire", "Marine", "Police"};
    EXPECT_EQ(scanner_names(), expected);
    EXPECT_EQ(column(window->scanner_list(), 1), expected);
    window.reset();
    session->close();
    ASSERT_TRUE(wait_closed());
  }
  // Both deletes asked the same question once.
  EXPECT_EQ(script.asked, QStringList(2, erase_question));
}

TEST_F(com396_test, upload_list_sorts_by_its_headers) {
  program_system(1, "Bravo", {});
  program_system(2, "Alpha", {});
  program_system(3, "Charlie", {});
  ws.model().slot(1).sys[sysdata::quick_key] = "1";  // key 0: after 1..9
  // Slot 2 has no quick key.
  ws.model().slot(3).sys[sysdata::quick_key] = "3";
  ASSERT_TRUE(open(com396::purpose::send));
  QHeaderView* header = window->upload_list()->header();
  // With the send button disabled the click changes nothing and the rows stay in slot order.
  emit header->sectionClicked(3);  // not while "Send to Scanner" is disabled
  EXPECT_EQ(column(window->upload_list(), 1), QStringList({"Bravo", "Alpha", "Charlie"}));
  window->send_selected()->setChecked(true);
  emit header->sectionClicked(3);
  // Charlie's stored 3 sorts first, then Bravo's key 0 after it, then Alpha without a key.
  EXPECT_EQ(column(window->upload_list(), 1), QStringList({"Charlie", "Bravo", "Alpha"}));
  emit header->sectionClicked(1);
  // A second click on the same header reverses the order.
  EXPECT_EQ(column(window->upload_list(), 1), QStringList({"Alpha", "Bravo", "Charlie"}));
  emit header->sectionClicked(1);
  EXPECT_EQ(column(window->upload_list(), 1), QStringList({"Charlie", "Bravo", "Alpha"}));
  EXPECT_EQ(window->ticked_slots(), std::vector<int>{});
  window->tick_slot(1, true);
  window->tick_slot(2, true);
  EXPECT_EQ(window->ticked_slots(), (std::vector<int>{1, 2}));  // in list order: Bravo, Alpha
}

TEST_F(com396_test, memory_colour_and_lamps) {
  // Up to 94 the colour is the dark green in both cases, at 95 it turns red, and at 100 with 1 it
  // is black.
  EXPECT_EQ(memory_colour(94, 0), QColor(0, 160, 0));
  EXPECT_EQ(memory_colour(94, 1), QColor(0, 160, 0));
  EXPECT_EQ(memory_colour(95, 0), QColor(Qt::red));
  EXPECT_EQ(memory_colour(100, 1), QColor(Qt::black));
  const struct {
    int n;
    bool lit[4];
  } cases[] = {{20, {true, true, true, true}},
               {4, {false, true, true, false}},
               {15, {false, false, false, true}},
               {7, {false, false, false, false}},
               {10, {true, true, false, true}}};
  // The table fixes which of the four lamps each count lights. lamp_colour must give the lit green
  // for exactly those lamps.
  for (const auto& c : cases)
    for (int lamp = 0; lamp < 4; ++lamp) {
      EXPECT_EQ(lamp_lit(lamp, c.n), c.lit[lamp]) << c.n << ' ' << lamp;
      EXPECT_EQ(lamp_colour(lamp, c.n) == QColor(0, 200, 0), c.lit[lamp]) << c.n << ' ' << lamp;
    }
}

}  // namespace
}  // namespace kav::test
