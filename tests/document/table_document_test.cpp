// SPDX-License-Identifier: GPL-3.0-or-later
// The document's edit path without a window: every change of a system's
// groups and channels is one named step of that system's history, announced
// once with the document as its origin, and undone exactly.
#include "document/table_document.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include "model/screen_rules/browser_rules.h"
#include "support/test_home.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kav::test {
namespace {

bool same_tables(const channel_grid& a, const channel_grid& b) {
  if (a.groups.size() != b.groups.size()) return false;
  for (std::size_t g = 0; g < a.groups.size(); ++g)
    if (a.groups[g].visible != b.groups[g].visible || a.groups[g].rows != b.groups[g].rows) return false;
  return true;
}

struct document_test : ::testing::Test {
  test_home home;
  scanner_model& model = home.model;
  table_document document{model};
  std::vector<std::pair<int, const QObject*>> announced;

  void SetUp() override {
    for (int n : {1, 2})
      ASSERT_TRUE(model.create_new_system(QStringLiteral("New System "), 10, n, sys_class::conventional).ok());
    QObject::connect(&model, &scanner_model::system_changed,
                     [this](int n, const QObject* origin) { announced.emplace_back(n, origin); });
    document.load(1);
    announced.clear();
  }
  const system_slot& slot(int n) { return model.slot(n); }
  QStringList step_names() const {
    QStringList names;
    if (const QUndoStack* stack = document.undo_stack())
      for (int i = 0; i < stack->count(); ++i) names << stack->text(i);
    return names;
  }
  bool put(int group, int row, const QString& frequency) {
    return document.edit(QStringLiteral("Put"),
                         [&](const system_tables& t) { t.grid.groups[group].rows[row][0] = frequency; });
  }
};

// Each kind of change is one step that undo takes back exactly and redo brings again; each is
// announced once, as the document's.
TEST_F(document_test, every_change_is_one_announced_step_undone_exactly) {
  const channel_grid grid_before = document.grid();
  const system_slot before = slot(1);
  struct change_case {
    const char* what;
    table_change change;
  } cases[] = {
      {"Put", [](const system_tables& t) { t.grid.groups[0].rows[3][0] = QStringLiteral("154.4300"); }},
      {"Rename Group", [](const system_tables& t) { t.groups[2][groupdata::name] = QStringLiteral("Fire"); }},
      {"Add Group", [](const system_tables& t) { add_group(t.grid, t.groups, false); }},
      {"Delete Group", [](const system_tables& t) { remove_group(t.grid, t.groups, 4); }},
      {"Enable Group QKey 3",
       [](const system_tables& t) { t.sys[sysdata::group_qkeys] = QStringLiteral("2212222222"); }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(document.edit(QString::fromLatin1(c.what), c.change)) << c.what;
    ASSERT_EQ(announced.size(), 1u) << c.what;
    EXPECT_EQ(announced[0], (std::pair<int, const QObject*>{1, &document})) << c.what;
    announced.clear();
  }
  EXPECT_EQ(step_names(), (QStringList{"Put", "Rename Group", "Add Group", "Delete Group", "Enable Group QKey 3"}));
  const channel_grid grid_after = document.grid();
  const system_slot after = slot(1);
  EXPECT_EQ(after.groups[1][groupdata::has_data], "1");  // the group holds a channel now
  EXPECT_EQ(after.groups[11][groupdata::in_use], "1");
  EXPECT_EQ(after.groups[4][groupdata::in_use], "0");

  for (std::size_t i = 0; i < std::size(cases); ++i) document.undo();
  EXPECT_EQ(announced.size(), std::size(cases));
  EXPECT_TRUE(same_tables(document.grid(), grid_before));
  EXPECT_EQ(slot(1).groups, before.groups);
  EXPECT_EQ(slot(1).sys, before.sys);
  for (std::size_t i = 0; i < std::size(cases); ++i) document.redo();
  EXPECT_TRUE(same_tables(document.grid(), grid_after));
  EXPECT_EQ(slot(1).groups, after.groups);
  EXPECT_EQ(slot(1).sys, after.sys);
}

// A change that changes nothing is no step and tells nobody.
TEST_F(document_test, a_change_that_changes_nothing_is_no_step) {
  EXPECT_FALSE(document.edit(QStringLiteral("Nothing"), [](const system_tables& t) {
    t.groups[1][groupdata::name] = t.groups[1][groupdata::name];
  }));
  document.check_group(0);  // empty rows: nothing to check
  EXPECT_TRUE(step_names().isEmpty());
  EXPECT_TRUE(announced.empty());
}

// A header shown and left alone is no step; a quick key chosen is enabled for the system in the same
// step, and undo disables it again. A name is stored as a group name may be.
TEST_F(document_test, a_header_is_stored_only_when_it_changed) {
  EXPECT_EQ(slot(1).groups[2][groupdata::quick_key], "");
  EXPECT_FALSE(document.store_header(1, {QStringLiteral("Group2"), 0, false}, 0));
  EXPECT_TRUE(step_names().isEmpty());

  model.edit(1)->sys[sysdata::group_qkeys] = QStringLiteral("2222222222");
  ASSERT_TRUE(document.store_header(1, {QStringLiteral("Fire, \"North\""), 3, true}, 0));
  EXPECT_EQ(slot(1).groups[2][groupdata::name], "Fire North");
  EXPECT_EQ(slot(1).groups[2][groupdata::quick_key], "3");
  EXPECT_EQ(slot(1).groups[2][groupdata::lockout], "1");
  EXPECT_EQ(slot(1).sys[sysdata::group_qkeys], "2212222222");
  EXPECT_EQ(step_names(), QStringList{"Group Header"});
  document.undo();
  EXPECT_EQ(slot(1).groups[2][groupdata::name], "Group2");
  EXPECT_EQ(slot(1).groups[2][groupdata::quick_key], "");
  EXPECT_EQ(slot(1).groups[2][groupdata::lockout], "");
  EXPECT_EQ(slot(1).sys[sysdata::group_qkeys], "2222222222");
}

// Steps with one merge key fold into one; another key starts a new step.
TEST_F(document_test, steps_with_one_merge_key_fold_into_one) {
  for (const char* typed : {"1", "15", "154"})
    document.edit_merged(QStringLiteral("Typing"), 7,
                         [typed](const system_tables& t) { t.grid.groups[0].rows[0][0] = QString::fromLatin1(typed); });
  document.edit_merged(QStringLiteral("Typing"), 8,
                       [](const system_tables& t) { t.grid.groups[0].rows[1][0] = QStringLiteral("2"); });
  EXPECT_EQ(step_names().size(), 2);
  document.undo();
  document.undo();
  EXPECT_EQ(document.grid().groups[0].rows[0][0], "");
}

// A system not shown gets the step in its own history; its channels come from and go to its store.
// Shown later, the history fits what is read and the step can be undone there.
TEST_F(document_test, a_system_not_shown_keeps_its_own_history) {
  ASSERT_TRUE(document.edit(2, QStringLiteral("Move to Group QuickKey 4"), [](const system_tables& t) {
    t.groups[1][groupdata::quick_key] = QStringLiteral("4");
    t.grid.groups[0].rows[0][0] = QStringLiteral("151.0000");
  }));
  EXPECT_TRUE(step_names().isEmpty());  // the shown system's history is not touched
  EXPECT_EQ(slot(2).groups[1][groupdata::quick_key], "4");
  EXPECT_EQ(grid_of_slot(model, 2).groups[0].rows[0][0], "151.0000");
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].first, 2);

