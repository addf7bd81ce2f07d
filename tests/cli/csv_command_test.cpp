// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl csv end to end: the binary is run as a user would run it.
#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QTemporaryDir>

#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/formats/system_file.h"
#include "support/run_program.h"
#include "support/test_home.h"

using namespace kav;
using kav::test::fixture;
using kav::test::run_result;
using kav::test::test_home;
using kav::test::write_bytes;

namespace {

struct csv_command : ::testing::Test {
  QTemporaryDir home;

  run_result run(const QStringList& args) { return kav::test::run_kavctl(args, home.path()); }
  QString path(const QString& name) const { return home.path() + u'/' + name; }
};

// The filled rows of every group in use, values 1..11 (what the export carries), group by group.
std::vector<std::vector<QStringList>> channels_of(const QString& mem) {
  // A fresh test_home is used for each call, so reading two files in one test never mixes their
  // slots. The EXPECT only reports a failed read together with the file name. The function still
  // goes on and returns whatever the store holds.
  test_home h;
  EXPECT_TRUE(read_system_file(h.model, 1, mem).ok()) << mem.toStdString();
  const auto store = load_store(h.model.store_path(1), u'C');
  std::vector<std::vector<QStringList>> out;
  for (const auto& g : store.value.groups) {
    // Only groups in use are returned, so the outer size is the number of groups the file really
    // carries.
    if (!g.visible) continue;
    std::vector<QStringList> rows;
    // Only the stored lines are taken, and mid(0, 11) keeps values 0 to 10. A row with 15 values
    // gives 11, and a shorter row is kept whole.
    for (int r = 0; r < channel_grid::stored_lines(g); ++r) rows.push_back(g.rows[r].mid(0, 11));
    out.push_back(rows);
  }
  return out;
}

}  // namespace

