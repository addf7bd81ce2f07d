// kavctl csv end to end: the binary is run as a user would run it.
#include <gtest/gtest.h>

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
  test_home h;
  EXPECT_TRUE(read_system_file(h.model, 1, mem).ok()) << mem.toStdString();
  const auto store = load_store(h.model.store_path(1), u'C');
  std::vector<std::vector<QStringList>> out;
  for (const auto& g : store.value.groups) {
    if (!g.visible) continue;
    std::vector<QStringList> rows;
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
  EXPECT_TRUE(
      r.err.contains("a.csv: columns row,freq,name,lockout,tone,tone-lockout,att,alert,alert-level,step,mode,priority "
                     "(from its header)"))
      << r.err.toStdString();
  const auto before = channels_of(mem);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(channels_of(path("b.mem")), before);
}

TEST_F(csv_command, export_one_group) {
  auto r = run({"csv", "export", fixture("mem/v101_conv.mem"), "--group", "1", "-o", path("g.csv")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = read_lines(path("g.csv")).value;
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "Tevor,Export Data USC230");
  EXPECT_TRUE(lines[2].startsWith("1,\"154.4300\",\"Dispatch\"")) << lines[2].toStdString();
  EXPECT_TRUE(test::file_bytes(path("g.csv")).contains("\r\n"));
}

TEST_F(csv_command, export_of_a_uasd_file_lists_what_its_import_left_out) {
  write_bytes(path("odd.usd"), "SystemCT,CNV,Odd,1\nCGroup,G\nTGID,T,100\nChannel,Kept,01550000\n");
  const auto r = run({"csv", "export", path("odd.usd"), "-o", path("odd.csv")});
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
  ASSERT_EQ(channels.size(), 1u);
  ASSERT_EQ(channels[0].size(), 2u);
  EXPECT_EQ(channels[0][1].value(1), "Also good");
}

TEST_F(csv_command, changed_values_are_listed_without_failing) {
  write_bytes(path("in.csv"), "Frequency,Name,Tone\n100.1,Radio,67.1\n");
  const auto r = run({"csv", "import", path("in.csv"), "-o", path("out.mem")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("in.csv line 2: frequency 100.1 is not one the scanner takes; stored as 87.9000"));
  EXPECT_TRUE(r.err.contains("in.csv line 2: tone 67.1 is not in the tables; stored as 67.0"));
  EXPECT_TRUE(r.err.contains("1 channels); 2 values changed (listed above)")) << r.err.toStdString();
}

TEST_F(csv_command, stated_columns_replace_the_guess) {
  write_bytes(path("in.csv"), "Dispatch,x,154.4300\nTac,y,155.1000\n");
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
  for (const auto& r : rows) {
    QStringList args = r.args;
    for (auto& a : args)
      if (a.endsWith(".csv") || a.endsWith(".mem"))
        if (!a.startsWith('/')) a = path(a);
    const auto result = run(args);
    EXPECT_EQ(result.code, r.code) << r.args.join(' ').toStdString() << "\n" << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromLatin1(r.message))) << result.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(path("c.csv")));
  EXPECT_FALSE(QFile::exists(path("c.mem")));
}
