// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/detection.h"
#include "link/fake_scanner.h"
#include "link_fixture.h"
#include "model/base/text_file.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

using namespace kav;
using namespace kav::test;

namespace {

// The fake answers only on device names it knows; here that is /dev/ttyS2 at 38400, with
// /dev/ttyS3 busy. devices[n - 1] is port n, so ttyS2 is port 3. Tests that need unknown devices
// to open turn only_known_devices off.
struct detection : ::testing::Test {
  detection() {
    app();
    fake.only_known_devices = true;
    fake.device = "/dev/ttyS2";  // port 3
    fake.baud = 38400;
    fake.busy_devices = {"/dev/ttyS3"};
    for (int n = 0; n < max_port_number; ++n) devices.append(QStringLiteral("/dev/ttyS%1").arg(n));
  }
  // Zero timing with short pauses keeps the detection passes fast.
  link_timing timing = [] {
    link_timing t = link_timing::zero();
    t.detect_pause = 5;
    t.settings_pause = 5;
    return t;
  }();
  fake_scanner fake;
  QStringList devices;
  test_home home;
};

}  // namespace

// With unknown devices allowed to open, only four ports stay unmarked: ttyS0 (port 1) and ttyS5
// (port 6), which are absent, ttyS3 (port 4), which is busy, and port 11, which has no device. The
// port is closed again once the scan ends.
TEST_F(detection, port_scan_marks_ports_that_open) {
  fake.only_known_devices = false;
  fake.absent_devices = {"/dev/ttyS0", "/dev/ttyS5"};
  devices[10] = "";  // no device for port 11
  scanner_detector d(fake, timing, devices);
  const std::vector<bool> found = d.scan();
  for (int n = 1; n <= max_port_number; ++n) EXPECT_EQ(found[n - 1], n != 1 && n != 6 && n != 4 && n != 11) << n;
  EXPECT_FALSE(fake.is_open());
}

// Port 1 and ports 5 onward are absent and port 4 is busy. That leaves port 2, which opens but
// never answers, and port 3, which has the scanner. The log starts with one status line per port,
// then names the first available port and its rate attempts, beginning at 115200.
TEST_F(detection, finds_the_scanner_on_port_3_at_38400) {
  fake.only_known_devices = false;
  fake.absent_devices = {"/dev/ttyS0"};
  for (int n = 4; n < max_port_number; ++n) fake.absent_devices.append(devices[n]);
  scanner_detector d(fake, timing, devices);
  int port = 0, baud = 0;
  QString said;
  QObject::connect(&d, &scanner_detector::detected, [&](int p, int b, const QString& m) {
    port = p;
    baud = b;
    said = m;
  });
  d.detect(home.paths.file("comdetect.txt"), "KAV230 LT");
  ASSERT_TRUE(run_until([&] { return port != 0; }, 3000));
  EXPECT_EQ(port, 3);
  EXPECT_EQ(baud, 38400);
  EXPECT_EQ(said, "KAV230 LT has succesfully detected your scanner!");
  // Port 2 at five rates, then port 3 at four failing rates and the fifth: two "MDL" each.
  EXPECT_EQ(fake.received().size(), 2u * (5 + 5));
  const QStringList log = read_lines(home.paths.file("comdetect.txt")).value;
  ASSERT_GE(log.size(), 21);
  EXPECT_EQ(log[0], "comport#1 Status: Not Available");
  EXPECT_EQ(log[1], "comport#2 Status: Available");
  EXPECT_EQ(log[3], "comport#4 Status: Not Available");
  EXPECT_EQ(log[19], "comport: 2");
  EXPECT_TRUE(log[20].startsWith("115200: "));
  EXPECT_FALSE(log.join(u'|').contains("comport: 3"));  // only the first available port is logged
}

// Each rate from detection_rates is tried with the scanner on port 1, and each is found.
TEST_F(detection, every_rate_can_succeed) {
  for (int rate : detection_rates()) {
    fake_scanner f;
    f.device = "/dev/ttyS0";
    f.baud = rate;
    f.only_known_devices = true;
    scanner_detector d(f, timing, devices);
    int found = 0;
    QObject::connect(&d, &scanner_detector::detected, [&](int, int b, const QString&) { found = b; });
    d.detect(home.paths.file("comdetect.txt"), "KAV230 LT");
    ASSERT_TRUE(run_until([&] { return found != 0; }, 3000)) << rate;
    EXPECT_EQ(found, rate);
  }
}

// A silent scanner on every port ends with not_detected and the instruction text.
TEST_F(detection, nothing_found_gives_the_instructions_message) {
  fake.silent = true;
  scanner_detector d(fake, timing, devices);
  QString said;
  QObject::connect(&d, &scanner_detector::not_detected, [&](const QString& m) { said = m; });
  d.detect(home.paths.file("comdetect.txt"), "KAV230 LT");
  ASSERT_TRUE(run_until([&] { return !said.isEmpty(); }, 3000));
  EXPECT_EQ(said,
            " Software has not detected your scanner, please check scanner is switched ON and connected. "
            "Read instructions how to setup scanner communication.");
}

// A reply passes only when it is longer than min_length. A one-character reply fails at 1 and
// passes at 0, while silence fails even at 0. An absent device gives its own error, and an empty
// result means success.
TEST_F(detection, connection_check_of_the_settings_windows) {
  struct {
    const char* name;
    std::function<void(fake_scanner&)> setup;
    int min_length;
    const char* error;
  } cases[] = {
      {"answers", [](fake_scanner&) {}, 1, ""},
      {"silent", [](fake_scanner& f) { f.silent = true; }, 0, "Scanner not connected."},
      {"one character", [](fake_scanner& f) { f.force("KEY", "", 1, false), f.force("PRG", "x", 1, false); }, 1,
       "Scanner not connected."},
      {"one character is enough", [](fake_scanner& f) { f.force("KEY", "", 1, false), f.force("PRG", "x", 1, false); },
       0, ""},
      {"absent", [](fake_scanner& f) { f.absent_devices.append(f.device); }, 1, "Error, comport not available"},
  };
  for (auto& c : cases) {
    fake_scanner f;
    c.setup(f);
    link_io io(f, timing);
    QString result = "<none>";
    connection_check(io, f.device, f.baud, c.min_length, [&](const QString& e) { result = e; });
    ASSERT_TRUE(run_until([&] { return result != "<none>"; }, 1000)) << c.name;
    EXPECT_EQ(result, c.error) << c.name;
  }
}
