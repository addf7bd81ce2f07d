// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl rr end to end: the binary against the fake service of this process.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include "model/settings/settings_store.h"
#include "rr_fixture.h"
#include "support/run_program.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

const QString password = QStringLiteral("Pa55-word-never-shown");

struct rr_kavctl : ::testing::Test {
  QTemporaryDir home;
  fake_rr_service service;

  void SetUp() override {
    rr_app();
    ASSERT_TRUE(service.start());
    service.require_account(QStringLiteral("fan"), password);
    service.set_answer(QStringLiteral("sl=1"),
                       {"<state_result>\n<state stid=\"12\" state_code=\"FL\" name=\"Florida\"/>\n</state_result>\n"});
    service.set_answer(QStringLiteral("cl=12"), {"<county_result><county ctid=\"1\" name=\"Lake\"/></county_result>"});
    service.set_answer(QStringLiteral("stid=12"),
                       {"<state_agency_result><agency aid=\"8\" name=\"Turnpike\"/><agency aid=\"7\" name=\"Highway "
                        "Patrol\"/></state_agency_result>"});
    service.set_answer(QStringLiteral("ctid=1"), {county_reply});
    service.set_answer(
        QStringLiteral("aid=900"),
        {"<agency_conv_cat_result><cat cid=\"5\" name=\"Ops\"><subcat scid=\"301\" name=\"Tower\"/></cat>"
         "</agency_conv_cat_result>"});
    service.set_answer(
        QStringLiteral("scid=101"),
        {frequencies_reply({R"(<freq freq_out="155.4750" desc="Sheriff Dispatch" tone="PL 100.0" fcc="KAB123"/>)"})});
    service.set_answer(QStringLiteral("scid=102"), {frequencies_reply({R"(<freq freq_out="0" desc="Unknown"/>)"})});
    service.set_answer(
        QStringLiteral("scid=201"),
        {frequencies_reply({R"(<freq freq_out="154.4300" desc="South County Fire Dispatch" tone="D023"/>)"})});
  }

  // Runs kavctl while this process serves; `stdin_text` is written to its input.
  run_result run(const QStringList& args, const QString& env_password = {}, const QByteArray& stdin_text = {}) {
    run_options options;
    options.environment.remove(QStringLiteral("KAV230_RR_PASSWORD"));
    if (!env_password.isEmpty()) options.environment.insert(QStringLiteral("KAV230_RR_PASSWORD"), env_password);
    options.input = stdin_text;
    options.limit_ms = 30000;
    return run_kavctl(args, home.path(), options);
  }
  QStringList service_args() const {
    return {QStringLiteral("--url"),    service.base_url(),       QStringLiteral("--cafile"),
            fake_rr_service::ca_file(), QStringLiteral("--user"), QStringLiteral("fan")};
  }
  // No file under the home folder or the given ones holds the password.
  void expect_password_nowhere(const QStringList& more = {}) {
    QStringList files = more;
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    for (const QString& f : files) EXPECT_FALSE(file_bytes(f).contains(password.toUtf8())) << f.toStdString();
  }
};

TEST_F(rr_kavctl, walks_the_service_as_the_window_does) {
  struct row {
    QStringList args;
    QString out;
  };
  const row rows[] = {
      {{"states"}, "12\tFL / Florida\n"},
      {{"states", "USA"}, "12\tFL / Florida\n"},
      {{"counties", "12"}, "1\tLake\n"},
      {{"agencies", "12"}, "7\tHighway Patrol\n8\tTurnpike\n"},
      {{"county", "1"},
       "subcat\t102\tCity Police\tLaw Enforcement\nsubcat\t201\tFire Dispatch\tFire\n"
       "subcat\t101\tSheriff\tLaw Enforcement\nagency\t900\tLake Airport\n"},
      {{"agency", "900"}, "subcat\t301\tTower\tOps\n"},
      {{"frequencies", "101"}, "155.4750\tSheriff Dispatch\t100.0\tKAB123\n"},
  };
  for (const auto& r : rows) {
    const run_result res = run(QStringList{"rr"} + r.args + service_args(), password);
    EXPECT_EQ(res.code, 0) << r.args.join(' ').toStdString() << ": " << res.err.toStdString();
    EXPECT_EQ(res.out, r.out) << r.args.join(' ').toStdString();
    EXPECT_FALSE(res.out.contains(password) || res.err.contains(password));
  }
  EXPECT_EQ(service.authorizations.last(), "Basic " + ("fan:" + password).toUtf8().toBase64());
  expect_password_nowhere();
}

TEST_F(rr_kavctl, the_password_comes_from_standard_input_or_the_environment_only) {
  run_result r = run(QStringList{"rr", "states", "--password-stdin"} + service_args(), {}, password.toUtf8() + "\n");
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("12\tFL / Florida\n"));

  r = run(QStringList{"rr", "states"} + service_args(), QStringLiteral("wrong"));
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Radioreference server refused connection, check username/password.")))
      << r.err.toStdString();

  r = run(QStringList{"rr", "states", "--password", password} + service_args());
  EXPECT_EQ(r.code, 2);
}

