// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/rr_import.h"

#include <gtest/gtest.h>

#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "rr_fixture.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

TEST(rr_import, value_rules) {
  const std::pair<const char*, const char*> names[] = {
      {"South County Fire Dispatch", "SCountyFDDisp."},
      {"Sheriff Tactical North Channel", "SheriffTacNCh."},
      {"East Side Fire", "EastSideFire"},  // 12 characters: words kept
      {"West Police Operations Chan. 2", "WPDOps.Ch.2"},
      {"A very long description without any known word", "Averylongdescrip"},
  };
  for (const auto& [in, out] : names) EXPECT_EQ(rr::channel_name(QLatin1String(in)), QLatin1String(out)) << in;

  const std::pair<const char*, const char*> tones[] = {
      {"PL 100.0", "100.0"},         {"CSQ", ""}, {"NA", ""}, {"D023", "023"}, {"0.0", ""}, {"", ""},
      {"PL 67.0/71.9", "67.0/71.9"},
  };
  for (const auto& [in, out] : tones)
    EXPECT_EQ(rr::stored_subtone(rr::preview_subtone(QLatin1String(in))), QLatin1String(out)) << in;
  EXPECT_EQ(rr::preview_subtone(QStringLiteral("PL 100.0")), QStringLiteral(" 100.0"));

  EXPECT_EQ(rr::system_name_text(QStringLiteral("Lake County, North Side")), QStringLiteral("LakeCounty;North"));
  EXPECT_EQ(rr::web_page(QStringLiteral("https://service.example:8443/apps/xml1.1/"), QStringLiteral("ctid"),
                         QStringLiteral("12")),
            QStringLiteral("https://service.example:8443/modules.php?name=RR&ctid=12"));
  EXPECT_EQ(
      rr::web_page(QStringLiteral("https://fan:s3cret@service.example"), QStringLiteral("aid"), QStringLiteral("7")),
      QStringLiteral("https://service.example/modules.php?name=RR&aid=7"));
}

TEST(rr_import, call_sign_page_and_quick_key_list) {
  EXPECT_EQ(rr::call_sign_page(QStringLiteral("https://service.example"), QStringLiteral("KAB123")),
            QStringLiteral("https://service.example/modules.php?name=RR&action=fcc&cs=KAB123"));
  test_home home;
  for (const auto& [slot, key] : {std::pair{1, "1"}, {2, "4"}, {3, ""}}) {
    home.model.add_system(slot);
    home.model.slot(slot).sys[sysdata::quick_key] = QLatin1String(key);
  }
  const QStringList list = rr::quick_key_list(home.model);
  ASSERT_EQ(list.size(), 11);
  EXPECT_EQ(list[0], QStringLiteral("None"));
  EXPECT_EQ(list[1], QStringLiteral("0"));  // position 1 is key 0
  EXPECT_EQ(list[2], QStringLiteral("1    /Free"));
  EXPECT_EQ(list[4], QStringLiteral("3"));
  EXPECT_EQ(list[10], QStringLiteral("9    /Free"));
}

