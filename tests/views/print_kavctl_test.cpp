// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "model/data/channel_store.h"
#include "model/formats/system_file.h"
#include "support/pdf_text.h"
#include "support/run_program.h"
#include "support/test_home.h"

using kav::test::fixture;
using kav::test::pdf_pages;
using kav::test::run_program;
using kav::test::run_result;

namespace {

// Each test gets its own home folder for the kavctl program.
class print_kavctl : public ::testing::Test {
 protected:
  QTemporaryDir home;

  // Runs kavctl as a separate process with `home` as its folder; the result carries the exit code
  // and the stdout and stderr text.
  run_result kavctl(const QStringList& args, const kav::test::run_options& options = {}) {
    return kav::test::run_kavctl(args, home.path(), options);
  }
  QString path(const QString& name) const { return home.path() + u'/' + name; }
  // Reads the page count from pdfinfo's "Pages:" line, independently of pdf_pages; -1 when no such
  // line matches.
  int pdf_page_count(const QString& pdf) {
    const run_result r = run_program("pdfinfo", {pdf});
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(r.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
};

}  // namespace

TEST_F(print_kavctl, channel_lists_of_every_group_in_use) {
  const QString out = path("conv.pdf");
  const run_result r = kavctl({"print", fixture("mem/v101_conv.mem"), "-o", out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Stdout stays empty; the page report goes to stderr.
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.contains(out + ": 2 pages\n")) << r.err.toStdString();
  // The two groups in use give two pages, one per group.
  EXPECT_EQ(pdf_page_count(out), 2);
  const QStringList pages = pdf_pages(out);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("Quintavo for Uniden USC230 - "));
  EXPECT_TRUE(pages[0].contains("System: Old Police / Conventional"));
  EXPECT_TRUE(pages[0].contains("Group: Group1"));
  EXPECT_TRUE(pages[0].contains(
      QRegularExpression(R"(Frequency\s+Name\s+L/Out\s+CTCSS\s+C L/Out\s+Att\s+Alert\s+Step\s+Mode\s+Pri)")));
  EXPECT_TRUE(
      pages[0].contains(QRegularExpression(R"(1:\s+154\.4300\s+Dispatch\s+Off\s+67\.0\s+Off\s+Off\s+On\s+FM\s+PRI)")));
  EXPECT_TRUE(pages[0].contains(QRegularExpression(R"(2:\s+155\.1000\s+Tac\s+On\s+Off\s+Off\s+Off\s+5\.0\s+NFM)")));
  // Group2's "Fire" row does not appear on Group1's page.
  EXPECT_FALSE(pages[0].contains("Fire"));
  EXPECT_TRUE(pages[1].contains("Group: Group2"));
  EXPECT_TRUE(pages[1].contains(QRegularExpression(R"(21:\s+460\.0250\s+Fire)")));
}

TEST_F(print_kavctl, a_long_group_takes_a_page_per_fifty_rows) {
  // A system whose first group has 120 rows, the last one filled.
  kav::test::test_home h;
  // One conventional system in slot 1.
  EXPECT_TRUE(h.model.create_new_system("Long ", 1, 1, kav::sys_class::conventional).ok());
  kav::channel_grid grid = kav::channel_grid::empty(u'C', 120);
  // Only the first group stays visible, so the print has a single group.
  for (std::size_t g = 1; g < grid.groups.size(); ++g) grid.groups[g].visible = false;
  // Row index 119 is printed as row 120.
  grid.groups[0].rows[119] = QStringList{"453.1000", "Last", "Off", "", "Off", "Off", "Off", "", "", "FM", "", ""};
  // The grid goes into slot 1's store, and the system is then written out as a .mem file for
  // kavctl to read.
  ASSERT_TRUE(kav::write_store(h.model.store_path(1), grid).ok());
  const QString mem = path("long.mem");
  ASSERT_TRUE(kav::write_system_file(h.model, 1, mem, true).ok());

  const QString out = path("long.pdf");
  const run_result r = kavctl({"print", mem, "-o", out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  // Fifty rows per page: rows 1–50, 51–100 and 101–120 give three pages.
  EXPECT_EQ(pdf_page_count(out), 3);
  const QStringList pages = pdf_pages(out);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_TRUE(pages[1].contains("Group: Group1")) << "each page has its header";
  // Page 2 starts at row 51, where an empty row shows as "--"; row 50 is not repeated there.
  EXPECT_TRUE(pages[1].contains(QRegularExpression(R"(\n51:\s+--)")));
  EXPECT_FALSE(pages[1].contains(QRegularExpression(R"(\n50:)")));
  EXPECT_TRUE(pages[2].contains(QRegularExpression(R"(120:\s+453\.1000\s+Last)")));
}

TEST_F(print_kavctl, trunk_settings_and_refusals) {
  const QString out = path("trunk.pdf");
  run_result r = kavctl({"print", fixture("mem/v101_trunk.mem"), "--trunk", "-o", out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList pages = pdf_pages(out);
  EXPECT_EQ(pdf_page_count(out), pages.size());
  ASSERT_GE(pages.size(), 2) << "200 trunk frequencies run over onto further pages";
  EXPECT_TRUE(pages[0].contains("System: Old Trunk / Mot. type 2 900MHz"));
  EXPECT_TRUE(pages[0].contains("Control Channel Only: off"));
  EXPECT_TRUE(pages[0].contains("Trunk Frequencies:"));
  // The pages are joined so that all 200 frequency lines are counted, wherever they break.
  EXPECT_EQ(pages.join("").count(QRegularExpression(R"(\n1\s+0851\.0125)")), 200);

  struct refusal {
    QStringList args;
    int code;
    QString message;
  };
  // As these cases expect: exit code 1 when the input cannot be printed, 2 for a wrong command
  // line; each message is looked for on stderr.
  const refusal cases[] = {
      {{"print", fixture("mem/v101_conv.mem"), "--trunk", "-o", out}, 1, "Old Police is not a trunk system"},
      {{"print", fixture("mem/v101_conv.mem"), "--group", "3", "-o", out}, 2, "has no group 3 in use"},
      {{"print", fixture("mem/v101_conv.mem")}, 2, "give exactly one FILE and -o OUT.pdf"},
      {{"print", path("missing.mem"), "-o", out}, 1, "Not found"},
      {{"print", fixture("mem/v101_conv.mem"), "-o", home.path()}, 1, "it is a folder"},
  };
  for (const refusal& c : cases) {
    r = kavctl(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  }
}

TEST_F(print_kavctl, one_group) {
  const QString out = path("g2.pdf");
  const run_result r = kavctl({"print", fixture("mem/v101_conv.mem"), "--group", "2", "-o", out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList pages = pdf_pages(out);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains("Group: Group2"));
  EXPECT_TRUE(pages[0].contains(QRegularExpression(R"(21:\s+460\.0250\s+Fire)")));
}

TEST_F(print_kavctl, a_failed_write_keeps_the_old_pdf_and_the_status_stays_out_of_the_pdf) {
  const QString out = path("old.pdf");
  const QStringList args{"print", fixture("mem/v101_trunk.mem"), "--trunk", "-o", out};
  ASSERT_EQ(kavctl(args).code, 0);
  const QByteArray old = kav::test::file_bytes(out);
  // The first run must make a PDF larger than 8 KiB, so that the limited run cannot finish it.
  ASSERT_GT(old.size(), 8 * 1024) << "the PDF must outgrow the limit below";

  kav::test::run_options limited;
  // The shell's `ulimit -f` counts 1024-byte blocks, so any file write stops at 8 KiB.
  limited.shell = "ulimit -f 8";
  run_result r = kavctl(args, limited);
  // The failed run exits with 1, leaves the old bytes in place and prints no page report.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.contains("kavctl print: " + out + ": ")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("the PDF was not written")) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("pages"));
  EXPECT_EQ(kav::test::file_bytes(out), old);
  // Hidden files are listed too, so a temporary file left behind would show up here.
  EXPECT_EQ(QDir(home.path()).entryList({"*pdf*"}, QDir::Files | QDir::Hidden), QStringList{"old.pdf"})
      << "no temporary file is left";

  // Writing to /dev/stdout: stdout holds only the PDF, from "%PDF-" to "%%EOF", while the page
  // report still goes to stderr.
  r = kavctl({"print", fixture("mem/v101_conv.mem"), "-o", "/dev/stdout"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.startsWith("%PDF-"));
  EXPECT_TRUE(r.out.trimmed().endsWith("%%EOF")) << "nothing follows the end of the PDF";
  EXPECT_TRUE(r.err.contains("/dev/stdout: 2 pages\n")) << r.err.toStdString();
}
