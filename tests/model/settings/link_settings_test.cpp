// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/settings/link_settings.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {
QString com_ini(const test_home& home) { return home.paths.file(QStringLiteral("com246.ini")); }
}  // namespace

TEST(link_settings, missing_file_gives_port_1_at_115200) {
  test_home home;
  const auto s = link_settings::read(com_ini(home)).value;
  EXPECT_EQ(s.port, 1);
  EXPECT_EQ(s.baud, 115200);
  EXPECT_EQ(s.usbc, 0);
  EXPECT_EQ(s.device, "");
}

TEST(link_settings, write_then_read) {
  test_home home;
  link_settings s;
  s.port = 4;
  s.baud = 57600;
  s.usbc = 1;
  ASSERT_TRUE(s.write(com_ini(home)).ok());
  // The [com] section is written with port, baud, usbc and device in that order, with CRLF line
  // ends and an empty device written as device=.
  EXPECT_EQ(file_bytes(com_ini(home)), "[com]\r\nport=4\r\nbaud=57600\r\nusbc=1\r\ndevice=\r\n");
  EXPECT_EQ(link_settings::read(com_ini(home)).value, s);

  s.device = QStringLiteral("/dev/pts/7");
  s.port = 2;
  ASSERT_TRUE(s.write(com_ini(home)).ok());
  EXPECT_EQ(file_bytes(com_ini(home)), "[com]\r\nport=2\r\nbaud=57600\r\nusbc=1\r\ndevice=/dev/pts/7\r\n");
  EXPECT_EQ(link_settings::read(com_ini(home)).value, s);
}

// Section and key names ignore case, and blanks around values are dropped. Leading digits count,
// so port=7abc gives 7, while baud=fast falls back to 115200. Ports outside 1..19, speeds other
// than the scanner's five and a usbc of 2 take defaults. A quoted device loses its quotes, and
// keys before [com] or in other sections are ignored.
TEST(link_settings, reads_files_of_other_writers) {
  struct row {
    const char* file;
    int port;
    int baud;
    int usbc;
    const char* device;
  };
  const row rows[] = {
      {"[com]\r\nport=3\r\nbaud=9600\r\nusbc=1\r\n", 3, 9600, 1, ""},
      {"[COM]\nPort = 5\nBAUD= 19200 \n", 5, 19200, 0, ""},     // names ignore case, blanks dropped
      {"[other]\nport=9\n[com]\nbaud=38400", 1, 38400, 0, ""},  // other sections, no last line end
      {"; comment\n[com]\n;port=7\nport=7abc\nbaud=fast\n", 7, 115200, 0, ""},
      {"[com]\nport=0\nbaud=-5\nusbc=2\n", 1, 115200, 0, ""},  // nonsense gives defaults
      {"[com]\nport=99999999999999\n", 1, 115200, 0, ""},
      {"[com]\nport=20\nbaud=4800\n", 1, 115200, 0, ""},  // outside 1..19 and the scanner's speeds
      {"[com]\nport=19\nbaud=57600\n", 19, 57600, 0, ""},
      {"[com]\nport\nbaud=\n=3\ndevice = \"/dev/ttyUSB0\" \n", 1, 115200, 0, "/dev/ttyUSB0"},
      {"port=6\n[com", 1, 115200, 0, ""},  // entries outside [com] do not count
      {"", 1, 115200, 0, ""},
  };
  for (const auto& r : rows) {
    test_home home;
    write_bytes(com_ini(home), r.file);
    const auto s = link_settings::read(com_ini(home)).value;
    EXPECT_EQ(s.port, r.port) << r.file;
    EXPECT_EQ(s.baud, r.baud) << r.file;
    EXPECT_EQ(s.usbc, r.usbc) << r.file;
    EXPECT_EQ(s.device, QString::fromLatin1(r.device)) << r.file;
  }
}

// A refused value is replaced by its default and named in texts rather than dropped, so
// dropped_any stays false. A file with only good values reads as ok.
TEST(link_settings, refused_values_are_named) {
  test_home home;
  write_bytes(com_ini(home), "[com]\nport=25\nbaud=12345\n");
  const auto s = link_settings::read(com_ini(home));
  EXPECT_EQ(s.value, link_settings{});
  EXPECT_FALSE(s.dropped_any());  // each is replaced by its default
  EXPECT_EQ(s.texts(), (QStringList{"com246.ini: port=25 is not a port number from 1 to 19; port 1 is used",
                                    "com246.ini: baud=12345 is not a line speed of the scanner (9600, 19200, 38400, "
                                    "57600, 115200); 115200 is used"}));
  write_bytes(com_ini(home), "[com]\nport=3\nbaud=38400\n");
  const auto good = link_settings::read(com_ini(home));
  EXPECT_EQ(good.value.port, 3);
  EXPECT_TRUE(good.ok());
}

// The write rewrites keys of [com] in place, so Baud becomes baud=115200. It appends the missing
// port, usbc and device after the section's last entry and before its blank line. Comments,
// unknown keys and the [later] section stay as they were, and the port read back is 8 from [com],
// not 12.
TEST(link_settings, write_keeps_other_lines) {
  test_home home;
  write_bytes(com_ini(home), "; mine\r\n[com]\r\nBaud=4800\r\nextra=1\r\n\r\n[later]\r\nport=12\r\n");
  link_settings s;
  s.port = 8;
  ASSERT_TRUE(s.write(com_ini(home)).ok());
  EXPECT_EQ(file_bytes(com_ini(home)),
            "; mine\r\n[com]\r\nbaud=115200\r\nextra=1\r\nport=8\r\nusbc=0\r\ndevice=\r\n\r\n[later]\r\nport=12\r\n");
  EXPECT_EQ(link_settings::read(com_ini(home)).value.port, 8);
}

TEST(link_settings, damaged_files_do_not_crash) {
  QByteArray junk;
  for (int i = 0; i < 65536; ++i) junk.append(char((i * 37 + 11) % 256));
  const QByteArray files[] = {
      junk,
      "[com]\nport=" + QByteArray(1 << 20, '9') + "\n",
      "[com]\ndevice=" + QByteArray(1 << 20, 'd'),
      QByteArray(1 << 20, '['),
      QByteArray("\0\0[com]\0port=2", 14),
  };
  // Whatever is read from these bytes, the port stays at least 1, and a write followed by a read
  // gives the same settings.
  for (const auto& bytes : files) {
    test_home home;
    write_bytes(com_ini(home), bytes);
    const auto s = link_settings::read(com_ini(home)).value;
    EXPECT_GE(s.port, 1);
    EXPECT_LE(s.device.size(), 254);  // entries are read with a 255-character buffer
    EXPECT_TRUE(s.write(com_ini(home)).ok());
    EXPECT_EQ(link_settings::read(com_ini(home)).value, s);
  }
}