// n subcategories of one frequency each.
rr::preview one_frequency_each(int n) {
  rr::preview p;
  for (int i = 1; i <= n; ++i) {
    rr::frequency_list list;
    list.lines = 1;
    list.listed.push_back(
        {QStringLiteral("151.%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("Ch %1").arg(i), {}, {}});
    rr::add_to_preview(p, {QStringLiteral("Sub%1").arg(i), QString::number(i), QStringLiteral("Cat")}, list);
  }
  return p;
}

TEST(rr_import, group_quick_keys_go_round_and_at_most_twenty_groups_are_made) {
  test_home home;
  const rr::preview p = one_frequency_each(21);
  const import_result r = rr::create_system(home.model, p, {QStringLiteral("Many"), QString(), QString()});
  ASSERT_TRUE(r.added);
  const system_slot& s = home.model.slot(r.slot);
  EXPECT_EQ(s.groups[1][groupdata::quick_key], QStringLiteral("1"));
  EXPECT_EQ(s.groups[10][groupdata::quick_key], QStringLiteral("10"));
  EXPECT_EQ(s.groups[11][groupdata::quick_key], QStringLiteral("1"));
  EXPECT_EQ(s.groups[20][groupdata::name], QStringLiteral("Sub20/Cat"));
  EXPECT_EQ(read_store_counts(home.model.store_path(r.slot)).value.lines, std::vector<int>(20, 1));
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].text(),
            QStringLiteral("Sub21/Cat: 1 frequencies not imported: one import creates at most 20 groups"));
}

TEST(rr_import, only_ticked_frequencies_become_channels_and_a_group_needs_one) {
  test_home home;
  rr::preview p = one_frequency_each(3);
  p.entries.push_back({{QStringLiteral("152.0000"), QStringLiteral("Extra"), {}, {}}, 1, {}, true});
  p.entries[1].ticked = false;  // the only frequency of group 2
  p.entries[3].ticked = false;  // the extra one of group 1
  const import_result r = rr::create_system(home.model, p, {QStringLiteral("Ticks"), {}, {}});
  ASSERT_TRUE(r.added);
  const system_slot& s = home.model.slot(r.slot);
  EXPECT_EQ(s.groups[2][groupdata::in_use], QStringLiteral("0"));
  EXPECT_EQ(s.groups[2][groupdata::name], QString());
  EXPECT_EQ(s.groups[3][groupdata::quick_key], QStringLiteral("2"));
  const store_counts counts = read_store_counts(home.model.store_path(r.slot)).value;
  EXPECT_EQ(std::vector<int>(counts.lines.begin(), counts.lines.begin() + 4), (std::vector<int>{1, 0, 1, 0}));
  // Each group has room for its channels and five more, as the editor gives it.
  EXPECT_EQ(std::vector<int>(counts.rows.begin(), counts.rows.begin() + 4), (std::vector<int>{6, 5, 6, 5}));
  EXPECT_FALSE(file_bytes(home.model.store_path(r.slot)).contains("Extra"));
}

TEST(rr_import, no_free_slot_creates_nothing) {
  test_home home;
  for (int n = 1; n <= max_slots; ++n) home.model.add_system(n);
  const import_result r = rr::create_system(home.model, one_frequency_each(1), {QStringLiteral("X"), {}, {}});
  EXPECT_EQ(r.slot, 0);
  EXPECT_FALSE(r.added);
  EXPECT_FALSE(r.problems.empty());
}

// A request that failed fetched nothing, and frequencies all unticked give no channel: no system either.
TEST(rr_import, no_frequency_to_take_creates_nothing) {
  rr::preview unticked = one_frequency_each(2);
  for (auto& e : unticked.entries) e.ticked = false;
  const std::pair<const char*, rr::preview> cases[] = {{"nothing fetched", rr::preview{}}, {"unticked", unticked}};
  for (const auto& [what, p] : cases) {
    test_home home;
    const import_result r = rr::create_system(home.model, p, {QStringLiteral("NewHaven"), {}, {}});
    EXPECT_FALSE(r.added) << what;
    EXPECT_TRUE(home.model.systems().empty()) << what;
    ASSERT_EQ(r.problems.size(), 1u) << what;
    EXPECT_EQ(r.problems[0].text(), QStringLiteral("no frequency was fetched or ticked; nothing was created")) << what;
  }
}

struct rr_import_service : ::testing::Test {
  fake_rr_service service;
  rr::client client;
  test_home home;

  void SetUp() override {
    rr_app();
    ASSERT_TRUE(service.start());
    client.set_base_url(service.base_url());
    ASSERT_TRUE(client.set_ca_file(fake_rr_service::ca_file()).ok());
    client.set_account(QStringLiteral("fan"), QStringLiteral("pw"));
    serve_county(service);
  }

  // The subcategories of the county, sorted by name as the categories list ticks them.
  std::vector<rr::subcategory> county_subcategories() {
    const rr_outcome out = fetch_and_wait(client, rr::request_kind::county, QStringLiteral("1"));
    EXPECT_TRUE(out.body);
    auto subs = rr::parse_county(out.body.value_or(QByteArray())).value.subcategories;
    std::sort(subs.begin(), subs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return subs;
  }
};

TEST_F(rr_import_service, a_county_with_several_subcategories_becomes_a_new_system) {
  const auto subs = county_subcategories();
  ASSERT_EQ(subs.size(), 3u);
  rr::preview_job job(client);
  bool finished = false;
  QObject::connect(&job, &rr::preview_job::finished, [&] { finished = true; });
  job.start(subs);
  ASSERT_TRUE(wait_for([&] { return finished; }));
  EXPECT_EQ(service.requests.mid(1),
            QStringList({QStringLiteral("/apps/xml1.1/?scid=102"), QStringLiteral("/apps/xml1.1/?scid=201"),
                         QStringLiteral("/apps/xml1.1/?scid=101")}));
  EXPECT_TRUE(job.result().counts_differ());

  const QString page = rr::web_page(service.base_url(), QStringLiteral("ctid"), QStringLiteral("1"));
  const import_result r =
      rr::create_system(home.model, job.result(), {QStringLiteral("Lake County"), QStringLiteral("3"), page});
  ASSERT_TRUE(r.added);
  EXPECT_EQ(r.slot, 1);
  EXPECT_EQ(home.model.systems(), std::vector<int>{1});
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].text(),
            QStringLiteral("City Police/Law Enforcement: 1 frequency line(s) without a frequency left out"));

  const system_slot& s = home.model.slot(1);
  const QStringList sys{"LakeCounty", "3", "0",  "2",  "2",          "0", "0", "0", "0",
                        "0",          "1", page, "10", "1111111111", "",  "0", "8"};
  for (int f = 1; f <= 17; ++f) EXPECT_EQ(s.sys[f], sys[f - 1]) << "system field " << f;
  const QStringList groups[] = {{"", "0", "", "0", "0"},
                                {"FireDispatch/Fir", "10", "1", "0", "1"},
                                {"Sheriff/LawEnfor", "10", "2", "0", "1"},
                                {"", "0", "", "0", "0"}};
  for (int g = 1; g <= 4; ++g)
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(s.groups[g][f], groups[g - 1][f - 1]) << "group " << g << " field " << f;

  const QByteArray store = file_bytes(home.model.store_path(1));
  const QList<QByteArray> lines = store.split('\n');
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[1].trimmed(), R"(C,"0","1","2","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0")");
  EXPECT_EQ(lines[2].trimmed(),
            R"(CHN,"154.4300","SCountyFDDisp.","","023","","","","","","","","SCountyFDDisp./Fire Dispatch/Fire")");
  EXPECT_EQ(
      lines[3].trimmed(),
      R"(CHN,"155.4750","SheriffDispatch","","100.0","","","","","","","","SheriffDispatch/Sheriff/Law Enforcement")");
  EXPECT_EQ(lines[4].trimmed(),
            R"(CHN,"155.5050","SheriffTacNCh.","","","","","","","","","","SheriffTacNCh./Sheriff/Law Enforcement")");
}