  ASSERT_TRUE(document.write_back().ok());
  document.load(2);
  EXPECT_EQ(step_names(), QStringList{"Move to Group QuickKey 4"});
  document.undo();
  EXPECT_EQ(slot(2).groups[1][groupdata::quick_key], "");
  EXPECT_EQ(document.grid().groups[0].rows[0][0], "");
}

// A system replaced from outside (its store written, a read) no longer fits its history: dropped.
// One written back and read again keeps it.
TEST_F(document_test, a_history_is_dropped_only_when_the_system_changed_elsewhere) {
  ASSERT_TRUE(put(0, 0, QStringLiteral("151.0000")));
  ASSERT_TRUE(document.write_back().ok());
  document.load(1);
  EXPECT_EQ(step_names(), (QStringList{"Put", "Check Data In Table"}));  // the write-back checks the group

  channel_grid replaced = grid_of_slot(model, 1);
  replaced.groups[0].rows[0][0] = QStringLiteral("153.0000");
  ASSERT_TRUE(write_store(model.store_path(1), replaced).ok());
  document.load(1);
  EXPECT_TRUE(step_names().isEmpty());
  EXPECT_EQ(document.grid().groups[0].rows[0][0], "153.0000");
}

// A step whose store must be written at once (a group added from the browser) changes nothing when
// the store cannot be written, and says why.
TEST_F(document_test, a_step_that_cannot_be_stored_changes_nothing) {
  const auto add = [](const system_tables& t) { add_group(t.grid, t.groups, false); };
  {
    const file_size_limit disk_full(0);
    const result<bool> added = document.edit_and_store(QStringLiteral("Add Group"), add);
    ASSERT_FALSE(added.ok());
    EXPECT_FALSE(added.problems.front().what.isEmpty());
  }
  EXPECT_FALSE(document.grid().groups[10].visible);
  EXPECT_EQ(slot(1).groups[11][groupdata::in_use], "0");
  EXPECT_TRUE(step_names().isEmpty());
  EXPECT_TRUE(announced.empty());

  const result<bool> added = document.edit_and_store(QStringLiteral("Add Group"), add);
  ASSERT_TRUE(added.ok());
  EXPECT_TRUE(added.value);
  // The store lists the new group, so reading it keeps the group in use.
  const store_counts counts = read_store_counts(model.store_path(1)).value;
  ASSERT_EQ(counts.lines.size(), 20u);
  EXPECT_EQ(counts.lines[10], 1);
  EXPECT_EQ(counts.lines[11], 0);
}

