// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include "app/scripted_dialogs.h"
#include "comm/close_call_window.h"
#include "link/fake_scanner.h"
#include "model/workspace.h"
#include "status_line_check.h"
#include "support/test_home.h"

// Tests the close-call settings window against a fake scanner and scripted dialogs; the global
// PrintTo lets gtest print QString values in failure output. The fixture builds a workspace in a
// temporary directory, points its link at the fake scanner's device and baud, creates the window,
// and then fills the scanner's memory with replies keyed by command word. Each test drives the
// window through QTest clicks and keystrokes. For read and send, it waits until the window is no
// longer busy, then checks the on-screen controls, the scanner's stored settings, the lines the
// scanner received and the messages the scripted dialogs collected. File tests feed the paths the
// open and save dialogs return through script.files.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kav::test {
namespace {

using row = close_call_window::range_row;

// Members are built in declaration order, and later ones use earlier ones: ws needs script and
// dir.path(), and scanner takes the raw pointer that port owns. Reordering them would use a member
// before it exists.
struct close_call_window_test : ::testing::Test {
  QTemporaryDir dir;
  scripted_dialogs script;
  workspace ws{script, dir.path()};
  link_timing timing = link_timing::zero();
  std::unique_ptr<fake_scanner> port = std::make_unique<fake_scanner>();
  // Tests reach the fake through this pointer; port keeps ownership for the fixture's lifetime.
  fake_scanner* scanner = port.get();
  std::unique_ptr<close_call_window> window;

  void SetUp() override {
    // Keeps anything the workspace writes inside the temporary directory, which QTemporaryDir
    // removes when the fixture is destroyed.
    ws.data_dir = dir.path();
    ws.link.device = scanner->device;
    ws.link.baud = scanner->baud;
    // The window exists before the memory below is filled, but nothing is asked of the scanner
    // until a test clicks Read or Send, so the window still sees these values.
    window = std::make_unique<close_call_window>(ws, *scanner, timing);
    scanner_memory& m = scanner->memory;
    // The read test expects step 8.33, mode Nfm, attenuator on, delay 4, pager screen and repeater
    // find on, and max auto store 55 from these fields.
    m.settings["SCO"] = QStringList{"833", "NFM", "1", "4", "0", "1", "0", "1", "55"};
    // Read back as close call DoNotDisturb, override checked and alert Light; band digits 01010
    // check the second and fourth band boxes only.
    m.settings["CLC"] = QStringList{"2", "1", "L", "01010"};
    // Digit i belongs to range i+1, and "0" means enabled: the five zeros enable ranges 1 to 5. In
    // the send test, disabling range 3 alone gives "0010000000".
    m.settings["CSG"] = QStringList{"0000011111"};
    // KY, 1, 0 and 1 read back as backlight KeyPress, battery saver on, key beep off and priority
    // On.
    m.settings["BLT"] = QStringList{"KY"};
    m.settings["BSV"] = QStringList{"1"};
    m.settings["KBP"] = QStringList{"0"};
    m.settings["PRI"] = QStringList{"1"};
    m.settings["OMS"] = QStringList{"Line 1", "Line 2"};
    // Ranges 1 to 9 each get the name R<n> and the limits 150 to 160 in the scanner's 8-digit
    // form. CSP0 is then overwritten below, so only range 10 differs.
    for (int n = 0; n <= 9; ++n)
      m.settings[QStringLiteral("CSP%1").arg(n)] =
          QStringList{QStringLiteral("R%1").arg(n), "01500000", "01600000", "0", "FM", "0", "2", "0"};
    // CSP0 is the tenth row on screen. Its 8-digit limits show as "0406.0000" and "0420.0000",
    // step 1250 shows as "12.5", and both attenuator and data skip are on.
    m.settings["CSP0"] = QStringList{"Ten", "04060000", "04200000", "1250", "AM", "1", "3", "1"};
    // The read test expects this version both on screen and stored in the workspace setting
    // "firmwarescanner".
    m.firmware = "1.02.03";
  }

  const close_call_window::controls& ui() const { return window->ui(); }
  // Takes a 1-based range number, so range(10) is ranges[9], the row that holds CSP0.
  const row& range(int r) const { return ui().ranges[r - 1]; }

