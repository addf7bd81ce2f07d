// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/fake_scanner.h"
#include "link/serial_port.h"
#include "link_fixture.h"

using namespace kav;

// Devices are grouped as USB, then ACM, then plain serial, then rfcomm. Within a group they are
// ordered by number as a value, so ttyS2 comes before ttyS10. Ordering an already ordered list
// leaves it unchanged.
TEST(devices, ordered_by_kind_then_number) {
  const QStringList found{"/dev/ttyS10",  "/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyUSB1",
                          "/dev/rfcomm0", "/dev/ttyUSB0", "/dev/ttyS0"};
  const QStringList expected{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyS0",
                             "/dev/ttyS2",   "/dev/ttyS10",  "/dev/rfcomm0"};
  EXPECT_EQ(order_devices(found), expected);
  EXPECT_EQ(order_devices(expected), expected);  // stable
}

// Port numbers index the list from 1, and 0 or a number past the end gives an empty device. A
// non-empty explicit device is returned whatever the port.
TEST(devices, port_number_to_device) {
  const QStringList devices{"/dev/ttyUSB0", "/dev/ttyS0"};
  const struct {
    int port;
    const char* explicit_device;
    const char* expected;
  } cases[] = {
      {1, "", "/dev/ttyUSB0"},
      {2, "", "/dev/ttyS0"},
      {3, "", ""},
      {0, "", ""},
      {19, "", ""},
      {3, "/dev/pts/7", "/dev/pts/7"},
      {1, "/dev/ttyACM3", "/dev/ttyACM3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(device_for_port(c.port, devices, c.explicit_device), c.expected) << c.port << c.explicit_device;
}

// Absent and busy share one message, other statuses show their numeric code, and a denied open
// names the device and the dialout group.
TEST(devices, open_errors_tell_the_user) {
  const QString absent_or_busy = QStringLiteral("Serial port is not available or used by other software.");
  EXPECT_EQ(open_error_text({open_status::absent, 8002, "/dev/ttyS3", ""}), absent_or_busy);
  EXPECT_EQ(open_error_text({open_status::busy, 8005, "/dev/ttyS3", ""}), absent_or_busy);
  EXPECT_EQ(open_error_text({open_status::other, 8013, "/dev/ttyS3", ""}), "8013");
  const QString denied = open_error_text({open_status::denied, 8001, "/dev/ttyUSB0", ""});
  EXPECT_TRUE(denied.contains("/dev/ttyUSB0"));
  EXPECT_TRUE(denied.contains("dialout"));
}

// A path that does not exist and an empty path both report absent, and the port stays closed.
TEST(devices, real_port_reports_an_absent_device) {
  kav::test::app();
  serial_port port;
  const open_result r = port.open("/dev/ttyKAVnone", 115200);
  EXPECT_EQ(r.status, open_status::absent);
  EXPECT_EQ(r.code, 8002);
  EXPECT_FALSE(port.is_open());
  EXPECT_EQ(port.open("", 115200).status, open_status::absent);
}

// The fake checks its busy and absent lists before opening its own device.
TEST(devices, fake_port_absent_and_busy) {
  kav::test::app();
  fake_scanner fake;
  fake.busy_devices = {"/dev/ttyS1"};
  fake.absent_devices = {"/dev/ttyS2"};
  EXPECT_EQ(fake.open("/dev/ttyS1", 9600).status, open_status::busy);
  EXPECT_EQ(fake.open("/dev/ttyS2", 9600).status, open_status::absent);
  EXPECT_TRUE(fake.open(fake.device, fake.baud).ok());
  EXPECT_TRUE(fake.is_open());
}
