// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdint>

#include "model/base/cp1252.h"
#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/formats/system_file.h"
#include "model/formats/uasd_reader.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::file_bytes;
using kav::test::fixture;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {

// A conventional system in slot n with a few channels and trunk-frequency rows.
void fill_conventional(scanner_model& m, int n) {
  // The system name comes out as this prefix followed by the slot number, so slot 3 is "Fire 3".
  EXPECT_TRUE(m.create_new_system(QStringLiteral("Fire "), 10, n, sys_class::conventional).ok());
  channel_grid grid = channel_grid::empty(u'C');
  grid.groups[0].rows[0] =
      QStringList{"154.4300", "Disp", "Off", "67.0", "Off", "Off", "On", "", "5.0", "FM", "PRI", "note"};
  grid.groups[0].rows[3] = QStringList{"155.0000", "Tac", "On", "", "", "", "", "", "", "Auto", "", ""};
  grid.groups[1].rows[0] = QStringList{"460.0250", "Ops", "", "023", "", "", "", "", "", "NFM", "", ""};
  for (int g = 10; g < 20; ++g) grid.groups[g].visible = false;
  ASSERT_TRUE(write_store(m.store_path(n), grid).ok());
  // Only trunk-frequency rows 1 and 200 are filled. Index 0 of a row is not written to the file,
  // so these rows start at index 1.
  m.slot(n).trkfr[1] = {"", "0851.0125", "", "1", "x", "y"};
  m.slot(n).trkfr[200] = {"", "0852.0000", "", "200", "", ""};
}

QStringList lines_of(const QString& path) { return read_lines(path).value; }

}  // namespace

// The file has a header, the system line, 20 group lines and 200 trunk-frequency lines, and ends
// with CR LF. Reading it into the first free slot (1) gives equal records and an identical store,
// and writing that slot again gives identical bytes.
TEST(system_file, conventional_round_trip_is_byte_identical) {
  test_home h;
  fill_conventional(h.model, 3);
  const QString first = h.path("fire.mem");
  ASSERT_TRUE(write_system_file(h.model, 3, first, false).ok());

  const QStringList lines = lines_of(first);
  EXPECT_TRUE(lines[0].startsWith("KAV246 MEM V1.03A - IMPORTANT: "));
  EXPECT_TRUE(lines[1].startsWith("SYSDATA#,\"Fire 3\",\"\",\"0\",\"2\""));
  EXPECT_EQ(lines.filter(QRegularExpression("^GROUPDATA#")).size(), 20);
  EXPECT_EQ(lines.filter(QRegularExpression("^TRKFR#\\d+,")).size(), 200);
  EXPECT_EQ(lines.last(), "TRKFR#200,\"0852.0000\",\"\",\"200\",\"\",\"\"");
  EXPECT_TRUE(file_bytes(first).endsWith("\r\n"));

  const auto added = add_system_from_file(h.model, first);
  ASSERT_TRUE(added.ok()) << added.message().toStdString();
  EXPECT_EQ(added.value, 1);
  EXPECT_EQ(h.model.slot(1).sys, h.model.slot(3).sys);
  EXPECT_EQ(h.model.slot(1).groups, h.model.slot(3).groups);
  EXPECT_EQ(h.model.slot(1).trkfr, h.model.slot(3).trkfr);
  EXPECT_EQ(file_bytes(h.model.store_path(1)), file_bytes(h.model.store_path(3)));
  EXPECT_EQ(h.model.slot(1).file_name, first);

  const QString second = h.path("again.mem");
  ASSERT_TRUE(write_system_file(h.model, 1, second, false).ok());
  EXPECT_EQ(file_bytes(first), file_bytes(second));
}