  // Clicks the button and waits for the exchange to end.
  bool click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    // Gives up after 5000 ms and returns false, so ASSERT_TRUE stops the test instead of checking
    // controls left over from before the exchange.
    return QTest::qWaitFor([this] { return !window->busy(); }, 5000);
  }
};

// Checks the defaults before anything is read. The fifth tab exists but is hidden, only the first
// five band boxes are visible, and some settings rows stay hidden.
TEST_F(close_call_window_test, tabs_and_their_hidden_parts) {
  const QTabWidget* tabs = ui().tabs;
  ASSERT_EQ(tabs->count(), 5);
  const char* captions[] = {"Close Call", "Custom Search", "General Settings", "Search/CloseCall Settings",
                            "Weather/Fips"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(tabs->tabText(i), captions[i]);
    EXPECT_EQ(tabs->isTabVisible(i), i < 4) << i;
  }
  window->show();
  for (int i = 0; i < band_count; ++i) EXPECT_EQ(ui().bands[i]->isHidden(), i >= 5) << i;
  for (QWidget* w : std::initializer_list<QWidget*>{ui().close_call_enabled, ui().pager_screen, ui().repeater_find,
                                                    ui().latest_firmware})
    EXPECT_TRUE(w->isHidden());
  EXPECT_EQ(ui().close_call->currentText(), "Off");
  EXPECT_EQ(ui().alert_mode->currentText(), "Beep / Light");
  EXPECT_EQ(ui().contrast->currentText(), "8");
  // Index -1 means no priority is chosen; the send test relies on this to send no PRI line.
  EXPECT_EQ(ui().priority->currentIndex(), -1);
  EXPECT_EQ(ui().search_delay->currentText(), "2");
  EXPECT_EQ(ui().model->text(), "-");
  // The enable box's text is the scanner's range digit, so row 10 is labelled "0".
  EXPECT_EQ(range(1).enabled->text(), "1");
  EXPECT_EQ(range(10).enabled->text(), "0");
  EXPECT_TRUE(range(10).enabled->isChecked());
  EXPECT_EQ(range(3).mode->currentIndex(), -1);
  EXPECT_EQ(range(3).step->currentText(), "Auto");
}

// Checks that the All On button and double-clicks on the column headings set whole groups of
// controls, and that the input filters reject characters.
TEST_F(close_call_window_test, buttons_and_headings_edit_the_controls) {
  window->show();
  // Only the five visible band boxes are checked; the hidden ones stay off.
  QTest::mouseClick(ui().all_on, Qt::LeftButton);
  for (int i = 0; i < band_count; ++i) EXPECT_EQ(ui().bands[i]->isChecked(), i < 5) << i;

  QTest::mouseDClick(ui().att_heading, Qt::LeftButton);
  for (const row& r : ui().ranges) {
    EXPECT_TRUE(r.att->isChecked());
    // Double-clicking the attenuator heading leaves the data-skip column untouched.
    EXPECT_FALSE(r.data_skip->isChecked());
  }
  QTest::mouseDClick(ui().data_skip_heading, Qt::LeftButton);
  for (const row& r : ui().ranges) EXPECT_TRUE(r.data_skip->isChecked());

  // Typing: what the scanner cannot take is not accepted.
  QTest::keyClicks(range(2).start, "1a5,4.3x");
  EXPECT_EQ(range(2).start->text(), "154.3");
  QTest::keyClicks(range(2).tag, "A,\"B\"C");
  EXPECT_EQ(range(2).tag->text(), "ABC");
  QTest::keyClicks(ui().max_auto_store, "1x2");
  EXPECT_EQ(ui().max_auto_store->text(), "12");
  // Leaving "Start:" normalises the frequency.
  ui().tabs->setCurrentIndex(1);
  // Focus changes only take effect in an active window; moving focus from Start to End is what
  // triggers the reformatting to four decimals.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  range(2).start->setFocus();
  range(2).end->setFocus();
  EXPECT_EQ(range(2).start->text(), "154.3000");
}

