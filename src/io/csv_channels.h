// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel tables to and from comma-separated files: the export file of the
// group editor, and the import of any CSV file into a new system through the
// shared import step, with a guess of what each column holds.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "io/csv_text.h"
#include "model/data/channel_store.h"
#include "model/formats/import_step.h"

namespace kav {

// The export file's lines (written with CR LF): "Tevor,Export Data USC230",
// a header naming every exported column, then each row of the group
// `group` (0-based), or of every group in use when `group` is empty. A
// conventional or race row without a frequency above 0 is "Empty,,,,,,,,,,,",
// a trunk row without an ID "Empty,,,".
QStringList export_csv_lines(const channel_grid& grid, std::optional<int> group);
// The export file's name: one with neither ".CSV" nor ".csv" in it gets ".CSV".
QString export_file_name(const QString& chosen);
inline constexpr char16_t no_access_text[] = u"No access to file or file used by other software";

// What a CSV column holds, for the import.
enum class channel_field {
  ignore,
  row_number,
  frequency,
  name,
  lockout,
  tone,
  tone_lockout,
  attenuator,
  alert,
  alert_level,
  step,
  mode,
  priority,
  comment,
  // Files that keep the tone apart from its kind: the kind ("Tone", "TSQL",
  // "DTCS") names the column that holds the tone the channel listens for.
  tone_mode,
  repeater_tone,  // with "Tone"
  squelch_tone,   // with "TSQL"
  dcs_code        // with "DTCS"
};

// The names users give on the command line: "freq", "name", "tone", ... "skip".
QStringList channel_field_names();
QString channel_field_name(channel_field f);
// "freq,name,,tone": one name per column, an empty name skips a column.
// A problem saying why when a name is unknown, a field is named twice or none is "freq".
result<std::vector<channel_field>> parse_channel_fields(const QString& list);

struct column_guess {
  std::vector<channel_field> columns;  // per column of the table
  int header_rows = 0;                 // leading rows that are titles, not channels
};
// A header row (the export file's, or words such as "Frequency", "Tag",
// "PL Tone", "Mode") names the columns; without one, the cells decide: the
// column most full of frequencies in the scanner's range, tones, modes, text.
// A header with "rToneFreq", "cToneFreq" or "DtcsCode" beside "Tone" has the
// tone's kind in "Tone" and the tones in those columns.
column_guess guess_channel_fields(const csv_table& table);

// Adds the table's channels to `data` as conventional groups. A row-number
// column places rows at their numbers and a number that does not go up
// starts the next group (as in an export of all groups); without one, rows
// follow each other in one group. Values get the table's rules; a row without
// a usable frequency is left out and listed, as is every value that was changed.
// With a tone-mode column, the tone comes from the column its mode names.
// `source` prefixes the line numbers of problems ("a.csv line 4").
void add_csv_groups(import_system& data, const csv_table& table, const column_guess& columns, const QString& group_name,
                    const QString& source);

}  // namespace kav
