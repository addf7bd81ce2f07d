// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/rr_form1_conv.h"
#include "io_ui/rr_settings_page.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/app_fixture.h"
#include "io/rr_fixture.h"
#include "model/data/records.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

// Pictures of the window for a look by eye.
void snapshot(QWidget* w, const char* name) {
  // Each picture is written under /tmp with the given name.
  w->grab().save(QStringLiteral("/tmp/rrui_%1.png").arg(QLatin1String(name)));
}

// Returns the texts of all of a combo box's entries, prompt entries included.
QStringList entries(const QComboBox* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
  return out;
}

// Returns column c of every top-level item, in the order the list shows them.
QStringList column(const QTreeWidget* list, int c) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
  return out;
}

// Runs every test against a local fake of the web service, with opened pages recorded in `opened`
// instead of sent to a browser.
struct rr_window_test : app_fixture {
  fake_rr_service service;
  QList<QUrl> opened;

  void SetUp() override {
    app_fixture::SetUp();
    // The fake service needs a test certificate made with openssl and a free port, and the test
    // stops if either is missing.
    ASSERT_TRUE(service.start()) << "no test certificate (openssl) or no free port";
    // Points the window at the fake service and trusts its certificate authority file.
    ws->settings().put(QStringLiteral("url"), service.base_url());
    ws->settings().put(QStringLiteral("cafile"), fake_rr_service::ca_file());
    window->set_url_opener([this](const QUrl& url) { opened << url; });
    // Only the account fan with password pw is accepted, so any other password is refused.
    service.require_account(QStringLiteral("fan"), QStringLiteral("pw"));
    // The request "sl=1" lists two states. The window puts a "Select State" prompt before them,
    // which is why the tests wait for a count of 3.
    service.set_answer(QStringLiteral("sl=1"),
                       {"<state_result>\n<state stid=\"12\" state_code=\"FL\" name=\"Florida\"/>\n"
                        "<state stid=\"13\" state_code=\"GA\" name=\"Georgia\"/>\n</state_result>\n"});
    // The counties of state 12, Florida.
    service.set_answer(QStringLiteral("cl=12"),
                       {"<county_result><county ctid=\"1\" name=\"Lake County\"/><county ctid=\"2\" name=\"Polk\"/>"
                        "</county_result>"});
    // Florida's agencies are sent with Turnpike first, but the list shows them sorted by name.
    service.set_answer(QStringLiteral("stid=12"),
                       {"<state_agency_result><agency aid=\"8\" name=\"Turnpike\"/><agency aid=\"7\" name=\"Highway "
                        "Patrol\"/></state_agency_result>"});
    serve_county(service);
  }

  // The menu entry opens the importer window, which window->importer() then returns.
  rr_form1_conv* open_importer() {
    window->menus().rr_conventional->trigger();
    return window->importer();
  }

  // Signs in with Enter in the password box and waits for the states.
  void sign_in(rr_form1_conv* w, const char* password) {
    // The user name has spaces around it. The authorization header checked in the first test is
    // "fan:pw", so they are trimmed.
    w->user_box()->setText(QStringLiteral(" fan "));
    w->password_box()->setText(QLatin1String(password));
    // Enter in the password box starts the connection, just as the connect button would.
    QTest::keyClick(w->password_box(), Qt::Key_Return);
  }

  // Down to the county "Lake County": its subcategories are listed.
  void walk_to_county(rr_form1_conv* w) {
    sign_in(w, "pw");
    // A count of 3 means the prompt plus the two states.
    ASSERT_TRUE(wait_for([&] { return w->state_list()->count() == 3; }));
    // Index 1 is FL / Florida, state id 12.
    w->state_list()->setCurrentIndex(1);
    ASSERT_TRUE(wait_for([&] { return w->state_agency_list()->count() == 3; }));
    // Index 1 is Lake County, county id 1.
    w->county_list()->setCurrentIndex(1);
    // Lake County has three subcategories once its categories arrive.
    ASSERT_TRUE(wait_for([&] { return w->categories()->topLevelItemCount() == 3; }));
  }