// Checks that a successful read fills every control from the fake scanner's memory, reports
// "Settings read" and raises no dialog.
TEST_F(close_call_window_test, read_shows_what_the_scanner_holds) {
  window->show();
  ASSERT_TRUE(click(ui().read));
  EXPECT_EQ(ui().status->text(), "Settings read");
  EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join('|').toStdString();
  EXPECT_EQ(ui().close_call->currentText(), "DoNotDisturb");
  EXPECT_TRUE(ui().close_call_override->isChecked());
  EXPECT_EQ(ui().alert_mode->currentText(), "Light");
  const bool bands[] = {false, true, false, true, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ui().bands[i]->isChecked(), bands[i]) << i;
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(range(r).enabled->isChecked(), r <= 5) << r;
  EXPECT_EQ(range(10).tag->text(), "Ten");
  EXPECT_EQ(range(10).start->text(), "0406.0000");
  EXPECT_EQ(range(10).end->text(), "0420.0000");
  EXPECT_EQ(range(10).step->currentText(), "12.5");
  EXPECT_EQ(range(10).mode->currentText(), "Am");
  EXPECT_TRUE(range(10).att->isChecked());
  EXPECT_EQ(range(10).delay->currentText(), "3");
  EXPECT_TRUE(range(10).data_skip->isChecked());
  EXPECT_EQ(range(1).tag->text(), "R1");
  EXPECT_EQ(range(1).mode->currentText(), "Fm");
  EXPECT_EQ(ui().opening_message[0]->text(), "Line 1");
  EXPECT_EQ(ui().opening_message[1]->text(), "Line 2");
  EXPECT_EQ(ui().model->text(), "USC230");
  EXPECT_EQ(ui().firmware->text(), "1.02.03");
  EXPECT_EQ(ui().backlight->currentText(), "KeyPress");
  EXPECT_TRUE(ui().battery_saver->isChecked());
  EXPECT_FALSE(ui().key_beep->isChecked());
  EXPECT_EQ(ui().priority->currentText(), "On");
  EXPECT_EQ(ui().search_step->currentText(), "8.33");
  EXPECT_EQ(ui().search_mode->currentText(), "Nfm");
  EXPECT_TRUE(ui().search_att->isChecked());
  EXPECT_EQ(ui().search_delay->currentText(), "4");
  EXPECT_TRUE(ui().pager_screen->isChecked());
  EXPECT_TRUE(ui().repeater_find->isChecked());
  EXPECT_EQ(ui().max_auto_store->text(), "55");
  // After the exchange the progress bar is hidden and the controls are usable again.
  EXPECT_FALSE(ui().progress->isVisible());
  EXPECT_TRUE(ui().send->isEnabled());
  EXPECT_TRUE(ui().tabs->isEnabled());
  EXPECT_EQ(read_setting(ws.settings(), u"firmwarescanner"), "1.02.03");
  // A completed read closes the port and leaves program mode.
  EXPECT_FALSE(scanner->is_open());
  EXPECT_FALSE(scanner->memory.program_mode());
}

TEST_F(close_call_window_test, refused_query_keeps_the_value_and_is_named) {
  // Index 2 is "Plus". Setting it beforehand shows that a refused PRI query leaves the control
  // unchanged instead of clearing it.
  ui().priority->setCurrentIndex(2);
  ui().opening_message[0]->setText("Mine");
  // Both "ERR" and "NG" replies count as refusals. Both words are named in one message, in the
  // order they were asked.
  scanner->force("PRI", "PRI,ERR");
  scanner->force("OMS", "OMS,NG");
  ASSERT_TRUE(click(ui().read));
  EXPECT_EQ(ui().priority->currentText(), "Plus");
  EXPECT_EQ(ui().opening_message[0]->text(), "Mine");
  EXPECT_EQ(ui().backlight->currentText(), "KeyPress");  // the rest was read
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(script.messages[0].contains("not accepted by the scanner: PRI OMS")) << script.messages[0].toStdString();
}