// Input the windows still hold becomes a step before any other step and before undo.
TEST_F(document_test, pending_input_becomes_a_step_first) {
  QString typed;
  QObject::connect(&document, &table_document::input_due, [&] {
    if (typed.isEmpty()) return;
    document.store_header(0, {std::exchange(typed, {}), 0, false}, 0);
  });
  typed = QStringLiteral("Dispatch");
  put(0, 0, QStringLiteral("151.0000"));
  EXPECT_EQ(step_names(), (QStringList{"Group Header", "Put"}));
  typed = QStringLiteral("Tac");
  document.undo();
  EXPECT_EQ(slot(1).groups[1][groupdata::name], "Dispatch");
  EXPECT_EQ(document.undo_stack()->index(), 2);
}

// Undo takes the user back to where the step was made, redo to where undo was asked for.
TEST_F(document_test, undo_and_redo_restore_the_place) {
  table_place now;
  now.group = 0;
  now.row = 4;
  now.column = 1;
  now.marks = {(quint64(4) << 32) | 2};
  document.set_place_source([&now] { return now; });
  std::vector<table_place> restored;
  QObject::connect(&document, &table_document::place_restored, [&](const table_place& p) { restored.push_back(p); });
  put(0, 3, QStringLiteral("151.0000"));
  now.row = 9;
  now.marks.clear();
  document.undo();
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0].row, 4);
  EXPECT_EQ(restored[0].marks, (QSet<quint64>{(quint64(4) << 32) | 2}));
  document.redo();
  ASSERT_EQ(restored.size(), 2u);
  EXPECT_EQ(restored[1].row, 9);
  EXPECT_TRUE(restored[1].marks.isEmpty());
}

}  // namespace
}  // namespace kav::test