TEST_F(rr_kavctl, address_and_certificate_authority_come_from_the_settings) {
  {
    settings_store store(home.filePath(QStringLiteral("settings.ini")));
    store.put(QStringLiteral("url"), service.base_url());
    ASSERT_TRUE(store.sync().ok());
  }
  run_result r = run({"rr", "states", "--user", "fan"}, password);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("The certificate of the service is not trusted."))) << r.err.toStdString();
  EXPECT_TRUE(service.requests.isEmpty());

  {
    settings_store store(home.filePath(QStringLiteral("settings.ini")));
    store.put(QStringLiteral("cafile"), fake_rr_service::ca_file());
    ASSERT_TRUE(store.sync().ok());
  }
  r = run({"rr", "states", "--user", "fan"}, password);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("12\tFL / Florida\n"));

  r = run({"rr", "states", "--user", "fan", "--url", "http://192.0.2.9"}, password);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Plain http"))) << r.err.toStdString();
}

TEST_F(rr_kavctl, an_address_with_an_account_in_it_is_refused) {
  QString url = service.base_url();
  url.replace(QStringLiteral("://"), QStringLiteral("://fan:") + password + u'@');
  const QString out = home.filePath(QStringLiteral("lake.mem"));
  for (const QStringList& args :
       {QStringList{"rr", "states"}, QStringList{"rr", "import", "--county", "1", "--name", "X", "-o", out}}) {
    const run_result r = run(args + QStringList{"--url", url, "--cafile", fake_rr_service::ca_file()});
    EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("holds a user name or password"))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(password) || r.err.contains(password));
  }
  EXPECT_TRUE(service.requests.isEmpty());
  EXPECT_FALSE(QFile::exists(out));
  expect_password_nowhere();
}

TEST_F(rr_kavctl, a_reply_that_never_ends_fails_within_the_time_limit) {
  service.set_answer(QStringLiteral("cl=12"), {QByteArray(500, 'x'), 200, "OK", fake_rr_service::how::hang});
  const run_result r = run(QStringList{"rr", "counties", "12", "--timeout", "1"} + service_args(), password);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("did not answer completely within 1 seconds"))) << r.err.toStdString();

  // No value can switch the limit off or overflow it.
  for (const char* limit : {"nan", "inf", "1e7", "0.5", "0", "-1", "3601", "x"}) {
    const run_result refused = run(QStringList{"rr", "counties", "12", "--timeout", limit} + service_args(), password);
    EXPECT_EQ(refused.code, 2) << limit;
    EXPECT_TRUE(refused.err.contains("--timeout takes a number of seconds from 1 to 3600")) << limit;
  }
}

TEST_F(rr_kavctl, imports_the_subcategories_of_a_county_into_a_system_file) {
  const QString out = home.filePath(QStringLiteral("lake.mem"));
  run_result r = run(
      QStringList{"rr", "import", "--county", "1", "--name", "Lake County", "--qkey", "2", "-o", out} + service_args(),
      password);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("City Police/Law Enforcement: 1 frequency line(s) without a frequency")))
      << r.err.toStdString();
  const QByteArray file = file_bytes(out);
  for (const char* text :
       {"LakeCounty", "FireDispatch/Fir", "Sheriff/LawEnfor", "SCountyFDDisp.", "SheriffDispatch", "name=RR&ctid=1"})
    EXPECT_TRUE(file.contains(text)) << text;
  expect_password_nowhere();

  // Groups have room for their channels and five more, as the editor gives them.
  EXPECT_TRUE(file.contains("\r\nC,\"5\",\"6\",\"6\",\"5\",\"5\",") && file.contains("\r\nC,\"0\",\"1\",\"1\",\"0\","))
      << file.toStdString();

  // Only the chosen subcategory, named after the county as the window names it; an unknown one writes nothing.
  const QString one = home.filePath(QStringLiteral("one.mem"));
  r = run(QStringList{"rr", "import", "--county", "1", "--state", "12", "--scid", "201", "-o", one} + service_args(),
          password);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(file_bytes(one).contains("SYSDATA#,\"Lake\","));
  EXPECT_TRUE(file_bytes(one).contains("SCountyFDDisp."));
  EXPECT_FALSE(file_bytes(one).contains("SheriffDispatch"));
  const QString none = home.filePath(QStringLiteral("none.mem"));
  const struct {
    QStringList args;
    int code;
    const char* message;
  } refusals[] = {
      {{"--county", "1", "--name", "X", "--scid", "999"}, 1, "subcategory 999 is not offered there"},
      {{"--county", "1"}, 2, "give --name NAME, or --state STID"},
      {{"--county", "2", "--state", "12"}, 1, "county 2 is not listed for state 12; nothing written"},
      {{"--agency", "900", "--state", "12"}, 1, "agency 900 is not listed for state 12; nothing written"},
  };
  for (const auto& c : refusals) {
    r = run(QStringList{"rr", "import", "-o", none} + c.args + service_args(), password);
    EXPECT_EQ(r.code, c.code) << c.message;
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(none));
  }

  // A failing request on the way writes nothing either.
  service.set_answer(QStringLiteral("scid=201"), {"oops", 500, "Internal Server Error"});
  r = run(QStringList{"rr", "import", "--county", "1", "--name", "X", "-o", none} + service_args(), password);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("500: Internal Server Error; nothing written"))) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(none));
}

}  // namespace
}  // namespace kav::test