// Edits many controls and checks the exact fields sent to the scanner and what the window shows
// afterwards.
TEST_F(close_call_window_test, edit_and_send_reaches_the_scanner) {
  ui().close_call->setCurrentIndex(1);
  ui().alert_mode->setCurrentIndex(1);
  ui().bands[4]->setChecked(true);
  ui().opening_message[0]->setText("Hi");
  ui().contrast->setCurrentIndex(2);
  ui().search_mode->setCurrentIndex(4);
  ui().max_auto_store->setText("99");
  // Start 460 and end 450 are swapped on sending: CSP1 gets 04500000 then 04600000. Step index 5
  // goes out as "1000" and mode index 3 as "NFM".
  range(1).start->setText("460");
  range(1).end->setText("450");
  range(1).tag->setText("Biz");
  range(1).step->setCurrentIndex(5);
  range(1).mode->setCurrentIndex(3);
  range(2).start->setText("150");  // no end: not sent
  range(3).enabled->setChecked(false);
  // Range 10 has an empty name, which goes out as " ". Step and mode left unchosen go out as
  // "AUTO", and delay index 5 goes out as "5".
  range(10).start->setText("851.0125");
  range(10).end->setText("869");
  range(10).delay->setCurrentIndex(5);
  ASSERT_TRUE(click(ui().send));
  EXPECT_EQ(ui().status->text(), "Settings sent");
  EXPECT_TRUE(script.messages.isEmpty());

  const auto& m = scanner->memory.settings;
  // Close call index 1 and alert index 1 give "1" and "B". Only the fifth band is checked, so the
  // bands are "00001"; override is off, giving "0".
  EXPECT_EQ(m["CLC"], (QStringList{"1", "0", "B", "00001"}));
  // An empty second opening line is sent as "_", and the window then shows "_" too.
  EXPECT_EQ(m["OMS"], (QStringList{"Hi", "_"}));
  EXPECT_EQ(m["CNT"], QStringList{"3"});
  EXPECT_EQ(m["CSG"], QStringList{"0010000000"});
  // Search mode index 4 is sent as "WFM", and the untouched search delay keeps its default "2".
  EXPECT_EQ(m["SCO"], (QStringList{"AUTO", "WFM", "0", "2", "0", "0", "0", "0", "99"}));
  EXPECT_EQ(m["CSP1"], (QStringList{"Biz", "04500000", "04600000", "1000", "NFM", "0", "0", "0"}));
  EXPECT_EQ(m["CSP0"], (QStringList{" ", "08510125", "08690000", "AUTO", "AUTO", "0", "5", "0"}));
  EXPECT_EQ(m["CSP2"][0], "R2");  // the scanner keeps its old range
  // No priority mode chosen: none is sent.
  for (const QString& line : scanner->received()) EXPECT_FALSE(line.startsWith("PRI")) << line.toStdString();
  // The window shows what was sent: the limits exchanged, the empty line as "_".
  EXPECT_EQ(range(1).start->text(), "450.0000");
  EXPECT_EQ(range(1).end->text(), "460.0000");
  EXPECT_EQ(ui().opening_message[1]->text(), "_");
  EXPECT_FALSE(scanner->is_open());
}