  // Builds the web page address the window should open for a key and id on the fake service.
  QString page(const char* key, const char* id) const {
    return rr::web_page(service.base_url(), QLatin1String(key), QLatin1String(id));
  }
};

TEST_F(rr_window_test, a_county_walked_to_from_the_menu_becomes_a_system_in_the_browser) {
  ASSERT_TRUE(window->menus().rr_conventional->isEnabled());
  rr_form1_conv* w = open_importer();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isModal());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tevor Software - WebService - Conventional Systems"));
  EXPECT_EQ(w->password_box()->echoMode(), QLineEdit::Password);
  // Only the first three countries are checked, in the order listed.
  EXPECT_EQ(entries(w->country_list()).mid(0, 3), QStringList({"USA", "Canada", "Belgium"}));
  // The selection panel stays hidden and creating is disabled until a state is chosen.
  EXPECT_FALSE(w->selection_panel()->isVisible());
  EXPECT_FALSE(w->create_button()->isEnabled());
  snapshot(w, "1_opened");

  sign_in(w, "pw");
  ASSERT_TRUE(wait_for([&] { return w->state_list()->count() == 3; }));
  EXPECT_EQ(entries(w->state_list()), QStringList({"Select State", "FL / Florida", "GA / Georgia"}));
  // The first request sent is the state list.
  EXPECT_EQ(service.requests.first(), QStringLiteral("/apps/xml1.1/?sl=1"));
  EXPECT_EQ(service.authorizations.first(), "Basic " + QByteArray("fan:pw").toBase64());
  EXPECT_EQ(w->status_line()->text(), QStringLiteral("Done"));
  // The connect button is enabled again once the request has ended.
  EXPECT_TRUE(wait_for([&] { return w->connect_button()->isEnabled(); }));
  EXPECT_EQ(w->link_line()->text(), QStringLiteral("RadioRefDisconnected"));
  snapshot(w, "2_states");

  // Choosing Florida shows the panel and enables creating, and then the counties and agencies are
  // fetched.
  w->state_list()->setCurrentIndex(1);
  EXPECT_TRUE(w->selection_panel()->isVisible());
  EXPECT_TRUE(w->create_button()->isEnabled());
  ASSERT_TRUE(wait_for([&] { return w->state_agency_list()->count() == 3; }));
  // Both prompts are indented by three spaces, and the agencies appear sorted, Highway Patrol
  // before Turnpike.
  EXPECT_EQ(entries(w->county_list()), QStringList({"   Select County", "Lake County", "Polk"}));
  EXPECT_EQ(entries(w->state_agency_list()), QStringList({"   Select Agency", "Highway Patrol", "Turnpike"}));
  w->view_state_button()->click();
  // View State opens the page for state id 12.
  EXPECT_EQ(opened.value(0).toString(), page("stid", "12"));
  snapshot(w, "3_state_chosen");

  w->county_list()->setCurrentIndex(1);
  // The system name is the county's name with its space removed, "Lake County" becoming
  // "LakeCounty".
  EXPECT_EQ(w->system_name_box()->text(), QStringLiteral("LakeCounty"));
  ASSERT_TRUE(wait_for([&] { return w->categories()->topLevelItemCount() == 3; }));
  EXPECT_EQ(column(w->categories(), 0), QStringList({"City Police", "Fire Dispatch", "Sheriff"}));
  EXPECT_EQ(column(w->categories(), 1), QStringList({"Law Enforcement", "Fire", "Law Enforcement"}));
  // Every subcategory starts ticked.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w->categories()->topLevelItem(i)->checkState(0), Qt::Checked) << i;
  EXPECT_TRUE(w->county_agency_list()->isVisible());
  EXPECT_EQ(entries(w->county_agency_list()).mid(1), QStringList{"Lake Airport"});
  EXPECT_EQ(w->status_line()->text(), QStringLiteral("Waiting for County selection"));
  snapshot(w, "4_county_categories");

  // Unticking City Police keeps its frequencies out of the preview, which lists only the Fire
  // Dispatch and Sheriff ones.
  w->categories()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);  // City Police
  w->preview_button()->click();
  ASSERT_TRUE(wait_for([&] { return w->preview_finished(); }));
  // A finished preview switches to the frequencies tab at index 1.
  EXPECT_EQ(w->tabs()->currentIndex(), 1);
  EXPECT_EQ(column(w->frequencies(), 0), QStringList({"154.4300", "155.4750", "155.5050"}));
  EXPECT_EQ(column(w->frequencies(), 2),
            QStringList({"Fire Dispatch/Fire", "Sheriff/Law Enforcement", "Sheriff/Law Enforcement"}));
  // The tone column shows "D023", " 100.0" with its leading space, and an empty value when there
  // is no tone.
  EXPECT_EQ(column(w->frequencies(), 3), QStringList({"D023", " 100.0", ""}));
  EXPECT_TRUE(w->create_button()->isEnabled());
  EXPECT_FALSE(w->view_map_button()->isEnabled());
  QTreeWidgetItem* sheriff = w->frequencies()->topLevelItem(1);
  // The signal is emitted directly to stand for a click on the Sheriff row. Until a row is clicked
  // the map button stays disabled.
  w->frequencies()->itemClicked(sheriff, 0);
  ASSERT_TRUE(w->view_map_button()->isEnabled());
  w->view_map_button()->click();
  // The map button opens the call sign page for the clicked row's KAB123.
  EXPECT_EQ(opened.value(1).toString(), rr::call_sign_page(service.base_url(), QStringLiteral("KAB123")));
  w->frequencies()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);  // the tactical channel
  // The system stores this list index: it is saved as "4", while the entry's text reads "3".
  w->quick_key_list()->setCurrentIndex(4);                             // key 3
  snapshot(w, "5_frequencies");

  const int systems_before = int(model().systems().size());
  w->create_button()->click();
  // Create adds exactly one system.
  ASSERT_EQ(int(model().systems().size()), systems_before + 1);
  // The new system's slot is the last one in the model's list.
  const int slot = model().systems().back();
  const system_slot& s = model().slot(slot);
  EXPECT_EQ(s.sys[sysdata::name], QStringLiteral("LakeCounty"));
  EXPECT_EQ(s.sys[sysdata::quick_key], QStringLiteral("4"));
  // The system's website is the county's page, ctid 1.
  EXPECT_EQ(s.sys[sysdata::website], page("ctid", "1"));
  const QByteArray store = file_bytes(model().store_path(slot));
  EXPECT_TRUE(store.contains("\"154.4300\"") && store.contains("\"155.4750\""));
  // The unticked tactical row, 155.5050, is missing from the stored file, while the ticked ones
  // are there.
  EXPECT_FALSE(store.contains("155.5050"));
  EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join(u'|').toStdString();
  // The browser shows it at once, and the quick key is no longer free.
  EXPECT_TRUE(browser().node_text(browser().system_keys().last()).contains(QStringLiteral("LakeCounty")))
      << browser().node_text(browser().system_keys().last()).toStdString();
  EXPECT_EQ(browser().system_keys().size(), systems_before + 1);
  // It is the system the editors show and Save System As writes.
  EXPECT_EQ(browser().shown_system(), slot);
  // The editors have loaded the new system too, so Save System As writes it.
  EXPECT_EQ(window->editors().loaded(), slot);
  const QString saved = home() + "/saved.mem";
  // The queued name answers the save dialog.
  script.files = {saved};
  window->menus().save_system_as->trigger();
  EXPECT_TRUE(file_bytes(saved).contains("\"LakeCounty\""));
  EXPECT_EQ(w->quick_key_list()->itemText(4), QStringLiteral("3"));
  // After creating, the quick key list keeps index 4 selected.
  EXPECT_EQ(w->quick_key_list()->currentIndex(), 4);
  EXPECT_EQ(w->status_line()->text(), QStringLiteral("System LakeCounty created"));
  snapshot(w, "6_created");
}

