// SPDX-License-Identifier: GPL-3.0-or-later
// The main window against the scanner simulator on a pseudo-terminal, through
// the serial port with the protocol's own intervals: read, change a channel,
// send it back with a backup and a verify, read again.
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/scanner_commands.h"
#include "app_fixture.h"
#include "comm/com396.h"
#include "editor/form_freq.h"
#include "editor/group_table_model.h"
#include "model/screen_rules/browser_rules.h"
#include "support/simulator.h"

namespace kav::test {
namespace {

struct scanner_e2e_test : app_fixture {
  std::unique_ptr<simulator> scanner;

  void SetUp() override {
    app_fixture::SetUp();
    scanner = std::make_unique<simulator>(QStringList{"--no-trunk"});
    ASSERT_FALSE(scanner->device.isEmpty());
    ws->link.device = scanner->device;
  }
  void TearDown() override {
    window.reset();  // leaves program mode while the simulator still runs
    scanner.reset();
  }

  // Triggers the menu entry and takes the window right away, then waits up to 30 s for the session
  // to reach connected; it gives null if no window opened or the link never connected, so callers
  // must check before using it.
  com396* open(QAction* entry) {
    entry->trigger();
    com396* w = window->scanner().window();
    if (!w || !wait_for([&] { return window->scanner().session()->state() == comm_session::phase::connected; }, 30000))
      return nullptr;
    return w;
  }
  // The read counts as done only when the scanner window has closed itself, within 60 s; the "read
  // all" option takes every system on the scanner.
  bool read_all() {
    com396* w = open(window->menus().read_data);
    if (!w) return false;
    w->read_all()->setChecked(true);
    w->read_button()->click();
    return wait_for([&] { return !window->scanner().window(); }, 60000);
  }
  // Gives 0 when no system has the name, so callers assert a non-zero slot; with duplicate names
  // the first in systems() order wins.
  int slot_named(const QString& name) {
    for (int slot : model().systems())
      if (model().slot(slot).sys[sysdata::name] == name) return slot;
    return 0;
  }
  // Selects the system's first group so the table editor loads it; gives an empty string if that
  // key cannot be selected.
  QString first_channel_name(int slot) {
    if (!browser().select_key(group_key(slot, 1))) return {};
    return window->editors().table_editor()->table_model()->cell(1, 2);
  }
};

TEST_F(scanner_e2e_test, a_channel_changed_in_the_editor_comes_back_from_the_scanner) {
  ASSERT_TRUE(read_all());
  const int fire = slot_named("Demo Fire");
  ASSERT_NE(fire, 0);
  EXPECT_EQ(first_channel_name(fire), "County Fire");
  // The change goes through the editor's document as an undoable "Typing" edit, the same path as
  // typing in the grid.
  window->editors().table_editor()->document().edit(
      "Typing", [](const system_tables& t) { t.grid.groups[0].rows[0][1] = "Changed Fire"; });

  com396* w = open(window->menus().send_data);
  ASSERT_NE(w, nullptr);
  // Only the ticked Demo Fire slot is sent, it overwrites the system of the same name, and the
  // send is read back to verify.
  w->send_selected()->setChecked(true);
  w->tick_slot(fire, true);
  w->overwrite_same()->setChecked(true);
  w->verify_send()->setChecked(true);
  // The send asks two questions; with fewer answers the script would answer cancel and the send
  // would stop.
  script.answers = {answer::yes, answer::yes};
  w->send_button()->click();
  // The guarded send runs backup, send and verify, so it gets up to 120 s to reach its done stage.
  ASSERT_TRUE(wait_for(
      [&] {
        const guarded_send* seq = window->scanner().sequence();
        return seq && seq->current_stage() == guarded_send::stage::done;
      },
      120000));
  const guarded_send_result& r = window->scanner().sequence()->result();
  EXPECT_TRUE(r.ok()) << r.messages.join('|').toStdString() << r.verify_failure.toStdString();
  // The backup holds the overwritten system's file and the profile, listed by name.
  EXPECT_EQ(QDir(r.backup_folder).entryList(QDir::Files, QDir::Name), (QStringList{"Demo Fire.mem", "scanner.pfl"}));
  EXPECT_EQ(w->problem_list()->item(w->problem_list()->count() - 1)->text(), "verified");
  // The window must be gone before read_all, which opens a new one from the menu.
  window->scanner().close_window();
  ASSERT_TRUE(wait_for([&] { return !window->scanner().window(); }, 30000));

  ASSERT_TRUE(read_all());
  const int again = slot_named("Demo Fire");
  ASSERT_NE(again, 0);
  EXPECT_EQ(first_channel_name(again), "Changed Fire");
  // Reading again replaces the browser's systems rather than adding to them, so the count stays at
  // three.
  EXPECT_EQ(model().systems().size(), 3u);
  EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join('|').toStdString();
}

}  // namespace
}  // namespace kav::test