// A race system has its own header, 99 group lines, no trunk frequencies and two "R," lines. Read
// back, it keeps type "12" and class "3", and its store counts 99 groups.
TEST(system_file, race_system_has_its_own_header_99_groups_and_no_trunk_frequencies) {
  test_home h;
  EXPECT_TRUE(h.model.create_new_system(QStringLiteral("Race "), 5, 1, sys_class::race).ok());
  const QString path = h.path("race.mem");
  ASSERT_TRUE(write_system_file(h.model, 1, path, false).ok());
  const QStringList lines = lines_of(path);
  EXPECT_TRUE(lines[0].startsWith("KAV330R MEM V1.00"));
  EXPECT_EQ(lines.filter(QRegularExpression("^GROUPDATA#")).size(), 99);
  EXPECT_TRUE(lines.filter("TRKFR").isEmpty());
  EXPECT_TRUE(lines.filter(QRegularExpression("^R,")).size() == 2);

  const auto added = add_system_from_file(h.model, path);
  ASSERT_TRUE(added.ok()) << added.message().toStdString();
  EXPECT_EQ(h.model.slot(added.value).sys[sysdata::type], "12");
  EXPECT_EQ(h.model.slot(added.value).sys[sysdata::sys_class], "3");
  EXPECT_EQ(read_store_counts(h.model.store_path(added.value)).value.lines.size(), 99u);
  const QString again = h.path("race2.mem");
  ASSERT_TRUE(write_system_file(h.model, added.value, again, false).ok());
  EXPECT_EQ(file_bytes(path), file_bytes(again));
}

TEST(system_file, trunk_system_round_trip_keeps_trunk_records) {
  test_home h;
  EXPECT_TRUE(h.model.create_new_system(QStringLiteral("Trunk "), 2, 1, sys_class::trunk).ok());
  auto& s = h.model.slot(1);
  s.sys[sysdata::type] = "7";
  // Fills every trunk-system field, 1 to trsdata::count, with a distinct value so a lost or
  // shifted field shows.
  for (int f = 1; f <= trsdata::count; ++f) s.trs[f] = QString::number(f * 3);
  const QString path = h.path("trunk.mem");
  ASSERT_TRUE(write_system_file(h.model, 1, path, false).ok());
  const auto added = add_system_from_file(h.model, path);
  ASSERT_TRUE(added.ok()) << added.message().toStdString();
  EXPECT_EQ(h.model.slot(added.value).trs, s.trs);
  EXPECT_EQ(h.model.slot(added.value).sys[sysdata::type], "7");
  EXPECT_EQ(read_store_counts(h.model.store_path(added.value)).value.kind, u'T');
  const QString again = h.path("trunk2.mem");
  ASSERT_TRUE(write_system_file(h.model, added.value, again, false).ok());
  EXPECT_EQ(file_bytes(path), file_bytes(again));
}

TEST(system_file, uasd_imported_trunk_system_round_trip_is_byte_identical) {
  test_home h;
  ASSERT_TRUE(import_uasd(h.model, 1, fixture("uasd/county_p25.usd")).added);
  const QString first = h.path("p25.mem");
  ASSERT_TRUE(write_system_file(h.model, 1, first, false).ok());
  const auto added = add_system_from_file(h.model, first);
  ASSERT_TRUE(added.ok()) << added.message().toStdString();
  EXPECT_EQ(h.model.slot(added.value).sys[sysdata::type], "3");
  EXPECT_EQ(h.model.slot(added.value).trkfr, h.model.slot(1).trkfr);
  const QString second = h.path("p25-again.mem");
  ASSERT_TRUE(write_system_file(h.model, added.value, second, false).ok());
  EXPECT_EQ(file_bytes(first), file_bytes(second));
}

// Older conventional lines gain an empty value at index 8. Later values move up one, so store[3]'s
// "5.0" ends at index 9. Type 5 is read as "0", and each trunk-frequency row takes only its first
// three values.
TEST(system_file, version_101_conventional_lines_get_an_empty_alert_level) {
  test_home h;
  ASSERT_TRUE(read_system_file(h.model, 1, fixture("mem/v101_conv.mem")).ok());
  const QStringList store = lines_of(h.model.store_path(1));
  ASSERT_EQ(store.size(), 5);
  EXPECT_EQ(store[2],
            "CHN,\"154.4300\",\"Dispatch\",\"Off\",\"67.0\",\"Off\",\"Off\",\"On\",\"\",\"\",\"FM\",\"PRI\",\"main\"");
  EXPECT_EQ(line_field(store[3], 9, 12), "5.0");
  EXPECT_EQ(line_field(store[4], 8, 12), "");
  const auto& s = h.model.slot(1);
  EXPECT_EQ(s.sys[sysdata::type], "0") << "type 5 is not kept";
  EXPECT_EQ(s.trkfr[1][1], "0851.0001");
  EXPECT_EQ(s.trkfr[200][1], "0851.0200");
  EXPECT_EQ(s.trkfr[200][3], "200");
  EXPECT_EQ(s.trkfr[7][4], "") << "three fields per row only";
}