// A county agency and a state agency each replace the category list. At most twenty subcategories
// are ticked, in the order shown.
TEST_F(rr_window_test, agencies_fill_the_categories_and_at_most_twenty_are_ticked) {
  // 22 subcategories, sent in reverse from S22 (scid 322) down to S01 (scid 301). The number is
  // padded to two digits so the names sort as numbers do.
  QByteArray many = "<agency_conv_cat_result><cat cid=\"5\" name=\"Ops\">";
  for (int i = 22; i >= 1; --i)
    many += QStringLiteral("<subcat scid=\"%1\" name=\"S%2\"/>").arg(300 + i).arg(i, 2, 10, QChar(u'0')).toLatin1();
  // Agency 7 is Highway Patrol.
  service.set_answer(QStringLiteral("aid=7"), {many + "</cat></agency_conv_cat_result>"});
  // Agency 900 gets one category with the single subcategory Tower.
  service.set_answer(QStringLiteral("aid=900"),
                     {"<agency_conv_cat_result><cat cid=\"6\" name=\"Ground\"><subcat scid=\"401\" name=\"Tower\"/>"
                      "</cat></agency_conv_cat_result>"});
  rr_form1_conv* w = open_importer();
  walk_to_county(w);

  // Index 1 is the first entry after the prompt.
  w->county_agency_list()->setCurrentIndex(1);  // Lake Airport, an agency of the county
  ASSERT_TRUE(wait_for([&] { return w->categories()->topLevelItemCount() == 1; }));
  EXPECT_EQ(column(w->categories(), 0), QStringList{"Tower"});
  EXPECT_EQ(w->system_name_box()->text(), QStringLiteral("LakeAirport"));

  w->state_agency_list()->setCurrentIndex(1);  // Highway Patrol
  // Choosing a state agency sets the county back to its prompt and hides the county agency list.
  EXPECT_EQ(w->county_list()->currentIndex(), 0);
  EXPECT_FALSE(w->county_agency_list()->isVisible());
  EXPECT_EQ(w->system_name_box()->text(), QStringLiteral("HighwayPatrol"));
  // All 22 subcategories are listed.
  ASSERT_TRUE(wait_for([&] { return w->categories()->topLevelItemCount() == 22; }));
  EXPECT_EQ(service.requests.last(), QStringLiteral("/apps/xml1.1/?aid=7"));
  const auto ticked = [&] {
    QList<int> rows;
    for (int i = 0; i < w->categories()->topLevelItemCount(); ++i)
      if (w->categories()->topLevelItem(i)->checkState(0) == Qt::Checked) rows << i;
    return rows;
  };
  QList<int> first_twenty;
  for (int i = 0; i < 20; ++i) first_twenty << i;
  // They are listed ascending by name, although the service sent them descending.
  EXPECT_EQ(column(w->categories(), 0).first(), QStringLiteral("S01"));
  // Only rows 0 to 19 are ticked: twenty of the 22.
  EXPECT_EQ(ticked(), first_twenty);
  // Looks for buttons only under the categories list's parent, so buttons elsewhere in the window
  // with the same caption are not matched.
  const auto button = [&](const char* caption) {
    for (QPushButton* b : w->categories()->parentWidget()->findChildren<QPushButton*>())
      if (b->text() == QLatin1String(caption)) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  button("UnSelect All")->click();
  EXPECT_TRUE(ticked().isEmpty());
  // Clicks on a header sort by its column, ascending and descending in turn.
  QHeaderView* header = w->categories()->header();
  // The point lies 5 pixels into the first header section, at half the header's height.
  const QPoint on_first(header->sectionViewportPosition(0) + 5, header->height() / 2);
  // The first click sorts ascending, so S01 stays on top.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, on_first);
  EXPECT_EQ(column(w->categories(), 0).first(), QStringLiteral("S01"));
  // The second click sorts descending, so S22 comes first.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, on_first);
  EXPECT_EQ(column(w->categories(), 0).first(), QStringLiteral("S22"));
  button("Select All")->click();
  // Select All also ticks only the first twenty shown. In descending order those are S22 down to
  // S03, so the last ticked row is S03.
  EXPECT_EQ(column(w->categories(), 0).value(ticked().last()), QStringLiteral("S03"));

  w->view_agency_button()->click();
  // View Agency opens the page of the chosen agency, aid 7.
  EXPECT_EQ(opened.value(0).toString(), page("aid", "7"));
}

TEST_F(rr_window_test, a_refused_account_is_told_and_connect_can_be_pressed_again) {
  rr_form1_conv* w = open_importer();
  // The fake service refuses any password but pw.
  sign_in(w, "wrong");
  ASSERT_TRUE(wait_for([&] { return !script.messages.isEmpty(); }));
  // The refusal is told once, with the fixed message.
  EXPECT_EQ(script.messages, QStringList{rr::refused_message});
  EXPECT_EQ(w->status_line()->text(), QStringLiteral("No connection, check firewall/username/password settings"));
  EXPECT_TRUE(w->connect_button()->isEnabled());
  // The selection panel turns light red, RGB 255, 192, 192.
  EXPECT_EQ(w->selection_panel()->palette().color(QPalette::Window), QColor(255, 192, 192));
  // No states were loaded, so only the prompt remains.
  EXPECT_EQ(entries(w->state_list()), QStringList{"Select State"});
  snapshot(w, "7_refused");
  // The password went only into the request, never into the settings.
  EXPECT_FALSE(file_bytes(home() + "/settings.ini").contains("wrong"));
  w->close();
  // The settings are synced to disk before the second check, so anything held in memory would now
  // be in the file.
  ASSERT_TRUE(ws->settings().sync().ok());
  EXPECT_FALSE(file_bytes(home() + "/settings.ini").contains("wrong"));
}

TEST_F(rr_window_test, a_failed_request_creates_no_system) {
  // The county request fails with HTTP 500, so none of the county's frequencies can be fetched.
  service.set_answer(QStringLiteral("ctid=1"), {"", 500, "Internal Server Error"});
  rr_form1_conv* w = open_importer();
  sign_in(w, "pw");
  ASSERT_TRUE(wait_for([&] { return w->state_list()->count() == 3; }));
  w->state_list()->setCurrentIndex(1);
  ASSERT_TRUE(wait_for([&] { return w->state_agency_list()->count() == 3; }));
  w->county_list()->setCurrentIndex(1);
  // The failed county request shows a message. It is cleared so that only the message from Create
  // is checked below.
  ASSERT_TRUE(wait_for([&] { return !script.messages.isEmpty(); }));
  script.messages.clear();
  const std::vector<int> before = model().systems();
  // A name is typed by hand, since the county gave none.
  w->system_name_box()->setText(QStringLiteral("NewHaven"));
  w->create_button()->click();
  ASSERT_TRUE(wait_for([&] { return !script.messages.isEmpty(); }));
  EXPECT_EQ(model().systems(), before);
  EXPECT_EQ(w->status_line()->text(), QStringLiteral("No system was created"));
  // With no frequency fetched or ticked, Create adds no system and says so.
  EXPECT_EQ(script.messages, QStringList{"no frequency was fetched or ticked; nothing was created"});
}

// The service's address and its certificate file are set in the window, each checked before it is taken.
TEST_F(rr_window_test, settings_set_the_address_and_certificate_file_checked) {
  // An address and an empty certificate file are set before the window opens, so the page shows
  // these values.
  ws->settings().put(QStringLiteral("url"), QStringLiteral("https://127.0.0.1:1"));
  ws->settings().put(QStringLiteral("cafile"), QString());
  rr_form1_conv* w = open_importer();
  rr_settings_page* page = w->settings_page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(w->tabs()->tabText(w->tabs()->indexOf(page)), QStringLiteral("Settings:"));
  EXPECT_EQ(page->address_box()->text(), QStringLiteral("https://127.0.0.1:1"));

  // The settings file exists but holds no certificate.
  const QString not_a_certificate = home() + "/settings.ini";
  struct refused {
    QString address, file, told;
  };
  // Each case is refused with its own message: a plain http address, text that is not an address,
  // and a file with no readable certificate.
  const refused cases[] = {
      {"http://service.example", fake_rr_service::ca_file(), "Plain http"},
      {"nowhere", fake_rr_service::ca_file(), "is no address of a service"},
      {service.base_url(), not_a_certificate, "No certificate could be read from " + not_a_certificate},
  };
  for (const refused& c : cases) {
    script.messages.clear();
    page->address_box()->setText(c.address);
    page->ca_file_box()->setText(c.file);
    page->apply_button()->click();
    ASSERT_EQ(script.messages.size(), 1) << c.address.toStdString();
    EXPECT_TRUE(script.messages[0].contains(c.told)) << script.messages[0].toStdString();
    // A refused apply leaves the stored address as it was.
    EXPECT_EQ(ws->settings().get(QStringLiteral("url"), QStringLiteral("x")), QStringLiteral("https://127.0.0.1:1"));
  }

  script.messages.clear();
  // Browse takes its file from the queued answer and puts it into the box.
  script.files = {fake_rr_service::ca_file()};
  page->browse_button()->click();
  EXPECT_EQ(page->ca_file_box()->text(), fake_rr_service::ca_file());
  // The spaces around the address are trimmed before it is stored, as the check of the url setting
  // shows.
  page->address_box()->setText(" " + service.base_url() + " ");
  ASSERT_TRUE(page->apply());
  EXPECT_TRUE(script.messages.isEmpty());
  EXPECT_EQ(ws->settings().get(QStringLiteral("url"), QStringLiteral("x")), service.base_url());
  EXPECT_EQ(ws->settings().get(QStringLiteral("cafile"), QStringLiteral("x")), fake_rr_service::ca_file());
  // The next request goes to the service set, and its certificate is trusted.
  sign_in(w, "pw");
  // The states load from the fake service through the applied address and certificate.
  ASSERT_TRUE(wait_for([&] { return w->state_list()->count() == 3; }));
  snapshot(w, "9_settings");
}

TEST_F(rr_window_test, cancelling_or_closing_during_a_request_creates_nothing) {
  // The last subcategory's frequencies come late: without a cancel they would complete the system.
  service.set_answer(QStringLiteral("scid=101"),
                     {frequencies_reply({R"(<freq freq_out="155.4750" desc="Sheriff" tone="" fcc=""/>)"}), 200, "OK",
                      fake_rr_service::how::late});
  rr_form1_conv* w = open_importer();
  walk_to_county(w);
  const std::vector<int> before = model().systems();
  // True once the request for the last subcategory, scid 101, has been sent.
  const auto asked_last = [&] { return service.requests.last() == QStringLiteral("/apps/xml1.1/?scid=101"); };

  // "Create System" previews first and creates when the preview ends.
  w->create_button()->click();
  ASSERT_TRUE(wait_for(asked_last));
  // While the request runs, the link line shows "WAIT ", choosing and creating are disabled, and
  // only Cancel can be pressed.
  EXPECT_TRUE(w->link_line()->text().startsWith(QStringLiteral("WAIT ")));
  EXPECT_FALSE(w->state_list()->isEnabled());
  EXPECT_FALSE(w->create_button()->isEnabled());
  ASSERT_TRUE(w->cancel_button()->isEnabled());
  snapshot(w, "8_waiting");
  // Cancel ends the request at once: the service is no longer busy and the controls are enabled
  // again.
  w->cancel_button()->click();
  EXPECT_FALSE(w->service().busy());
  EXPECT_TRUE(w->state_list()->isEnabled());
  EXPECT_TRUE(w->create_button()->isEnabled());
  EXPECT_EQ(w->status_line()->text(), QStringLiteral("Cancelled"));
  // Waits twice the late delay, so the late answer would have come by now, and then checks that no
  // system was created.
  wait_for([] { return false; }, 2 * service.late_ms);
  EXPECT_EQ(model().systems(), before);

  const int requests = int(service.requests.size());
  w->create_button()->click();
  // The second Create must send a new request for scid 101 before the window is closed.
  ASSERT_TRUE(wait_for([&] { return int(service.requests.size()) > requests && asked_last(); }));
  w->close();
  // Closing the window while that request is pending removes the importer from the main window.
  EXPECT_TRUE(wait_for([&] { return window->importer() == nullptr; }));
  wait_for([] { return false; }, 2 * service.late_ms);
  // The late answer arrives after the close and still creates no system.
  EXPECT_EQ(model().systems(), before);
  EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join(u'|').toStdString();
  // Closing writes the country setting, stored as "1".
  EXPECT_EQ(ws->settings().get(QStringLiteral("country"), QStringLiteral("x")), QStringLiteral("1"));
}

}  // namespace
}  // namespace kav::test
