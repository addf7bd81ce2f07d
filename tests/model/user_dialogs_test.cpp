// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTextStream>

#include "model/user_dialogs.h"

using namespace kav;

// With nobody at the screen nothing is agreed to: each question gets the answer that does least.
TEST(unattended_dialogs, refuses_every_question_and_writes_what_it_was_told) {
  // A box with only OK is answered OK. Any box that offers No is answered No, even when Cancel is
  // also offered, and a box with OK and Cancel is answered Cancel.
  const struct {
    dialog_buttons buttons;
    answer expected;
    QString written;
  } cases[] = {
      {dialog_buttons::ok, answer::ok, "Erase all?: not asked, answered OK\n"},
      {dialog_buttons::ok_cancel, answer::cancel, "Erase all?: not asked, answered Cancel\n"},
      {dialog_buttons::yes_no, answer::no, "Erase all?: not asked, answered No\n"},
      {dialog_buttons::yes_no_cancel, answer::no, "Erase all?: not asked, answered No\n"},
  };
  for (const auto& c : cases) {
    QString out;
    QTextStream stream(&out);
    // A new stream for each case, so out holds only that case's line.
    unattended_dialogs dialogs(stream);
    EXPECT_EQ(dialogs.ask("Erase all?", "Warning", c.buttons, dialog_icon::error), c.expected);
    EXPECT_EQ(out, c.written);
  }

  QString out;
  QTextStream stream(&out);
  unattended_dialogs dialogs(stream);
  // Only the text is written, followed by a newline; the title "Warning" is not written.
  dialogs.message("history.txt NOT SAVED! Error while saving: disk full", "Warning");
  EXPECT_EQ(out, "history.txt NOT SAVED! Error while saving: disk full\n");
  // The file and folder choosers give an empty path, as if each had been cancelled.
  EXPECT_TRUE(dialogs.open_file("Open", "/tmp", "*.mem").isEmpty());
  EXPECT_TRUE(dialogs.save_file("Save", "/tmp", "x.mem", "*.mem").isEmpty());
  EXPECT_TRUE(dialogs.choose_folder("/tmp").isEmpty());
}
