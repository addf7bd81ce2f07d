// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel data that the CSV mapper writes into one group table of the channel
// table editor.
#include <QStringList>

#include "io/csv_text.h"
#include "io/text_grid.h"
#include "model/data/channel_store.h"
#include "model/formats/import_step.h"

namespace kav {

// The grid's rows as a CSV table: grid row r is line r; rows after the last
// one holding text are left out.
csv_table grid_table(const text_grid& grid);

// Writes the channels of every group of `data`, in order, into `table` from
// row `start` (1-based) on; the table grows to hold them, up to 200 rows.
// Rows past 200 are left out and listed.
struct group_fill_result {
  int rows = 0;  // rows written
  problem_list problems;
};
group_fill_result fill_group(group_table& table, int values, const import_system& data, int start);

}  // namespace kav
