// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "comm/rs232_setup_dialog.h"
#include "comm_fixture.h"
#include "link/detection.h"
#include "model/base/text_file.h"

namespace kav::test {
namespace {

// Port n means /dev/ttyUSB(n-1). The fake scanner answers on ttyUSB2 (port 3) at 38400 and ttyUSB1
// is busy. With only_known_devices set, the other devices count as absent.
struct rs232_setup : ::testing::Test, comm_fixture {
  std::vector<serial_device_info> devices;

  rs232_setup() {
    fake.only_known_devices = true;
    fake.device = "/dev/ttyUSB2";  // port 3
    fake.baud = 38400;
    fake.busy_devices = {"/dev/ttyUSB1"};
    for (int n = 0; n < 4; ++n) devices.push_back({QStringLiteral("/dev/ttyUSB%1").arg(n), "", "", "", ""});
    // Only the third entry has filled fields and a /dev/serial/by-id path. It is the only device
    // that a fixed name can keep.
    devices[2] = {"/dev/ttyUSB2", "USB Serial", "Uniden", "U230", "/dev/serial/by-id/usb-Uniden_USB_Serial_U230-if00"};
  }
  // The tests read com246.ini back from the workspace paths to see what Ok wrote.
  QString ini() { return ws.paths().file("com246.ini"); }
  QStringList ini_lines() { return read_lines(ini()).value; }
};

TEST_F(rs232_setup, shows_the_settings_in_force_and_which_ports_open) {
  const struct {
    // option is the port button expected to be checked, other the text of the other: box, and
    // speed the entry shown in the speed list.
    int port, baud;
    int option;  // 0: "other:"
    const char *other, *speed;
  } cases[] = {{3, 19200, 3, "", "19200"},
               {8, 9600, 8, "", "9600"},
               {12, 38400, 0, "12", "38400"},
               {1, 115200, 1, "", "115200"},
               {2, 4800, 2, "", "57600"}};
  // A port with its own button checks that button, while port 12 falls to other:. 4800 is not in
  // the speed list and shows as 57600.
  for (const auto& c : cases) {
    ws.link.port = c.port;
    ws.link.baud = c.baud;
    // Each dialog reads ws.link when it is built, so it shows the values set just above.
    rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
    QAbstractButton* expected = c.option ? dialog.port_button(c.option) : dialog.other_button();
    EXPECT_TRUE(expected->isChecked()) << c.port;
    EXPECT_EQ(dialog.other_box()->text(), c.other) << c.port;
    EXPECT_EQ(dialog.speed_list()->currentText(), c.speed) << c.port;
    EXPECT_TRUE(dialog.ok_button()->isEnabled());
  }
  rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
  EXPECT_EQ(dialog.windowTitle(), "RS232C setup:");
  for (int n = 1; n <= rs232_setup_dialog::option_ports; ++n) {
    const bool opens = n == 3;  // port 2 is busy, 1 and 4 do not exist, 5..8 have no device
    // Each port button is blue if its device opened while the dialog was built and red otherwise.
    // The check below shows that no port stays open afterwards.
    EXPECT_EQ(dialog.port_button(n)->palette().color(QPalette::WindowText), opens ? QColor(Qt::blue) : QColor(Qt::red))
        << n;
    EXPECT_EQ(dialog.port_button(n)->toolTip(), "Blue=Port Available  Red=Port Not Available");
  }
  EXPECT_FALSE(fake.is_open());
  ASSERT_EQ(dialog.device_list()->topLevelItemCount(), 4);
  const QTreeWidgetItem* third = dialog.device_list()->topLevelItem(2);
  // Column 0 holds the port number, one more than the row, followed by the device path and its
  // descriptive fields.
  EXPECT_EQ(third->text(0), "3");
  EXPECT_EQ(third->text(1), "/dev/ttyUSB2");
  EXPECT_EQ(third->text(2), "USB Serial");
  EXPECT_EQ(third->text(3), "Uniden");
  EXPECT_EQ(third->text(4), "U230");
  EXPECT_EQ(third->text(5), "/dev/serial/by-id/usb-Uniden_USB_Serial_U230-if00");
}

TEST_F(rs232_setup, ok_writes_com246_ini_and_puts_the_settings_in_force) {
  const struct {
    int option;  // 0: "other:"
    const char* other;
    int speed_row;
    int port, baud;
  } cases[] = {{3, "", 1, 3, 19200}, {0, "25", 0, 19, 9600}, {0, "0", 3, 1, 57600}, {0, "11", 2, 11, 38400}};
  // Speed rows follow the list 9600, 19200, 38400, 57600, 115200. In these cases a typed "25" is
  // stored as port 19 and "0" as port 1, while "11" stays 11.
  for (const auto& c : cases) {
    rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
    (c.option ? dialog.port_button(c.option) : dialog.other_button())->click();
    if (!c.option) {
      // The box is cleared first, since it may already hold the port in force.
      dialog.other_box()->clear();
      QTest::keyClicks(dialog.other_box(), c.other);
    }
    dialog.speed_list()->setCurrentIndex(c.speed_row);
    dialog.ok_button()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ws.link.port, c.port);
    EXPECT_EQ(ws.link.baud, c.baud);
    const QStringList lines = ini_lines();
    ASSERT_GE(lines.size(), 4) << c.port;
    // The file begins with the [com] section (port, baud, usbc=0). Reading it back yields exactly
    // ws.link, so the file and the settings in force agree.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"[com]", QStringLiteral("port=%1").arg(c.port),
                                            QStringLiteral("baud=%1").arg(c.baud), "usbc=0"}));
    EXPECT_EQ(link_settings::read(ini()).value, ws.link);
  }
}