TEST_F(rr_import_service, cancelling_the_preview_creates_nothing) {
  service.set_answer(QStringLiteral("scid=201"), {QByteArray(3000, 'x'), 200, "OK", fake_rr_service::how::hang});
  const auto subs = county_subcategories();
  rr::preview_job job(client);
  bool ended = false;
  QObject::connect(&job, &rr::preview_job::finished, [&] { ended = true; });
  QObject::connect(&job, &rr::preview_job::failed, [&] { ended = true; });
  job.start(subs);
  ASSERT_TRUE(wait_for([&] { return service.requests.size() == 3; }));
  job.cancel();
  wait_for([] { return false; }, 200);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(client.busy());
  EXPECT_TRUE(home.model.systems().empty());
}

TEST_F(rr_import_service, a_damaged_frequency_reply_ends_the_preview_with_its_subcategory) {
  service.set_answer(QStringLiteral("scid=201"), {"<scid_result><freq freq_out=\"1"});
  rr::preview_job job(client);
  std::optional<rr::failure> why;
  QObject::connect(&job, &rr::preview_job::failed, [&](const rr::failure& f) { why = f; });
  job.start(county_subcategories());
  ASSERT_TRUE(wait_for([&] { return why.has_value(); }));
  EXPECT_TRUE(why->text.startsWith(QStringLiteral("Fire Dispatch/Fire: The reply of the service is incomplete")))
      << why->text.toStdString();
}

}  // namespace
}  // namespace kav::test