// The scanner keeps the name it holds when the name comes empty: the ranges
// are read back, a name kept is sent again as a blank, and a name the scanner
// keeps even then is said.
TEST_F(close_call_window_test, a_cleared_search_name_is_cleared_or_said_to_be_kept) {
  // This is what a scanner that refuses to clear the name answers when range 1 is read back with
  // "CSP,1".
  const QString kept_reply = "CSP,R1,01500000,01600000,AUTO,AUTO,0,0,0";
  const struct {
    const char* name;
    bool stubborn;  // the scanner keeps the name whatever comes
    const char* status;
  } cases[] = {
      {"cleared", false, "Settings sent"},
      {"kept", true, "Settings sent; the scanner holds otherwise: search range 1: name not cleared, still \"R1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script.messages.clear();
    // Each pass restores range 1 and empties the received log, so the filter below sees only this
    // pass's lines.
    scanner->memory.settings["CSP1"] = QStringList{"R1", "01500000", "01600000", "0", "FM", "0", "2", "0"};
    scanner->clear_received();
    // One reply for each of the four CSP exchanges expected below, in the same order: accept, read
    // back still named R1, accept the blank, read back still R1.
    if (c.stubborn)
      for (const QString& reply : {QString("CSP,OK"), kept_reply, QString("CSP,OK"), kept_reply})
        scanner->force("CSP", reply);
    range(1).start->setText("150");
    range(1).end->setText("160");
    range(1).tag->clear();
    ASSERT_TRUE(click(ui().send));
    // In both cases the window sends the empty name, reads the range back, sends a single blank,
    // then reads the range back again.
    EXPECT_EQ(scanner->received().filter(QRegularExpression("^CSP,1")),
              (QStringList{"CSP,1,,01500000,01600000,AUTO,AUTO,0,0,0", "CSP,1",
                           "CSP,1, ,01500000,01600000,AUTO,AUTO,0,0,0", "CSP,1"}));
    EXPECT_EQ(ui().status->text(), c.status);
    // Only the stubborn case raises a dialog, and its text equals the status line.
    EXPECT_EQ(script.messages, c.stubborn ? QStringList{c.status} : QStringList{});
    // The screen keeps the empty name even when the scanner still holds "R1".
    EXPECT_EQ(range(1).tag->text(), "");
    if (!c.stubborn) {
      EXPECT_EQ(scanner->memory.settings["CSP1"].value(0), " ");
    }
  }
}

// The refused CLC line leaves the scanner's memory as set up. The message quotes the whole line:
// index 2, override off, the default alert "A" and no bands.
TEST_F(close_call_window_test, refused_setting_is_named) {
  scanner->force("CLC", "CLC,NG");
  ui().close_call->setCurrentIndex(2);
  ASSERT_TRUE(click(ui().send));
  EXPECT_EQ(scanner->memory.settings["CLC"], (QStringList{"2", "1", "L", "01010"}));
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(script.messages[0].contains("not accepted by the scanner: CLC,2,0,A,00000"))
      << script.messages[0].toStdString();
  EXPECT_EQ(ui().status->text(), script.messages[0]);
}

// A long list of what the scanner did not take stays on one line that scrolls sideways.
TEST_F(close_call_window_test, a_long_status_scrolls_sideways_instead_of_wrapping) {
  // A 320-pixel-wide window with eight refused words forces the status text to be wider than its
  // area.
  window->resize(320, 400);
  window->show();
  for (const char* word : {"SCO", "CLC", "CNT", "CSG", "OMS", "BLT", "BSV", "KBP"})
    scanner->force(word, QString(word) + ",NG");
  ASSERT_TRUE(click(ui().send));
  QApplication::processEvents();
  ASSERT_TRUE(scrolls_sideways(ui().status));
  EXPECT_GT(status_area(ui().status)->horizontalScrollBar()->maximum(), 0);
}

TEST_F(close_call_window_test, closing_during_a_read_leaves_program_mode) {
  // A separate fake with a copy of the memory lets the window be destroyed mid-read while the fake
  // stays alive to be inspected.
  fake_scanner fake;
  fake.memory = scanner->memory;
  auto lent = std::make_unique<close_call_window>(ws, fake, timing);
  lent->read_from_scanner();
  // Seeing "CLC" arrive means the read is under way when the window is destroyed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains("CLC"); }, 5000));
  ASSERT_TRUE(lent->busy());
  EXPECT_FALSE(lent->ui().tabs->isEnabled());
  EXPECT_FALSE(lent->ui().send->isEnabled());
  EXPECT_FALSE(lent->ui().progress->isHidden());
  lent.reset();
  // Destroying the busy window still sends "EPG" as its last line and closes the port, so the
  // scanner is not left in program mode.
  EXPECT_EQ(fake.received().last(), "EPG");
  EXPECT_FALSE(fake.is_open());
  EXPECT_FALSE(fake.memory.program_mode());
}

TEST_F(close_call_window_test, scanner_not_reached) {
  struct {
    const char* name;
    bool silent;
    bool absent;
    const char* message;
  } cases[] = {{"switched off", true, false, "Scanner not connected."},
               {"no port", false, true, "Error, comport not available"}};
  for (const auto& c : cases) {
    script.messages.clear();
    // Both fields are set on every pass, so the second case does not inherit the first one's
    // silent scanner.
    scanner->silent = c.silent;
    scanner->absent_devices = c.absent ? QStringList{scanner->device} : QStringList{};
    ui().opening_message[0]->setText("Kept");
    ASSERT_TRUE(click(ui().read)) << c.name;
    EXPECT_TRUE(ui().status->text().startsWith(c.message)) << c.name;
    EXPECT_EQ(script.messages, QStringList{c.message}) << c.name;
    // A failed read keeps the values on screen, the model stays "-", and Read can be pressed
    // again.
    EXPECT_EQ(ui().opening_message[0]->text(), "Kept") << c.name;
    EXPECT_EQ(ui().model->text(), "-") << c.name;
    EXPECT_TRUE(ui().read->isEnabled()) << c.name;
  }
}

TEST_F(close_call_window_test, open_and_save_keep_the_file_byte_for_byte) {
  for (const char* name : {"settings/full.cgf", "settings/all_ranges.cgf"}) {
    // The dialogs take these paths in order: Open gets the fixture, and Save gets "copy", which is
    // written as "copy.cgf".
    script.files = {fixture(name), dir.filePath("copy")};
    QTest::mouseClick(ui().open, Qt::LeftButton);
    QTest::mouseClick(ui().save, Qt::LeftButton);
    EXPECT_EQ(file_bytes(dir.filePath("copy.cgf")), file_bytes(fixture(name))) << name;
  }
  // What full.cgf holds is on screen, hidden parts included.
  script.files = {fixture("settings/full.cgf")};
  QTest::mouseClick(ui().open, Qt::LeftButton);
  EXPECT_EQ(ui().close_call->currentText(), "DoNotDisturb");
  EXPECT_EQ(range(1).tag->text(), "Marine");
  EXPECT_EQ(ui().contrast->currentText(), "12");
  EXPECT_EQ(ui().same[0].name->text(), "NOAA Home");
  // The seventh band box is hidden, but it still shows what the file holds.
  EXPECT_TRUE(ui().bands[6]->isChecked());
  // Each dialog records its title: one Open and one Save per fixture, then the final Open.
  EXPECT_EQ(script.file_titles, (QStringList{"Open", "Save", "Open", "Save", "Open"}));
}

TEST_F(close_call_window_test, save_names_and_cancel) {
  ui().opening_message[0]->setText("Named");
  struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"plain", "plain.cgf"}, {"old.cg2", "old.cg2"}, {"UP.CGF", "UP.CGF"}};
  for (const auto& c : cases) {
    script.files = {dir.filePath(c.chosen)};
    QTest::mouseClick(ui().save, Qt::LeftButton);
    // Files hold key=value lines ending in CRLF; the first opening line is stored as OPM0.
    EXPECT_TRUE(file_bytes(dir.filePath(c.written)).contains("OPM0=Named\r\n")) << c.chosen;
  }
  // Cancelled dialogs change nothing.
  QTest::mouseClick(ui().open, Qt::LeftButton);
  EXPECT_EQ(ui().opening_message[0]->text(), "Named");
  EXPECT_TRUE(script.messages.isEmpty());
  // A save that cannot be written says so and leaves the old file.
  write_bytes(dir.filePath("file"), "x");
  script.files = {dir.filePath("file/inner.cgf")};
  QTest::mouseClick(ui().save, Qt::LeftButton);
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(script.messages[0].startsWith("Cannot save " + dir.filePath("file/inner.cgf")))
      << script.messages[0].toStdString();
  EXPECT_EQ(file_bytes(dir.filePath("file")), "x");
}

