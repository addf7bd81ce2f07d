// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/scanner_link.h"

#include <QEventLoop>

#include "link/stop_signals.h"
#include "model/settings/settings_store.h"
#include "model/workspace.h"

namespace kav::cli {

// Also adds --timing, so a command that calls this must not add it again.
void add_link_options(QCommandLineParser& p) {
  p.addOption({QStringLiteral("port"), QStringLiteral("Port number 1..19 (serial devices in their fixed order)."),
               QStringLiteral("N")});
  p.addOption({QStringLiteral("device"), QStringLiteral("Serial device to use instead of a port number."),
               QStringLiteral("PATH")});
  p.addOption({QStringLiteral("baud"), QStringLiteral("Line speed (9600, 19200, 38400, 57600, 115200)."),
               QStringLiteral("RATE")});
  add_timing_option(p);
}

void add_timing_option(QCommandLineParser& p) {
  // The default makes value() give "normal" when the option is absent, so timing_error passes
  // unless another value is given.
  p.addOption({QStringLiteral("timing"),
               QStringLiteral("The protocol's pauses: normal (the default) or fast, only for the scanner "
                              "simulator, which answers at once."),
               QStringLiteral("normal|fast"), QStringLiteral("normal")});
}

QString timing_error(const QCommandLineParser& args) {
  const QString timing = args.value(QStringLiteral("timing"));
  // The comparison is exact: "Fast" gives "--timing is normal or fast, not Fast".
  if (timing == u"normal" || timing == u"fast") return {};
  return QStringLiteral("--timing is normal or fast, not %1").arg(timing);
}

void add_switch_off_option(QCommandLineParser& p) {
  p.addOption({QStringLiteral("switch-off"), QStringLiteral("Switch the scanner off (\"POF\") when done.")});
}

namespace {

// The options as a request; an error text when one is not a valid value.
link_target resolve_link(workspace& ws, const QCommandLineParser& args) {
  // Fields left unset are decided by choose_link from com246.ini.
  port_request request;
  if (args.isSet(QStringLiteral("baud"))) {
    bool ok = false;
    const int baud = args.value(QStringLiteral("baud")).toInt(&ok);
    // toInt fails on text such as "fast"; a number that valid_line_speed refuses is rejected in
    // the same way.
    if (!ok || !valid_line_speed(baud)) {
      link_target t;
      t.error = QStringLiteral("--baud %1 is not a line speed of the scanner (%2)")
                    .arg(args.value(QStringLiteral("baud")), line_speed_list());
      return t;
    }
    request.baud = baud;
  }
  if (args.isSet(QStringLiteral("port"))) {
    bool ok = false;
    const int port = args.value(QStringLiteral("port")).toInt(&ok);
    // --port 0 or --port x is refused here; the checks run baud, port, timing, and only the first
    // failure is reported.
    if (!ok || port < 1 || port > max_port) {
      link_target t;
      t.error = QStringLiteral("--port needs a number from 1 to %1, not %2")
                    .arg(max_port)
                    .arg(args.value(QStringLiteral("port")));
      return t;
    }
    request.port = port;
  }
  if (args.isSet(QStringLiteral("device"))) request.device = args.value(QStringLiteral("device"));
  if (const QString error = timing_error(args); !error.isEmpty()) {
    link_target t;
    t.error = error;
    return t;
  }
  // Only now is com246.ini consulted; an invalid option returns before it is read.
  return choose_link(ws.paths().file(QStringLiteral("com246.ini")), request);
}

}  // namespace

std::optional<link_target> chosen_link(workspace& ws, const QCommandLineParser& args, const QString& command, io& io) {
  link_target target = resolve_link(ws, args);
  // Refused com246.ini values are reported even when an error follows, and before it.
  for (const QString& r : target.refused) io.err << "kavctl " << command << ": " << r << '\n';
  if (!target.error.isEmpty()) {
    io.err << "kavctl " << command << ": " << target.error << '\n';
    return std::nullopt;
  }
  return target;
}

session_options session_options_for(const link_target& target) {
  session_options options;
  options.device = target.device;
  options.baud = target.baud;
  return options;
}

link_timing link_timing_for(workspace& ws, const QCommandLineParser& args) {
  // The read time-out always comes from the "readtimeout" setting, with --timing fast too.
  link_timing t = args.value(QStringLiteral("timing")) == u"fast" ? link_timing::simulator() : link_timing{};
  t.read_timeout = read_timeout_ms(read_setting(ws.settings(), u"readtimeout").toInt());
  return t;
}

void print_problems(const transfer_report& report, const QString& command, io& io) {
  if (report.problems.empty()) return;
  // One problem gives "1 problem:", three give "3 problems:".
  io.err << "kavctl " << command << ": " << report.problems.size()
         << (report.problems.size() == 1 ? " problem:\n" : " problems:\n");
  for (const transfer_problem& p : report.problems) io.err << "  " << p.text() << '\n';
}

session_outcome run_session(comm_session& s, const std::function<void()>& when_connected, io& io) {
  session_outcome outcome;
  QEventLoop loop;
  bool progress_shown = false;  // a progress line without its line end yet
  // Progress rewrites one line with "\r"; any other output first ends that line, so it does not
  // land on top of the count.
  auto end_progress_line = [&] {
    if (progress_shown) io.err << '\n';
    progress_shown = false;
  };
  // A stop signal closes the session as a window's close does: "EPG", and what was read goes to the model.
  stop_signals stops;
  QObject::connect(&stops, &stop_signals::stop_requested, [&](int signal_number) {
    // Only the first signal counts; a second one during closing is ignored.
    if (outcome.interrupted) return;
    outcome.interrupted = signal_number;
    const QString text = QStringLiteral("interrupted by ") + stop_signals::name(signal_number);
    outcome.messages.append(text);
    end_progress_line();
    io.err << text << '\n';
    io.err.flush();
    s.close();
  });
  QObject::connect(&s, &comm_session::message, [&](const QString& m) {
    end_progress_line();
    outcome.messages.append(m);
    io.err << m << '\n';
    io.err.flush();
  });
  QObject::connect(&s, &comm_session::list_ready, [&] {
    // list_ready may come again; when_connected runs only on the first.
    if (outcome.connected) return;
    outcome.connected = true;
    when_connected();
  });
  QObject::connect(&s, &comm_session::stalled, [&] {
    end_progress_line();
    outcome.stalled = true;
    io.err << "The scanner stopped answering.\n";
    s.close();
  });
  QObject::connect(&s, &comm_session::send_declined, [&] {
    outcome.declined = true;
    s.close();
  });
  QObject::connect(&s, &comm_session::progress, [&](int value, int maximum) {
    // Progress is shown only with a known maximum and while reading or sending.
    if (maximum > 0 && (s.state() == comm_session::phase::reading || s.state() == comm_session::phase::sending)) {
      io.err << "\rprogress " << value << '/' << maximum;
      io.err.flush();
      progress_shown = true;
    }
  });
  QObject::connect(&s, &comm_session::phase_changed, [&](comm_session::phase p) {
    // Idle before connecting means the connection failed; idle after connecting does not end the
    // wait, so the work started by when_connected goes on until closed.
    if (p == comm_session::phase::closed || (p == comm_session::phase::idle && !outcome.connected)) loop.quit();
  });
  // All handlers are connected before start, so nothing the session emits is missed.
  s.start();
  loop.exec();
  end_progress_line();
  return outcome;
}

// Unlike run_session there is no outcome; the caller learns the result from send itself.
void run_guarded_send(guarded_send& send, const guarded_send_request& request, settings_store& settings, io& io) {
  QEventLoop loop;
  bool progress_shown = false;
  auto end_progress_line = [&] {
    if (progress_shown) io.err << '\n';
    progress_shown = false;
  };
  stop_signals stops;
  bool interrupted = false;
  QObject::connect(&stops, &stop_signals::stop_requested, [&](int signal_number) {
    if (interrupted) return;
    interrupted = true;
    end_progress_line();
    io.err << "interrupted by " << stop_signals::name(signal_number) << '\n';
    io.err.flush();
    send.stop();
  });
  QObject::connect(&send, &guarded_send::message, [&](const QString& m) {
    end_progress_line();
    io.err << m << '\n';
    io.err.flush();
  });
  QObject::connect(&send, &guarded_send::session_started, [&](comm_session* s) {
    // Each session the send starts has its firmware stored in settings, which run_command writes
    // once after the command.
    remember_firmware(*s, settings);
    // Here a stall is only reported; the session is not closed by this handler.
    QObject::connect(s, &comm_session::stalled, [&] {
      end_progress_line();
      io.err << "The scanner stopped answering.\n";
    });
  });
  QObject::connect(&send, &guarded_send::progress, [&](int value, int maximum) {
    const comm_session* s = send.session();
    if (maximum <= 0 || !s ||
        (s->state() != comm_session::phase::reading && s->state() != comm_session::phase::sending))
      return;
    // The label tells which step the count belongs to, e.g. "backup progress 3/10".
    const char* what = send.current_stage() == guarded_send::stage::backing_up  ? "backup"
                       : send.current_stage() == guarded_send::stage::verifying ? "verify"
                                                                                : "send";
    io.err << '\r' << what << " progress " << value << '/' << maximum;
    io.err.flush();
    progress_shown = true;
  });
  // Each step starts on a line of its own (the erase question follows the backup's progress).
  QObject::connect(&send, &guarded_send::stage_changed, [&] { end_progress_line(); });
  // Only finished ends the wait; a stop signal calls send.stop() and waits for it.
  QObject::connect(&send, &guarded_send::finished, &loop, &QEventLoop::quit);
  send.start(request);
  loop.exec();
  end_progress_line();
}

}  // namespace kav::cli
