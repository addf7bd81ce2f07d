// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table check of one group (`check_memtab`): empty rows are cleared and
// every field of the used rows is brought to a value the scanner accepts.
// Also the default channel data written into a completed row.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/rules/channel_table_rules.h"
#include "model/settings/default_data.h"

namespace kav {

// Checks rows (values 1..N in list positions 0..N-1) of a group in the given
// layout; trunk_type is system record field 10. Returns the last row (1-based)
// that still has a frequency or ID, 0 when none.
int check_group_rows(std::vector<QStringList>& rows, table_mode mode, const QString& trunk_type);

// Whether a row counts as empty: frequency value 0 (conventional, race) or an empty trunk ID.
bool row_is_empty(const QStringList& row, table_mode mode);

// Writes the default data into a row of the given layout (`fil_defdata` /
// `fil_defdatat`); a trunk row of a Motorola type 2 system also gets the status comment.
void fill_default_data(QStringList& row, table_mode mode, const default_data& defaults, const QString& trunk_type);

}  // namespace kav