// The latest-version notice is hidden when no latest version is known ("-") or when it equals the
// scanner's firmware. It is shown when the firmware is unknown.
TEST_F(close_call_window_test, latest_firmware_notice) {
  struct {
    const char* latest;
    const char* firmware;
    bool shown;
  } cases[] = {{"-", "-", false},
               {"1.03.00", "-", true},
               {"1.03.00", "1.02.03", true},
               {"1.03.00", "1.03.00", false},
               {"1.0", "1.0", true}};
  window->show();
  // The General Settings tab must be current, otherwise isVisible is false whatever the window
  // decides.
  ui().tabs->setCurrentIndex(2);
  for (const auto& c : cases) {
    ws.settings().put("firmwarelatest", c.latest);
    // Only the firmware field changes; every other setting is taken from the window as it stands.
    scanner_settings s = window->settings();
    s.firmware = c.firmware;
    window->show_settings(s);
    EXPECT_EQ(ui().latest_firmware->isVisible(), c.shown) << c.latest << ' ' << c.firmware;
    EXPECT_EQ(ui().latest_firmware_caption->isVisible(), c.shown) << c.latest << ' ' << c.firmware;
    if (c.shown) {
      EXPECT_EQ(ui().latest_firmware->text(), c.latest);
    }
  }
}

}  // namespace
}  // namespace kav::test
