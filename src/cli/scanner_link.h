// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scanner commands of kavctl share: the device to talk to, and
// running a scanner session to its end with its messages on stderr.
#include <QCommandLineParser>
#include <QString>
#include <functional>
#include <optional>

#include "cli/command.h"
#include "link/comm_session.h"
#include "link/guarded_send.h"
#include "link/port_choice.h"
#include "link/remember_firmware.h"

namespace kav {
class workspace;
namespace cli {

// --port N, --device PATH, --baud RATE, --timing normal|fast.
void add_link_options(QCommandLineParser& parser);
// --timing normal|fast alone, and what is wrong with its value (empty when nothing).
void add_timing_option(QCommandLineParser& parser);
QString timing_error(const QCommandLineParser& args);

// The device that choose_link picks for --port, --device and --baud over
// com246.ini. Says on stderr, as "kavctl COMMAND: ...", which values of
// com246.ini were refused, and why no device can be chosen (then no value).
std::optional<link_target> chosen_link(workspace& ws, const QCommandLineParser& args, const QString& command, io& io);

// A session on the chosen device.
session_options session_options_for(const link_target& target);

// --switch-off, for the commands whose session ends by itself (read, send).
void add_switch_off_option(QCommandLineParser& parser);

// The session's intervals (shortened for the simulator with --timing fast)
// with the read time-out of the settings.
link_timing link_timing_for(workspace& ws, const QCommandLineParser& args);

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

// Runs a guarded send to its end (a stop signal ends it as closing a window
// does). Messages and progress go to stderr; the firmware read is kept.
void run_guarded_send(guarded_send& send, const guarded_send_request& request, settings_store& settings, io& io);

}  // namespace cli
}  // namespace kav