TEST(system_file, version_101_trunk_lines_get_alert_level_and_priority) {
  test_home h;
  ASSERT_TRUE(read_system_file(h.model, 1, fixture("mem/v101_trunk.mem")).ok());
  const QStringList store = lines_of(h.model.store_path(1));
  ASSERT_EQ(store.size(), 3);
  // A trunk line from this version gains two empty values before its last one.
  EXPECT_EQ(store[2], "CHN,\"1234\",\"Dispatch\",\"Off\",\"On\",\"\",\"\",\"ops\"");
}

TEST(system_file, version_102_reads_99_groups_without_trunk_frequencies) {
  test_home h;
  ASSERT_TRUE(read_system_file(h.model, 1, fixture("mem/v102_race.mem")).ok());
  const auto& s = h.model.slot(1);
  EXPECT_EQ(s.groups[99][groupdata::name], "Car99");
  EXPECT_EQ(s.sys[sysdata::type], "12");
  const QStringList store = lines_of(h.model.store_path(1));
  ASSERT_EQ(store.size(), 3);
  // A race channel line ends with 13 values: index 8 is empty and the last value moves to index
  // 12.
  EXPECT_EQ(split_reply(store[2]).size(), 13);
  EXPECT_EQ(line_field(store[2], 8, 12), "");
  EXPECT_EQ(line_field(store[2], 12, 12), "car 1");
}

TEST(system_file, refused_markers_and_missing_files) {
  test_home h;
  const struct {
    const char* header;
    bool accepted;
  } cases[] = {
      {"KAV246 MEM V1.04 - IMPORTANT: newer", false},
      {"some other file", false},
      {"", false},
      {"junk KAV246 MEM V1.03 anywhere in the line", true},
  };
  // A newer version, an unknown first line and an empty one are refused with the path and
  // incompatible_text, and no system is added. A known marker anywhere in the first line is
  // enough. Each case starts from a cleared model.
  for (const auto& c : cases) {
    write_bytes(h.path("x.mem"), QByteArray(c.header) + "\r\nSYSDATA#,\"A\"\r\n");
    const auto added = add_system_from_file(h.model, h.path("x.mem"));
    if (c.accepted) EXPECT_TRUE(added.ok()) << c.header;
    else
      EXPECT_EQ(added.texts(), QStringList{h.path("x.mem") + ": " + QString::fromUtf16(incompatible_text)}) << c.header;
    EXPECT_EQ(h.model.systems().size(), c.accepted ? 1u : 0u) << c.header;
    h.model.clear_everything();
  }
  EXPECT_EQ(read_system_file(h.model, 1, h.path("none.mem")).texts(), QStringList{"Not found: " + h.path("none.mem")});
  // A missing file gives slot 0, which callers take to mean no system was added.
  EXPECT_EQ(add_system_from_file(h.model, h.path("none.mem")).value, 0);
}

TEST(system_file, only_a_line_that_begins_with_trkfr_ends_the_channel_section) {
  test_home h;
  fill_conventional(h.model, 1);
  const QByteArray store = file_bytes(h.model.store_path(1));
  // The channel named Tac is renamed to text containing TRKFR. Its line still begins with CHN, so
  // it stays a channel and the trunk-frequency rows are read unchanged.
  for (const char* name : {"TRKFR test", "xTRKFRx", "TRKFR#1"}) {
    QByteArray bytes = system_file_bytes(h.model, 1).value;
    bytes.replace("\"Tac\"", QByteArray("\"") + name + '"');
    write_bytes(h.path("t.mem"), bytes);
    h.model.clear_slot(2);
    ASSERT_TRUE(read_system_file(h.model, 2, h.path("t.mem")).ok()) << name;
    QByteArray expected_store = store;
    expected_store.replace("\"Tac\"", QByteArray("\"") + name + '"');
    EXPECT_EQ(file_bytes(h.model.store_path(2)), expected_store) << name;
    EXPECT_EQ(h.model.slot(2).trkfr, h.model.slot(1).trkfr) << name;
    EXPECT_EQ(system_file_bytes(h.model, 2).value, bytes) << name;
  }
}

