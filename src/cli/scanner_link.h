#pragma once
// What the scanner commands of kavctl share: the device to talk to, and
// running a scanner session to its end with its messages on stderr.
#include <QCommandLineParser>
#include <QString>
#include <functional>
#include <optional>

#include "cli/command.h"
#include "link/comm_session.h"

namespace kav {
class settings_store;
class workspace;
namespace cli {

// --port N, --device PATH, --baud RATE.
void add_link_options(QCommandLineParser& parser);

struct link_target {
  QString device;
  int baud = 115200;
  QString error;  // when no device could be chosen
  QStringList refused;  // values of com246.ini that were not taken
};

// The device: --device, else the device set in com246.ini, else port number
// --port (or com246.ini's port) among the machine's serial devices.
link_target resolve_link(workspace& ws, const QCommandLineParser& args);

// As resolve_link; says on stderr, as "kavctl COMMAND: ...", which values of
// com246.ini were refused, and why no device can be chosen (then no value).
std::optional<link_target> chosen_link(workspace& ws, const QCommandLineParser& args, const QString& command, io& io);

// A session on the chosen device.
session_options session_options_for(const link_target& target);

// The session's intervals with the read time-out of the settings.
link_timing link_timing_for(workspace& ws);

// Keeps the firmware text the session reads at every connect as "firmwarescanner"
// (written to the settings file when the command ends).
void remember_firmware(comm_session& session, settings_store& settings);

struct session_outcome {
  bool connected = false;  // the list of systems was read
  bool stalled = false;    // the scanner stopped answering
  bool declined = false;   // a send did nothing (its message says why)
  int interrupted = 0;     // the stop signal that closed the session (its text is among the messages)
  QStringList messages;    // every message the session gave
};

// Every problem of a read or send, one a line, on stderr after "kavctl COMMAND: ".
void print_problems(const transfer_report& report, const QString& command, io& io);

// Connects, runs `when_connected` once the list is read, and waits until the
// session has closed. Messages and progress go to stderr.
session_outcome run_session(comm_session& session, const std::function<void()>& when_connected, io& io);

}  // namespace cli
}  // namespace kav