TEST_F(rs232_setup, every_speed_of_the_scanner_is_kept_and_others_are_stored_as_57600) {
  // A listed baud is written unchanged, while an unlisted one such as 4800 is written as 57600.
  const struct { int baud, stored; } cases[] = {{115200, 115200}, {57600, 57600}, {4800, 57600}};
  for (const auto& c : cases) {
    ws.link.baud = c.baud;
    rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
    dialog.ok_button()->click();
    EXPECT_EQ(link_settings::read(ini()).value.baud, c.stored) << c.baud;
  }
  rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
  QStringList listed;
  for (int i = 0; i < dialog.speed_list()->count(); ++i) listed << dialog.speed_list()->itemText(i);
  EXPECT_EQ(listed, (QStringList{"9600", "19200", "38400", "57600", "115200"}));
}

TEST_F(rs232_setup, the_fixed_name_keeps_an_adapter_whatever_its_port) {
  rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
  dialog.port_button(1)->click();
  // Port 1 is ttyUSB0, which has no by-id path, so the fixed-name box is disabled.
  EXPECT_FALSE(dialog.fixed_name_box()->isEnabled());  // ttyUSB0 has no fixed name
  dialog.device_list()->setCurrentItem(dialog.device_list()->topLevelItem(2));
  // setCurrentItem alone does not emit itemClicked, so the signal is emitted by hand. It selects
  // port 3, the row's device, and enables the box.
  emit dialog.device_list()->itemClicked(dialog.device_list()->topLevelItem(2), 0);
  EXPECT_TRUE(dialog.port_button(3)->isChecked());
  ASSERT_TRUE(dialog.fixed_name_box()->isEnabled());
  dialog.fixed_name_box()->setChecked(true);
  dialog.ok_button()->click();
  EXPECT_EQ(link_settings::read(ini()).value.device, "/dev/serial/by-id/usb-Uniden_USB_Serial_U230-if00");

  // Opened again it shows the device's port with the box ticked; a port without a fixed name clears it.
  rs232_setup_dialog again(ws, fake, link_timing::zero(), devices);
  // The stored by-id path is matched back to the device table, so port 3 returns checked with the
  // box ticked.
  EXPECT_TRUE(again.port_button(3)->isChecked());
  EXPECT_TRUE(again.fixed_name_box()->isChecked());
  again.port_button(2)->click();
  again.ok_button()->click();
  // Choosing a port button clears the stored device and keeps only the port number.
  EXPECT_EQ(link_settings::read(ini()).value.device, "");
  EXPECT_EQ(link_settings::read(ini()).value.port, 2);
}

TEST_F(rs232_setup, other_takes_a_device_path_and_shows_the_one_set_by_hand) {
  const struct {
    const char* typed;
    const char* device;  // stored by Ok
    int port;
  } cases[] = {{"/dev/pts/7", "/dev/pts/7", 2},
               {"/dev/serial/by-id/usb-FTDI_FT232R-if00", "/dev/serial/by-id/usb-FTDI_FT232R-if00", 2},
               {"12", "", 12}};
  // A typed path is stored as the device and leaves the port at 2. A typed number becomes the port
  // and clears the device.
  for (const auto& c : cases) {
    // Reset for each case, since the previous Ok stored a device.
    ws.link = {};
    ws.link.port = 2;
    rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
    dialog.other_button()->click();
    dialog.other_box()->clear();
    QTest::keyClicks(dialog.other_box(), c.typed);
    EXPECT_EQ(dialog.other_box()->text(), c.typed);
    dialog.ok_button()->click();
    EXPECT_EQ(link_settings::read(ini()).value.device, c.device) << c.typed;
    EXPECT_EQ(link_settings::read(ini()).value.port, c.port) << c.typed;
    EXPECT_EQ(ws.link.device, c.device) << c.typed;
  }
  // Letters that are no path are not taken.
  rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
  dialog.other_button()->click();
  dialog.other_box()->clear();
  QTest::keyClicks(dialog.other_box(), "ttyS");
  EXPECT_EQ(dialog.other_box()->text(), "");

  // com246.ini's device shows in "other:"; Ok keeps it, a port option replaces it.
  ws.link.device = "/dev/pts/7";
  rs232_setup_dialog shown(ws, fake, link_timing::zero(), devices);
  // A device in ws.link selects other: and fills the box, and Ok writes it back unchanged.
  EXPECT_TRUE(shown.other_button()->isChecked());
  EXPECT_EQ(shown.other_box()->text(), "/dev/pts/7");
  shown.ok_button()->click();
  EXPECT_EQ(link_settings::read(ini()).value.device, "/dev/pts/7");
  rs232_setup_dialog replaced(ws, fake, link_timing::zero(), devices);
  replaced.port_button(2)->click();
  replaced.ok_button()->click();
  EXPECT_EQ(link_settings::read(ini()).value.device, "");
  EXPECT_EQ(link_settings::read(ini()).value.port, 2);
}

