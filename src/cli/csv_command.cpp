// SPDX-License-Identifier: GPL-3.0-or-later
// kavctl csv export FILE [--group N] -o OUT.csv: the group editor's export file.
// kavctl csv import IN.csv... [--columns LIST] [--name NAME] -o OUT.mem: CSV files
// into a new conventional system, one group per file (an export of all groups
// gives its groups back).
#include <QFileInfo>

#include "cli/command.h"
#include "cli/system_loader.h"
#include "io/csv_channels.h"
#include "io/csv_text.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/formats/import_step.h"
#include "model/formats/system_file.h"
#include "model/workspace.h"

namespace kav::cli {
namespace {

// Command name, also used by name().
const QString me = QStringLiteral("csv");

// Joins the channel field names with commas, for the column line printed for each imported file.
QString field_list(const std::vector<channel_field>& fields) {
  QStringList names;
  for (auto f : fields) names << channel_field_name(f);
  return names.join(u',');
}

// A trunk system's export or list: a header cell names talk-group IDs.
bool holds_talk_groups(const csv_table& table) {
  // Only the first five rows are searched. A whole trimmed cell must equal one of the words,
  // ignoring case.
  for (std::size_t r = 0; r < std::min<std::size_t>(5, table.rows.size()); ++r)
    for (const QString& cell : table.rows[r].cells)
      for (const char* word : {"Trunk ID", "TGID", "Talkgroup"})
        if (cell.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// What the columns are guessed from and what reading changed, without the
// cells of every row: the channels are made in a second reading of the text.
struct file_outline {
  // Row count of the whole text, including the rows that were not kept.
  csv_table table;  // the first rows with their cells; later rows that reading changed, without their cells
  // The largest number of cells in any row, used as the column count for guessing.
  std::size_t width = 0;
  qsizetype rows = 0;
};

// One pass over the text. The first guess_rows rows are kept whole. A later row is kept, without
// its cells, only when it was not split plainly or was cut. This leaves what guessing and the
// reading notes need, while the channels are built from a second pass.
file_outline outline_of(const csv_file_text& text) {
  file_outline out;
  csv_row_reader reader(text.text);
  csv_row row;
  while (reader.next(row)) {
    ++out.rows;
    out.width = std::max(out.width, std::size_t(row.cells.size()));
    const bool kept = out.table.rows.size() < std::size_t(guess_rows);
    if (!kept && !row.split_plainly && !row.cut) continue;
    out.table.rows.push_back(row);
    if (!kept) out.table.rows.back().cells.clear();
  }
  // The outline counts as truncated when either the file read or the row reader stopped early.
  out.table.truncated = text.truncated || reader.truncated();
  return out;
}

class csv_command : public command {
 public:
  QString name() const override { return me; }
  QString summary() const override {
    return QStringLiteral("Export a system's channels to CSV, or import CSV files as a new system.");
  }
  void describe(QCommandLineParser& p) const override {
    p.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("export or import."));
    p.addPositionalArgument(QStringLiteral("FILES"),
                            QStringLiteral("export: one .mem or .usd file; import: one or more CSV files."));
    p.addOption(
        {{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("The file to write."), QStringLiteral("OUT")});
    p.addOption({QStringLiteral("group"),
                 QStringLiteral("export: only this group (1..20, 1..99 in a race system); default all groups in use."),
                 QStringLiteral("N")});
    p.addOption({QStringLiteral("columns"),
                 QStringLiteral("import: what each column holds, when the guess is wrong, e.g. "
                                "row,freq,name,lockout,tone; an empty name skips a column. Names: ") +
                     channel_field_names().join(u' '),
                 QStringLiteral("LIST")});
    p.addOption({QStringLiteral("name"), QStringLiteral("import: the system's name; default the first file's name."),
                 QStringLiteral("NAME")});
  }

  // The first positional argument is the action and the rest are the files. A wrong action is
  // reported before a missing -o or missing files, so the message can name the action.
  int run(workspace& ws, const QCommandLineParser& args, io& io) const override {
    QStringList files = args.positionalArguments();
    const QString action = files.isEmpty() ? QString() : files.takeFirst();
    const QString out = args.value(QStringLiteral("output"));
    if (action != u"export" && action != u"import") {
      io.err << "kavctl csv: give export or import, then the files and -o OUT\n";
      return usage_error;
    }
    if (out.isEmpty() || files.isEmpty()) {
      io.err << "kavctl csv " << action << ": give " << (action == u"export" ? "one system file" : "the CSV files")
             << " and -o OUT\n";
      return usage_error;
    }
    return action == u"export" ? run_export(ws, files, out, args, io) : run_import(ws, files, out, args, io);
  }

 private:
  // Order: the arguments, then the output probe, then loading the system, then its channel store.
  // Any failure before save_lines writes nothing.
  static int run_export(workspace& ws, const QStringList& files, const QString& out, const QCommandLineParser& args,
                        io& io) {
    if (files.size() != 1) {
      io.err << "kavctl csv export: give exactly one system file\n";
      return usage_error;
    }
    std::optional<int> group;
    if (args.isSet(QStringLiteral("group"))) {
      bool ok = false;
      const int g = args.value(QStringLiteral("group")).toInt(&ok);
      // Any number from 1 to race_groups is accepted for every system. Whether the group exists in
      // this system is only checked once its store is loaded. --group 3 becomes index 2.
      if (!ok || g < 1 || g > race_groups) {
        io.err << "kavctl csv export: --group takes a group number, not \"" << args.value(QStringLiteral("group"))
               << "\"\n";
        return usage_error;
      }
      group = g - 1;
    }
    // The output is probed before the system is loaded, so an unwritable output costs no reading.
    if (!can_write_file(out, QStringLiteral("csv export"), io)) return failed;
    scanner_model& model = ws.model();
    const auto loaded = load_system(model, files.front());
    if (loaded.value == 0) {
      io.err << "kavctl csv export: " << loaded.message() << "; nothing written\n";
      return failed;
    }
    // The system class picks the kind that load_store reads the channels with.
    const QChar kind = kind_for_class(model.slot(loaded.value).sys[sysdata::sys_class]);
    const auto store = load_store(model.store_path(loaded.value), kind);
    if (!store.ok()) {
      io.err << "kavctl csv export: the channels of " << files.front() << " could not be read; nothing written\n";
      return failed;
    }
    // A group past the end of the store or one that is not visible is refused, and nothing is
    // written.
    if (group && (*group >= int(store.value.groups.size()) || !store.value.groups[*group].visible)) {
      io.err << "kavctl csv export: group " << *group + 1 << " is not in use in " << files.front()
             << "; nothing written\n";
      return failed;
    }
    const QStringList lines = export_csv_lines(store.value, group);
    if (const auto saved = save_lines(out, lines); !saved.ok()) {
      io.err << "kavctl csv export: " << out << " could not be written: " << saved.what() << '\n';
      return failed;
    }
    bool dropped = false;
    for (const auto& p : loaded.problems) {
      io.err << "kavctl csv export: " << p.text() << '\n';
      dropped = dropped || p.dropped;
    }
    // The row count is two less than the number of lines export_csv_lines returned.
    io.err << "Wrote " << out << " (" << lines.size() - 2 << " rows)\n";
    // The CSV is written even when loading left something out, but the exit code is then 1.
    return dropped ? failed : ok;
  }

  static int run_import(workspace& ws, const QStringList& files, const QString& out, const QCommandLineParser& args,
                        io& io) {
    // A bad --columns list is a usage error (exit 2), found before any file is read or the output
    // probed.
    std::optional<std::vector<channel_field>> stated;
    if (args.isSet(QStringLiteral("columns"))) {
      auto named = parse_channel_fields(args.value(QStringLiteral("columns")));
      if (!named.ok()) {
        io.err << "kavctl csv import: --columns: " << named.message() << '\n';
        return usage_error;
      }
      stated = std::move(named.value);
    }
    if (!can_write_file(out, QStringLiteral("csv import"), io)) return failed;

    // A new conventional system with type code "0". Its name comes from --name or from the first
    // file's base name, so "lists/fire.csv" gives "fire".
    import_system data;
    data.found = true;
    data.type_code = QStringLiteral("0");
    data.sys_class = sys_class::conventional;
    data.name = args.isSet(QStringLiteral("name")) ? args.value(QStringLiteral("name"))
                                                   : QFileInfo(files.front()).completeBaseName();
    // Each file is read, outlined and checked in turn. The first file that cannot be read, or that
    // has no frequency column, ends the run before the model is touched.
    for (const QString& file : files) {
      const QString label = QFileInfo(file).fileName();
      const auto text = read_csv_text(file);
      if (!text.ok()) {
        io.err << "kavctl csv import: " << file << ": cannot be read; nothing written\n";
        return failed;
      }
      const file_outline outline = outline_of(text.value);
      column_guess guess = guess_channel_fields(outline.table, outline.width);
      // --columns replaces only the guessed columns; header_rows still comes from the guess.
      if (stated) guess.columns = *stated;
      // Without a frequency column, talk-group lists get their own message. Anything else is told
      // to name the columns.
      if (std::find(guess.columns.begin(), guess.columns.end(), channel_field::frequency) == guess.columns.end()) {
        if (holds_talk_groups(outline.table)) {
          io.err << "kavctl csv import: " << file
                 << ": holds talk-group IDs; only conventional channels can be imported; nothing written\n";
          return failed;
        }
        io.err << "kavctl csv import: " << file
               << ": no column looks like frequencies; name the columns with --columns (for example "
                  "--columns freq,name,tone); nothing written\n";
        return failed;
      }
      io.err << label << ": columns " << field_list(guess.columns)
             << (guess.header_rows > 0 ? QStringLiteral(" (from its header)") : QString()) << '\n';
      if (outline.table.truncated)
        data.problems.push_back(
            {label, QStringLiteral("too large; only its first %1 rows were read").arg(outline.rows)});
      const problem_list notes = csv_reading_notes(outline.table, label);
      data.problems.insert(data.problems.end(), notes.begin(), notes.end());
      // The channels come from a second reading of the same text. Each file's groups are labelled
      // with its base name.
      csv_row_reader rows(text.value.text);
      add_csv_groups(data, rows, guess, QFileInfo(file).completeBaseName(), label);
    }

    scanner_model& model = ws.model();
    const int slot = model.find_free_slot();
    const import_result imported = import_into_slot(model, slot, data);
    for (const auto& p : imported.problems) io.err << "kavctl csv import: " << p.text() << '\n';
    // If storing failed or no system was added, the output file is left unwritten.
    if (imported.store_failed || !imported.added) {
      io.err << "kavctl csv import: the channels could not be stored; nothing written\n";
      return failed;
    }
    const auto written = write_system_file(model, slot, out, true);
    if (!written.ok()) {
      io.err << "kavctl csv import: " << written.value << " could not be written: " << written.what() << '\n';
      return failed;
    }
    // Rows the reading left out are one problem each; the import step counts its own.
    const auto dropped =
        std::count_if(data.problems.begin(), data.problems.end(), [](const problem& p) { return p.dropped; }) +
        imported.left_out;
    const auto changed =
        std::count_if(imported.problems.begin(), imported.problems.end(), [](const problem& p) { return !p.dropped; });
    // The group count in the message is capped at conv_groups, however many groups the files gave.
    const auto groups = std::min<std::size_t>(data.groups.size(), conv_groups);
    io.err << "Wrote " << written.value << " (" << groups << (groups == 1 ? " group, " : " groups, ")
           << imported.channels << " channels)";
    if (dropped > 0) io.err << "; " << dropped << " left out";
    if (changed > 0) io.err << "; " << changed << (changed == 1 ? " value" : " values") << " changed";
    if (!imported.problems.empty()) io.err << " (listed above)";
    io.err << '\n';
    // Changed values are reported but do not affect the exit code; only left-out items make it 1.
    return dropped > 0 ? failed : ok;
  }
};

// Puts a csv_command into the registry during static initialisation.
registration<csv_command> reg;

}  // namespace
}  // namespace kav::cli
