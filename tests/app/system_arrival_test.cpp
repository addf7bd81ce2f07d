// SPDX-License-Identifier: GPL-3.0-or-later
// A system that arrives (opened, imported, created, read from the scanner) is
// the one the browser selects, the editors show and the file commands act on.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>

#include "app/scanner_commands.h"
#include "app_fixture.h"
#include "comm/com396.h"
#include "editor/system_creator_dialog.h"
#include "io_ui/csv_mapper_window.h"
#include "io_ui/csv_tools.h"
#include "link/fake_scanner.h"
#include "support/modal_dialog.h"
#include "sysedit/form_general.h"

namespace kav::test {
namespace {

// Uses an in-process fake scanner so a read can be one of the ways a system arrives.
struct system_arrival_test : app_fixture {
  fake_scanner scanner;

  QString current_key() {
    // The system's key is kept in the item's user-role data; with no current item the key is
    // empty.
    const QTreeWidgetItem* item = browser().tree()->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
  }
  int slot_named(const QString& name) {
    for (int n : model().systems())
      if (model().slot(n).sys[sysdata::name] == name) return n;
    return 0;
  }
  // Reads the scanner's one system "Marine" into the browser beside the open ones.
  void read_from_scanner() {
    // Timing starts from zero, and the waits get 400 ms so replies can arrive.
    link_timing timing = link_timing::zero();
    timing.watchdog = timing.assembly_limit = timing.read_timeout = timing.csy_wait = timing.agc_wait = 400;
    ws->link.device = scanner.device;
    window->scanner().use_port(scanner, timing);
    // The fake scanner's memory holds this one system with one group and one channel.
    const int s = scanner.memory.add_system("CNV", "Marine");
    scanner_memory::channel ch;
    ch.name = "Marine 1";
    ch.freq = "01560500";
    scanner.memory.add_channel(scanner.memory.add_group(s, "Harbour"), ch);
    window->menus().read_data->trigger();
    com396* w = window->scanner().window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(wait_for([&] { return window->scanner().session()->state() == comm_session::phase::connected; }, 5000));
    // Reads just the ticked system and adds it beside the open ones, so the "Before" system stays
    // in the browser.
    w->read_selected()->setChecked(true);
    w->add_to_browser()->setChecked(true);
    w->scanner_list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w->read_button()->click();
    // The read is done when the scanner window closes itself.
    ASSERT_TRUE(wait_for([&] { return !window->scanner().window(); }, 5000));
  }
};

TEST_F(system_arrival_test, an_arrived_system_is_shown_edited_and_saved) {
  struct arrival {
    const char* way;
    const char* name;
    std::function<void()> bring;
  };
  const arrival arrivals[] = {
      {"open", "Old Police",
       [this] { commands().open_system_file(QStringLiteral(KAV_TEST_DATA "/mem/v101_conv.mem")); }},
      {"uasd", "Police", [this] { commands().open_system_file(QStringLiteral(KAV_TEST_DATA "/uasd/police.usd")); }},
      {"csv mapper", "header_tags",
       [this] {
         window->menus().import_csv->trigger();
         csv_mapper_window* mapper = window->csv().mapper();
         ASSERT_TRUE(mapper->load(QStringLiteral(KAV_TEST_DATA "/csv/header_tags.csv")));
         ASSERT_TRUE(mapper->create_system());
         mapper->close();
       }},
      {"scanner", "Marine", [this] { read_from_scanner(); }},
      {"creator", "Base1",
       [this] {
         // Creating systems first asks about a quick save; "no" skips it.
         script.answers = {answer::no};  // no quick save first
         // The creator dialog is modal, so its handling is set up before the menu action opens it.
         when_open<system_creator_dialog>([](system_creator_dialog* d) {
           d->name_box()->setText("Base");
           d->systems_list()->setCurrentText("2");
           d->create_button()->click();
         });
         window->menus().create_systems->trigger();
       }},
  };
  for (const arrival& a : arrivals) {
    SCOPED_TRACE(a.way);
    // The user was at another system, in its table.
    const int before = add_system("Before");
    ASSERT_TRUE(browser().select_key(group_key(before, 1)));
    a.bring();
    const int n = slot_named(QString::fromLatin1(a.name));
    ASSERT_NE(n, 0);
    EXPECT_EQ(current_key(), system_key(n));
    EXPECT_EQ(browser().shown_system(), n);
    EXPECT_EQ(window->editors().loaded(), n);
    EXPECT_EQ(model().current_system, n);
    EXPECT_EQ(window->editors().general_editor()->name_box()->text(), a.name);

    const QString path = home() + "/saved_" + QString::number(n) + ".mem";
    // The scripted save dialog gives this path to Save As.
    script.files = {path};
    window->menus().save_system_as->trigger();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The saved file holds the arrived system's quoted name and not "Before", so Save As acted on
    // the arrival.
    EXPECT_TRUE(bytes.contains(QByteArray("\"") + a.name + '"'));
    EXPECT_FALSE(bytes.contains("\"Before\""));
    EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join(u'|').toStdString();
  }
}

}  // namespace
}  // namespace kav::test
