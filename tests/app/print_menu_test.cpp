// SPDX-License-Identifier: GPL-3.0-or-later
// The group editor's print entries print what the editor shows, typed edits included.
#include <QMenu>
#include <QRegularExpression>

#include "app_fixture.h"
#include "editor/form_freq.h"
#include "editor/group_table_model.h"
#include "support/pdf_text.h"

namespace kav::test {
namespace {

using print_menu_test = app_fixture;

TEST_F(print_menu_test, export_as_pdf_of_the_current_group_holds_a_cell_just_typed) {
  const int slot = add_system("Harbour");
  ASSERT_TRUE(browser().select_key(group_key(slot, 1)));
  form_freq& table = *window->editors().table_editor();
  // Typed, not yet written back.
  table.document().edit(QStringLiteral("typing"), [](const system_tables& t) {
    t.grid.groups[0].rows[0][0] = QStringLiteral("156.8000");
    t.grid.groups[0].rows[0][1] = QStringLiteral("Ch16");
  });

  // The path names the menu, then the entry, separated by ">".
  QAction* current = editor_entry("&Export as PDF>Current Group");
  ASSERT_NE(current, nullptr);
  // The scripted save dialog returns this file name.
  script.files = {home() + "/harbour.pdf"};
  current->trigger();
  EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join('\n').toStdString();

  const QString pdf = pdf_text(home() + "/harbour.pdf");
  EXPECT_TRUE(pdf.contains("System: Harbour / Conventional")) << pdf.toStdString();
  // Any whitespace may separate the row number, frequency and name in the extracted PDF text.
  EXPECT_TRUE(pdf.contains(QRegularExpression(R"(1:\s+156\.8000\s+Ch16)"))) << pdf.toStdString();
}

}  // namespace
}  // namespace kav::test
