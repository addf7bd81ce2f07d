// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comparing systems: two systems, or two sets of systems paired by name, give
// a list of differences by system, group, channel and field.
//
// Values are compared as the program means them, not as raw text:
// - frequencies (channel and trunk site): by their IIII.DDDD form, so
//   "0154.4300", "154.4300" and "154.43" are the same;
// - on/off channel columns: "" is "Off"; Alert also takes "0" as off and a
//   positive number as "On" (the scanner reader keeps the received value);
//   Priority takes "On", "Pri" and "PRI" as the same;
// - Step: "", "Auto" and "AUTO" are the same, and "100" is "100.0";
//   Mode and Alert Level: "Auto" and "AUTO" are the same;
// - the numbers and flags of the system record (quick key, lockout, hold
//   time, delay, attenuator, data skip, alert, type, APCO fields) and of the
//   group records (channel count, quick key, lockout): by value, "" counting
//   as 0 (so quick key "" and "0" are both none, "02" is "2");
// - the enabled group quick keys: character by character, "1" enabled and
//   anything else (or nothing) disabled.
// Every other value is compared as it stands.
//
// Groups are paired by their position among the groups in use (groups not in
// use are not compared); channels by their position within the group, with
// trailing empty channel lines ignored.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/data/channel_store.h"
#include "model/data/records.h"

namespace kav {

class scanner_model;

// How much of a system is compared.
enum class diff_scope {
  // What a send writes to the scanner and a read brings back: the system
  // record's name, quick key, lockout, hold time, delay, attenuator, data
  // skip, alert, type, class and enabled group quick keys; each group's name,
  // quick key and lockout; the channels that are sent (those with a
  // frequency or ID), without Alert Level and Comments (and, for trunk
  // lines, Priority). Between two trunk systems also the frequencies as a
  // read fills them: the rows holding a frequency, paired in order, by
  // frequency and LCN. A send cannot write them, so a difference there is a
  // frequency still to be entered at the scanner.
  scanner,
  // Everything a system file stores.
  file,
  // As file, plus the file-name table (path and quick-saved flag).
  slot,
};

// One system as it is compared: its records and its channel lines.
struct system_snapshot {
  system_slot records;
  channel_grid channels;
};

// The records and channel store of a slot. A missing store gives no channels.
system_snapshot take_snapshot(const scanner_model& model, int slot);

// For diff_scope::scanner: the values a read brings back of a channel line
// after a send (channel_read_back of the link layer). Applied to the channel
// lines of both sides before comparing; differences show the values as stored.
using read_back_form = std::function<QStringList(const QStringList& values, QChar kind)>;

enum class diff_kind { value, only_in_a, only_in_b };

struct difference {
  diff_kind kind = diff_kind::value;
  QString system;     // the system's name
  int trunk_row = 0;  // row of the trunk-frequency table; 0 when the difference is elsewhere
  int group = 0;      // group number; 0 when the difference is about the system
  QString group_name;
  int channel = 0;        // row in the group; 0 when the difference is about the group
  QString channel_label;  // the channel's frequency or ID, else its name, for the reader
  QString field;          // the column or record field; empty for only_in_a / only_in_b
  QString a, b;           // the two values as stored
};

// The differences of two systems, system fields first, then group by group.
std::vector<difference> compare_systems(const system_snapshot& a, const system_snapshot& b, diff_scope scope,
                                        const read_back_form& read_back = {});

// How two sets of systems pair up by their names: each system of A takes the
// first unpaired system of B of the same name (blanks around names ignored).
// In A's order, a system of A without a partner included, then B's unpaired
// systems; an index of -1 stands for no partner.
struct system_pair {
  int a = -1;
  int b = -1;
};
std::vector<system_pair> pair_by_name(const QStringList& a, const QStringList& b);

// Compares the pairs of pair_by_name and lists the systems found on one side only.
std::vector<difference> compare_system_sets(const std::vector<system_snapshot>& a,
                                            const std::vector<system_snapshot>& b, diff_scope scope,
                                            const read_back_form& read_back = {});

// The line of a system found on one side only.
difference one_side_only(diff_kind kind, const QString& system);

// One line for a difference, for example
// FIRE EMS / group 2 "Dispatch" / channel 5 (154.4300): Name "Engine 1" != "Engine 2"
// The sides are called a_side and b_side in "only in ..." lines.
QString difference_text(const difference& d, const QString& a_side = QStringLiteral("A"),
                        const QString& b_side = QStringLiteral("B"));

}  // namespace kav
