// SPDX-License-Identifier: GPL-3.0-or-later
// Files named on the command line or by a file manager: what the window opens.
#include <QDir>
#include <QSettings>
#include <QTest>

#include "app_fixture.h"
#include "model/base/text_file.h"
#include "model/formats/system_file.h"
#include "model/screen_rules/browser_rules.h"
#include "model/screen_rules/frame_rules.h"
#include "support/test_home.h"

namespace kav::test {
namespace {

struct start_files_test : app_fixture {
  // A system file of a system with this name, written from slot 1.
  QString system_file(const QString& name, const QString& path) {
    model().slot(1).sys[sysdata::name] = name;
    EXPECT_TRUE(write_system_file(model(), 1, path, true).ok());
    return path;
  }
  QString profile(const QString& path, const QStringList& systems) {
    EXPECT_TRUE(save_lines(path, QStringList{"KAV396 PRF V1.01"} + systems).ok());
    return path;
  }
  QStringList names() {
    QStringList shown;
    for (int n : model().systems()) shown << model().slot(n).sys[sysdata::name];
    return shown;
  }
};

TEST_F(start_files_test, files_given_open_in_place_of_the_last_profile) {
  ASSERT_TRUE(QDir().mkpath(home() + "/files"));
  const QString fire = system_file("Fire", home() + "/files/fire.mem");
  const QString pair = profile(home() + "/files/pair.pfl", {system_file("Police", home() + "/files/police.mem")});
  const QString last = profile(home() + "/files/last.pfl", {system_file("Last", home() + "/files/last.mem")});
  {
    QSettings ini(home() + "/settings.ini", QSettings::IniFormat);
    ini.setValue("Software/Tevor/DAZAVI230LT/settings/loadlast", "1x");
    ini.setValue("Software/Tevor/DAZAVI230LT/settings/lastprofile", last + "x");
  }
  struct {
    QStringList files;
    QStringList names;  // in browser order
    QString profile;
    QString shown;  // the system the browser shows at the end
  } cases[] = {
      {{}, {"Last"}, last, "Last"},
      // The profile comes first wherever it stands; the system file joins it.
      {{fire, pair}, {"Police", "Fire"}, pair, "Fire"},
      {{fire}, {"New System 1", "Fire"}, QString(), "Fire"},
  };
  for (const auto& c : cases) {
    start();
    window->show_at_start(c.files);
    ASSERT_TRUE(wait_for([&] { return names() == c.names; })) << names().join(',').toStdString();
    QTest::qWait(400);  // the last profile would be loaded by now
    EXPECT_EQ(names(), c.names);
    EXPECT_EQ(ws->profile_path, c.profile);
    EXPECT_EQ(window->windowTitle(), c.profile.isEmpty() ? start_caption() : profile_caption(c.profile));
    EXPECT_EQ(model().slot(browser().shown_system()).sys[sysdata::name], c.shown);
    QStringList nodes;
    for (const QString& key : browser().system_keys()) nodes << browser().node_text(key);
    EXPECT_EQ(nodes, c.names);
    EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join('|').toStdString();
  }
}

TEST_F(start_files_test, every_kind_of_name_is_opened_or_answered) {
  const QString fire = system_file("Fire", home() + "/fire.mem");
  write_bytes(home() + "/copy.txt", file_bytes(fire));
  write_bytes(home() + "/notes.txt", "shopping list\r\n");
  struct {
    QString path;
    QString added;  // the name of the system added, if any
    QString message;
  } cases[] = {
      {fire, "Fire", QString()},
      {fixture("uasd/police.usd"), "Police", QString()},
      {home() + "/copy.txt", "Fire", QString()},  // what is in it counts, not its name
      {home() + "/notes.txt", QString(), "File not compatible, or saved in newer format"},
      {home() + "/gone.mem", QString(), "Not found: " + home() + "/gone.mem"},
      {home() + "/gone.pfl", QString(), "Not found: " + home() + "/gone.pfl"},
      {home() + "/gone.usd", QString(), "Not found: " + home() + "/gone.usd"},
      {home(), QString(), not_a_file_text(home())},
  };
  for (const auto& c : cases) {
    const QStringList before = browser().system_keys();
    script.messages.clear();
    commands().open_files({c.path});
    const bool added = !c.added.isEmpty();
    EXPECT_EQ(browser().system_keys().size(), before.size() + (added ? 1 : 0)) << c.path.toStdString();
    EXPECT_EQ(script.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.path.toStdString();
    if (added) {
      EXPECT_EQ(model().slot(model().current_system).sys[sysdata::name], c.added);
      EXPECT_EQ(browser().shown_system(), model().current_system);
    }
  }
}

}  // namespace
}  // namespace kav::test