TEST(system_file, any_line_ends_give_the_same_system_as_cr_lf) {
  test_home h;
  fill_conventional(h.model, 1);
  const QByteArray crlf = system_file_bytes(h.model, 1).value;
  const QByteArray store = file_bytes(h.model.store_path(1));
  // LF alone or CR alone is used instead of CR LF, with the final line end dropped. Both still
  // give the same store, and writing again gives CR LF again.
  for (const char* end : {"\n", "\r"}) {
    QByteArray bytes = crlf;
    bytes.replace("\r\n", end);
    write_bytes(h.path("ends.mem"), bytes.chopped(1));  // the last line end missing too
    h.model.clear_slot(2);
    ASSERT_TRUE(read_system_file(h.model, 2, h.path("ends.mem")).ok());
    EXPECT_EQ(file_bytes(h.model.store_path(2)), store) << int(end[0]);
    EXPECT_EQ(system_file_bytes(h.model, 2).value, crlf) << int(end[0]);
  }
}

TEST(system_file, channels_that_cannot_be_stored_are_reported) {
  test_home h;
  fill_conventional(h.model, 1);
  write_bytes(h.path("f.mem"), system_file_bytes(h.model, 1).value);
  // With writes held to 100 bytes, the store cannot be written, and the one problem is the text
  // store_failed_text makes for that file.
  const kav::test::file_size_limit disk_full(100);
  EXPECT_EQ(read_system_file(h.model, 2, h.path("f.mem")).texts(),
            QStringList{store_failed_text(h.model, h.path("f.mem"))});
}

TEST(system_file, failed_save_keeps_the_old_file_logs_and_leaves_an_emergency_copy) {
  test_home h;
  fill_conventional(h.model, 1);
  const QString missing_folder = h.path("nope/fire.mem");
  // The folder does not exist, so the save fails with error 76. It writes a six-line save.err
  // giving the error, the target and the slot, and leaves one emergency copy holding exactly the
  // system's bytes.
  const auto r = write_system_file(h.model, 1, missing_folder, false);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_TRUE(
      r.what().startsWith(missing_folder + " NOT SAVED! Error while saving:76 Selected Path/Folder does not exist."));
  EXPECT_TRUE(r.what().contains("A backup file was saved in "));
  const QStringList log = lines_of(h.paths.emergency() + "/save.err");
  ASSERT_EQ(log.size(), 6);
  EXPECT_EQ(log[2], "err=76");
  EXPECT_EQ(log[3], "file=" + missing_folder);
  EXPECT_EQ(log[5], "index=1");
  const QStringList copies = QDir(h.paths.emergency()).entryList({"back*D*.mem"});
  ASSERT_EQ(copies.size(), 1);
  EXPECT_EQ(file_bytes(h.paths.emergency() + "/" + copies[0]), system_file_bytes(h.model, 1).value);

  // A target that cannot be replaced keeps its previous content.
  const QString folder_as_file = h.path("taken");
  QDir().mkpath(folder_as_file);
  // The target is a folder, so it cannot be replaced and stays a folder.
  EXPECT_FALSE(write_system_file(h.model, 1, folder_as_file, false).ok());
  EXPECT_TRUE(QFileInfo(folder_as_file).isDir());
}

TEST(system_file, a_store_that_cannot_be_read_is_never_written_as_an_empty_one) {
  test_home h;
  fill_conventional(h.model, 1);
  const QString path = h.path("fire.mem");
  ASSERT_TRUE(write_system_file(h.model, 1, path, true).ok());
  const QByteArray before = file_bytes(path);
  ASSERT_TRUE(QFile::remove(h.model.store_path(1)));
  // A folder where the store belongs cannot be read. Both modes then refuse to save instead of
  // writing an empty channel list over the saved file, and only the non-silent message says NOT
  // SAVED.
  ASSERT_TRUE(QDir().mkpath(h.model.store_path(1)));  // there, but no file to read
  for (const bool silent : {true, false}) {
    const auto r = write_system_file(h.model, 1, path, silent);
    ASSERT_EQ(r.problems.size(), 1u) << silent;
    EXPECT_EQ(r.what().startsWith(path + " NOT SAVED!"), !silent) << r.what().toStdString();
    EXPECT_EQ(file_bytes(path), before) << silent;
  }
  // A slot that never had a store is written with an empty one.
  ASSERT_TRUE(QDir(h.model.store_path(1)).removeRecursively());
  // Once the folder is gone, the slot counts as having no store, and the file is rewritten with an
  // empty one.
  EXPECT_TRUE(write_system_file(h.model, 1, path, true).ok());
  EXPECT_NE(file_bytes(path), before);
}

