// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <chrono>
#include <thread>

#include "model/base/text_file.h"
#include "model/settings/settings_store.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::test_home;

namespace {

QString ini_path(const test_home& home) { return home.paths.file(QStringLiteral("settings.ini")); }

// The raw text stored under a name, as another program reading the file sees it.
QString stored(const test_home& home, const QString& name) {
  // QSettings reads the file directly under settings_store's root, so the x that settings_store
  // adds is visible here.
  QSettings ini(ini_path(home), QSettings::IniFormat);
  return ini.value(settings_store::root.toString() + u'/' + name).toString();
}

// QSettings stores the text as given, with no x added, so a case can plant exact raw values.
void store_raw(const test_home& home, const QString& name, const QString& raw) {
  QSettings ini(ini_path(home), QSettings::IniFormat);
  ini.setValue(settings_store::root.toString() + u'/' + name, raw);
}

}  // namespace

// The stored text is used when it is not empty, otherwise the default, and either one loses its
// last character. Truex gives True, an empty store with default True gives Tru, and a stored x
// gives an empty text even against the default 5x.
TEST(settings_store, read_rule) {
  struct row {
    const char* stored;
    const char* raw_default;
    const char* expected;
  };
  const row rows[] = {
      {"Truex", "True", "True"},  // a stored value wins and loses its x
      {"", "True", "Tru"},        // a default given without x loses its last character
      {"", "0", ""},
      {"", "3000x", "3000"},
      {"x", "5x", ""},  // an empty text was written: it stays empty
      {"1x", "0x", "1"},
      {"", "", ""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(settings_store::apply_read_rule(QString::fromUtf8(r.stored), QString::fromUtf8(r.raw_default)),
              QString::fromUtf8(r.expected))
        << r.stored << " / " << r.raw_default;
}

TEST(settings_store, put_appends_x_and_get_removes_it) {
  test_home home;
  {
    settings_store s(ini_path(home));
    s.put(QStringLiteral("loadlast"), QStringLiteral("1"));
    // Even an empty value is stored as x, so it reads back as an empty text rather than as the
    // default.
    s.put(QStringLiteral("lastprofile"), QString());
    s.put_sub(QStringLiteral("sort"), QStringLiteral("freq_asc"), QStringLiteral("5"));
    EXPECT_TRUE(s.sync().ok());
  }
  EXPECT_EQ(stored(home, QStringLiteral("loadlast")), "1x");
  EXPECT_EQ(stored(home, QStringLiteral("lastprofile")), "x");
  EXPECT_EQ(stored(home, QStringLiteral("sort/freq_asc")), "5x");

  settings_store s(ini_path(home));
  EXPECT_EQ(s.get(QStringLiteral("loadlast"), QStringLiteral("0x")), "1");
  EXPECT_EQ(s.get(QStringLiteral("lastprofile"), QStringLiteral("defaultx")), "");
  EXPECT_EQ(s.get_sub(QStringLiteral("sort"), QStringLiteral("freq_asc"), QStringLiteral("3x")), "5");
  // freq_des was never put, so its default 4x gives 4.
  EXPECT_EQ(s.get_sub(QStringLiteral("sort"), QStringLiteral("freq_des"), QStringLiteral("4x")), "4");
  EXPECT_EQ(s.get(QStringLiteral("missing"), QStringLiteral("True")), "Tru");
}

// Each value must come back unchanged through put, sync and get, and its raw text as QSettings
// sees it must be the value plus x. The set covers commas, quotes, backslashes, non-Latin text,
// @Variant and @ByteArray prefixes, comment and section marks, control characters, a null text and
// 5000 characters.
TEST(settings_store, values_round_trip_as_plain_text) {
  const QString values[] = {
      QStringLiteral("a,b"),
      QStringLiteral(" a, b ,c "),
      QStringLiteral(","),
      QStringLiteral("\"quoted\""),
      QStringLiteral("\"half"),
      QStringLiteral("C:\\Users\\me\\data"),
      QStringLiteral("\\\\server\\share\\"),
      QStringLiteral("/home/me/data"),
      QString::fromUtf8("Z\xC3\xBCrich \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC"),
      QStringLiteral("@Variant(\\0\\0\\0\\x7f)"),
      QStringLiteral("@ByteArray(x)"),
      QStringLiteral("; not a comment"),
      QStringLiteral("# not a comment"),
      QStringLiteral("key=value"),
      QStringLiteral("[section]"),
      QStringLiteral("%41%"),
      QStringLiteral("line\nbreak\ttab\rcr"),
      QStringLiteral("true"),
      QStringLiteral("123"),
      QString(),
      QString(5000, u'w'),
  };
  test_home home;
  {
    settings_store s(ini_path(home));
    int i = 0;
    for (const auto& v : values) s.put(QStringLiteral("v%1").arg(i++), v);
    ASSERT_TRUE(s.sync().ok());
  }
  settings_store s(ini_path(home));
  int i = 0;
  for (const auto& v : values) {
    EXPECT_EQ(s.get(QStringLiteral("v%1").arg(i), QStringLiteral("defaultx")), v) << i;
    EXPECT_EQ(stored(home, QStringLiteral("v%1").arg(i)), v + u'x') << i;
    ++i;
  }
}

// Text written by hand in QSettings's own section and key form, with unquoted commas, still reads
// as one text, /a,/b,c, and autosort's Truex reads as True.
TEST(settings_store, hand_edited_bare_commas_stay_one_text) {
  test_home home;
  kav::test::write_bytes(ini_path(home),
                         "[Software]\nTevor\\DAZAVI230LT\\settings\\datadir=/a,/b,cx\n"
                         "Tevor\\DAZAVI230LT\\settings\\autosort=Truex\n");
  settings_store s(ini_path(home));
  EXPECT_EQ(s.get(QStringLiteral("datadir"), QStringLiteral("x")), "/a,/b,c");
  EXPECT_EQ(read_setting(s, u"autosort"), "True");
}

TEST(settings_store, unusable_store_gives_defaults) {
  test_home home;
  // A folder where the file should be: nothing can be read or written.
  const QString blocked = home.path(QStringLiteral("blocked.ini"));
  ASSERT_TRUE(QDir().mkpath(blocked));
  settings_store s(blocked);
  // winstate gives its default of 2 when nothing can be read.
  EXPECT_EQ(read_setting(s, u"winstate"), "2");
  s.put(QStringLiteral("winstate"), QStringLiteral("0"));
  const auto written = s.sync();
  // The failed write gives exactly one problem naming the blocked path, and the folder stays in
  // place.
  ASSERT_EQ(written.problems.size(), 1u);
  EXPECT_EQ(written.problems[0].where, blocked);
  EXPECT_TRUE(QFileInfo(blocked).isDir());

  // Junk bytes: whatever the parser makes of them, no crash and defaults for our keys.
  QByteArray junk;
  for (int i = 0; i < 4096; ++i) junk.append(char((i * 131 + 7) % 256));
  junk.append(QByteArray(200000, '['));
  kav::test::write_bytes(home.path(QStringLiteral("junk.ini")), junk);
  settings_store j(home.path(QStringLiteral("junk.ini")));
  // The junk file yields the defaults: 3000 for panewidth and 1 for softoption1.
  EXPECT_EQ(read_setting(j, u"panewidth"), "3000");
  EXPECT_EQ(j.get_sub(QStringLiteral("softie"), QStringLiteral("softoption1"), QStringLiteral("1x")), "1");
}

TEST(settings_store, a_write_cut_short_is_reported_and_keeps_the_old_file) {
  test_home home;
  {
    settings_store s(ini_path(home));
    s.put(QStringLiteral("loadlast"), QStringLiteral("1"));
    ASSERT_TRUE(s.sync().ok());
  }
  const QByteArray before = kav::test::file_bytes(ini_path(home));
  settings_store s(ini_path(home));
  // 8000 characters cannot fit under the 4096-byte limit that is set while sync runs.
  s.put(QStringLiteral("lastprofile"), QString(8000, u'p'));
  result<> written;
  {
    const kav::test::file_size_limit disk_full(4096);
    written = s.sync();
  }
  EXPECT_EQ(written.message(), ini_path(home) + ": the new text could not be written completely");
  // The file keeps the bytes it had before the failed write.
  EXPECT_EQ(kav::test::file_bytes(ini_path(home)), before);
  // The next write succeeds and leaves no scratch file behind.
  ASSERT_TRUE(s.sync().ok());
  // The value put before the failed sync is still there after the next sync succeeds.
  EXPECT_EQ(s.get(QStringLiteral("lastprofile"), QStringLiteral("x")), QString(8000, u'p'));
  EXPECT_EQ(QDir(home.dir.path()).entryList({"settings.ini*"}, QDir::Files | QDir::Hidden),
            QStringList{"settings.ini"});
}

TEST(settings_store, first_run_defaults) {
  test_home home;
  settings_store s(ini_path(home));
  // With an empty store, datadir becomes the home folder's data folder, and uasddir is built under
  // the documents folder passed in.
  const auto g = general_settings::load(s, home.paths.home(), QStringLiteral("/docs"));
  EXPECT_EQ(g.datadir, home.paths.home() + "/data");
  EXPECT_EQ(g.datadir, home.paths.data());
  EXPECT_EQ(g.uasddir, "/docs/UASD_DataBase/UASD_Systems");
  EXPECT_EQ(g.window_state, 2);
  EXPECT_FALSE(g.autosort);
  EXPECT_EQ(g.pane_width, 3000);
  EXPECT_FALSE(g.load_last);
  EXPECT_EQ(g.last_profile, "");
  EXPECT_FALSE(g.browser_showset);
  EXPECT_EQ(g.main_window.left, 100);
  EXPECT_EQ(g.main_window.width, 11640);
  EXPECT_EQ(g.main_window.height, 8100);
  EXPECT_EQ(g.save_profile_method, "0");
  EXPECT_EQ(g.read_timeout, 6);
  EXPECT_TRUE(g.update_quick_keys);
  EXPECT_TRUE(g.backup_before_send);
  EXPECT_TRUE(g.quick_key_buttons);

  struct row {
    const char16_t* name;
    const char* expected;
  };
  // read_setting gives each name's default under the read rule: autosort's default comes back as
  // Tru, matching g.autosort being off above, and an unknown name gives an empty text.
  const row rows[] = {{u"autosort", "Tru"},    {u"browser_showset", "0"}, {u"winleft", "100"},
                      {u"winheight", "8100"},  {u"csvwidth", "11640"},    {u"csvtop", "100"},
                      {u"com_updqkeys", "1"},  {u"qkeysrs", "0"},         {u"readtimeout", "6"},
                      {u"gpsstate", ""},       {u"firmwarelatest", "-"},  {u"not_a_setting", ""},
                      {u"com_backupsend", "1"}};
  for (const auto& r : rows) EXPECT_EQ(read_setting(s, r.name), QString::fromUtf8(r.expected));
}

TEST(settings_store, stored_general_settings_are_checked) {
  struct row {
    const char* pane;
    int pane_width;
    const char* state;
    int window_state;
  };
  // Pane widths are held to 1000..10000, so 500 gives 1000 and 20000 gives 10000, and any
  // non-number gives 3000. Window states 0 to 2 are kept, and any other state becomes 2.
  const row rows[] = {
      {"500x", 1000, "0x", 0},     {"20000x", 10000, "1x", 1}, {"4321x", 4321, "2x", 2}, {"1000x", 1000, "3x", 2},
      {"10000x", 10000, "-1x", 2}, {"wide", 3000, "max", 2},   {"x", 3000, "x", 2},
  };
  for (const auto& r : rows) {
    test_home home;
    store_raw(home, QStringLiteral("panewidth"), QString::fromLatin1(r.pane));
    store_raw(home, QStringLiteral("winstate"), QString::fromLatin1(r.state));
    store_raw(home, QStringLiteral("autosort"), QStringLiteral("Truex"));
    store_raw(home, QStringLiteral("loadlast"), QStringLiteral("1x"));
    store_raw(home, QStringLiteral("com_backupsend"), QStringLiteral("0x"));
    // Only the trailing x is removed, so the blank before it stays in datadir.
    store_raw(home, QStringLiteral("datadir"), QStringLiteral("/srv/radio x"));
    settings_store s(ini_path(home));
    const auto g = general_settings::load(s, home.paths.home(), QStringLiteral("/docs"));
    EXPECT_EQ(g.pane_width, r.pane_width) << r.pane;
    EXPECT_EQ(g.window_state, r.window_state) << r.state;
    EXPECT_TRUE(g.autosort);
    EXPECT_TRUE(g.load_last);
    EXPECT_FALSE(g.backup_before_send);
    EXPECT_EQ(g.datadir, "/srv/radio ");
  }
}

TEST(settings_store, geometry_round_trip) {
  test_home home;
  {
    settings_store s(ini_path(home));
    // No sync is called in this block, yet the second store reads the same four numbers, the
    // negative left included.
    write_geometry(s, u"csv", {1, 2, 3000, 4000});
    write_geometry(s, u"win", {-50, 0, 20000, 15000});
  }
  settings_store s(ini_path(home));
  const auto csv = read_geometry(s, u"csv");
  const auto win = read_geometry(s, u"win");
  EXPECT_EQ(std::tie(csv.left, csv.top, csv.width, csv.height), std::make_tuple(1, 2, 3000, 4000));
  EXPECT_EQ(std::tie(win.left, win.top, win.width, win.height), std::make_tuple(-50, 0, 20000, 15000));
  // Each number is stored under the prefix plus its part, here csvheight, with an x.
  EXPECT_EQ(stored(home, QStringLiteral("csvheight")), "4000x");
}

TEST(settings_store, sort_methods_are_validated_and_written_back) {
  struct row {
    const char16_t* name;
    const char* stored;  // nullptr: nothing stored
    const char* expected;
  };
  // freq_des 8 and mot_asc 7 are kept. A 2 for freq_asc becomes 3, a 3 for mot_des becomes 4 and a
  // 9 becomes 5. An empty, blank-padded or missing value takes 5 or 6, and every result is written
  // back with an x.
  const row rows[] = {
      {u"freq_asc", "2x", "3"}, {u"freq_des", "8x", "8"}, {u"mot_asc", "7x", "7"},  {u"mot_des", "3x", "4"},
      {u"eda_asc", "9x", "5"},  {u"eda_des", "x", "6"},   {u"ltr_asc", "1 x", "5"}, {u"ltr_des", nullptr, "6"},
  };
  test_home home;
  for (const auto& r : rows)
    if (r.stored) store_raw(home, QStringLiteral("sort/") + QString::fromUtf16(r.name), QString::fromLatin1(r.stored));
  std::array<QString, 8> values;
  {
    settings_store s(ini_path(home));
    values = load_sort_methods(s);
  }
  // sort_methods lists the eight names in the same order as these rows.
  ASSERT_EQ(sort_methods().size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(QString::fromUtf16(sort_methods()[i].name), QString::fromUtf16(rows[i].name));
    EXPECT_EQ(values[i], QString::fromLatin1(rows[i].expected)) << i;
    EXPECT_EQ(stored(home, QStringLiteral("sort/") + QString::fromUtf16(rows[i].name)),
              QString::fromLatin1(rows[i].expected) + u'x')
        << i;
  }
}

TEST(settings_store, option_flags_defaults_and_round_trip) {
  // These are the defaults for the first 19 flags. Every flag from 19 up starts off, and
  // option_flags::defaults matches a first load.
  const bool table[19] = {false, true, false, false, false, true,  true,  true,  true, false,
                          true,  true, false, false, true,  false, false, false, false};
  test_home home;
  settings_store s(ini_path(home));
  const option_flags first = option_flags::load(s);
  for (int i = 0; i < option_flag_count; ++i) EXPECT_EQ(first[i], i < 19 && table[i]) << i;
  EXPECT_EQ(option_flags::defaults().on, first.on);

  option_flags f;
  // Flags whose index times 7 is a multiple of 3 are on. Flag 0 is saved as 1x, and flag 100, with
  // 700 mod 3 = 1, is saved as 0x.
  for (int i = 0; i < option_flag_count; ++i) f.on[i] = (i * 7) % 3 == 0;
  f.on[firmware_check_flag] = true;
  f.save(s);
  ASSERT_TRUE(s.sync().ok());
  EXPECT_EQ(stored(home, QStringLiteral("softie/softoption0")), "1x");
  EXPECT_EQ(stored(home, QStringLiteral("softie/softoption100")), "0x");
  // softoption18 is saved as 0x even though flag 18 was set on by the pattern and the firmware
  // check flag was set on too.
  EXPECT_EQ(stored(home, QStringLiteral("softie/softoption18")), "0x");

  settings_store again(ini_path(home));
  const option_flags back = option_flags::load(again);
  // Everything saved reads back except the firmware check flag, which reads off.
  for (int i = 0; i < option_flag_count; ++i) EXPECT_EQ(back[i], i != firmware_check_flag && f[i]) << i;
}

// A stored 1x for softoption18 still reads off, while softoption17 reads on. Ticking the firmware
// check flag leaves it off and not enabled.
TEST(settings_store, firmware_check_flag_always_reads_off) {
  test_home home;
  store_raw(home, QStringLiteral("softie/softoption18"), QStringLiteral("1x"));
  store_raw(home, QStringLiteral("softie/softoption17"), QStringLiteral("1x"));
  store_raw(home, QStringLiteral("softie/softoption1"), QStringLiteral("0x"));
  store_raw(home, QStringLiteral("softie/softoption5"), QStringLiteral("yes"));
  settings_store s(ini_path(home));
  const auto f = option_flags::load(s);
  EXPECT_FALSE(f[18]);
  EXPECT_TRUE(f[17]);
  EXPECT_FALSE(f[1]);
  EXPECT_FALSE(f[5]);  // anything but "1" is off

  option_flags t = f;
  tick_option(t, firmware_check_flag, true);
  EXPECT_FALSE(t[firmware_check_flag]);
  EXPECT_FALSE(option_enabled(t, firmware_check_flag));
}

// Each listed pair excludes the other. A set partner disables the flag, ticking the flag clears
// the partner, and unticking re-enables the partner without setting it.
TEST(settings_store, exclusive_option_pairs) {
  const std::pair<int, int> pairs[] = {{0, 16}, {16, 0}, {11, 15}, {15, 11}, {2, 3}, {3, 2}};
  for (const auto& [flag, partner] : pairs) {
    EXPECT_EQ(exclusive_partner(flag), partner);
    option_flags f;
    f.on[partner] = true;
    EXPECT_FALSE(option_enabled(f, flag));
    tick_option(f, flag, true);
    EXPECT_TRUE(f[flag]);
    EXPECT_FALSE(f[partner]) << flag;
    EXPECT_FALSE(option_enabled(f, partner));
    tick_option(f, flag, false);
    EXPECT_TRUE(option_enabled(f, partner));
    EXPECT_FALSE(f[partner]);  // unticking does not bring the partner back
  }
  // Flags with no partner, including 19 and 100, change nothing else when ticked, even with every
  // flag on.
  for (int flag : {1, 4, 5, 17, 19, 100}) {
    EXPECT_EQ(exclusive_partner(flag), -1);
    option_flags f;
    f.on.fill(true);
    tick_option(f, flag, true);
    EXPECT_EQ(std::count(f.on.begin(), f.on.end(), true), option_flag_count) << flag;
    EXPECT_TRUE(option_enabled(f, flag));
  }

  option_flags both;
  for (int i : {0, 16, 11, 15, 2, 3, 18}) both.on[i] = true;
  // When both flags of a pair are on, resolve_exclusions keeps 0, 11 and 2 and clears 16, 15 and
  // 3. Flag 18 is cleared as well.
  resolve_exclusions(both);
  for (int i : {0, 11, 2}) EXPECT_TRUE(both[i]) << i;
  for (int i : {16, 15, 3, 18}) EXPECT_FALSE(both[i]) << i;
}

// One store reads the file at the start, and another writes firmwarescanner and com_updqkeys
// before the first one writes. The other's firmwarescanner survives, and for a key both put, the
// later write wins, giving 0 for com_updqkeys.
TEST(settings_store, a_write_keeps_what_another_program_wrote_since_this_one_read) {
  test_home home;
  store_raw(home, QStringLiteral("panewidth"), QStringLiteral("2000x"));
  // The desktop program reads the file when it starts and writes when it closes.
  settings_store window(ini_path(home));
  window.put(QStringLiteral("panewidth"), QStringLiteral("4000"));
  {
    // kavctl, meanwhile, on the same program folder.
    settings_store cli(ini_path(home));
    cli.put(QStringLiteral("firmwarescanner"), QStringLiteral("1.00.02"));
    cli.put(QStringLiteral("com_updqkeys"), QStringLiteral("1"));
    ASSERT_TRUE(cli.sync().ok());
  }
  window.put(QStringLiteral("com_updqkeys"), QStringLiteral("0"));
  ASSERT_TRUE(window.sync().ok());
  // Read from the file's text: this process's QSettings could answer from its memory.
  const QStringList lines = read_lines(ini_path(home)).value;
  EXPECT_TRUE(lines.contains("Tevor\\DAZAVI230LT\\settings\\firmwarescanner=1.00.02x"))
      << lines.join('\n').toStdString();
  // Values this program put are its own, the later write's.
  EXPECT_TRUE(lines.contains("Tevor\\DAZAVI230LT\\settings\\com_updqkeys=0x"));
  EXPECT_TRUE(lines.contains("Tevor\\DAZAVI230LT\\settings\\panewidth=4000x"));
  // No other file named settings.ini*, hidden or lock files included, is left in the folder.
  EXPECT_EQ(QDir(home.dir.path()).entryList({"settings.ini*"}, QDir::Files | QDir::Hidden),
            QStringList{"settings.ini"});
}

// Another holder of settings.ini.lock keeps sync waiting until it unlocks 300 ms later. The write
// then succeeds, after at least 250 ms.
TEST(settings_store, a_write_waits_for_another_programs_write) {
  test_home home;
  QLockFile other(ini_path(home) + ".lock");
  ASSERT_TRUE(other.tryLock(0));
  settings_store s(ini_path(home));
  s.put(QStringLiteral("loadlast"), QStringLiteral("1"));
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.unlock();
  });
  QElapsedTimer clock;
  clock.start();
  const auto written = s.sync();
  const qint64 waited = clock.elapsed();
  release.join();
  EXPECT_TRUE(written.ok()) << written.message().toStdString();
  EXPECT_GE(waited, 250);
  EXPECT_TRUE(read_lines(ini_path(home)).value.contains("Tevor\\DAZAVI230LT\\settings\\loadlast=1x"));
}
