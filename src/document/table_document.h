// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shown system as the windows edit it, without a widget: its channel
// tables, the current group, the one edit path with an undo history per
// system, and the channel store the tables come from and go back to.
//
// Every change of a system's groups and channels, whichever window makes it,
// goes through edit(): it is one step with a name in that system's history,
// shown when the system is the shown one, and announced to the model with the
// document as its origin. A change that replaces a whole system (a read, a
// file opened into the slot) is found when the system is loaded again: its
// history no longer fits and is dropped.
#include <QObject>
#include <QSet>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "document/table_diff.h"
#include "model/base/result.h"
#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/rules/channel_table_rules.h"
#include "model/rules/table_ops.h"

class QUndoGroup;
class QUndoStack;

namespace kav {

class scanner_model;

// The parts of a system one step may change.
struct system_tables {
  channel_grid& grid;
  group_records& groups;  // index 1..99 as in system_slot::groups
  system_record& sys;
};
using table_change = std::function<void(const system_tables& tables)>;

// Where the user was in the shown tables; undo and redo take the user back there.
struct table_place {
  int group = -1;           // 0-based table; -1 when not known
  int row = 0, column = 0;  // the current cell, 1-based; row 0 when there is none
  table_range selection;
  QSet<quint64> marks;  // the cells marked yellow, keyed as the table model keys them
};

// The header strip (or car strip) of a group as the user left it.
struct group_header {
  QString name;
  int quick_key = 0;  // drop-down position: 0 none, 1..9, 10 "0"
  bool lockout = false;
};

// Cells of tables 0..19: 20 groups of 200 rows of the layout's values.
using table_scratch = std::vector<std::vector<QStringList>>;

class table_document : public QObject {
  Q_OBJECT
 public:
  explicit table_document(scanner_model& model, QObject* parent = nullptr);
  ~table_document() override;

  scanner_model& model() const { return model_; }

  // ---- the shown system
  table_mode mode() const { return mode_; }
  // Another layout; a shown system is written back first and read again in the new one, so nothing
  // typed is lost. Fails when its store could not be written.
  [[nodiscard]] result<> set_mode(table_mode mode);
  // Reads a slot's channel store into the tables and shows the model's current group (or the first in use).
  void load(int slot);
  // Checks the shown group and writes the tables into the slot's store.
  [[nodiscard]] result<> write_back();
  // Forgets the shown system (it was closed): empty tables are shown.
  void clear();
  int slot() const { return slot_; }
  // The shown system's records; null when none is shown or its slot was closed meanwhile.
  const system_slot* record() const;
  const channel_grid& grid() const { return grid_; }
  int current_group() const { return current_; }
  // Shows another group (0-based table); a group not in use is not shown.
  void show_group(int table);

  // ---- the one edit path
  // `change` edits the shown system as one step named `what`. False when nothing changed (no step).
  bool edit(const QString& what, const table_change& change);
  // The same for any open system; the channel tables of one not shown come from its store and go back
  // there when they changed (false, and nothing changed, when that store cannot be written).
  bool edit(int slot, const QString& what, const table_change& change);
  // Steps with the same merge key (not 0) that follow each other fold into one: keystrokes into one cell,
  // header edits of one showing of a group.
  bool edit_merged(const QString& what, quint64 merge, const table_change& change);
  // A step of the shown system whose store is written at once; when it cannot be, nothing changed and
  // the problem says why.
  [[nodiscard]] result<bool> edit_and_store(const QString& what, const table_change& change);

  // ---- steps on the shown system
  // The table check of one group (0-based).
  void check_group(int table);
  // Stores a group's header when it differs from the record: a quick key chosen is also enabled in the
  // system's group quick keys (not for a car), in the same step. Car names are kept as typed.
  bool store_header(int table, const group_header& header, quint64 merge);
  // Race cars: the first free car as "001 New Car", a car taken out, the cars laid out anew.
  bool add_car();
  bool delete_car(int table);
  void sort_cars(bool by_driver);
  table_scratch vultabel() const;
  void createdata_fromtab(const table_scratch& scratch);

  // ---- the history
  // The Edit menu follows the group: its active stack is the shown system's.
  QUndoGroup* undo_group() const { return undo_group_; }
  QUndoStack* undo_stack() const;
  void undo();
  void redo();
  // Input the windows still hold (a header being typed) becomes a step now.
  void take_input();
  // Where the user is, read by each step before and after it.
  void set_place_source(std::function<table_place()> source) { place_source_ = std::move(source); }

 signals:
  // Before any step and before undo or redo: windows store what they still hold.
  void input_due();
  // The tables are about to be replaced (a load, a forgotten system, another layout).
  void resetting();
  // New tables are shown: a system was loaded or forgotten.
  void reset();
  void group_shown(int table);
  // A step changed the shown system, or was undone or redone.
  void changed(const table_diff& diff);
  // After an undo or redo: where the user was when the step was made (or undone).
  void place_restored(const table_place& place);

 private:
  friend class table_step;
  enum class outcome { unchanged, stepped, not_stored };
  // The system's history; kept while other systems are shown, dropped when the
  // system is closed or found changed by someone else.
  struct slot_history {
    QUndoStack* stack = nullptr;
    channel_grid grid;  // the tables and records as the history last left them
    group_records records;
  };
  outcome push(int slot, const QString& what, quint64 merge, const table_change& change, bool store, QString* error);
  // Applies a step forward or back and shows it where the user was.
  void replay(int slot, const table_diff& diff, bool forward, const std::optional<table_place>& place);
  void show_step(const table_diff& diff, int target);
  std::optional<table_place> place_of(int slot) const;
  slot_history& history(int slot);
  void drop_history(int slot);
  system_slot* open_record();

  scanner_model& model_;
  table_mode mode_ = table_mode::conventional;
  channel_grid grid_;
  int slot_ = 0;
  int current_ = 0;
  bool store_blocked_ = false;  // the store holds another kind of system: never overwritten
  bool taking_input_ = false;
  QUndoGroup* undo_group_;
  std::map<int, slot_history> histories_;
  std::function<table_place()> place_source_;
};

}  // namespace kav
