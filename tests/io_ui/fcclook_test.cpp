// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/fcclook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/app_fixture.h"
#include "editor/channel_table_view.h"
#include "editor/edit_strip.h"
#include "editor/form_freq.h"
#include "io/fcc_lookup.h"
#include "model/rules/channel_table_rules.h"
#include "sysedit/form_general.h"

namespace kav::test {
namespace {

// Gives every test a main window whose URL opener records the addresses in `opened` instead of
// starting a browser.
struct fcc_window_test : app_fixture {
  QList<QUrl> opened;
  void SetUp() override {
    app_fixture::SetUp();
    window->set_url_opener([this](const QUrl& url) { opened << url; });
  }

  // F3 in the channel table on the first channel's frequency, with `frequency` in the edit box.
  void press_f3(const QString& frequency) {
    // Row 1, in the frequency column for the editor's mode, is the first channel's frequency cell.
    form_freq* editor = window->editors().table_editor();
    channel_table_view* view = editor->table_view();
    view->go_to({1, column_of(editor->mode(), field_kind::frequency)});
    // F3 takes its frequency from the edit strip's text box, not from the stored cell.
    editor->column_strip()->text_box()->setText(frequency);
    QTest::keyClick(view, Qt::Key_F3);
  }
};

TEST_F(fcc_window_test, f3_opens_the_window_and_looks_the_frequency_up) {
  // An empty frequency still opens the window, but no lookup is sent.
  press_f3(QString());
  fcclook* w = window->fcc_window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("FCC lookup"));
  EXPECT_TRUE(opened.isEmpty());  // nothing to look up yet
  // With the fixture's settings the state list starts at AL.
  EXPECT_EQ(w->state_list()->currentText(), QStringLiteral("AL"));

  press_f3(QStringLiteral("155.4750"));
  // A second F3 reuses the same window instead of opening another.
  EXPECT_EQ(window->fcc_window(), w);
  ASSERT_EQ(opened.size(), 1);
  // The address is built from the window's state and the frequency taken from the edit box.
  EXPECT_EQ(opened[0], fcc_lookup_url(QStringLiteral("AL"), QStringLiteral("155.4750")));
  EXPECT_EQ(w->address_label()->text(), opened[0].toString());
  // The label holds the address sent, but it stays hidden.
  EXPECT_FALSE(w->address_label()->isVisible());
  w->grab().save(QStringLiteral("/tmp/rrui_fcc_lookup.png"));

  // Leaving the program closes the window, which keeps its state.
  w->state_list()->setCurrentText(QStringLiteral("TX"));
  // Answers no to the question asked while the main window closes, so the close goes through.
  script.answers = {answer::no};
  ASSERT_TRUE(window->close());
  // The state is stored as its index in fcc_states(), not as its code, so "TX" is saved as that
  // index written as a number.
  EXPECT_EQ(ws->settings().get(QStringLiteral("fccstate"), QStringLiteral("x")),
            QString::number(fcc_states().indexOf(QStringLiteral("TX"))));
}

// F3 in the system parameters editor opens the window too; with no frequency to take, nothing is looked up.
TEST_F(fcc_window_test, f3_in_the_parameters_editor_opens_the_window) {
  // Selecting system 1 in the browser brings up the general parameters editor; the assert after it
  // shows that no lookup window exists yet.
  ASSERT_TRUE(browser().select_key(system_key(1)));
  ASSERT_EQ(window->fcc_window(), nullptr);
  QTest::keyClick(window->editors().general_editor()->name_box(), Qt::Key_F3);
  fcclook* w = window->fcc_window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->frequency_box()->text(), QString());
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(fcc_window_test, go_sends_the_chosen_state_and_the_frequency_as_typed_and_the_state_is_kept) {
  // A window made directly on the settings, with its own opener, so Go is tested without the main
  // window.
  fcclook w(ws->settings());
  w.set_url_opener([this](const QUrl& url) { opened << url; });
  // The frequency is passed exactly as typed, spaces included, for example " 155.4750 " for WY.
  // The empty frequency for PR must send nothing.
  const std::pair<const char*, const char*> rows[] = {{"CA", "460.125"}, {"WY", " 155.4750 "}, {"PR", ""}};
  for (const auto& [state, frequency] : rows) {
    opened.clear();
    w.state_list()->setCurrentText(QLatin1String(state));
    w.frequency_box()->setText(QLatin1String(frequency));
    w.go_button()->click();
    // An empty frequency string marks the row where no address may be opened.
    if (*frequency == 0) {
      EXPECT_TRUE(opened.isEmpty()) << state;
      continue;
    }
    ASSERT_EQ(opened.size(), 1) << state;
    EXPECT_EQ(opened[0], fcc_lookup_url(QLatin1String(state), QLatin1String(frequency))) << state;
  }
  w.state_list()->setCurrentText(QStringLiteral("TX"));
  // Closing the window writes the chosen state into the settings.
  w.close();
  EXPECT_EQ(ws->settings().get(QStringLiteral("fccstate"), QStringLiteral("x")),
            QString::number(fcc_states().indexOf(QStringLiteral("TX"))));
  // A new window reads the saved index back and starts on TX.
  fcclook again(ws->settings());
  EXPECT_EQ(again.state_list()->currentText(), QStringLiteral("TX"));
}

}  // namespace
}  // namespace kav::test
