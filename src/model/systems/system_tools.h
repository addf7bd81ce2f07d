// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tools over many systems at once: the settings written into every system,
// and the System Creator that replaces the open systems by new, empty ones.
#include <QString>
#include <QStringList>
#include <optional>

#include "model/base/result.h"
#include "model/data/records.h"

class QObject;

namespace kav {

class scanner_model;
class settings_store;

// ---- Change System Settings -------------------------------------------------------------

// The ticked lines; an unticked line leaves its field alone.
struct system_settings_change {
  std::optional<QString> delay;  // text typed, seconds 0..5
  std::optional<QString> hold;   // text typed, seconds 0..255
  std::optional<bool> data_skip;
  std::optional<bool> lockout;
};
void apply_system_settings(system_record& sys, const system_settings_change& change);
// Every slot 1..200; the systems in use are announced to the model's listeners as changed by `origin`.
void apply_system_settings(scanner_model& model, const system_settings_change& change, const QObject* origin = nullptr);

// ---- System Creator ----------------------------------------------------------------------

struct creator_choice {
  QString name = QStringLiteral("test");
  int type = 0;       // position in creator_types()
  int groups = 10;    // 1..99
  int channels = 20;  // per group
  int systems = 1;
};

QStringList creator_types();
const QList<int>& creator_channel_counts();  // 10, 20, 50, 100, 200
const QList<int>& creator_system_counts();   // 1, 2, 3, 4, 10, 50, 200
// The type code of a list position (0 conventional, 1..7 Motorola, 8 EDACS narrow, 9 wide, ...).
int creator_type_code(int position);
QChar creator_kind(int position);  // 'C', 'T' or 'R'
// "Channels/Group" or "ID's/Group".
QString creator_count_caption(int position);
// The total is shown in red when it is more than a non-conventional system holds.
bool creator_total_too_large(int position, int total);

// The last choices (f_newsys1..3, list positions); out-of-range values give the defaults.
creator_choice load_creator_choice(const settings_store& store);
void store_creator_choice(settings_store& store, const creator_choice& choice);

// The records of new system k (1-based) of a creation.
void fill_created_system(system_slot& slot, const creator_choice& choice, int k);
// Removes every system, then builds and registers systems 1..choice.systems, each with an
// empty channel store; a store that could not be written is a problem (its system is made all the same).
result<> create_systems(scanner_model& model, const creator_choice& choice);

}  // namespace kav
