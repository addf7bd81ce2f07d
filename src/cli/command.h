// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of kavctl: one object per subcommand, registered by name.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kav {

class workspace;

namespace cli {

// Output streams of a run: results to `out`, progress and errors to `err`.
struct io {
  QTextStream& out;
  QTextStream& err;
};

class command {
 public:
  virtual ~command() = default;
  virtual QString name() const = 0;
  virtual QString summary() const = 0;
  // Adds the command's own options and positional arguments.
  virtual void describe(QCommandLineParser& parser) const = 0;
  // Runs with the parsed arguments; the exit code of the program.
  virtual int run(workspace& ws, const QCommandLineParser& args, io& io) const = 0;
  // A command that needs nothing of the program folder for these arguments
  // does its work here and gives its exit code: no folder is then made,
  // locked or written. Empty: run() does the work.
  virtual std::optional<int> run_without_program_folder(const QCommandLineParser&, io&) const { return {}; }
  // Whether the command lays text out on pages, which needs fonts and so a (windowless) GUI application.
  virtual bool lays_out_pages() const { return false; }
};

using command_list = std::vector<std::unique_ptr<command>>;
command_list& registry();

// Registers a command at start-up: `static registration<info_command> reg;` in its file.
template <typename T>
struct registration {
  registration() { registry().push_back(std::make_unique<T>()); }
};

// Index in `args` of the command: the first argument that is neither an option nor an option's value; -1 if none.
int command_index(const QStringList& args);
// The application object of a run: a windowless GUI application for a command that lays out pages, else a core one.
std::unique_ptr<QCoreApplication> make_application(int& argc, char** argv);

// Whether a file can be made in the folder (or, for an output file, its
// folder), found out before any work; says why not on stderr as
// "kavctl COMMAND: cannot write ...". A device or pipe as output is taken as it is.
bool can_write_into(const QString& folder, const QString& command, io& io);
bool can_write_file(const QString& path, const QString& command, io& io);

// Names and summaries of commands that another program runs.
using listing = std::function<std::vector<std::pair<QString, QString>>()>;

// Runs the command that the arguments name, from this program's registry; its
// exit code. `elsewhere` adds to the overview of every command.
int run_command(int argc, char** argv, const listing& elsewhere = {});

// Exit codes.
constexpr int ok = 0;
constexpr int failed = 1;
constexpr int usage_error = 2;

}  // namespace cli
}  // namespace kav