TEST_F(rs232_setup, cancel_and_enter_in_the_port_box_change_nothing) {
  rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
  dialog.show();
  dialog.other_button()->click();
  QTest::keyClicks(dialog.other_box(), "7");
  QTest::keyClick(dialog.other_box(), Qt::Key_Return);
  // Return in the port box does not accept the dialog; only the buttons close it.
  EXPECT_TRUE(dialog.isVisible());
  dialog.cancel_button()->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The port stays at the fixture's 1 and no com246.ini appears.
  EXPECT_EQ(ws.link.port, 1);
  EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(rs232_setup, detection_finds_the_scanner_and_shows_its_port_and_speed) {
  rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
  dialog.detect_button()->click();
  // Ok is disabled while detection runs and enabled again once it ends.
  EXPECT_FALSE(dialog.ok_button()->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.detecting(); }, 5000));
  EXPECT_EQ(script.messages, QStringList{"KAV230 LT has succesfully detected your scanner!"});
  // Detection puts the found port and speed straight into ws.link, and the dialog shows them.
  // Detection writes comdetect.txt but not com246.ini.
  EXPECT_EQ(ws.link.port, 3);
  EXPECT_EQ(ws.link.baud, 38400);
  EXPECT_TRUE(dialog.port_button(3)->isChecked());
  EXPECT_EQ(dialog.speed_list()->currentText(), "38400");
  EXPECT_TRUE(dialog.ok_button()->isEnabled());
  EXPECT_FALSE(dialog.instructions()->isVisibleTo(&dialog));
  EXPECT_FALSE(QFile::exists(ini()));  // only "Ok" writes it
  EXPECT_TRUE(QFile::exists(ws.paths().file("comdetect.txt")));
}

// A scanner on a device the port numbers do not reach: the one of com246.ini, or one typed in "other:".
TEST_F(rs232_setup, detection_tries_the_device_named_or_typed) {
  // /dev/pts/9 has no port button. Detection can find it only by trying the device from ws.link or
  // the one typed in other:.
  fake.device = "/dev/pts/9";
  fake.baud = 115200;
  for (const bool typed : {false, true}) {
    ws.link = {};
    ws.link.port = 2;
    ws.link.baud = 9600;
    // When typed is false the device comes from ws.link. When it is true, ws.link has no device
    // and the path is typed instead.
    if (!typed) ws.link.device = "/dev/pts/9";
    script.messages.clear();
    rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
    if (typed) {
      dialog.other_button()->click();
      QTest::keyClicks(dialog.other_box(), "/dev/pts/9");
    }
    dialog.detect_button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.detecting(); }, 5000));
    EXPECT_EQ(script.messages, QStringList{"KAV230 LT has succesfully detected your scanner!"}) << typed;
    EXPECT_EQ(ws.link.device, "/dev/pts/9") << typed;
    EXPECT_EQ(ws.link.baud, 115200) << typed;
    // Either way the found device and 115200 end up in ws.link and the dialog, and Ok writes both.
    EXPECT_TRUE(dialog.other_button()->isChecked()) << typed;
    EXPECT_EQ(dialog.other_box()->text(), "/dev/pts/9") << typed;
    EXPECT_EQ(dialog.speed_list()->currentText(), "115200") << typed;
    dialog.ok_button()->click();
    EXPECT_EQ(link_settings::read(ini()).value.device, "/dev/pts/9") << typed;
    EXPECT_EQ(link_settings::read(ini()).value.baud, 115200) << typed;
  }
}

TEST_F(rs232_setup, detection_without_scanner_shows_the_instructions) {
  fake.silent = true;
  ws.link.port = 2;
  ws.link.baud = 9600;
  rs232_setup_dialog dialog(ws, fake, link_timing::zero(), devices);
  dialog.detect_button()->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.detecting(); }, 5000));
  ASSERT_EQ(script.messages.size(), 1);
  EXPECT_TRUE(
      script.messages[0].endsWith(" Software has not detected your scanner, please check scanner is switched ON "
                                  "and connected. Read instructions how to setup scanner communication."));
  EXPECT_TRUE(dialog.instructions()->isVisibleTo(&dialog));
  EXPECT_TRUE(
      dialog.instructions()->text().startsWith("How to Check Scanner Communication Settings:\n- Switch On Scanner"));
  // A failed detection leaves ws.link and the checked port at port 2, 9600.
  EXPECT_EQ(ws.link.port, 2);
  EXPECT_EQ(ws.link.baud, 9600);
  EXPECT_TRUE(dialog.port_button(2)->isChecked());
}

}  // namespace
}  // namespace kav::test
