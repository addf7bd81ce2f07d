// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Connecting a session to the scanner and reading its list of systems: the
// model check, program mode, one "SIN" per system along the scanner's chain,
// then the quick-key status of each system ("QGL") and of the scanner ("QSL").
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace kav {

class comm_session;

// One row of the list of systems stored in the scanner.
struct scanner_entry {
  int index = 0;  // scanner index of the system
  int next = 0;   // next system index
  int kind = 0;   // 1 trunk, 0 conventional or race
  bool race = false;
  int first_group = 0;
  int last_group = 0;
  QString name, label;
  QStringList record;     // fields r0..r13 of the SIN reply; r10 becomes the QGL status
  QString qkeys_failure;  // why "QGL" gave no group quick-key status ("QGL,ERR"); empty when it did
  bool ticked = false;
};

// The same system of the scanner: its index and its name.
bool same_system(const scanner_entry& a, const scanner_entry& b);

// Every row of `list`: 1..its size.
std::vector<int> all_rows(const std::vector<scanner_entry>& list);

// The rows (1-based) of `list` whose names equal one of `names`, blanks
// around them ignored, case kept; in list order.
std::vector<int> rows_with_names(const std::vector<scanner_entry>& list, const QStringList& names);

class list_walk {
 public:
  explicit list_walk(comm_session& session) : session_(session) {}

  // Opens the port and reads the list, again after an erase; a session that
  // is closing is left alone.
  void connect();

  std::vector<scanner_entry>& entries() { return entries_; }
  const std::vector<scanner_entry>& entries() const { return entries_; }
  // The scanner's system quick-key status as "QSL" reported it (100
  // characters); empty when the reply held none.
  const QString& qkey_status() const { return scanner_qkeys_; }
  // Why the list may not hold every system of the scanner ("the scanner
  // reports 2 systems; 1 could be listed"); empty when the walk found as many
  // systems as "SCT" counted.
  const QString& shortfall() const { return shortfall_; }

 private:
  void preamble();
  // The firmware text arrived; `first` is the index of the scanner's first system (0: no reply).
  void after_version(int first, const QString& ver);
  // The preamble got no index: the message says why, the status line in short; the session waits idle.
  void not_connected(const QString& text, const QString& status);
  void walk(int first);
  void request_system(int index, int delay);
  void on_system_reply(const QString& reply);
  void qgl_phase(int q);
  void done();

  comm_session& session_;
  std::vector<scanner_entry> entries_;
  QSet<int> seen_indexes_;
  int rows_ = 0;
  int first_index_ = 0;  // the index the pending "SIN" asks for
  int sct_ = -1;         // the number of systems "SCT" reported; -1 when it reported none
  QString sct_reply_;    // the reply that gave no number
  QString scanner_qkeys_;
  QString shortfall_;
};

}  // namespace kav
