// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "link/port_choice.h"
#include "link/serial_port.h"
#include "link_fixture.h"

using namespace kav;

// The cases set the order choose_link follows: a device named for the run, then a port number for
// the run, then the stored device, then the stored port. A port number counts from 1 into the
// device list, so port 2 picks "/dev/ttyS0" and port 1 picks "/dev/ttyUSB0". The speed of the run
// replaces the stored 38400 only when it is given, as 9600 is in the third case. The request
// fields are port, device and speed, in that order.
TEST(port_choice, request_then_stored_device_then_port_number) {
  const QStringList devices{"/dev/ttyUSB0", "/dev/ttyS0"};
  link_settings saved;
  saved.port = 2;
  saved.baud = 38400;
  link_settings saved_device = saved;
  saved_device.device = "/dev/pts/4";
  const struct {
    const char* name;
    link_settings saved;
    port_request request;
    const char* device;
    int baud;
  } cases[] = {
      {"stored port", saved, {}, "/dev/ttyS0", 38400},
      {"port of the run", saved, {1, {}, {}}, "/dev/ttyUSB0", 38400},
      {"speed of the run", saved, {{}, {}, 9600}, "/dev/ttyS0", 9600},
      {"stored device wins over the stored port", saved_device, {}, "/dev/pts/4", 38400},
      {"port of the run wins over the stored device", saved_device, {1, {}, {}}, "/dev/ttyUSB0", 38400},
      {"device of the run wins over all", saved_device, {1, "/dev/ttyACM2", {}}, "/dev/ttyACM2", 38400},
  };
  for (const auto& c : cases) {
    const link_target t = choose_link(c.saved, c.request, devices);
    EXPECT_EQ(t.device, c.device) << c.name;
    EXPECT_EQ(t.baud, c.baud) << c.name;
    EXPECT_TRUE(t.error.isEmpty()) << c.name;
  }
}

// Port 3 points past the single listed device, so no device is chosen and the error text is set
// instead.
TEST(port_choice, a_port_without_device_is_an_error) {
  link_settings saved;
  saved.port = 3;
  const link_target t = choose_link(saved, {}, {"/dev/ttyUSB0"});
  EXPECT_TRUE(t.device.isEmpty());
  EXPECT_EQ(t.error, "Serial port is not available or used by other software.");
}

TEST(port_choice, reads_com246_ini_and_lists_what_it_refuses) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("com246.ini");
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The lines end in CR LF, and the device entry wins over port=1, as the stored device does in
  // the cases above.
  f.write("[com]\r\nport=1\r\nbaud=1234\r\ndevice=/dev/pts/9\r\n");
  f.close();
  const link_target t = choose_link(ini, {});
  EXPECT_EQ(t.device, "/dev/pts/9");
  // The refused 1234 leaves the speed at 115200, and the refusal is listed with the entry's own
  // text.
  EXPECT_EQ(t.baud, 115200);
  ASSERT_EQ(t.refused.size(), 1);
  EXPECT_TRUE(t.refused[0].contains("baud=1234"));
}

// fixed_device_name returns the path of the link in the given folder that points to the device. It
// returns an empty string when no link there points to it, or when the device file does not exist.
TEST(port_choice, fixed_name_is_the_by_id_link_of_the_device) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("by-id");
  const QString device = dir.filePath("ttyUSB0"), other = dir.filePath("ttyUSB1");
  for (const QString& p : {device, other}) {
    QFile f(p);
    // Opening for writing creates the empty file, so the link made below has a real target; each
    // file closes when f leaves scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString link = dir.filePath("by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0");
  ASSERT_TRUE(QFile::link(device, link));
  EXPECT_EQ(fixed_device_name(device, dir.filePath("by-id")), link);
  EXPECT_EQ(fixed_device_name(other, dir.filePath("by-id")), "");
  EXPECT_EQ(fixed_device_name(dir.filePath("ttyKAVnone"), dir.filePath("by-id")), "");
}

// text() gives the path alone when nothing else is known. Otherwise it gives the path, a colon,
// and the known fields joined by commas, with the serial after the word "serial".
TEST(port_choice, device_text_names_what_is_known) {
  const struct {
    serial_device_info info;
    const char* text;
  } cases[] = {
      {{"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A12345", ""}, "/dev/ttyUSB0: FT232R USB UART, FTDI, serial A12345"},
      {{"/dev/ttyS0", "", "", "", ""}, "/dev/ttyS0"},
      {{"/dev/ttyACM0", "", "Uniden", "", ""}, "/dev/ttyACM0: Uniden"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.info.text(), c.text);
}