TEST_F(csv_command, round_trip_keeps_the_channels) {
  const QString mem = fixture("mem/v101_conv.mem");
  auto r = run({"csv", "export", mem, "-o", path("a.csv")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  r = run({"csv", "import", path("a.csv"), "-o", path("b.mem")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // The import must map the header that the export wrote onto all twelve named columns. If any
  // column were guessed differently, the round trip could still pass while a column was lost.
  EXPECT_TRUE(
      r.err.contains("a.csv: columns row,freq,name,lockout,tone,tone-lockout,att,alert,alert-level,step,mode,priority "
                     "(from its header)"))
      << r.err.toStdString();
  const auto before = channels_of(mem);
  // Without this check, two empty results would compare equal and the round trip would prove
  // nothing.
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(channels_of(path("b.mem")), before);
}

TEST_F(csv_command, export_one_group) {
  auto r = run({"csv", "export", fixture("mem/v101_conv.mem"), "--group", "1", "-o", path("g.csv")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = read_lines(path("g.csv")).value;
  // The first line identifies the export and the second names the columns, so the first channel is
  // at index 2.
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "Tevor,Export Data USC230");
  EXPECT_TRUE(lines[2].startsWith("1,\"154.4300\",\"Dispatch\"")) << lines[2].toStdString();
  // The export ends its lines with CR LF.
  EXPECT_TRUE(test::file_bytes(path("g.csv")).contains("\r\n"));
}

TEST_F(csv_command, export_of_a_uasd_file_lists_what_its_import_left_out) {
  write_bytes(path("odd.usd"), "SystemCT,CNV,Odd,1\nCGroup,G\nTGID,T,100\nChannel,Kept,01550000\n");
  const auto r = run({"csv", "export", path("odd.usd"), "-o", path("odd.csv")});
  // The export still writes its file but exits 1, because reading the .usd left the talk-group
  // line out. That line is reported by its number in the source file.
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("kavctl csv export: line 3: talk-group ID \"T\" not imported: the system is conventional"))
      << r.err.toStdString();
  EXPECT_TRUE(read_lines(path("odd.csv")).value.value(2).startsWith("1,\"0155.0000\",\"Kept\""));
}

TEST_F(csv_command, import_lists_problems_by_line_and_fails) {
  write_bytes(path("in.csv"), "Frequency,Name\n154.43,Good\nabc,Bad\n,NoFreq\n155.1,Also good\n");
  const auto r = run({"csv", "import", path("in.csv"), "--name", "Mine", "-o", path("out.mem")});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("in.csv line 3: frequency \"abc\" not understood; row not imported"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("in.csv line 4: no frequency; row not imported"));
  EXPECT_TRUE(r.err.contains("; 2 left out (listed above)")) << r.err.toStdString();
  // What could be read is written all the same.
  const auto channels = channels_of(path("out.mem"));
  // The failing run still writes out.mem with the two good rows. "Also good" is the second row,
  // and value 1 is the name.
  ASSERT_EQ(channels.size(), 1u);
  ASSERT_EQ(channels[0].size(), 2u);
  EXPECT_EQ(channels[0][1].value(1), "Also good");
}

TEST_F(csv_command, changed_values_are_listed_without_failing) {
  write_bytes(path("in.csv"), "Frequency,Name,Tone\n100.1,Radio,67.1\n");
  const auto r = run({"csv", "import", path("in.csv"), "-o", path("out.mem")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // Values the scanner cannot take are replaced and listed, but the exit code stays 0. Here both
  // the frequency and the tone of the one row are changed.
  EXPECT_TRUE(r.err.contains("in.csv line 2: frequency 100.1 is not one the scanner takes; stored as 87.9000"));
  EXPECT_TRUE(r.err.contains("in.csv line 2: tone 67.1 is not in the tables; stored as 67.0"));
  EXPECT_TRUE(r.err.contains("1 channels); 2 values changed (listed above)")) << r.err.toStdString();
}

TEST_F(csv_command, stated_columns_replace_the_guess) {
  write_bytes(path("in.csv"), "Dispatch,x,154.4300\nTac,y,155.1000\n");
  // An empty entry in --columns becomes "skip", as the reported mapping shows. Stating the columns
  // also means the first line is not taken as a header, so both lines become channels.
  auto r = run({"csv", "import", path("in.csv"), "--columns", "name,,freq", "-o", path("out.mem")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("in.csv: columns name,skip,freq"));
  const auto channels = channels_of(path("out.mem"));
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0][1].mid(0, 2), (QStringList{"155.1000", "Tac"}));
}

TEST_F(csv_command, errors_and_exit_codes) {
  write_bytes(path("words.csv"), "a,b\nc,d\n");
  write_bytes(path("ids.csv"), "Tevor,Export Data USC230\n#,Trunk ID,Name\n1,\"1201\",\"Dispatch\"\n");
  struct row {
    QStringList args;
    int code;
    const char* message;
  };
  const row rows[] = {
      {{"csv"}, 2, "kavctl csv: give export or import"},
      {{"csv", "frob", "x", "-o", "y"}, 2, "kavctl csv: give export or import"},
      {{"csv", "export", fixture("mem/v101_conv.mem")}, 2, "kavctl csv export: give one system file and -o OUT"},
      {{"csv", "export", "a.mem", "b.mem", "-o", "c.csv"}, 2, "give exactly one system file"},
      {{"csv", "export", fixture("mem/v101_conv.mem"), "--group", "x", "-o", "c.csv"},
       2,
       "--group takes a group number"},
      {{"csv", "export", fixture("mem/v101_conv.mem"), "--group", "9", "-o", "c.csv"}, 1, "group 9 is not in use"},
      {{"csv", "export", "missing.mem", "-o", "c.csv"}, 1, "Not found"},
      {{"csv", "import", "x.csv", "--columns", "freq,wat", "-o", "c.mem"}, 2, "--columns: unknown column \"wat\""},
      {{"csv", "import", "missing.csv", "-o", "c.mem"}, 1, "missing.csv: cannot be read; nothing written"},
      {{"csv", "import", "words.csv", "-o", "c.mem"},
       1,
       "no column looks like frequencies; name the columns with --columns"},
      {{"csv", "import", "ids.csv", "-o", "c.mem"},
       1,
       "ids.csv: holds talk-group IDs; only conventional channels can be imported"},
  };
  // Relative .csv and .mem names are moved into the test's home, and absolute fixture paths are
  // left as they are. x.csv is never created, so that case has to fail on --columns alone.
  for (const auto& r : rows) {
    QStringList args = r.args;
    for (auto& a : args)
      if (a.endsWith(".csv") || a.endsWith(".mem"))
        if (!a.startsWith('/')) a = path(a);
    const auto result = run(args);
    EXPECT_EQ(result.code, r.code) << r.args.join(' ').toStdString() << "\n" << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromLatin1(r.message))) << result.err.toStdString();
  }
  // No case, failing with code 1 or 2, may leave an output file behind.
  EXPECT_FALSE(QFile::exists(path("c.csv")));
  EXPECT_FALSE(QFile::exists(path("c.mem")));
}

TEST_F(csv_command, a_quote_left_open_spoils_only_its_own_line) {
  write_bytes(path("u.csv"), "154.4300,\"Dispatch,67.0,FM\n155.1000,Tac,,NFM\n460.0250,Fire,023,AM\n");
  auto r = run({"csv", "import", path("u.csv"), "-o", path("u.mem")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(
      r.err.contains("u.csv line 1: a quote is not closed by the line end; the line was split at every comma\n"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("(1 group, 3 channels); 1 value changed")) << r.err.toStdString();
  const auto channels = channels_of(path("u.mem"));
  ASSERT_EQ(channels.size(), 1u);
  ASSERT_EQ(channels[0].size(), 3u);
  const QStringList expected[] = {
      {"154.4300", "Dispatch", "67.0", "FM"}, {"155.1000", "Tac", "", "NFM"}, {"460.0250", "Fire", "023", "AM"}};
  for (int i = 0; i < 3; ++i) {
    const QStringList& row = channels[0][std::size_t(i)];
    // Index 0 is the frequency, 1 the name, 3 the tone and 9 the mode, the same places the tone
    // test below reads.
    EXPECT_EQ((QStringList{row[0], row[1], row[3], row[9]}), expected[i]);
  }

  // A line the open quote leaves without a frequency is listed and fails the import.
  write_bytes(path("v.csv"), "154.4300,Dispatch\n\"abc,Bad\n155.1000,Tac\n");
  // Here the opening quote belongs to the frequency cell, so that line is left out and the run
  // exits 1. The lines around it are still imported.
  r = run({"csv", "import", path("v.csv"), "-o", path("v.mem")});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains("v.csv line 2: frequency \"abc\" not understood; row not imported"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("(1 group, 2 channels); 1 left out")) << r.err.toStdString();
}

TEST_F(csv_command, a_line_of_millions_of_commas_is_cut_and_said_once) {
  // The first line has about three million empty cells. It must be cut to 100 cells with one
  // warning, and stderr must stay under 2000 characters.
  write_bytes(path("wide.csv"), "154.4300,Wide" + QByteArray(3'000'000, ',') + "\n155.1000,Narrow\n");
  const auto r = run({"csv", "import", path("wide.csv"), "-o", path("wide.mem")});
  // Only the first 2000 characters of stderr are printed on failure, so a runaway message cannot
  // flood the log.
  EXPECT_EQ(r.code, 0) << r.err.left(2000).toStdString();
  EXPECT_LT(r.err.size(), 2000) << r.err.left(2000).toStdString();
  EXPECT_EQ(r.err.count("more than 100 cells"), 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("wide.csv line 1: more than 100 cells; only the first 100 were read"));
  EXPECT_TRUE(r.err.contains("(1 group, 2 channels)")) << r.err.toStdString();
}

TEST_F(csv_command, rows_past_a_groups_end_are_counted_as_left_out_in_one_line) {
  QByteArray text = "Frequency,Name\n";
  for (int i = 1; i <= 250; ++i) text += "154.4300,Ch" + QByteArray::number(i) + "\n";
  write_bytes(path("rows250.csv"), text);
  const auto r = run({"csv", "import", path("rows250.csv"), "-o", path("rows250.mem")});
  EXPECT_EQ(r.code, 1);
  // Once the group is full, the 50 remaining rows are left out, which is exit 1. They are reported
  // in one message naming the first and last line, not in 50 messages, and the group takes the
  // file's base name.
  EXPECT_TRUE(r.err.contains("(1 group, 200 channels); 50 left out (listed above)")) << r.err.toStdString();
  EXPECT_EQ(r.err.count("not imported"), 1) << r.err.toStdString();
  EXPECT_TRUE(
      r.err.contains("rows250.csv line 202: channel \"Ch201\" and 49 after it (to rows250.csv line 251) not "
                     "imported: group \"rows250\" already holds 200 channels"))
      << r.err.toStdString();
  const auto channels = channels_of(path("rows250.mem"));
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].size(), 200u);
}

TEST_F(csv_command, a_utf16_file_with_a_byte_order_mark_is_read_as_utf16) {
  // U+2C41 is the bytes 0x2C 0x41 in UTF-16: read as single bytes, it would hold a comma.
  for (const auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
    QStringEncoder encode(encoding, QStringEncoder::Flag::WriteBom);
    // The CRLF line ends are encoded too. Both byte orders must give the same channel.
    write_bytes(path("u16.csv"), encode.encode(QString::fromUtf8("Frequency,Name\r\n154.4300,Tac \u2C41One\r\n")));
    const auto r = run({"csv", "import", path("u16.csv"), "-o", path("u16.mem")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const auto channels = channels_of(path("u16.mem"));
    ASSERT_EQ(channels.size(), 1u);
    ASSERT_EQ(channels[0].size(), 1u);
    // One row and one name cell show that the line was not split at the bytes 0x2C 0x41. The
    // character itself is absent from the stored name.
    EXPECT_EQ(channels[0][0].mid(0, 2), (QStringList{"154.4300", "Tac One"}));
  }
}

// A header with Location, Name, Frequency, ... Tone, rToneFreq, cToneFreq,
// DtcsCode: "Tone" holds the kind of tone, the tone is in the column it names.
TEST_F(csv_command, tone_kind_columns_give_the_tone_their_kind_names) {
  const auto r = run({"csv", "import", fixture("csv/tone_kinds.csv"), "-o", path("tones.mem")});
  // Frequency, name and mode are found by their header names, and the tone columns are mapped by
  // kind. Unknown headers become skip.
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(
      r.err.contains("columns skip,name,freq,skip,skip,tone-mode,repeater-tone,squelch-tone,dcs-code,skip,"
                     "mode,skip,skip,comment"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("tone_kinds.csv line 6: tone mode \"Cross\" not understood; tone left empty"))
      << r.err.toStdString();
  const auto channels = channels_of(path("tones.mem"));
  ASSERT_EQ(channels.size(), 1u);
  ASSERT_EQ(channels[0].size(), 5u);
  const std::pair<const char*, const char*> expected[] = {
      {"Repeater", "100.0"}, {"Squelch", "127.3"}, {"Digital", "047"}, {"Open", ""}, {"Crossed", ""}};
  for (std::size_t i = 0; i < 5; ++i) {
    // Each row's name states its tone kind. Index 3 holds the tone taken from the column that kind
    // names, and it is empty for the open row and for the row whose mode was not understood.
    EXPECT_EQ(channels[0][i].value(1), expected[i].first);
    EXPECT_EQ(channels[0][i].value(3), expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(channels[0][1].value(9), "NFM");
}