TEST(system_file, silent_failure_shows_and_writes_nothing) {
  test_home h;
  fill_conventional(h.model, 1);
  const auto r = write_system_file(h.model, 1, h.path("nope/fire.mem"), true);
  // The problem is the path and the system's reason, not the user's message.
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].where, h.path("nope/fire.mem"));
  EXPECT_FALSE(r.what().contains("NOT SAVED"));
  EXPECT_FALSE(QFile::exists(h.paths.emergency() + "/save.err"));
}

TEST(system_file, bare_extension_is_saved_as_dar246) {
  test_home h;
  fill_conventional(h.model, 1);
  const QString old = QDir::currentPath();
  QDir::setCurrent(h.dir.path());
  // A bare ".mem" is saved as dar246.mem in the current folder. The current folder is put back
  // before any check can fail.
  const auto r = write_system_file(h.model, 1, ".mem", false);
  QDir::setCurrent(old);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.value, QDir(h.dir.path()).filePath("dar246.mem"));
  EXPECT_TRUE(QFile::exists(h.path("dar246.mem")));
}

TEST(system_file, damaged_files_never_crash_and_leave_missing_values_empty) {
  test_home h;
  fill_conventional(h.model, 1);
  const QByteArray good = system_file_bytes(h.model, 1).value;
  // Cut files, huge runs of one character, many blank lines before a trunk-frequency line, bytes
  // outside plain text, a header that is not text, and fixed repeatable junk after a header.
  const QByteArray damaged[] = {
      good.left(good.size() / 3),
      good.left(40),
      QByteArray("KAV246 MEM V1.03A\r\n") + QByteArray(1 << 20, 'x'),
      QByteArray("KAV246 MEM V1.03A\r\n") + QByteArray(5000, '"'),
      QByteArray("KAV246 MEM V1.03A\n") + QByteArray(200000, ','),
      QByteArray("KAV246 MEM V1.01\r\n") + QByteArray(100000, '\n') + "TRKFR#1",
      QByteArray("KAV246 MEM V1.01\r\nC,\r\nCHN,\r\nT,\r\nCHN,\x80\xff\r\n"),
      QByteArray("KAV246 MEM V1.03A\r\nTRKFR#1,\"\r\n"),
      QByteArray("\xff\xfe\x00\x01KAV330R MEM V1.00", 20),
      [] {
        QByteArray junk(4096, 0);
        for (int i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919) % 256);
        return QByteArray("KAV246 MEM V1.03A\r\n") + junk;
      }(),
  };
  for (const QByteArray& bytes : damaged) {
    write_bytes(h.path("d.mem"), bytes);
    h.model.clear_slot(2);
    (void)read_system_file(h.model, 2, h.path("d.mem"));  // refused or taken, the slot must still write
    EXPECT_TRUE(write_system_file(h.model, 2, h.path("d2.mem"), true).ok());
  }
  // The file is cut just before the first group line. Reading still works: the system name is kept
  // and group names stay empty.
  write_bytes(h.path("cut.mem"), good.left(good.indexOf("GROUPDATA#")));
  ASSERT_TRUE(read_system_file(h.model, 3, h.path("cut.mem")).ok());
  EXPECT_EQ(h.model.slot(3).sys[sysdata::name], "Fire 1");
  EXPECT_EQ(h.model.slot(3).groups[1][groupdata::name], "");
}

namespace {

// A system file as converting it gives it (empty when it is refused).
QByteArray converted(test_home& h, const QByteArray& bytes) {
  write_bytes(h.path("in.mem"), bytes);
  const int slot = add_system_from_file(h.model, h.path("in.mem")).value;
  if (slot == 0) return {};
  const QByteArray out = system_file_bytes(h.model, slot).value;
  h.model.remove_system(slot);
  h.model.clear_slot(slot);
  return out;
}

// Deterministic damage: cuts, deleted and inserted quotes, commas and line
// ends, junk bytes.
std::vector<QByteArray> damaged_variants(const QByteArray& good, unsigned seed) {
  std::vector<QByteArray> out;
  std::uint32_t state = seed;
  // A fixed linear step: the same seed always gives the same damage. The result is taken from bits
  // 8 and up, reduced below `below`.
  const auto next = [&state](int below) {
    state = state * 1103515245u + 12345u;
    return int((state >> 8) % std::uint32_t(below));
  };
  const auto positions_of = [&good](char c) {
    std::vector<int> at;
    for (int i = 0; i < good.size(); ++i)
      if (good[i] == c) at.push_back(i);
    return at;
  };
  const std::vector<int> quotes = positions_of('"'), commas = positions_of(','), ends = positions_of('\n');
  // 13 rounds of 8 kinds of damage give 104 variants for each fixture.
  for (int i = 0; i < 13; ++i) {
    out.push_back(good.left(next(int(good.size()))));
    out.push_back(QByteArray(good).remove(quotes[next(int(quotes.size()))], 1));
    out.push_back(QByteArray(good).insert(next(int(good.size())), '"'));
    out.push_back(QByteArray(good).remove(commas[next(int(commas.size()))], 1));
    out.push_back(QByteArray(good).insert(next(int(good.size())), ','));
    const char* breaks[] = {"\r", "\n", "\r\n"};
    out.push_back(QByteArray(good).insert(next(int(good.size())), breaks[next(3)]));
    out.push_back(QByteArray(good).remove(ends[next(int(ends.size()))], 1));
    QByteArray junk(1 + next(8), 0);
    for (char& b : junk) b = char(next(256));
    out.push_back(QByteArray(good).insert(next(int(good.size())), junk));
  }
  return out;
}

}  // namespace

// Each fixture gets its own seed. A damaged file that is accepted once must come through a second
// conversion unchanged, and at least 300 variants must be accepted across all fixtures.
TEST(system_file, converting_a_converted_damaged_file_changes_nothing) {
  test_home h;
  int accepted = 0;
  unsigned seed = 1;
  for (const QString& name : QDir(fixture("mem")).entryList({"*.mem"}, QDir::Files, QDir::Name)) {
    for (const QByteArray& bytes : damaged_variants(file_bytes(fixture("mem/" + name)), seed++)) {
      const QByteArray once = converted(h, bytes);
      if (once.isEmpty()) continue;
      ++accepted;
      EXPECT_EQ(converted(h, once), once) << name.toStdString() << " damaged as:\n" << bytes.toStdString();
    }
  }
  EXPECT_GT(accepted, 300) << accepted;
}

TEST(system_file, a_missing_closing_quote_spoils_only_its_own_line) {
  test_home h;
  QByteArray bytes = file_bytes(fixture("mem/v101_conv.mem"));
  const QByteArray intact = "\"1\"\r\nGROUPDATA#,\"Group2\"";
  ASSERT_TRUE(bytes.contains(intact));
  // Drops the closing quote of the last value before the second group line.
  bytes.replace(intact, "\"1\r\nGROUPDATA#,\"Group2\"");
  write_bytes(h.path("damaged.mem"), bytes);
  const int slot = add_system_from_file(h.model, h.path("damaged.mem")).value;
  ASSERT_NE(slot, 0);
  const system_slot& s = h.model.slot(slot);
  // The damage stays on its own line: both groups still read as in use, and Group2 keeps its name.
  EXPECT_EQ(s.groups[1][groupdata::in_use], "1");
  EXPECT_EQ(s.groups[2][groupdata::name], "Group2");
  EXPECT_EQ(s.groups[2][groupdata::in_use], "1");
  const QByteArray once = system_file_bytes(h.model, slot).value;
  // After writing, every line holds an even number of quotes, so no quote runs on into the next
  // line.
  for (const QString& line : split_lines(from_cp1252(once))) EXPECT_EQ(line.count(u'"') % 2, 0) << line.toStdString();
}
